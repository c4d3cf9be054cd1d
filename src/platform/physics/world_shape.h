#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/aabb.h"

namespace platform {

/// The two shape families contact tests know: oriented boxes, and round shapes (a sphere is a capsule
/// whose core segment has no length).
enum class ShapeKind { Box, Round };

/// A collider's shape in world space at one moment, scale and pose applied. The collider keeps the last
/// one it computed until its pose or size changes (Collider::CurrentShape).
struct WorldShape {
    ShapeKind kind = ShapeKind::Round;
    /// Box: centre. Round: midpoint of the core segment.
    glm::vec3 center{0.0f};
    /// Box: its unit axes as columns.
    glm::mat3 axes{1.0f};
    /// Box: half edge lengths along its axes.
    glm::vec3 halfExtents{0.0f};
    /// Round: the core segment's ends (equal for a sphere) and the radius around it.
    glm::vec3 segmentA{0.0f};
    glm::vec3 segmentB{0.0f};
    float radius = 0.0f;

    /// An oriented box from its centre, unit axes (columns) and half extents.
    static WorldShape Box(glm::vec3 center, const glm::mat3& axes, glm::vec3 halfExtents);
    static WorldShape Sphere(glm::vec3 center, float radius);
    /// A capsule around the segment a-b.
    static WorldShape Capsule(glm::vec3 a, glm::vec3 b, float radius);
};

/// Where a ray first meets a shape: distance along the unit direction, the point and the outward normal.
struct ShapeHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

/// The world box around the shape.
Aabb BoundsOf(const WorldShape& shape);
/// Every number of the shape is finite (a NaN pose or size leaves a collider out of contacts).
bool IsFinite(const WorldShape& shape);
/// Exact overlap of two shapes; touching counts.
bool Overlaps(const WorldShape& a, const WorldShape& b);
/// First hit of the ray within maxDistance; an origin inside the shape hits at distance 0 with the
/// normal facing back along the ray. `unitDirection` must have length 1.
bool RayCast(const WorldShape& shape, glm::vec3 origin, glm::vec3 unitDirection, float maxDistance,
             ShapeHit& hit);
/// Half the shape's width measured along a unit axis (its support distance from the centre).
float SupportRadius(const WorldShape& shape, glm::vec3 unitAxis);

}  // namespace platform
