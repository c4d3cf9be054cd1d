/*
 * Answers overlap, ray, bounds and reach queries for world-space shapes of two kinds: oriented
 * boxes, and round shapes made of a core segment with a radius. A sphere is stored as a capsule
 * whose core ends coincide, so the round helpers have to cope with a core of no length. Overlaps
 * and RayCast choose a helper by kind; the mixed overlap and the box ray work in the box's own
 * axes, where the box is just plus or minus its half extents. The functions keep no state between
 * calls.
 */
#include "platform/physics/world_shape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace platform {
namespace {

// Below this squared length a direction is treated as none (parallel box edges, zero-length cores).
constexpr float kTinySq = 1e-12f;

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The transpose stands in for the inverse, which holds only while the box's axes are perpendicular
// and of unit length. Scale therefore has to be in the half extents, not in the axes.
glm::vec3 ToBoxLocal(const WorldShape& box, glm::vec3 point) {
    return glm::transpose(box.axes) * (point - box.center);
}

glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 point) {
    const glm::vec3 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    // A sphere's core lands here; without this exit the division below would be by zero.
    if (lengthSq <= kTinySq) {
        return a;
    }
    // Clamping keeps the result on the segment. For a core from x = 0 to x = 4 and a point at x =
    // 6, t is 24 / 16 = 1.5, clamped to 1, which gives the end b.
    const float t = std::clamp(glm::dot(point - a, ab) / lengthSq, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2, from the closest pair of parameters.
float SegmentSegmentDistanceSq(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTinySq && e <= kTinySq) {
        return glm::dot(r, r);
    }
    // A first core without length leaves s at 0, and the answer is p1 projected onto the second
    // segment.
    if (a <= kTinySq) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTinySq) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            // This equals a * e times the squared sine of the angle between the segments.
            // Comparing it with a * e makes the parallel test depend on the angle and not on the
            // lengths.
            const float denominator = a * e - b * b;
            // Parallel segments: any s works as a start; the clamping below finds the nearest pair.
            s = denominator > kTinySq * a * e ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            // The best t for the chosen s. If it falls off the second segment it is pinned to that
            // end, and s must then be solved again for the pinned end. With p1-q1 from (0,0,0) to
            // (4,0,0) and p2-q2 from (1,1,0) to (1,3,0), s is 0.25 and t is -0.5; t becomes 0, s
            // stays 0.25, and the squared distance is 1.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 between = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(between, between);
}

float PointBoxDistanceSq(glm::vec3 local, glm::vec3 half) {
    // Zero on each axis where the point lies within the box, so an inside point has distance 0.
    // With x = 5 and a half extent of 2, that axis adds 3 squared, or 9.
    const glm::vec3 outside = local - glm::clamp(local, -half, half);
    return glm::dot(outside, outside);
}

// Squared distance from a segment to a box centred at the origin, both in the box's axes. Along the
// segment the squared distance is convex and piecewise quadratic, with pieces that change where the
// segment crosses a face plane; minimising each piece exactly gives the exact answer.
float SegmentBoxDistanceSq(glm::vec3 a, glm::vec3 b, glm::vec3 half) {
    const glm::vec3 d = b - a;
    // Room for the two ends plus two face planes on each of three axes, which is the most that can
    // be added.
    float breaks[8];
    int count = 0;
    breaks[count++] = 0.0f;
    breaks[count++] = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            continue;
        }
        for (const float plane : {-half[axis], half[axis]}) {
            const float t = (plane - a[axis]) / d[axis];
            // Crossings beyond the ends are off the segment, and the ends themselves are already
            // listed.
            if (t > 0.0f && t < 1.0f) {
                breaks[count++] = t;
            }
        }
    }
    // Sorting makes neighbours bound one piece each. Equal breaks only give a piece of no length,
    // which does no harm.
    std::sort(breaks, breaks + count);
    float best = PointBoxDistanceSq(a, half);
    for (int i = 0; i + 1 < count; ++i) {
        const float t0 = breaks[i];
        const float t1 = breaks[i + 1];
        const float middle = 0.5f * (t0 + t1);
        // Within one piece every axis stays on one side of its slab, so its term is a fixed quadratic.
        float quadratic = 0.0f;
        float linear = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            const float x = a[axis] + middle * d[axis];
            // On this axis the distance past the face is offset + t * d; squaring and summing over
            // the axes gives the coefficients below. An axis within its slab adds nothing.
            float offset = 0.0f;
            if (x > half[axis]) {
                offset = a[axis] - half[axis];
            } else if (x < -half[axis]) {
                offset = a[axis] + half[axis];
            } else {
                continue;
            }
            quadratic += d[axis] * d[axis];
            linear += 2.0f * offset * d[axis];
        }
        // The vertex of the piece's parabola, held inside the piece. With half extents of 1 and a
        // segment from (-2,3,0) to (2,3,0), the first piece has quadratic 16 and linear -8, so t =
        // 8 / 32 = 0.25 and the squared distance there is 4. A zero quadratic means the distance
        // is constant over the piece, so either end will do.
        const float t = quadratic > 0.0f ? std::clamp(-linear / (2.0f * quadratic), t0, t1) : t0;
        best = std::min(best, PointBoxDistanceSq(a + d * t, half));
        best = std::min(best, PointBoxDistanceSq(a + d * t1, half));
    }
    return best;
}

// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    const glm::vec3 offset = b.center - a.center;
    const auto separatedAlong = [&](glm::vec3 axis) {
        float reachA = 0.0f;
        float reachB = 0.0f;
        for (int k = 0; k < 3; ++k) {
            reachA += a.halfExtents[k] * std::abs(glm::dot(a.axes[k], axis));
            reachB += b.halfExtents[k] * std::abs(glm::dot(b.axes[k], axis));
        }
        // Both sides grow with the length of the axis, so the cross products below need no
        // normalising. Two aligned boxes with half extents of 1 are apart at a centre distance of
        // 3 (3 > 2) but not at 2.
        return std::abs(glm::dot(offset, axis)) > reachA + reachB;
    };
    for (int i = 0; i < 3; ++i) {
        if (separatedAlong(a.axes[i]) || separatedAlong(b.axes[i])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 axis = glm::cross(a.axes[i], b.axes[j]);
            // Parallel edges give no new axis; the face axes above already decide that case.
            if (glm::dot(axis, axis) <= 1e-10f) {
                continue;
            }
            if (separatedAlong(axis)) {
                return false;
            }
        }
    }
    return true;
}

// Turning and shifting the core into box space keeps lengths, so the radius can be compared
// unchanged.
bool BoxRoundOverlap(const WorldShape& box, const WorldShape& round) {
    const glm::vec3 a = ToBoxLocal(box, round.segmentA);
    const glm::vec3 b = ToBoxLocal(box, round.segmentB);
    return SegmentBoxDistanceSq(a, b, box.halfExtents) <= round.radius * round.radius;
}

// Slab method: each axis narrows the interval from near to far in which the ray is inside the box,
// and an empty interval is a miss. A box behind the origin gives a negative far and so fails too.
bool RayBox(const WorldShape& box, glm::vec3 origin, glm::vec3 direction, float maxDistance, ShapeHit& hit) {
    const glm::vec3 o = ToBoxLocal(box, origin);
    const glm::vec3 d = glm::transpose(box.axes) * direction;
    const glm::vec3& half = box.halfExtents;
    if (std::abs(o.x) <= half.x && std::abs(o.y) <= half.y && std::abs(o.z) <= half.z) {
        hit = {0.0f, origin, -direction};
        return true;
    }
    float near = 0.0f;
    float far = maxDistance;
    int nearAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // The ray runs along this slab and can never enter it, so it misses if it starts outside;
        // dividing by such a small number would be useless.
        if (std::abs(d[axis]) < 1e-12f) {
            if (std::abs(o[axis]) > half[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // The latest entry over the axes is where the ray enters the box, and its axis gives the
        // face for the normal.
        if (t0 > near) {
            near = t0;
            nearAxis = axis;
        }
        far = std::min(far, t1);
        if (near > far) {
            return false;
        }
    }
    if (nearAxis < 0) {
        return false;
    }
    // The face hit looks against the ray. From local x = -5 along +x with a half extent of 1, t0
    // is 4 and t1 is 6, so the hit is at 4 with the normal along -x.
    const float side = d[nearAxis] > 0.0f ? -1.0f : 1.0f;
    hit = {near, origin + direction * near, box.axes[nearAxis] * side};
    return true;
}

// Entry distance of a ray that starts outside a sphere, or a negative number for a miss.
float RaySphereEntry(glm::vec3 center, float radius, glm::vec3 origin, glm::vec3 direction) {
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    // From outside, a ray heading away from the centre cannot reach the sphere.
    if (b > 0.0f) {
        return -1.0f;
    }
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return -1.0f;
    }
    // Rounding could push an entry at the surface slightly below zero, which the caller would read
    // as a miss.
    return std::max(0.0f, -b - std::sqrt(discriminant));
}

bool RayRound(const WorldShape& round, glm::vec3 origin, glm::vec3 direction, float maxDistance,
              ShapeHit& hit) {
    const float radiusSq = round.radius * round.radius;
    const glm::vec3 nearest = ClosestOnSegment(round.segmentA, round.segmentB, origin);
    if (glm::dot(origin - nearest, origin - nearest) <= radiusSq) {
        hit = {0.0f, origin, -direction};
        return true;
    }
    // The capsule is the union of its end spheres and the side of its cylinder: the first entry into
    // any of them is the first entry into the whole.
    float best = -1.0f;
    const auto consider = [&](float t) {
        if (t >= 0.0f && (best < 0.0f || t < best)) {
            best = t;
        }
    };
    consider(RaySphereEntry(round.segmentA, round.radius, origin, direction));
    consider(RaySphereEntry(round.segmentB, round.radius, origin, direction));
    const glm::vec3 core = round.segmentB - round.segmentA;
    const float coreLength = glm::length(core);
    // For a sphere the end spheres are already the whole shape, and there is no axis to normalise.
    if (coreLength > 1e-6f) {
        const glm::vec3 axis = core / coreLength;
        const glm::vec3 m = origin - round.segmentA;
        const glm::vec3 dPerp = direction - axis * glm::dot(direction, axis);
        const glm::vec3 mPerp = m - axis * glm::dot(m, axis);
        const float a = glm::dot(dPerp, dPerp);
        // A ray parallel to the core can enter only through an end sphere.
        if (a > kTinySq) {
            const float b = glm::dot(mPerp, dPerp);
            const float c = glm::dot(mPerp, mPerp) - radiusSq;
            const float discriminant = b * b - a * c;
            if (discriminant >= 0.0f) {
                const float t = (-b - std::sqrt(discriminant)) / a;
                const float along = glm::dot(m + direction * t, axis);
                // The quadratic describes an endless cylinder, so entries beyond the core's ends
                // are dropped; the end spheres cover those.
                if (along >= 0.0f && along <= coreLength) {
                    consider(t);
                }
            }
        }
    }
    if (best < 0.0f || best > maxDistance) {
        return false;
    }
    const glm::vec3 point = origin + direction * best;
    const glm::vec3 outward = point - ClosestOnSegment(round.segmentA, round.segmentB, point);
    const float outwardLength = glm::length(outward);
    // With a radius near zero the hit lies on the core and has no outward direction, so the normal
    // faces back along the ray.
    hit = {best, point, outwardLength > 1e-6f ? outward / outwardLength : -direction};
    return true;
}

}  // namespace

