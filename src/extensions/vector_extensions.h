#pragma once

#include <cmath>

#include <glm/vec3.hpp>

/// Vector helpers of the engine layer.
class VectorExtensions {
public:
    /// Distance on the ground plane, ignoring height.
    static float DistanceXZ(glm::vec3 source, glm::vec3 target) {
        const float dx = target.x - source.x;
        const float dz = target.z - source.z;
        return std::sqrt(dx * dx + dz * dz);
    }
};
