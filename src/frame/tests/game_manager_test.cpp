/*
 * Tests the game manager and the small components around it: registration in Lazy, the start of
 * the ads, the warning label, the forklift buttons, slow motion and the cap on screen width. Each
 * test builds a TestWorld, adds the components it needs, mostly through FrameScene, and runs
 * frames to let them act. Small fakes stand in for the ad manager, the forklift and a camera zone
 * and record the calls or state the tests compare. The last tests cover a change of scene and a
 * scene loaded from text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "frame/ad_service.h"
#include "frame/forklift_controls.h"
#include "frame/game_manager.h"
#include "frame/lazy.h"
#include "frame/main_hud.h"
#include "frame/resolution_limitter.h"
#include "frame/slowmo_toggler.h"
#include "frame/tarn_audio_source.h"
#include "frame/tests/frame_test_support.h"
#include "platform/cameras/camera_brain.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/scenefile/scene_file.h"
#include "platform/testing/test_world.h"
#include "platform/ui/text_label.h"

namespace {

using frame_testing::FrameScene;
using platform::GameObject;
using platform::testing::TestWorld;

/// An ad manager that writes down what the game frame asks of it.
class RecordingAds : public AdService {
public:
    // With `readyAtOnce` the signal goes out before this call returns, so "Initialize" has to be
    // recorded first to keep the list in order.
    void Initialize() override {
        calls.push_back("Initialize");
        if (readyAtOnce)
            mInitialized.Emit();
    }
    void ToggleBanner(bool show) override { calls.push_back(show ? "Banner on" : "Banner off"); }
    void ReportReady() { mInitialized.Emit(); }

    bool readyAtOnce = false;
    std::vector<std::string> calls;
};

TEST(GameManagerStart, RegistersTheSceneSingletonsAndSetsSixtyFramesASecond) {
    TestWorld test;
    platform::World& world = test.GetWorld();
    RegisterFrameTypes();
    GameObject* camera = world.CreateObject("Main Camera");
    camera->AddComponent<platform::CameraBrain>();
    auto* sound = world.CreateObject("Sounds")->AddComponent<TarnAudioSource>();
    GameObject* root = world.CreateObject("GameManager");
    // Kept inactive so that the sound source can be assigned before the manager starts; the check
    // below shows that adding it to an inactive object registers nothing yet.
    root->SetActive(false);
    auto* manager = root->AddComponent<GameManager>();
    manager->tarnAudioSource = sound;
    EXPECT_FALSE(Lazy::Of(platform::testing::RunningProcess()).gameManager);

    // Activation alone does the registering: the checks that follow run without a single frame in
    // between.
    root->SetActive(true);
    Lazy& lazy = Lazy::Of(platform::testing::RunningProcess());
    EXPECT_EQ(lazy.gameManager.Get(), manager);
    EXPECT_EQ(lazy.mainCameraTransform.Get(), &camera->GetTransform());
    EXPECT_EQ(lazy.tarnAudioSource.Get(), sound);
    EXPECT_EQ(world.GetClock().TargetFrameRate(), 60);
    EXPECT_TRUE(manager->TickTimer());
}

// Covers both moments at which ads may become ready: during Initialize, inside the manager's own
// start, and some frames later. Either way the banner comes on once, after Initialize.
TEST(GameManagerStart, StartsTheAdsAndSwitchesTheBannerOnOnceTheyAreReady) {
    struct Case {
        const char* name;
        bool readyAtOnce;
    };
    for (const Case& c : {Case{"ready inside the start", true}, Case{"ready frames later", false}}) {
        SCOPED_TRACE(c.name);
        TestWorld test;
        RecordingAds ads;
        ads.readyAtOnce = c.readyAtOnce;
        // Installed before the scene is built, because the manager looks for its ad service when
        // it starts.
        AdService::Install(platform::testing::RunningProcess(), &ads);
        FrameScene scene(test.GetWorld());
        test.RunFrames(3);
        if (!c.readyAtOnce) {
            EXPECT_EQ(ads.calls, std::vector<std::string>{"Initialize"});
            ads.ReportReady();
        }
        EXPECT_EQ(ads.calls, (std::vector<std::string>{"Initialize", "Banner on"}));

        // A destroyed manager no longer answers; its successor answers once.
        test.GetWorld().Destroy(&scene.manager->GetGameObject());
        test.RunFrames(1);
        ads.calls.clear();
        ads.ReportReady();
        EXPECT_TRUE(ads.calls.empty());
        test.GetWorld().CreateObject("GameManager")->AddComponent<GameManager>();
        // Drops what the successor's own start recorded, so that the list shows its answer to the
        // next ready signal alone. A listener left over from the destroyed manager would add a
        // second "Banner on".
        ads.calls.clear();
        ads.ReportReady();
        EXPECT_EQ(ads.calls, std::vector<std::string>{"Banner on"});
        // `ads` is declared after `test` and so is destroyed before it; taking it out here keeps
        // the process from holding a pointer to a dead object.
        AdService::Install(platform::testing::RunningProcess(), nullptr);
    }
}

// With nothing installed, Of still returns a service with a ready signal, so the manager needs no
// special case to start.
TEST(GameManagerStart, RunsWithTheDoNothingAdServiceWhenNoAdManagerIsInstalled) {
    TestWorld test;
    FrameScene scene(test.GetWorld());
    test.RunFrames(2);
    EXPECT_EQ(Lazy::Of(platform::testing::RunningProcess()).gameManager.Get(), scene.manager);
    EXPECT_EQ(AdService::Of(platform::testing::RunningProcess()).Initialized().Count(), 1u);
}

/// Shows a warning and stops its own routines soon after, as a camera zone does on every enter and exit.
class ZoneLike : public platform::Component {
public:
    // The warning is asked for first, then the routine that will stop this component's routines
    // half a second later, while the label is still on show.
    void Enter() {
        Lazy::Of(platform::testing::RunningProcess()).gameManager->Warning("OIL LOW");
        StartRoutine(LeaveCR());
    }
    platform::Routine LeaveCR() {
        co_await platform::wait::Seconds{0.5};
        StopAllRoutines();
    }
};

// The zone stops its routines at 0.5 s. A warning run as a routine of the zone would end there and
// leave the label standing; the label still shrinks because the warning does not depend on its
// caller. The checks fall at 1.0 s (full size), 1.8 s (shrinking) and 2.3 s (gone).
TEST(Warning, GrowsHoldsAndShrinksTheLabelEvenWhenTheCallerStopsItsRoutines) {
    TestWorld test;
    FrameScene scene(test.GetWorld());
    auto* label = test.GetWorld().CreateObject("Warning")->AddComponent<platform::Text>();
    label->GetTransform().SetLocalScale(glm::vec3(0.0f));
    scene.manager->warningText = label;
    auto* zone = test.GetWorld().CreateObject("OilZone")->AddComponent<ZoneLike>();
    test.RunFrames(1);

    zone->Enter();
    EXPECT_EQ(label->text, "OIL LOW");
    test.RunFor(1.0);
    EXPECT_EQ(label->GetTransform().LocalScale(), glm::vec3(1.0f));
    test.RunFor(0.8);
    EXPECT_NE(label->GetTransform().LocalScale(), glm::vec3(1.0f)) << "shrinking after the 1.5 s hold";
    test.RunFor(0.5);
    EXPECT_EQ(label->GetTransform().LocalScale(), glm::vec3(0.0f));
}

/// A forklift that records which of its buttons reached it and whether its camera was still on.
class FakeForklift : public platform::Component, public ForkliftControls {
public:
    void OnGearChangeButtonClicked() override { calls.push_back("gear"); }
    // Records the camera's state at the moment of the call, which is how the test can tell the
    // order of the two steps. Without a camera it records plain "land".
    void Land() override {
        const bool cameraOn = camera && camera->GetGameObject().ActiveSelf();
        calls.push_back(cameraOn ? "land with camera on" : "land");
    }
    platform::VirtualCamera* camera = nullptr;
    std::vector<std::string> calls;
};

// Leaving the forklift must switch the camera off before Land is called; the other way round would
// record "land with camera on". The camera goes off even when there is no forklift to land.
TEST(ForkliftButtons, ReachTheForkliftOnlyWhenThereIsOneAndSwitchItsCameraOffFirst) {
    struct Case {
        const char* name;
        bool forklift;
        bool camera;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"forklift and camera", true, true, {"gear", "land"}},
        {"forklift without camera", true, false, {"gear", "land"}},
        {"camera without forklift", false, true, {}},
        {"neither", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld test;
        FrameScene scene(test.GetWorld());
        platform::VirtualCamera* camera = nullptr;
        if (c.camera) {
            camera = test.GetWorld().CreateObject("ForkliftCam")->AddComponent<platform::VirtualCamera>();
            scene.manager->forkliftVCAM = camera;
        }
        FakeForklift* forklift = nullptr;
        if (c.forklift) {
            forklift = test.GetWorld().CreateObject("Forklift")->AddComponent<FakeForklift>();
            forklift->camera = camera;
        }
        // Through the operations the on-screen buttons call by name.
        const platform::TypeInfo& type = scene.manager->GetType();
        type.FindOperation("OnGearChange", false)->call(scene.manager, 0);
        type.FindOperation("OnForkliftExit", false)->call(scene.manager, 0);
        // The fake exists just in the cases with a forklift; in the others the test shows that
        // both buttons can be pressed without one.
        if (forklift) {
            EXPECT_EQ(forklift->calls, c.calls);
        }
        if (camera) {
            EXPECT_FALSE(camera->GetGameObject().ActiveSelf());
        }
    }
}

// A frame lasts 1/60 s, so a quarter of the speed gives a delta of 0.25/60, about 0.0042 s. A
// frame is run after each switch because the new scale shows in the next frame's delta.
TEST(SlowmoToggler, SlowsTimeToAQuarterAndBackFromTheNextFrame) {
    TestWorld test;
    RegisterFrameTypes();
    auto* toggler = test.GetWorld().CreateObject("Toggle")->AddComponent<SlowmoToggler>();
    const platform::OperationInfo* slowmo = toggler->GetType().FindOperation("Slowmo", true);
    ASSERT_NE(slowmo, nullptr);
    slowmo->call(toggler, 1);
    test.RunFrames(1);
    EXPECT_DOUBLE_EQ(test.GetWorld().GetClock().DeltaTime(), 0.25 / 60.0);
    toggler->Slowmo(false);
    test.RunFrames(1);
    EXPECT_DOUBLE_EQ(test.GetWorld().GetClock().DeltaTime(), 1.0 / 60.0);
}

// The new height is the old height times cap over width: 3000 x 2000 capped at 1500 gives 2000 *
// 1500 / 3000 = 1000. A width equal to the cap counts as within it and is left alone.
TEST(ResolutionLimitter, CapsTheWidthKeepingTheAspectAndLeavesImpossibleCasesAlone) {
    struct Case {
        int width;
        int height;
        int maxWidth;
        int cappedWidth;
        int cappedHeight;
    };
    const Case cases[] = {
        {3000, 2000, 1500, 1500, 1000},
        {2560, 1600, 1920, 1920, 1200},
        {2048, 1536, 1000, 1000, 750},
        // Narrower than the cap.
        {1080, 1920, 1500, 1080, 1920},
        {1500, 1000, 1500, 1500, 1000},
        // No height would divide by zero; no cap would leave no screen.
        {1920, 0, 1080, 1920, 0},
        {3000, 2000, 0, 3000, 2000},
        {3000, 2000, -5, 3000, 2000},
    };
    RegisterFrameTypes();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " capped at " << c.maxWidth);
        TestWorld test;
        // Starts windowed, so that full screen being on afterwards shows that the limiter set the
        // resolution itself.
        test.GetWorld().GetScreen().SetResolution(c.width, c.height, false);
        auto* limitter = test.GetWorld().CreateObject("Screen")->AddComponent<ResolutionLimitter>();
        // The cap is written through the type information after the component was added, so the
        // limiter has to read it when the frame runs, not on creation.
        const platform::FieldInfo* field = limitter->GetType().FindField("_maxWidth", true);
        ASSERT_NE(field, nullptr);
        *static_cast<int32_t*>(field->address(limitter, *field)) = c.maxWidth;
        test.RunFrames(1);
        const platform::Screen& screen = test.GetWorld().GetScreen();
        EXPECT_EQ(screen.width, c.cappedWidth);
        EXPECT_EQ(screen.height, c.cappedHeight);
        // Each case that is capped changes the width, so a changed width also tells whether full
        // screen and the log line are expected.
        const bool capped = c.cappedWidth != c.width;
        EXPECT_EQ(screen.fullScreen, capped);
        const std::string line =
            "RESOLUTION set to: " + std::to_string(c.cappedWidth) + " : " + std::to_string(c.cappedHeight);
        EXPECT_EQ(test.LogContains(line), capped);
    }
}

/// Reads the registry when it is created, before anything of its own scene has registered.
class RegistryProbe : public platform::Component {
public:
    void OnCreate() override {
        sawManager = static_cast<bool>(Lazy::Of(platform::testing::RunningProcess()).gameManager);
        sawHud = static_cast<bool>(Lazy::Of(platform::testing::RunningProcess()).mainHud);
    }
    // Both start as true, so a probe whose OnCreate did not run fails the test instead of passing
    // it.
    bool sawManager = true;
    bool sawHud = true;
};

TEST(Lazy, ANewSceneNeverReachesTheObjectsOfTheOldOne) {
    TestWorld test;
    FrameScene scene(test.GetWorld());
    test.RunFrames(2);
    // Makes sure the registry was filled, so that the empty references seen later come from the
    // unloading.
    ASSERT_TRUE(Lazy::Of(platform::testing::RunningProcess()).gameManager);
    ASSERT_TRUE(Lazy::Of(platform::testing::RunningProcess()).mainHud);

    test.GetWorld().UnloadScene();
    // Created before the next FrameScene, so anything the probe found could only belong to the old
    // scene.
    auto* probe = test.GetWorld().CreateObject("Probe")->AddComponent<RegistryProbe>();
    EXPECT_FALSE(probe->sawManager);
    EXPECT_FALSE(probe->sawHud);
    FrameScene next(test.GetWorld());
    EXPECT_EQ(Lazy::Of(platform::testing::RunningProcess()).gameManager.Get(), next.manager);
}

// The frame's part of a scene file: a game manager and a HUD whose label shows the balance.
constexpr const char* kFrameScene = R"({"version": 1, "objects": [
  {"name": "GameManager", "components": [
    {"type": "GameManager", "fields": {"warningText": {"object": "Canvas/Warning"}}}]},
  {"name": "Canvas", "components": [
    {"type": "Canvas"}, {"type": "MainHud", "fields": {"moneyText": {"object": "Canvas/MoneyText"}}}],
   "children": [
    {"name": "MoneyText", "components": [{"type": "Text"}]},
    {"name": "Warning", "scale": {"x": 0, "y": 0, "z": 0}, "components": [{"type": "Text"}]}]}]})";

// The manager's entry refers to "Canvas/Warning", which comes later in the text, so loading must
// cope with references to objects further down.
TEST(FrameSceneFile, HasAGameManagerAndAHudWhoseLabelShowsTheBalance) {
    TestWorld test;
    RegisterFrameTypes();
    const platform::SceneFileResult loaded =
        platform::LoadSceneText(kFrameScene, "frame.json", test.GetWorld());
    // The first problem is read only if there is one, so a failed load that lists none still gives
    // a clean test failure.
    ASSERT_TRUE(loaded.ok) << (loaded.problems.empty()
                                   ? ""
                                   : platform::FormatSceneFileProblem(loaded.problems[0]));
    test.RunFrames(1);
    ASSERT_TRUE(Lazy::Of(platform::testing::RunningProcess()).gameManager);
    MainHud* hud = Lazy::Of(platform::testing::RunningProcess()).mainHud.Get();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->moneyText);
    EXPECT_EQ(hud->moneyText->text, "400");
    test.PressKey("Space");
    test.RunFrames(1);
    // The rise from 400 to 1.4K shows two things: Space adds about 1,000 to the balance, and the
    // label follows within a frame, shortening thousands to K.
    EXPECT_EQ(hud->moneyText->text, "1.4K");
}

}  // namespace
