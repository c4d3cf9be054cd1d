/*
 * Builds the sphere's world shape; absolute values keep the radius from going negative under
 * mirrored scales, so a scale of (-2, 1, 1) doubles it.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/transform.h"

namespace platform {

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& transform = GetTransform();
    const glm::vec3 scale = glm::abs(transform.LossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    return WorldShape::Sphere(transform.TransformPoint(center), std::abs(radius) * largest);
}

}  // namespace platform
