#pragma once

#include <glm/vec3.hpp>

namespace platform {

/// A world-space box aligned with the axes: what a collider covers, for culling and bounds reads.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    /// Full edge lengths.
    glm::vec3 Size() const { return max - min; }
    /// Half edge lengths.
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    /// Inclusive of the faces.
    bool Contains(glm::vec3 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
               point.z >= min.z && point.z <= max.z;
    }
    /// Touching faces count as intersecting.
    bool Intersects(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
};

}  // namespace platform
