/*
 * Builds and grows boxes by converting centre and size to corners, taking the component-wise
 * extremes and converting back through FromMinMax.
 */
#include "platform/media/bounds.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace platform {

// Corners are not sorted, so a min above max gives a negative size. From 1 and 5 on an axis come
// centre 3 and size 4.
Bounds Bounds::FromMinMax(glm::vec3 min, glm::vec3 max) {
    return {(min + max) * 0.5f, max - min};
}

void Bounds::Encapsulate(glm::vec3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Bounds TransformBounds(const glm::mat4& localToWorld, const Bounds& local) {
    const glm::vec3 min = local.Min();
    const glm::vec3 max = local.Max();
    glm::vec3 lowest(0.0f);
    glm::vec3 highest(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the index picks one axis: corner 5 (binary 101) takes max x, min y and max
        // z.
        const glm::vec3 point((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                              (corner & 4) ? max.z : min.z);
        const glm::vec3 world = glm::vec3(localToWorld * glm::vec4(point, 1.0f));
        // The first corner replaces the zero start value; otherwise the result would always
        // stretch to the world origin.
        lowest = corner == 0 ? world : glm::min(lowest, world);
        highest = corner == 0 ? world : glm::max(highest, world);
    }
    return Bounds::FromMinMax(lowest, highest);
}

}  // namespace platform
