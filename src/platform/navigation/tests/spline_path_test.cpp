/*
 * Exercises SplinePath through what it answers for a distance: total length, point and rotation.
 * Most tests build paths with the fixture, which puts the component on an object in a TestWorld,
 * and compare the answers with geometry worked out by hand. Covered are clamping at both ends,
 * even spacing by arc length, upright rotation, following the object's transform, degenerate point
 * lists and copying from a template. Paths are edited through their public fields, and the next
 * query has to reflect the edit.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/math.h"
#include "platform/navigation/navigation_types.h"
#include "platform/navigation/spline_path.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

struct PathFixture : ::testing::Test {
    TestWorld test;

    // GoogleTest runs this before each test body, so the navigation types are registered before a
    // test adds or instantiates a component.
    void SetUp() override { RegisterNavigationTypes(); }

    // Every object made here is named "Lane", and the log expectations below match that name. The
    // caller gets a plain pointer and must not delete it.
    SplinePath* MakePath(std::vector<glm::vec3> points, bool smooth = false) {
        auto* path = test.GetWorld().CreateObject("Lane")->AddComponent<SplinePath>();
        path->controlPoints = std::move(points);
        path->smooth = smooth;
        return path;
    }
};

// Compares by distance, so one tolerance bounds the error over all three axes together. A NaN
// coordinate fails the check too, because a NaN difference is never within tolerance.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what, float tolerance = 1e-5f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(PathFixture, PointsAndHeadingsAreClampedAtBothEnds) {
    // An L: 3 m along +x, then 4 m along +z.
    SplinePath* path = MakePath({{0, 0, 0}, {3, 0, 0}, {3, 0, 4}});
    EXPECT_FLOAT_EQ(path->Length(), 7.0f);
    struct Case {
        float distance;
        glm::vec3 point;
        float yaw;
    };
    // Yaw 90 is a heading along +x and yaw 0 along +z. At exactly 3 m, the corner, the heading is
    // already that of the second span. At 5 m the point is 2 m past the corner, so z is 2. A NaN
    // distance must answer like the start.
    const Case cases[] = {
        {-5.0f, {0, 0, 0}, 90.0f}, {0.0f, {0, 0, 0}, 90.0f},     {1.5f, {1.5f, 0, 0}, 90.0f},
        {3.0f, {3, 0, 0}, 0.0f},   {5.0f, {3, 0, 2}, 0.0f},      {7.0f, {3, 0, 4}, 0.0f},
        {100.0f, {3, 0, 4}, 0.0f}, {kMaxFloat, {3, 0, 4}, 0.0f}, {std::nanf(""), {0, 0, 0}, 90.0f},
    };
    for (const Case& c : cases) {
        const std::string what = "at " + std::to_string(c.distance);
        ExpectNear(path->PointAtDistance(c.distance), c.point, what);
        const glm::quat rotation = path->RotationAtDistance(c.distance);
        EXPECT_NEAR(DeltaAngle(YawOf(rotation * glm::vec3(0, 0, 1)), c.yaw), 0.0f, 1e-3f) << what;
        ExpectNear(rotation * glm::vec3(0, 1, 0), {0, 1, 0}, what + " stays upright");
    }
}

TEST_F(PathFixture, EqualDistancesAreEqualStepsAlongAnUnevenPolyline) {
    // Spans of 1 m and 9 m: a walk by point index would spend half its range on the short span.
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 1}, {9, 0, 1}});
    ASSERT_FLOAT_EQ(path->Length(), 10.0f);
    // The last step runs from 9.5 to 10, so every sample lies on the path and none is clamped.
    for (int i = 0; i < 20; ++i) {
        const float d = 0.5f * static_cast<float>(i);
        const glm::vec3 a = path->PointAtDistance(d);
        const glm::vec3 b = path->PointAtDistance(d + 0.5f);
        // Round the corner the chord is shorter than the arc; everywhere else it is the step.
        const bool roundsTheCorner = d < 1.0f && d + 0.5f > 1.0f;
        if (!roundsTheCorner) {
            EXPECT_NEAR(glm::distance(a, b), 0.5f, 1e-5f) << d;
        }
    }
    // 1 m goes to the first span and the remaining 4 m to the second, which gives x = 4.
    ExpectNear(path->PointAtDistance(5.0f), {4, 0, 1}, "half way along the length");
}

TEST_F(PathFixture, ASmoothPathPassesThroughItsPointsAndIsMeasuredAlongTheCurve) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {8, 0, 6}};
    SplinePath* straight = MakePath(points);
    SplinePath* curve = MakePath(points, true);
    curve->samplesPerSegment = 32;
    EXPECT_GT(curve->Length(), straight->Length()) << "a curve through the same points is longer";
    ExpectNear(curve->PointAtDistance(0.0f), points.front(), "start");
    ExpectNear(curve->PointAtDistance(curve->Length()), points.back(), "end");
    // The distance at which the curve meets an inner point isn't known beforehand, so the whole
    // curve is scanned in 1 cm steps. The closest sample is then within about 5 mm of the point,
    // inside the 1 cm limit.
    for (const glm::vec3& point : {points[1], points[2]}) {
        float nearest = kMaxFloat;
        for (float d = 0.0f; d <= curve->Length(); d += 0.01f) {
            nearest = std::min(nearest, glm::distance(curve->PointAtDistance(d), point));
        }
        EXPECT_LT(nearest, 0.01f) << "through (" << point.x << ", " << point.z << ")";
    }
    // Arc-length steps stay even along the curve too: successive chords of a small step barely differ.
    const float step = curve->Length() / 200.0f;
    // The 200 steps cover the whole curve. A chord is slightly shorter than its arc, which the one
    // percent tolerance allows for.
    for (int i = 0; i < 200; ++i) {
        const float d = step * static_cast<float>(i);
        EXPECT_NEAR(glm::distance(curve->PointAtDistance(d), curve->PointAtDistance(d + step)), step,
                    0.01f * step)
            << d;
    }
}

TEST_F(PathFixture, TheRotationFollowsTheTangentWithWorldUp) {
    SplinePath* path = MakePath({{0, 0, 0}, {0, 3, 4}, {-6, 3, 4}});
    struct Case {
        float distance;
        glm::vec3 forward;
    };
    // The first span is 5 m long, so its direction is (0, 3, 4) / 5. The second is 6 m, making 11
    // m in all: 8 m falls inside it and 50 m is clamped to its end, keeping the last heading.
    const Case cases[] = {{2.5f, {0, 0.6f, 0.8f}}, {8.0f, {-1, 0, 0}}, {50.0f, {-1, 0, 0}}};
    for (const Case& c : cases) {
        const glm::quat rotation = path->RotationAtDistance(c.distance);
        ExpectNear(rotation * glm::vec3(0, 0, 1), c.forward, "forward at " + std::to_string(c.distance));
        const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
        EXPECT_NEAR(glm::dot(up, c.forward), 0.0f, 1e-5f);
        // Neither heading tilts an unrolled up vector towards x: for (0, 0.6, 0.8) it is (0, 0.8,
        // -0.6), and for -x it is plain +y.
        EXPECT_NEAR(up.x, 0.0f, 1e-5f) << "no roll";
        EXPECT_GT(up.y, 0.0f);
    }
}

TEST_F(PathFixture, PointsAreLocalToTheObjectAndFollowItWhenItMoves) {
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 2}});
    Transform& transform = path->GetTransform();
    transform.SetPosition({10, 0, 0});
    // A yaw of 90 turns local +z to world +x, so 1 m along the path lies at 10 + 1 on x.
    transform.SetEulerAngles({0, 90, 0});
    ExpectNear(path->PointAtDistance(1.0f), {11, 0, 0}, "turned to +x");
    EXPECT_NEAR(YawOf(path->RotationAtDistance(1.0f) * glm::vec3(0, 0, 1)), 90.0f, 1e-3f);
    // The 2 m path becomes 2 * 3 = 6 m, and the point appended below at local z = 3 makes it 9 m.
    // Nothing tells the path about either change.
    transform.SetLocalScale({3, 3, 3});
    EXPECT_NEAR(path->Length(), 6.0f, 1e-5f) << "measured in world metres";
    path->controlPoints.push_back({0, 0, 3});
    EXPECT_NEAR(path->Length(), 9.0f, 1e-5f) << "edited points are picked up";
}

TEST_F(PathFixture, PathsWithoutLengthAnswerTheirObjectOrTheirOnePoint) {
    SplinePath* empty = MakePath({});
    empty->GetTransform().SetPosition({1, 2, 3});
    empty->GetTransform().SetEulerAngles({0, 45, 0});
    EXPECT_EQ(empty->Length(), 0.0f);
    ExpectNear(empty->PointAtDistance(4.0f), {1, 2, 3}, "empty");
    EXPECT_NEAR(YawOf(empty->RotationAtDistance(4.0f) * glm::vec3(0, 0, 1)), 45.0f, 1e-3f);
    // The three queries above together leave a single log entry.
    EXPECT_EQ(test.LogCount("[PATH] path 'Lane' has no control points"), 1u);

    // Two identical points count as one place, so the length is zero and any distance answers that
    // point.
    SplinePath* single = MakePath({{2, 0, 2}, {2, 0, 2}});
    EXPECT_EQ(single->Length(), 0.0f);
    ExpectNear(single->PointAtDistance(1.0f), {2, 0, 2}, "one distinct point");

    // The length of 5 is the distance between the two finite points, as if the NaN point were not
    // in the list.
    SplinePath* broken = MakePath({{0, 0, 0}, {std::nanf(""), 0, 0}, {0, 0, 5}});
    EXPECT_FLOAT_EQ(broken->Length(), 5.0f);
    EXPECT_TRUE(test.LogContains("[PATH] path 'Lane' has control points that are not finite"));
}

TEST_F(PathFixture, CopiesOfATemplateKeepItsPoints) {
    std::unique_ptr<GameObject> lane = GameObject::CreateTemplate("EntryPath");
    auto* original = lane->AddComponent<SplinePath>();
    original->controlPoints = {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}};
    original->smooth = true;
    original->samplesPerSegment = 4;
    // The quaternion is the identity, as glm's constructor takes w first, so the copy is only
    // moved and not turned.
    SplinePath* copy = test.GetWorld().Instantiate(*original, {0, 0, 10}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->controlPoints, original->controlPoints);
    EXPECT_TRUE(copy->smooth);
    EXPECT_EQ(copy->samplesPerSegment, 4);
    // The largest float is clamped to the end: the last point (5, 0, 5) plus the copy's offset of
    // 10 on z.
    ExpectNear(copy->PointAtDistance(kMaxFloat), {5, 0, 15}, "end, placed with the copy");
}

}  // namespace
}  // namespace platform
