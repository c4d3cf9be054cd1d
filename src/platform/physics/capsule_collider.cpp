/*
 * Builds a world capsule as a core segment plus a radius, using y when the direction is out of
 * range.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/transform.h"

namespace platform {

WorldShape CapsuleCollider::ComputeWorldShape() const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        ReportOnce(fmt::format("direction {} is not 0 (x), 1 (y) or 2 (z); using y", direction));
        axis = 1;
    }
    const Transform& transform = GetTransform();
    const glm::vec3 scale = glm::abs(transform.LossyScale());
    // The modulo picks the two other axes: for y (1) they are 2 and 0.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float worldRadius = std::abs(radius) * across;
    // At least the radius, so the core never reverses. At unit scale, radius 0.5 and height 0.6
    // give 0.5, hence a zero-length core.
    const float halfHeight = std::max(0.5f * std::abs(height) * scale[axis], worldRadius);
    glm::vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    const glm::vec3 core = transform.Rotation() * localAxis * (halfHeight - worldRadius);
    const glm::vec3 middle = transform.TransformPoint(center);
    return WorldShape::Capsule(middle - core, middle + core, worldRadius);
}

}  // namespace platform
