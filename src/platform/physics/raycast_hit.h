#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

namespace platform {

/// One collider a ray passed through. The pointer observes the collider for the current call only.
struct RaycastHit {
    Collider* collider = nullptr;
    /// Where the ray enters the collider (the ray's origin when it starts inside).
    glm::vec3 point{0.0f};
    /// Outward surface normal at the point (against the ray when it starts inside).
    glm::vec3 normal{0.0f};
    /// World units from the origin along the ray.
    float distance = 0.0f;

    /// The hit collider's object, for its name, tag and components.
    GameObject& Object() const { return collider->GetGameObject(); }
};

}  // namespace platform
