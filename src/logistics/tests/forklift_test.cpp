/*
 * Checks the Forklift's level, how the player gets in and out, and how it drives. Each test builds
 * a ForkliftScene, and the first frame runs the forklift's start, so stored values that the start
 * should read are written before it. Entering is tested through a real contact in the physics and
 * also by calling Enter directly. The driving tests set the joystick, run frames and then call
 * OnPhysicsStep themselves, which lets them compare the state before and after one single step.
 */
#include <string>

#include <gtest/gtest.h>

#include "logistics_test_support.h"
#include "platform/core/math.h"

namespace {

using logistics_test::ForkliftScene;

TEST(ForkliftLevel, ALevelOutsideZeroToTwoIsClampedWithOneWarningNamingTheKey) {
    struct Case {
        int asked;
        int applied;
    };
    // Covers both ends of the range and values beyond them: -1 becomes 0, while 3 and 99 become 2.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{99, 2}}) {
        SCOPED_TRACE(c.asked);
        ForkliftScene scene;
        // The start reads the stored level, so it has to be over before SetLevel is called.
        scene.test.RunFrames(1);
        scene.forklift->SetLevel(c.asked);
        EXPECT_EQ(scene.Stored(Forklift::kLevelKey), c.applied);
        EXPECT_EQ(scene.forks->GetCapacity(), c.applied + 1) << "level 0 carries one pallet, level 2 three";
        // The three bodies are indexed by level, and just the one for the applied level may be
        // shown.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(scene.forklift->upgradeBodies[i]->ActiveSelf(), i == c.applied);
        EXPECT_TRUE(scene.test.LogContains("forklift Level " + std::to_string(c.applied)));
        // A level that had to be changed is warned about once, and one already in range not at
        // all.
        EXPECT_EQ(scene.test.LogCount("\"Forklift_level\""), c.asked == c.applied ? 0u : 1u);
    }
}

TEST(ForkliftLevel, AStoredLevelOutsideTheRangeIsClampedAtStart) {
    ForkliftScene scene;
    // Written before the first frame, so the start itself meets the bad value. Level 7 becomes 2,
    // which gives a capacity of 3.
    scene.store.SetInt(Forklift::kLevelKey, 7);
    scene.test.RunFrames(1);
    EXPECT_EQ(scene.forklift->level(), 2);
    EXPECT_EQ(scene.forks->GetCapacity(), 3);
    EXPECT_EQ(scene.test.LogCount("\"Forklift_level\" 7 is outside 0 to 2"), 1u);
}

