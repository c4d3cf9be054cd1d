/*
 * Tests the focus manager in a simulated world with a player camera and a brain. The fixture
 * installs the manager and records, through the service's signals, which camera is live as each
 * flight starts. The tests queue areas, advance the clock and compare flights, counts and the
 * camera left live at the end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/camera_focus_service.h"
#include "frame/storable_behaviour.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "presentation/camera_focus_manager.h"
#include "presentation/tests/presentation_test_support.h"

namespace {

using platform::GameObject;
using platform::testing::TestWorld;
using presentation_testing::CameraScene;

/// A focus manager with a 1 s blend and a 3 s hold, writing down which camera each flight starts on.
struct FocusRun {
    // Declaration order matters: the world must exist before the scene built in it, and the
    // connections, declared last, are released first.
    TestWorld test;
    CameraScene scene{test.GetWorld()};
    CameraFocusManager* manager;
    std::vector<std::string> flights;
    int started = 0;
    int finished = 0;
    platform::ScopedConnection onStart;
    platform::ScopedConnection onFinish;

    FocusRun() {
        manager = test.GetWorld().CreateObject("CameraFocus")->AddComponent<CameraFocusManager>();
        manager->blendDefinition = {platform::CameraBlendStyle::EaseInOut, 1.0f};
        manager->waitDuration = 3.0f;
        CameraFocusService& service = CameraFocusService::Of(test.GetProcess());
        onStart = service.OnTransitionStarted().Connect([this] {
            ++started;
            // Read inside the signal, which shows that the focus camera is already live when the
            // start is announced.
            flights.push_back(scene.Live());
        });
        onFinish = service.OnTransitionFinished().Connect([this] { ++finished; });
        // One frame lets the brain settle on the player camera before a test queues anything.
        test.RunFrames(1);
    }

    GameObject* Area(const std::string& name) { return test.GetWorld().CreateObject(name); }
};

TEST(CameraFocus, AreasAddedInOneFrameAreShownInTurnWithOneStartAndOneFinishEach) {
    FocusRun run;
    CameraFocusService& service = CameraFocusService::Of(run.test.GetProcess());
    EXPECT_EQ(&service, static_cast<CameraFocusService*>(run.manager));
    for (const char* name : {"A", "B", "C"})
        service.AddUnlockedArea(run.Area(name));
    // A null area must add no visit, so the counts below stay at three.
    service.AddUnlockedArea(static_cast<GameObject*>(nullptr));
    // Each visit takes 4 s, 1 s of blend and 3 s of hold, so three end at 12 s; the extra 0.5 s
    // allows for frame rounding.
    run.test.RunFor(3 * 4.0 + 0.5);
    EXPECT_EQ(run.flights, (std::vector<std::string>{"vcam_A", "vcam_B", "vcam_C"}));
    EXPECT_EQ(run.started, 3);
    EXPECT_EQ(run.finished, 3);
    // The last blend back may still be running, but the player camera counts as live once the
    // focus camera has lost its priority.
    EXPECT_EQ(run.scene.Live(), "PlayerCamera");
    EXPECT_TRUE(run.manager->history.empty());
}

TEST(CameraFocus, AnAreaIsShownAtTheStoredComponentBelowIt) {
    FocusRun run;
    GameObject* site = run.Area("Site");
    GameObject* pad = site->CreateChild("Site_interactor");
    pad->AddComponent<StorableBehaviour>();
    // Inactive on purpose: the search for the stored component has to include inactive children.
    pad->SetActive(false);
    run.manager->AddUnlockedArea(*site);
    run.test.RunFrames(1);
    platform::VirtualCamera* live = run.scene.brain->LiveCamera();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GetGameObject().Name(), "vcam_Site_interactor");
    EXPECT_EQ(live->follow.Get(), &pad->GetTransform());
    EXPECT_EQ(live->Priority(), 1000);
    EXPECT_EQ(live->cameraDistance, run.manager->distance);
}

TEST(CameraFocus, AQueuedAreaDestroyedBeforeItsTurnIsSkipped) {
    FocusRun run;
    GameObject* b = run.Area("B");
    run.manager->AddUnlockedArea(*run.Area("A"));
    run.manager->AddUnlockedArea(*b);
    run.manager->AddUnlockedArea(*run.Area("C"));
    // A is already being shown at this point, so B is lost while it waits in the queue.
    run.test.GetWorld().Destroy(b);
    run.test.RunFor(3 * 4.0 + 0.5);
    EXPECT_EQ(run.flights, (std::vector<std::string>{"vcam_A", "vcam_C"}));
    EXPECT_EQ(run.started, run.finished);
}

TEST(CameraFocus, WithNoLiveCameraTheVisitIsDroppedAndALaterOneIsShown) {
    FocusRun run;
    // Leaves the brain with no camera to copy.
    run.scene.playerCamera->GetGameObject().SetActive(false);
    run.manager->AddUnlockedArea(*run.Area("Early1"));
    run.manager->AddUnlockedArea(*run.Area("Early2"));
    run.test.RunFor(1.0);
    EXPECT_EQ(run.started, 0);
    // Both visits were dropped as they were added, so nothing is left to block the queue.
    EXPECT_TRUE(run.manager->history.empty());

    run.scene.playerCamera->GetGameObject().SetActive(true);
    run.manager->AddUnlockedArea(*run.Area("Later"));
    // One visit of 4 s plus slack.
    run.test.RunFor(4.5);
    EXPECT_EQ(run.flights, std::vector<std::string>{"vcam_Later"});
    EXPECT_EQ(run.finished, 1);
}

TEST(CameraFocus, WithNoHoldTheCameraIsDroppedRightAfterTheFlight) {
    FocusRun run;
    run.manager->waitDuration = 0.0f;
    run.manager->AddUnlockedArea(*run.Area("A"));
    const double start = run.test.GetWorld().GetClock().Time();
    ASSERT_TRUE(run.test.RunUntil([&] { return run.finished == 1; }, 5.0));
    const double took = run.test.GetWorld().GetClock().Time() - start;
    // The small tolerance absorbs rounding in the summed frame times. The upper bound allows less
    // than one frame beyond the 1 s blend.
    EXPECT_GE(took, 1.0 - 1e-9);
    EXPECT_LT(took, 1.0 + run.test.FrameSeconds());
    EXPECT_EQ(run.scene.Live(), "PlayerCamera");
}

TEST(CameraFocus, TheServiceGoesBackToTheDefaultWhenTheManagerIsDestroyed) {
    FocusRun run;
    // Kept only to compare addresses; the manager is destroyed before the comparison and the
    // pointer is not followed.
    const CameraFocusService* installed = run.manager;
    run.test.GetWorld().Destroy(&run.manager->GetGameObject());
    run.test.RunFrames(1);
    EXPECT_NE(&CameraFocusService::Of(run.test.GetProcess()), installed);
    // The default service accepts the area without starting a flight, so the player camera stays
    // live.
    CameraFocusService::Of(run.test.GetProcess()).AddUnlockedArea(run.Area("A"));
    run.test.RunFrames(2);
    EXPECT_EQ(run.scene.Live(), "PlayerCamera");
}

}  // namespace
