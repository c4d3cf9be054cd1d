#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace platform {

/// A capsule along one local axis: a cylinder with hemispherical ends. Height is end to end, caps
/// included; a height below twice the radius makes it a sphere.
class CapsuleCollider final : public Collider {
public:
    /// Centre in the object's local space.
    glm::vec3 center{0.0f};
    /// Radius in local units, scaled by the larger of the two axes across the capsule.
    float radius = 0.5f;
    /// End-to-end length in local units, scaled by the capsule's own axis.
    float height = 2.0f;
    /// Local axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction = 1;

    WorldShape ComputeWorldShape() const override;

protected:
    ShapeInputs Inputs() const override {
        return {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
    }
};

}  // namespace platform
