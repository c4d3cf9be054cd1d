/*
 * Checks that MakeViewCamera and ToPixel together send world points to the right pixels. The tests
 * share one pose, ten units up and ten back with a 45 degree pitch, whose line of sight runs
 * through the world origin. The origin must therefore land in the middle of the picture, whatever
 * its size.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "frontend/desktop/view_camera.h"

namespace frontend {
namespace {

// A positive turn about x tips forward towards -y: at 45 degrees (0, 0, 1) becomes about (0,
// -0.71, 0.71).
platform::CameraPose PitchedDown(glm::vec3 position, float degrees) {
    return {position, glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f))};
}

TEST(ViewCameraTest, PutsWhatTheCameraLooksAtInTheMiddle) {
    const platform::CameraPose pose = PitchedDown({0.0f, 10.0f, -10.0f}, 45.0f);
    const ViewCamera camera = MakeViewCamera(pose, 1280, 720);
    const auto centre = camera.ToPixel({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 640.0f, 0.5f);
    EXPECT_NEAR(centre->y, 360.0f, 0.5f);
}

TEST(ViewCameraTest, KeepsTheWorldsHandedness) {
    // x is right and z is away from the camera, so far things rise on the picture.
    const ViewCamera camera = MakeViewCamera(PitchedDown({0.0f, 10.0f, -10.0f}, 45.0f), 1280, 720);
    const auto right = camera.ToPixel({3.0f, 0.0f, 0.0f});
    const auto far = camera.ToPixel({0.0f, 0.0f, 3.0f});
    ASSERT_TRUE(right && far);
    EXPECT_GT(right->x, 640.0f);
    EXPECT_LT(far->y, 360.0f);
}

TEST(ViewCameraTest, HasNoPixelBehindTheCamera) {
    const ViewCamera camera = MakeViewCamera(PitchedDown({0.0f, 10.0f, -10.0f}, 45.0f), 1280, 720);
    // Seen from the camera the point is at (0, 10, -20), about 21.2 units against the line of
    // sight.
    EXPECT_FALSE(camera.ToPixel({0.0f, 20.0f, -30.0f}));
}

TEST(ViewCameraTest, SurvivesAOnePixelPicture) {
    const ViewCamera camera = MakeViewCamera(PitchedDown({0.0f, 10.0f, -10.0f}, 45.0f), 0, -5);
    EXPECT_EQ(camera.width, 1);
    EXPECT_EQ(camera.height, 1);
    const auto centre = camera.ToPixel({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace frontend
