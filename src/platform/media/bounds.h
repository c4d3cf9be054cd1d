#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// An axis-aligned box by centre and full size.
struct Bounds {
    glm::vec3 centre{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 Extents() const { return size * 0.5f; }
    glm::vec3 Min() const { return centre - Extents(); }
    glm::vec3 Max() const { return centre + Extents(); }
    /// Grows to take in the point.
    void Encapsulate(glm::vec3 point);
    /// Grows to take in the box.
    void Encapsulate(const Bounds& other);
    /// A box from its corners.
    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max);
};

/// The axis-aligned box around a local box carried through a matrix (its eight corners).
Bounds TransformBounds(const glm::mat4& localToWorld, const Bounds& local);

}  // namespace platform
