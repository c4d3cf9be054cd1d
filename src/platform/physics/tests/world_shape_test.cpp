/*
 * Tests the geometry underneath the physics world directly on WorldShape values, without a world
 * or components. Hand-made cases cover overlaps, ray hits and bounds for boxes, spheres and
 * capsules, with expected numbers that can be worked out on paper. A randomised test compares the
 * capsule against box overlap with a brute-force distance search.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/math.h"
#include "platform/physics/world_shape.h"

namespace platform {
namespace {

// Takes the full size and halves it, because WorldShape::Box expects half extents.
WorldShape Cube(glm::vec3 center, glm::vec3 euler, glm::vec3 size = glm::vec3(1.0f)) {
    return WorldShape::Box(center, glm::mat3_cast(EulerToQuat(euler)), size * 0.5f);
}

// A cube of a configuration that is then turned as a whole, so that no edge lies along a world axis.
WorldShape TurnedCube(glm::vec3 center, glm::vec3 euler) {
    // The same rotation is applied to the centre and the orientation, so two cubes built this way
    // keep their relative placement and the overlap answer stays that of the unturned pair.
    const glm::quat frame = EulerToQuat({30, 40, 0});
    return WorldShape::Box(frame * center, glm::mat3_cast(frame * EulerToQuat(euler)), glm::vec3(0.5f));
}

TEST(Overlap, IsExactForTurnedBoxesAndRoundShapesWhereTheirBoundsOverlap) {
    struct Case {
        const char* name;
        WorldShape a;
        WorldShape b;
        bool overlaps;
    };
    // Edges of two cubes turned across each other: only the cross product of the edges separates them.
    const float edgeGap = 2.0f * 0.70710678f;
    // Most cases sit close to the limit. The capsule at (0.7, 0.7) is 0.283 from the cube's edge
    // at (0.5, 0.5), so radius 0.25 misses and 0.3 overlaps. The sphere at (0.5, 0.5) is 0.707
    // from the centre and 0.207 from the turned face, within its radius of 0.25. Face to face,
    // 0.7425 puts the cubes' centres 1.05 apart and 0.67 puts them 0.95 apart, around the limit of
    // 1. The crossed edges meet at edgeGap, the sum of two half diagonals.
    const Case cases[] = {
        {"sphere off a turned cube's corner", Cube({0, 0, 0}, {0, 45, 0}),
         WorldShape::Sphere({0.6f, 0, 0.6f}, 0.1f), false},
        {"sphere touching a turned cube's face", Cube({0, 0, 0}, {0, 45, 0}),
         WorldShape::Sphere({0.5f, 0, 0.5f}, 0.25f), true},
        {"upright capsule past a cube's edge", Cube({0, 0, 0}, {0, 0, 0}),
         WorldShape::Capsule({0.7f, -2, 0.7f}, {0.7f, 2, 0.7f}, 0.25f), false},
        {"upright capsule grazing a cube's edge", Cube({0, 0, 0}, {0, 0, 0}),
         WorldShape::Capsule({0.7f, -2, 0.7f}, {0.7f, 2, 0.7f}, 0.3f), true},
        {"slanted capsule whose ends are far from a cube", Cube({0, 0, 0}, {0, 0, 0}),
         WorldShape::Capsule({-3, 0.6f, -3}, {3, 0.6f, 3}, 0.15f), true},
        {"crossed capsules with far ends", WorldShape::Capsule({-5, 0, 0}, {5, 0, 0}, 0.5f),
         WorldShape::Capsule({0, 0.9f, -5}, {0, 0.9f, 5}, 0.45f), true},
        {"crossed capsules just apart", WorldShape::Capsule({-5, 0, 0}, {5, 0, 0}, 0.5f),
         WorldShape::Capsule({0, 0.2f, -5}, {0, 2.0f, 5}, 0.45f), false},
        {"parallel capsules side by side", WorldShape::Capsule({0, 0, 0}, {0, 4, 0}, 0.5f),
         WorldShape::Capsule({0.9f, 1, 0}, {0.9f, 9, 0}, 0.5f), true},
        {"crossed cube edges apart", TurnedCube({0, 0, 0}, {45, 0, 0}),
         TurnedCube({0, edgeGap + 0.01f, 0}, {0, 0, 45}), false},
        {"crossed cube edges through each other", TurnedCube({0, 0, 0}, {45, 0, 0}),
         TurnedCube({0, edgeGap - 0.01f, 0}, {0, 0, 45}), true},
        {"turned cubes face to face apart", Cube({0, 0, 0}, {0, 45, 0}),
         Cube({0.7425f, 0, 0.7425f}, {0, 45, 0}), false},
        {"turned cubes face to face through", Cube({0, 0, 0}, {0, 45, 0}),
         Cube({0.67f, 0, 0.67f}, {0, 45, 0}), true},
        {"long plank through a cube", Cube({0, 0, 0}, {0, 0, 0}),
         Cube({0, 0, 0}, {0, 30, 0}, {10, 0.1f, 0.1f}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // If the bounds were already apart, a cheap bounds test could give the right answer and
        // the exact test would go unchecked.
        EXPECT_TRUE(BoundsOf(c.a).Intersects(BoundsOf(c.b))) << "the case must get past the bounds";
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
        // The answer must not depend on the order of the arguments, even when the two shapes are
        // of different kinds.
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps);
    }
}

TEST(Overlap, CapsuleAgainstTurnedBoxAgreesWithDenseSampling) {
    // A fixed seed lets a failing trial be repeated with the same toolchain; the distribution's
    // output may differ between standard libraries.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int decided = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        const glm::vec3 euler(unit(random) * 180, unit(random) * 180, unit(random) * 180);
        const glm::vec3 half(0.2f + 0.8f * std::abs(unit(random)), 0.2f + 0.8f * std::abs(unit(random)),
                             0.2f + 0.8f * std::abs(unit(random)));
        const WorldShape box = Cube({0, 0, 0}, euler, half * 2.0f);
        const glm::vec3 a(unit(random) * 3, unit(random) * 3, unit(random) * 3);
        const glm::vec3 b(unit(random) * 3, unit(random) * 3, unit(random) * 3);
        const float radius = 0.05f + 0.5f * std::abs(unit(random));
        // The axes are orthonormal, so the transpose is the inverse. The box is centred on the
        // origin, so no translation is needed.
        const glm::mat3 toLocal = glm::transpose(box.axes);
        float nearest = kMaxFloat;
        // The segment is at most sqrt(108) = 10.4 long, so samples lie at most 0.0052 apart and
        // the true nearest point is within 0.0026 of one. That error stays well below the 0.01
        // margin used to skip close calls.
        for (int i = 0; i <= 2000; ++i) {
            const glm::vec3 local = toLocal * (a + (b - a) * (static_cast<float>(i) / 2000.0f));
            // Clamping gives the nearest point of the box, so the difference is the gap to it and
            // is zero inside. With a half extent of 0.5, a local x of 0.8 leaves 0.3.
            const glm::vec3 outside = local - glm::clamp(local, -half, half);
            nearest = std::min(nearest, glm::length(outside));
        }
        if (std::abs(nearest - radius) < 0.01f) {
            continue;  // too close to call by sampling
        }
        ++decided;
        ASSERT_EQ(Overlaps(box, WorldShape::Capsule(a, b, radius)), nearest <= radius) << "trial " << trial;
    }
    // Guards against the margin discarding so many of the 1500 trials that the comparison proves
    // little.
    EXPECT_GT(decided, 1200);
}

TEST(RayCastShape, FindsTheFirstSurfaceOrZeroFromInside) {
    struct Case {
        const char* name;
        WorldShape shape;
        glm::vec3 origin;
        glm::vec3 direction;
        bool hits;
        float distance;
        glm::vec3 normal;
    };
    const float diagonal = 0.70710678f;
    // For the turned cube, the near corner is at z = -0.7071 and the ray passes 0.1 beside it, so
    // it travels 5 - 0.7071 + 0.1. The capsule cap tops out at 2 + 0.5, which leaves 7.5 from a
    // height of 10, and a ray at height 2.6 passes just over it. From inside, the distance is 0
    // and the normal points against the ray.
    const Case cases[] = {
        {"sphere from outside", WorldShape::Sphere({5, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, true, 4, {-1, 0, 0}},
        {"sphere behind the ray", WorldShape::Sphere({-5, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"from inside a sphere",
         WorldShape::Sphere({0, 0, 0}, 1),
         {0.5f, 0, 0},
         {1, 0, 0},
         true,
         0,
         {-1, 0, 0}},
        {"capsule side",
         WorldShape::Capsule({5, -2, 0}, {5, 2, 0}, 0.5f),
         {0, 1, 0},
         {1, 0, 0},
         true,
         4.5f,
         {-1, 0, 0}},
        {"capsule cap from above",
         WorldShape::Capsule({0, -2, 0}, {0, 2, 0}, 0.5f),
         {0, 10, 0},
         {0, -1, 0},
         true,
         7.5f,
         {0, 1, 0}},
        {"past a capsule's end",
         WorldShape::Capsule({5, -2, 0}, {5, 2, 0}, 0.5f),
         {0, 2.6f, 0},
         {1, 0, 0},
         false,
         0,
         {}},
        {"turned cube face",
         Cube({5, 0, 0}, {0, 45, 0}),
         {5.1f, 0, -5},
         {0, 0, 1},
         true,
         5.1f - diagonal,
         {diagonal, 0, -diagonal}},
        {"axis-aligned box face",
         Cube({0, 0, 5}, {0, 0, 0}, {2, 2, 2}),
         {0.5f, 0.5f, 0},
         {0, 0, 1},
         true,
         4,
         {0, 0, -1}},
        {"missing a box to the side", Cube({0, 0, 5}, {0, 0, 0}), {0.6f, 0, 0}, {0, 0, 1}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeHit hit;
        ASSERT_EQ(RayCast(c.shape, c.origin, c.direction, 100.0f, hit), c.hits);
        if (!c.hits) {
            continue;
        }
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + c.direction * c.distance)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
        // A ray that ends 0.01 before the surface must miss, which shows that the length limit is
        // honoured. Starts from inside are exempt, as their limit would be negative. This comes
        // last because the call is handed the same hit that the checks above read.
        EXPECT_FALSE(RayCast(c.shape, c.origin, c.direction, c.distance - 0.01f, hit) && c.distance > 0.01f);
    }
}

TEST(BoundsOf, CoverTurnedBoxesAndCapsulesTightly) {
    const Aabb turned = BoundsOf(Cube({1, 2, 3}, {0, 45, 0}));
    // Extents are half sizes: a unit cube turned 45 degrees about y reaches half its diagonal
    // along x and still 0.5 along y.
    EXPECT_NEAR(turned.Extents().x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(turned.Extents().y, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.Center().z, 3.0f, 1e-5f);
    const Aabb capsule = BoundsOf(WorldShape::Capsule({0, 0, 0}, {0, 3, 0}, 0.5f));
    // Exact comparison works because 0, 3 and 0.5 and their sums have exact float values. The
    // radius extends the segment at both ends, from -0.5 to 3.5.
    EXPECT_EQ(capsule.min, glm::vec3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(capsule.max, glm::vec3(0.5f, 3.5f, 0.5f));
}

}  // namespace
}  // namespace platform
