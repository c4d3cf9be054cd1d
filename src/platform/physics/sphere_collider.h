#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace platform {

/// A sphere; an unevenly scaled object scales it by its largest axis.
class SphereCollider final : public Collider {
public:
    /// Centre in the object's local space.
    glm::vec3 center{0.0f};
    /// Radius in local units.
    float radius = 0.5f;

    WorldShape ComputeWorldShape() const override;

protected:
    ShapeInputs Inputs() const override { return {center.x, center.y, center.z, radius, 0.0f, 0.0f}; }
};

}  // namespace platform
