/*
 * Pins down the steering maths behind automatic walking: a world-space offset becomes a unit stick
 * deflection relative to the camera's yaw. The parameterised suite checks single directions, and
 * the PathFollower tests feed positions in by hand, so progress along the path depends on the
 * order of the Steer calls.
 */
#include "autopilot/steering.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace {

struct StickCase {
    glm::vec3 to;
    float cameraYaw;
    glm::vec2 stick;
};

class Stick : public ::testing::TestWithParam<StickCase> {};

TEST_P(Stick, PointsWhereTheCharacterMustWalkSeenFromTheCamera) {
    const StickCase& c = GetParam();
    const glm::vec2 stick = StickToward(glm::vec3(1, 0, 1), glm::vec3(1, 0, 1) + c.to, c.cameraYaw);
    EXPECT_NEAR(stick.x, c.stick.x, 1e-5f);
    EXPECT_NEAR(stick.y, c.stick.y, 1e-5f);
}

// At yaw 0, +Z is stick up and +X is right; at yaw 90 the camera faces +X, so +Z becomes left. The
// {-1, 4, 0} case shows that height adds nothing to the deflection.
INSTANTIATE_TEST_SUITE_P(Directions, Stick,
                         ::testing::Values(StickCase{{0, 0, 5}, 0, {0, 1}}, StickCase{{3, 0, 0}, 0, {1, 0}},
                                           StickCase{{0, 0, -2}, 0, {0, -1}},
                                           StickCase{{-1, 4, 0}, 0, {-1, 0}},
                                           StickCase{{0, 0, 5}, 90, {-1, 0}},
                                           StickCase{{5, 0, 0}, 90, {0, 1}}));

TEST(Stick, IsZeroOnTheSpot) {
    EXPECT_EQ(StickToward(glm::vec3(2, 0, 2), glm::vec3(2, 3, 2), 0), glm::vec2(0.0f));
}

TEST(PathFollower, WalksCornerByCornerAndStopsAtTheLast) {
    PathFollower follower;
    follower.Follow({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});
    EXPECT_LT(glm::distance(follower.Steer({0, 0, 0}, 0, 0.3f, 0.5f), glm::vec2(0, 1)), 1e-5f);
    // Within the corner's radius of the first corner: on to the next.
    const glm::vec2 turn = follower.Steer({0, 0, 3.8f}, 0, 0.3f, 0.5f);
    EXPECT_GT(turn.x, 0.9f);
    EXPECT_FALSE(follower.Arrived());
    // 0.4 from the last corner: outside 0.3 but inside 0.5, so the final argument decides the
    // stop.
    EXPECT_EQ(follower.Steer({3.6f, 0, 4}, 0, 0.3f, 0.5f), glm::vec2(0.0f));
    EXPECT_TRUE(follower.Arrived());
}

TEST(PathFollower, WithoutAPathStandsStill) {
    PathFollower follower;
    follower.Follow({});
    EXPECT_TRUE(follower.Arrived());
    EXPECT_EQ(follower.Steer({1, 0, 1}, 0, 0.3f, 0.5f), glm::vec2(0.0f));
}

}  // namespace
