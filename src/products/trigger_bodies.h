#pragma once

#include <string_view>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace products::detail {

/// The object of the body a collider belongs to: its rigidbody's object, else the collider's own.
inline platform::GameObject& BodyOf(platform::Collider& collider) {
    if (platform::Rigidbody* body = collider.AttachedRigidbody())
        return body->GetGameObject();
    return collider.GetGameObject();
}

/// The body a contact speaks for when its collider sits on that body's own object; null for a collider on a
/// child of a body, such as a carried product's trigger: what a character carries reaches only its own
/// components, never counts as the character arriving or leaving.
inline platform::GameObject* OwnBodyOf(platform::Collider& collider) {
    platform::GameObject& body = BodyOf(collider);
    return &body == &collider.GetGameObject() ? &body : nullptr;
}

/// OwnBodyOf when that body carries `tag`; null otherwise.
inline platform::GameObject* TaggedBodyOf(platform::Collider& collider, std::string_view tag) {
    platform::GameObject* body = OwnBodyOf(collider);
    return body && body->CompareTag(tag) ? body : nullptr;
}

}  // namespace products::detail
