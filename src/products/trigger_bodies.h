#pragma once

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

}  // namespace products::detail
