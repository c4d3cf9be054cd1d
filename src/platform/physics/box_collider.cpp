/*
 * Turns the local centre and size into an oriented world box; absolute values keep half extents
 * non-negative under mirrored scale.
 */
#include "platform/physics/box_collider.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/transform.h"

namespace platform {

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& transform = GetTransform();
    const glm::vec3 half = glm::abs(size * transform.LossyScale()) * 0.5f;
    return WorldShape::Box(transform.TransformPoint(center), glm::mat3_cast(transform.Rotation()), half);
}

}  // namespace platform
