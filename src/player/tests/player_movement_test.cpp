/*
 * Pins down how players walk by holding the stick and stepping frames at 60 per second: speeding
 * up and running down, turning with and without a load, and walking relative to the camera. The
 * expected numbers are worked out per frame, so they depend on that fixed step. Tests that go
 * through several cases in one world destroy each player and run a frame before making the next,
 * so that only one at a time answers the stick.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "frame/lazy.h"
#include "platform/core/math.h"
#include "platform/scene/transform.h"
#include "player/player.h"
#include "player_test_support.h"

namespace {

using player_test::PlayerTest;
using player_test::PushStick;

using PlayerMovementTest = PlayerTest;

TEST_F(PlayerMovementTest, BothWalkersReachTopSpeedAfterFourThirdsOfASecondStopDeadAndResume) {
    struct Walker {
        std::string kind;
        std::function<Player*()> make;
    };
    // The plain walker has to be given its joystick by hand, while the game player finds the
    // scene's widget itself. Hence each kind brings its own way of being made.
    const std::vector<Walker> walkers = {
        {"Player",
         [&] {
             auto* plain = world.CreateObject("Walker")->AddComponent<Player>();
             plain->joystick = stick;
             return plain;
         }},
        {"PlayerOil", [&] { return MakeGamePlayer().player; }},
    };
    for (const Walker& walker : walkers) {
        SCOPED_TRACE(walker.kind);
        Player* player = walker.make();
        // Lets the plain walker start while the stick is at rest, so that no speed has built up
        // when the counting begins.
        test.RunFrames(1);
        EXPECT_EQ(player->speed, 4.0f);
        EXPECT_EQ(player->acceleration, 3.0f);

        // From rest, 3 units/s² for 4/3 s: 80 frames at 60 fps, and not a frame earlier.
        PushStick(test, 90.0f);
        test.RunFrames(79);
        // Each frame adds 3 / 60 = 0.05, so 79 frames make 3.95, just under this bound, and the
        // 80th reaches 4.
        EXPECT_LT(player->currentSpeed, 3.96f);
        test.RunFrames(1);
        EXPECT_NEAR(player->currentSpeed, 4.0f, 1e-4f);
        test.RunFrames(30);
        EXPECT_EQ(player->currentSpeed, 4.0f) << "never past the top speed";

        // Released: the player stands at once while the speed runs down behind the scenes.
        test.SetJoystick(0.0f, 0.0f);
        const glm::vec3 releasedAt = player->GetTransform().Position();
        test.RunFrames(20);
        EXPECT_EQ(player->GetTransform().Position(), releasedAt) << "no sliding";
        // 20 frames take off 20 × 0.05 = 1, so 4 falls to 3 although the position no longer
        // changes.
        EXPECT_NEAR(player->currentSpeed, 3.0f, 1e-4f);

        // Pushed again: the walk picks up from the remaining 3 units/s, not from 0.
        PushStick(test, 90.0f);
        test.RunFrames(1);
        // The frame's acceleration is added before the step is taken: 3 + 0.05 = 3.05 units/s,
        // which moves the player 3.05 / 60, about 0.051 units.
        const float resumed = 3.0f + 3.0f / 60.0f;
        EXPECT_NEAR(player->currentSpeed, resumed, 1e-4f);
        EXPECT_NEAR(glm::distance(player->GetTransform().Position(), releasedAt), resumed / 60.0f, 1e-4f);

        test.SetJoystick(0.0f, 0.0f);
        // 120 frames could take off 6 units/s, far more than the 3.05 left, so the speed has to be
        // held at 0.
        test.RunFrames(120);
        EXPECT_EQ(player->currentSpeed, 0.0f) << "never below rest";
        world.Destroy(&player->GetGameObject());
        test.RunFrames(1);
    }
}

// The scene's widget is pushed all the same, so it is the joystick missing on the walker, not an
// idle stick, that keeps it in place.
TEST_F(PlayerMovementTest, APlainWalkerWithoutAJoystickStandsStill) {
    auto* plain = world.CreateObject("Walker")->AddComponent<Player>();
    PushStick(test, 90.0f);
    test.RunFrames(30);
    EXPECT_EQ(plain->currentSpeed, 0.0f);
    EXPECT_EQ(plain->GetTransform().Position(), glm::vec3(0.0f));
}

TEST_F(PlayerMovementTest, ALoadedPlayerTurnsTwoDegreesAFrameOutsideItsSixteenDegreeDeadZone) {
    ProductDefinition* barrel = player_test::AddDefinition(world, "Barrel");
    struct Case {
        bool carrying;
        float stickDegrees;
        int frames;
        float heading;
    };
    // At 16.5° a quarter of the gap is 4.125°, so the player turns by 2°. The remaining 14.5°
    // gives only 3.625° and the turn ends there. At 91° the steps of 2° go on while the gap is
    // over 16°: at 74° it is 17°, one more step makes 76°, and the 15° left is inside the dead
    // zone.
    const Case cases[] = {
        // Loaded at 60 fps the wanted turn is a quarter of the gap, and only more than 4° of it counts.
        {true, 15.5f, 30, 0.0f},
        {true, 16.5f, 1, 2.0f},
        {true, 16.5f, 30, 2.0f},
        {true, 91.0f, 10, 20.0f},
        {true, 91.0f, 60, 76.0f},
        {true, -91.0f, 10, -20.0f},
        {true, 180.0f, 5, 10.0f},
        // Empty-handed, the same stick turns smoothly by a quarter of the gap, small gaps included.
        {false, 15.5f, 1, 15.5f * 0.25f},
        {false, 91.0f, 1, 91.0f * 0.25f},
        {false, 91.0f, 60, 91.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "carrying " << c.carrying << ", stick at " << c.stickDegrees
                                        << "°, " << c.frames << " frames");
        player_test::GamePlayer game = MakeGamePlayer();
        // The load goes on before the stick moves, so the very first turning frame follows the
        // loaded rule.
        if (c.carrying)
            player_test::Give(*game.container, *barrel);
        test.RunFrames(1);
        ASSERT_EQ(game.player->Heading(), 0.0f);

        PushStick(test, c.stickDegrees);
        test.RunFrames(c.frames);
        EXPECT_NEAR(game.player->Heading(), c.heading, 1e-3f);

        test.SetJoystick(0.0f, 0.0f);
        world.Destroy(&game.player->GetGameObject());
        test.RunFrames(1);
    }
}

TEST_F(PlayerMovementTest, TheWantedTurnIsKeptForTheStackWhileLoaded) {
    player_test::GamePlayer game = MakeGamePlayer();
    player_test::Give(*game.container, *player_test::AddDefinition(world, "Barrel"));
    PushStick(test, 40.0f);
    test.RunFrames(1);
    // A quarter of the 40° gap is kept in full as 10°, although the heading itself moves only 2°
    // in the frame.
    EXPECT_NEAR(game.player->lerpChangeAngle, 10.0f, 1e-3f);
    EXPECT_NEAR(game.player->Heading(), 2.0f, 1e-4f);
}

TEST_F(PlayerMovementTest, PushingUpWalksAwayFromTheCamera) {
    struct Case {
        bool withCamera;
        float cameraYaw;
        float stickDegrees;
    };
    const Case cases[] = {
        {false, 0.0f, 90.0f},  {true, 0.0f, 90.0f}, {true, 30.0f, 90.0f},
        {true, 315.0f, 90.0f}, {true, 30.0f, 0.0f}, {true, 200.0f, -90.0f},
    };
    platform::GameObject* camera = world.CreateObject("Main Camera");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "camera " << (c.withCamera ? c.cameraYaw : -1.0f) << ", stick " << c.stickDegrees);
        // The downward tilt of 20° must not leak into the walk: only the yaw may count, and the
        // height checked below stays unchanged.
        camera->GetTransform().SetEulerAngles({20.0f, c.cameraYaw, 0.0f});
        Lazy::Of(platform::testing::RunningProcess()).mainCameraTransform =
            c.withCamera ? &camera->GetTransform() : nullptr;
        player_test::GamePlayer game = MakeGamePlayer();

        // Settle the heading, then watch a stretch of the walk.
        PushStick(test, c.stickDegrees);
        // An empty-handed player closes a quarter of the gap each frame, so after 120 frames
        // nothing measurable is left of it.
        test.RunFrames(120);
        const glm::vec3 from = game.player->GetTransform().Position();
        test.RunFrames(30);
        const glm::vec3 walked = game.player->GetTransform().Position() - from;

        // Stick angles run from right toward up, while yaw is 0 when walking straight ahead, hence
        // the 90 minus. With the camera at 200° and the stick at -90° this gives 380°, the same
        // direction as 20°, which is why the comparison below uses DeltaAngle.
        const float expectedYaw = 90.0f - c.stickDegrees + (c.withCamera ? c.cameraYaw : 0.0f);
        const glm::vec3 expected = platform::Heading(expectedYaw);
        EXPECT_NEAR(walked.y, 0.0f, 1e-5f);
        // A cosine above 0.99999 allows the walk to be off by about a quarter of a degree.
        EXPECT_GT(glm::dot(glm::normalize(walked), expected), 0.99999f);
        EXPECT_NEAR(platform::DeltaAngle(game.player->GetTransform().EulerAngles().y, expectedYaw), 0.0f,
                    1e-2f);

        test.SetJoystick(0.0f, 0.0f);
        world.Destroy(&game.player->GetGameObject());
        test.RunFrames(1);
    }
}

}  // namespace
