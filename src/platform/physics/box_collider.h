#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace platform {

/// An oriented box: turns and scales with its object.
class BoxCollider final : public Collider {
public:
    /// Centre in the object's local space.
    glm::vec3 center{0.0f};
    /// Edge lengths in the object's local space (negative lengths count as their size).
    glm::vec3 size{1.0f};

    WorldShape ComputeWorldShape() const override;

protected:
    ShapeInputs Inputs() const override { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
};

}  // namespace platform