WorldShape WorldShape::Box(glm::vec3 center, const glm::mat3& axes, glm::vec3 halfExtents) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    shape.axes = axes;
    shape.halfExtents = halfExtents;
    return shape;
}

WorldShape WorldShape::Sphere(glm::vec3 center, float radius) {
    return Capsule(center, center, radius);
}

WorldShape WorldShape::Capsule(glm::vec3 a, glm::vec3 b, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Round;
    shape.center = (a + b) * 0.5f;
    shape.segmentA = a;
    shape.segmentB = b;
    shape.radius = radius;
    return shape;
}

Aabb BoundsOf(const WorldShape& shape) {
    if (shape.kind == ShapeKind::Box) {
        glm::vec3 reach(0.0f);
        for (int k = 0; k < 3; ++k) {
            // Each box axis reaches its absolute components times its half extent. A square turned
            // by 45 degrees with half extents of 1 reaches about 1.41 on both world axes of its
            // plane.
            reach += glm::abs(shape.axes[k]) * shape.halfExtents[k];
        }
        return {shape.center - reach, shape.center + reach};
    }
    const glm::vec3 r(shape.radius);
    return {glm::min(shape.segmentA, shape.segmentB) - r, glm::max(shape.segmentA, shape.segmentB) + r};
}

// Looks just at the fields that define the shape's kind; a round shape's centre is derived from
// its ends.
bool IsFinite(const WorldShape& shape) {
    if (shape.kind == ShapeKind::Box) {
        return Finite(shape.center) && Finite(shape.halfExtents) && Finite(shape.axes[0]) &&
               Finite(shape.axes[1]) && Finite(shape.axes[2]);
    }
    return Finite(shape.segmentA) && Finite(shape.segmentB) && std::isfinite(shape.radius);
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) {
        return BoxesOverlap(a, b);
    }
    if (a.kind == ShapeKind::Box) {
        return BoxRoundOverlap(a, b);
    }
    if (b.kind == ShapeKind::Box) {
        return BoxRoundOverlap(b, a);
    }
    // Two round shapes meet when their cores come within the sum of the radii.
    const float reach = a.radius + b.radius;
    return SegmentSegmentDistanceSq(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= reach * reach;
}

bool RayCast(const WorldShape& shape, glm::vec3 origin, glm::vec3 unitDirection, float maxDistance,
             ShapeHit& hit) {
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (!(maxDistance >= 0.0f)) {
        return false;
    }
    return shape.kind == ShapeKind::Box ? RayBox(shape, origin, unitDirection, maxDistance, hit)
                                        : RayRound(shape, origin, unitDirection, maxDistance, hit);
}

float SupportRadius(const WorldShape& shape, glm::vec3 unitAxis) {
    if (shape.kind == ShapeKind::Box) {
        float reach = 0.0f;
        for (int k = 0; k < 3; ++k) {
            reach += shape.halfExtents[k] * std::abs(glm::dot(shape.axes[k], unitAxis));
        }
        return reach;
    }
    // Half the core's length along the axis plus the radius: a core of length 4 along the axis
    // with radius 1 gives 3, and a sphere gives its radius.
    return shape.radius + 0.5f * std::abs(glm::dot(shape.segmentB - shape.segmentA, unitAxis));
}

}  // namespace platform
