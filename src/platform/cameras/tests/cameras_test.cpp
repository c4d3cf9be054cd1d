/*
 * Runs the camera module inside a test world and checks which camera is live, how the main
 * camera's pose follows it, and when blends end. CameraRig supplies the world, the main camera and
 * its brain; a test adds cameras, runs frames and reads the result. LiveCamera answers at once,
 * while ShownCamera and the main camera's transform change only when a frame runs the camera
 * phase, so the tests run a frame before checking those. The expected numbers rest on sixty frames
 * to a second.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/cameras/camera_brain.h"
#include "platform/cameras/cameras.h"
#include "platform/cameras/cameras_types.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/core/math.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

constexpr float kAngleTolerance = 1e-3f;

// A world with a main camera whose brain cuts unless told otherwise.
struct CameraRig {
    TestWorld test;
    World& world = test.GetWorld();
    GameObject* mainCamera = nullptr;
    CameraBrain* brain = nullptr;

    explicit CameraRig(CameraBlend blend = {CameraBlendStyle::Cut, 0.0f}) {
        RegisterCamerasTypes();
        mainCamera = world.CreateObject("Main Camera");
        brain = mainCamera->AddComponent<CameraBrain>();
        // Set after the component is created but before a frame runs, which is early enough
        // because the brain reads defaultBlend only when the live camera changes.
        brain->defaultBlend = blend;
    }

    // Cameras made later win ties, so the order of calls matters when two share a priority.
    VirtualCamera* MakeCamera(const std::string& name, int priority, float yaw) {
        GameObject* object = world.CreateObject(name);
        object->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        auto* camera = object->AddComponent<VirtualCamera>();
        camera->SetPriority(priority);
        return camera;
    }

    // Yaw reads back as a positive angle in these tests: a camera set to -115 degrees is expected
    // at 245.
    float MainYaw() const { return mainCamera->GetTransform().EulerAngles().y; }
};

TEST(Cameras, MainCameraTakesTheYawOfTheLiveCamera) {
    CameraRig rig;
    VirtualCamera* zone = rig.MakeCamera("Zone", 10, 30.0f);
    rig.test.RunFrames(1);
    EXPECT_NEAR(rig.MainYaw(), 30.0f, kAngleTolerance);

    // Gameplay reads the main camera's yaw every frame, so it must keep following the live camera.
    zone->GetTransform().SetEulerAngles({0.0f, 245.0f, 0.0f});
    // The live camera is unchanged, so no blend or cut is involved; the brain simply copies its
    // new pose.
    rig.test.RunFrames(1);
    EXPECT_NEAR(rig.MainYaw(), 245.0f, kAngleTolerance);
}

TEST(Cameras, BlendsInterpolateTheYaw) {
    struct Case {
        const char* name;
        CameraBlendStyle style;
        float yawAtQuarter;
        float yawAtHalf;
    };
    // Linear travels evenly; the eased blend lags behind it early and meets it half way.
    const float easedQuarter = 90.0f * (1.0f - std::cos(3.14159265f * 0.25f)) / 2.0f;
    // For the eased case the quarter mark is (1 - cos 45°) / 2, about 0.146 of the way, or roughly
    // 13.2 of the 90 degrees. The linear case is at 22.5 by then.
    const Case cases[] = {
        {"cut", CameraBlendStyle::Cut, 90.0f, 90.0f},
        {"linear", CameraBlendStyle::Linear, 22.5f, 45.0f},
        {"ease in out", CameraBlendStyle::EaseInOut, easedQuarter, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig rig({c.style, 1.0f});
        rig.MakeCamera("Wide", 10, 0.0f);
        // The wide camera has to be shown first. Without this frame the close one would be the
        // brain's first camera and would cut whatever the style.
        rig.test.RunFrames(1);

        rig.MakeCamera("Close", 20, 90.0f);
        // Fifteen frames are 0.25 of the one-second blend, and the next fifteen bring it to 0.5.
        rig.test.RunFrames(15);
        EXPECT_NEAR(rig.MainYaw(), c.yawAtQuarter, 1e-2f);
        rig.test.RunFrames(15);
        EXPECT_NEAR(rig.MainYaw(), c.yawAtHalf, 1e-2f);
        // The frame of the change counts, so a one-second blend ends on its sixtieth frame.
        rig.test.RunFrames(29);
        // After 59 frames the share is 59/60, so both real blends are still running, while the cut
        // never started one.
        EXPECT_EQ(rig.brain->IsBlending(), c.style != CameraBlendStyle::Cut);
        rig.test.RunFrames(1);
        EXPECT_FALSE(rig.brain->IsBlending());
        EXPECT_NEAR(rig.MainYaw(), 90.0f, kAngleTolerance);
    }
}

TEST(Cameras, BlendsRunOnScaledTime) {
    CameraRig rig({CameraBlendStyle::Linear, 1.0f});
    rig.MakeCamera("Wide", 10, 0.0f);
    rig.test.RunFrames(1);
    rig.world.GetClock().SetTimeScale(0.5f);
    rig.MakeCamera("Close", 20, 90.0f);
    // Sixty frames at half speed add up to 0.5 scaled seconds, half of the blend, so a linear yaw
    // stands at 45 of 90 degrees.
    rig.test.RunFrames(60);
    EXPECT_NEAR(rig.MainYaw(), 45.0f, 1e-2f);
    EXPECT_NEAR(rig.brain->BlendProgress(), 0.5f, 1e-4f);

    rig.world.GetClock().SetTimeScale(0.0f);
    rig.test.RunFrames(1);  // the scale applies from the next frame
    const float frozen = rig.MainYaw();
    // With a time scale of zero each frame adds nothing to the elapsed time, so the share and the
    // yaw stay put and the blend never reaches its end.
    rig.test.RunFrames(30);
    EXPECT_FLOAT_EQ(rig.MainYaw(), frozen);
    EXPECT_TRUE(rig.brain->IsBlending());
}

// Switches cameras from a routine and waits the blend's duration, as a focus sequence does.
class Director : public Component {
public:
    // Both pointers must be set before SwitchCR is started, since the routine uses them without a
    // check.
    VirtualCamera* close = nullptr;
    CameraBrain* watched = nullptr;
    // Starts as true so that the test fails if the routine never gets as far as reading the brain.
    bool blendingAfterWait = true;

    Routine SwitchCR() {
        co_await wait::NextFrame{};
        // Raises the camera above the wide one's 10, so the blend begins in the camera phase of
        // this same frame, the frame in which the wait also begins.
        close->SetPriority(100);
        co_await wait::Seconds{0.5};
        blendingAfterWait = watched->IsBlending();
    }
};

TEST(Cameras, ABlendIsDoneWhenAWaitOfItsLengthEnds) {
    CameraRig rig({CameraBlendStyle::EaseInOut, 0.5f});
    rig.MakeCamera("Wide", 10, 0.0f);
    // Priority 0 keeps this camera below the wide one until the routine raises it.
    VirtualCamera* close = rig.MakeCamera("Close", 0, 90.0f);
    auto* director = rig.world.CreateObject("Director")->AddComponent<Director>();
    director->close = close;
    director->watched = rig.brain;
    rig.test.RunFrames(1);  // the wide camera is shown: the switch blends rather than cuts
    director->StartRoutine(director->SwitchCR());
    // The half-second wait takes 30 frames and the routine first skips to the next frame, so 40
    // frames leave room for it to finish.
    rig.test.RunFrames(40);
    EXPECT_FALSE(director->blendingAfterWait);
    EXPECT_NEAR(rig.MainYaw(), 90.0f, kAngleTolerance);
}

TEST(Cameras, TiesGoToTheLatestActivationOrPriorityChange) {
    CameraRig rig;
    VirtualCamera* player = rig.MakeCamera("Player", 10, 0.0f);
    VirtualCamera* forklift = rig.MakeCamera("Forklift", 10, 90.0f);
    // Equal priorities, and the forklift's camera was activated last.
    EXPECT_EQ(rig.brain->LiveCamera(), forklift);

    player->GetGameObject().SetActive(false);
    player->GetGameObject().SetActive(true);
    EXPECT_EQ(rig.brain->LiveCamera(), player);

    forklift->SetEnabled(false);
    forklift->SetEnabled(true);
    EXPECT_EQ(rig.brain->LiveCamera(), forklift);

    // Nobody asks for the live camera between these two writes, so the comparison in LiveCamera
    // would find 10 both times. The win has to come from SetPriority itself.
    player->SetPriority(11);
    player->SetPriority(10);
    EXPECT_EQ(rig.brain->LiveCamera(), player);

    // A write that bypasses the setter (a designer override) is a re-prioritisation too.
    const FieldInfo* field = forklift->GetType().FindField("priority");
    ASSERT_NE(field, nullptr);
    int& raw = *static_cast<int*>(field->address(forklift, *field));
    raw = 9;
    // This query is part of the sequence, not just a check: it records 9 as the stamped priority.
    // The write of 10 then differs from it and earns a newer stamp than the player's. Without the
    // query, 10 would match the old record and the player would keep the tie.
    EXPECT_EQ(rig.brain->LiveCamera(), player);
    raw = 10;
    EXPECT_EQ(rig.brain->LiveCamera(), forklift);
}

// Each case removes the focus camera from the running in a different way. Most make it ineligible;
// dropping to 0 leaves it eligible but below the fallback's 5.
TEST(Cameras, LeavingTheLiveCameraReselectsAtOnce) {
    struct Case {
        const char* name;
        void (*leave)(World&, VirtualCamera&);
    };
    const Case cases[] = {
        {"destroyed", [](World& w, VirtualCamera& c) { w.Destroy(&c.GetGameObject()); }},
        {"parent destroyed", [](World& w, VirtualCamera& c) { w.Destroy(c.GetGameObject().Parent()); }},
        {"deactivated", [](World&, VirtualCamera& c) { c.GetGameObject().SetActive(false); }},
        {"parent deactivated",
         [](World&, VirtualCamera& c) { c.GetGameObject().Parent()->SetActive(false); }},
        {"disabled", [](World&, VirtualCamera& c) { c.SetEnabled(false); }},
        {"dropped to 0", [](World&, VirtualCamera& c) { c.SetPriority(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig rig;
        VirtualCamera* fallback = rig.MakeCamera("Wide", 5, 40.0f);
        // Built by hand rather than with MakeCamera because the parent cases need an object above
        // the camera.
        auto* focus = rig.world.CreateObject("Rig")->CreateChild("Focus")->AddComponent<VirtualCamera>();
        focus->SetPriority(1000);
        // ShownCamera is updated only when the brain is driven, so the focus camera must be live
        // for a frame before it can be left.
        rig.test.RunFrames(1);
        ASSERT_EQ(rig.brain->ShownCamera(), focus);

        c.leave(rig.world, *focus);
        // Same frame, no camera phase in between.
        EXPECT_EQ(rig.brain->LiveCamera(), fallback);
        EXPECT_TRUE(fallback->IsLive());
        // The rig's default blend is a cut, so one frame is enough to arrive at the fallback's yaw
        // of 40.
        rig.test.RunFrames(1);
        EXPECT_EQ(rig.brain->ShownCamera(), fallback);
        EXPECT_NEAR(rig.MainYaw(), 40.0f, kAngleTolerance);
    }
}

TEST(Cameras, ACopyIsAFullCloneThatCompetesByPriority) {
    CameraRig rig;
    GameObject* target = rig.world.CreateObject("Player");
    target->GetTransform().SetPosition({3.0f, 0.0f, 4.0f});
    GameObject* aim = rig.world.CreateObject("Aim");
    VirtualCamera* original = rig.MakeCamera("Area1", 25, 0.0f);
    original->follow = &target->GetTransform();
    original->lookAt = &aim->GetTransform();
    original->body = CameraBody::FramingFollower;
    original->cameraDistance = 18.0f;
    rig.test.RunFrames(1);

    GameObject* copyObject = rig.world.Instantiate(original->GetGameObject());
    copyObject->SetName("Area2");
    // A different rotation from the original's makes it possible to tell from the main camera's
    // yaw which of the two is shown.
    copyObject->GetTransform().SetLocalEulerAngles({60.0f, -115.0f, 0.0f});
    auto* copy = copyObject->GetComponent<VirtualCamera>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Priority(), 25);
    EXPECT_EQ(copy->follow.Get(), &target->GetTransform());
    EXPECT_EQ(copy->lookAt.Get(), &aim->GetTransform());
    EXPECT_EQ(copy->body, CameraBody::FramingFollower);
    EXPECT_FLOAT_EQ(copy->cameraDistance, 18.0f);
    // Equal priority: the copy is the latest activation and takes over in the same frame.
    EXPECT_EQ(rig.brain->LiveCamera(), copy);

    // One step below and then one above the original's 25 shows that priority outranks the stamp:
    // at 24 the copy loses although its change is the more recent.
    copy->SetPriority(24);
    EXPECT_EQ(rig.brain->LiveCamera(), original);
    copy->SetPriority(26);
    EXPECT_EQ(rig.brain->LiveCamera(), copy);
    rig.test.RunFrames(1);
    EXPECT_NEAR(rig.MainYaw(), 245.0f, kAngleTolerance);
}

// Checks the chain of one camera phase: the follower's transform is placed from its target first,
// then the brain copies that pose to the main camera.
TEST(Cameras, FramingFollowerSitsBehindItsTargetWithItsOwnRotation) {
    CameraRig rig;
    GameObject* player = rig.world.CreateObject("Player");
    player->GetTransform().SetPosition({10.0f, 0.0f, 5.0f});
    VirtualCamera* area = rig.MakeCamera("Area", 10, 0.0f);
    area->GetTransform().SetEulerAngles({60.0f, -115.0f, 0.0f});
    area->follow = &player->GetTransform();
    area->body = CameraBody::FramingFollower;
    area->cameraDistance = 30.0f;
    rig.test.RunFrames(1);

    // Taken after the frame has run. Framing moves the camera but keeps its rotation, so the same
    // vector serves again once the player has moved.
    const glm::vec3 forward = area->GetTransform().Forward();
    // The camera sits 30 units back from the target along its own view direction, which puts the
    // target straight ahead of it.
    const glm::vec3 expected = glm::vec3(10.0f, 0.0f, 5.0f) - forward * 30.0f;
    const glm::vec3 position = rig.mainCamera->GetTransform().Position();
    EXPECT_NEAR(position.x, expected.x, 1e-3f);
    EXPECT_NEAR(position.y, expected.y, 1e-3f);
    EXPECT_NEAR(position.z, expected.z, 1e-3f);
    const glm::vec3 euler = rig.mainCamera->GetTransform().EulerAngles();
    EXPECT_NEAR(euler.x, 60.0f, kAngleTolerance);
    EXPECT_NEAR(euler.y, 245.0f, kAngleTolerance);

    player->GetTransform().SetPosition({-4.0f, 0.0f, 1.0f});
    rig.test.RunFrames(1);
    const glm::vec3 moved = rig.mainCamera->GetTransform().Position();
    EXPECT_NEAR(moved.x, -4.0f - forward.x * 30.0f, 1e-3f);
    EXPECT_NEAR(moved.z, 1.0f - forward.z * 30.0f, 1e-3f);
    // The camera itself frames from there too, so game code reading its transform sees the same pose.
    EXPECT_NEAR(area->GetTransform().Position().x, moved.x, 1e-3f);
}

TEST(Cameras, CameraWithoutABodyIgnoresItsFollowTarget) {
    CameraRig rig;
    GameObject* player = rig.world.CreateObject("Player");
    player->GetTransform().SetPosition({10.0f, 0.0f, 5.0f});
    // The body is left at its default, so having a follow target is not enough to move the camera.
    VirtualCamera* fixed = rig.MakeCamera("Fixed", 10, 0.0f);
    fixed->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    fixed->follow = &player->GetTransform();
    rig.test.RunFrames(1);
    // Exact equality works because the first live camera is a cut, which copies the position
    // without interpolating.
    EXPECT_EQ(rig.mainCamera->GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(Cameras, BadBlendDataIsReportedAndCuts) {
    struct Case {
        const char* name;
        CameraBlend blend;
    };
    // Each entry breaks one of the three conditions in SanitisedBlend and keeps the other two
    // valid, so no check can hide behind another.
    const Case cases[] = {
        {"duration not a number", {CameraBlendStyle::Linear, std::nanf("")}},
        {"negative duration", {CameraBlendStyle::Linear, -1.0f}},
        {"unknown style", {static_cast<CameraBlendStyle>(7), 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig rig(c.blend);
        rig.MakeCamera("Wide", 10, 0.0f);
        // The blend is checked even for the first camera, which cuts anyway, so the error is
        // already logged by the end of this frame.
        rig.test.RunFrames(1);
        rig.MakeCamera("Close", 20, 90.0f);
        // The second camera is the one that matters for the cut: a valid one-second blend would
        // still be near yaw 0 after a single frame.
        rig.test.RunFrames(1);
        EXPECT_FALSE(rig.brain->IsBlending());
        EXPECT_NEAR(rig.MainYaw(), 90.0f, kAngleTolerance);
        EXPECT_TRUE(rig.test.LogContains("[CAMERAS] brain on 'Main Camera': default blend"));
    }
}

TEST(Cameras, NoLiveCameraLeavesTheMainCameraWhereItIs) {
    CameraRig rig;
    rig.mainCamera->GetTransform().SetPosition({7.0f, 8.0f, 9.0f});
    // Gives the world a camera that exists but is inactive, which tests the selection and not
    // merely an empty list.
    VirtualCamera* off = rig.MakeCamera("Off", 10, 50.0f);
    off->GetGameObject().SetActive(false);
    rig.test.RunFrames(2);
    EXPECT_EQ(rig.brain->LiveCamera(), nullptr);
    // The brain returns before it writes a pose, so the position set by hand survives both frames
    // unchanged.
    EXPECT_EQ(rig.mainCamera->GetTransform().Position(), glm::vec3(7.0f, 8.0f, 9.0f));
}

TEST(Cameras, TheMainBrainIsTheFirstActiveOne) {
    CameraRig rig;
    auto& cameras = rig.world.GetModule<Cameras>();
    EXPECT_EQ(cameras.MainBrain(), rig.brain);
    auto* spare = rig.world.CreateObject("Spare Camera")->AddComponent<CameraBrain>();
    rig.mainCamera->SetActive(false);
    // No frame is needed, since MainBrain checks each brain's state when called and passes over
    // the inactive first one.
    EXPECT_EQ(cameras.MainBrain(), spare);
}

}  // namespace
}  // namespace platform