TEST(ForkliftEntering, ThePlayersBodyTouchingItEntersAndTheExitButtonPutsThePlayerDown) {
    ForkliftScene scene;
    // The player starts five units away, so the first frame passes without a contact and shows the
    // parked state: aura visible, exit button hidden.
    PlayerOil* player = scene.AddPlayer({0.0f, 0.0f, -5.0f});
    scene.test.RunFrames(1);
    EXPECT_FALSE(scene.exitButton->ActiveSelf());
    ASSERT_TRUE(scene.forklift->forkliftAura->GetGameObject().ActiveSelf());

    player->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    // Moving the player only sets a position. The physics needs frames to find the overlap and
    // report it before the state can change.
    scene.test.RunFrames(3);
    ASSERT_EQ(scene.forklift->state, Forklift::States::Moving);
    EXPECT_EQ(player->GetTransform().Parent(), &scene.forklift->GetTransform());
    EXPECT_EQ(scene.Stored(Forklift::kEnteredKey), 1);
    EXPECT_FALSE(scene.forklift->forkliftAura->GetGameObject().ActiveSelf());
    EXPECT_TRUE(scene.exitButton->ActiveSelf());
    EXPECT_TRUE(scene.boundaries->ActiveSelf());
    EXPECT_TRUE(scene.forklift->drivingPlayer->ActiveSelf());

    // Two taps in one frame: the second finds nobody to put down.
    scene.forklift->GetTransform().SetPosition({3.0f, 0.0f, 10.0f});
    scene.forklift->Land();
    scene.forklift->Land();
    EXPECT_EQ(scene.forklift->state, Forklift::States::Parked);
    EXPECT_EQ(player->GetTransform().Parent(), nullptr);
    const glm::vec3 landed = player->GetTransform().Position();
    // The player is put down 2.5 units to the side of the forklift, which has not turned: 3.0 -
    // 2.5 = 0.5, with z unchanged at 10.
    EXPECT_NEAR(landed.x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(landed.y, Forklift::kLandHeight);
    EXPECT_NEAR(landed.z, 10.0f, 1e-4f);
    EXPECT_FALSE(scene.exitButton->ActiveSelf());
    EXPECT_FALSE(scene.boundaries->ActiveSelf());
    EXPECT_FALSE(scene.forklift->player);
}

TEST(ForkliftEntering, ATaggedBodyWithoutThePlayerDoesNotEnter) {
    ForkliftScene scene;
    platform::GameObject* crate = scene.world.CreateObject("Crate");
    // The crate has the tag, the body and the collider, and makes the same move as the player in
    // the test above. It lacks the PlayerOil component, so the tag alone must not be enough to
    // enter.
    crate->SetTag("Player");
    crate->GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
    crate->AddComponent<platform::Rigidbody>();
    crate->AddComponent<platform::BoxCollider>();
    scene.test.RunFrames(1);
    crate->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    scene.test.RunFrames(3);
    EXPECT_EQ(scene.forklift->state, Forklift::States::Parked);
    EXPECT_EQ(scene.Stored(Forklift::kEnteredKey), 0);
}

TEST(ForkliftEntering, AStoredFirstEntryHidesTheAuraAtStartAndNoShopIsSaidOnce) {
    ForkliftScene scene(false);
    scene.store.SetInt(Forklift::kEnteredKey, 1);
    PlayerOil* player = scene.AddPlayer({0.0f, 0.0f, -5.0f});
    scene.test.RunFrames(1);
    EXPECT_FALSE(scene.forklift->forkliftAura->GetGameObject().ActiveSelf());
    // Enter and Land both run without a shop, yet the message may appear once in all.
    scene.forklift->Enter(*player);
    scene.forklift->Land();
    EXPECT_EQ(scene.test.LogCount("is under no OilShop"), 1u);
}

TEST(ForkliftEntering, ASceneWithoutTheExitButtonIsToldByName) {
    ForkliftScene scene;
    // The button still exists but is switched off before the start looks for it by name, and an
    // inactive object counts as not found.
    scene.exitButton->SetActive(false);
    scene.test.RunFrames(1);
    EXPECT_TRUE(scene.test.LogContains("the scene has no object named \"ExitButton\""));
}

TEST(ForkliftDriving, ReleasedInForwardGearItSlowsAtRateEightAndStopsSteeringAtAThirdOfTopSpeed) {
    ForkliftScene scene;
    PlayerOil* player = scene.AddPlayer({0.0f, 0.0f, -5.0f});
    scene.test.RunFrames(1);
    scene.forklift->Enter(*player);
    scene.test.SetJoystick(0.6f, 0.8f);
    scene.test.RunFor(3.0);
    const float top = scene.forklift->maxSpeeds[0];
    ASSERT_GT(scene.forklift->currentSpeed, top / 3.0f);
    EXPECT_NE(scene.forklift->rBody->angularVelocity.y, 0.0f) << "it steers toward the stick";

    scene.test.SetJoystick(0.0f, 0.0f);
    // This frame lets the released stick reach the forklift before the speed is noted.
    scene.test.RunFrames(1);
    const double dt = scene.world.GetClock().DeltaTime();
    const float before = scene.forklift->currentSpeed;
    scene.forklift->OnPhysicsStep();
    // One step takes away the share dt * 8 of the speed. With dt = 1/60 that is about 0.133, so a
    // speed of 6 would fall to 5.2.
    EXPECT_FLOAT_EQ(scene.forklift->currentSpeed,
                    platform::Lerp(before, 0.0f, static_cast<float>(dt) * 8.0f));

    // Once at or below a third of the top speed the turn only dies away.
    ASSERT_TRUE(scene.test.RunUntil([&] { return scene.forklift->currentSpeed <= top / 3.0f; }, 5.0));
    const float turning = scene.forklift->rBody->angularVelocity.y;
    scene.forklift->OnPhysicsStep();
    // The turn loses the share dt in a step, so with dt = 1/60 it keeps 59/60 of its value.
    EXPECT_FLOAT_EQ(scene.forklift->rBody->angularVelocity.y, turning * (1.0f - static_cast<float>(dt)));
}

TEST(ForkliftDriving, ReverseSteersFromStandstill) {
    ForkliftScene scene;
    PlayerOil* player = scene.AddPlayer({0.0f, 0.0f, -5.0f});
    scene.test.RunFrames(1);
    scene.forklift->Enter(*player);
    scene.forklift->OnGearChangeButtonClicked();
    EXPECT_FALSE(scene.forklift->forward);
    scene.test.SetJoystick(1.0f, 0.0f);
    scene.test.RunFrames(1);
    // The frame before may already have built up speed. Setting it to zero makes this step a true
    // standstill, where reverse must steer although the forward gear needs more than a third of
    // the top speed.
    scene.forklift->currentSpeed = 0.0f;
    scene.forklift->OnPhysicsStep();
    EXPECT_NE(scene.forklift->rBody->angularVelocity.y, 0.0f);
    EXPECT_LT(scene.forklift->currentSpeed, 0.0f);
}

}  // namespace
