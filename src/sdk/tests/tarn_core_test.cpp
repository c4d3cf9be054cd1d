/*
 * Exercises the start-up sequence, session counters and threading of TarnCore by running whole
 * scenes in a TestWorld and reading the log. A test adds module templates and a configuration to
 * an SdkScene, calls StartCore, then moves time, pause or quit through the world. Modules are
 * added before StartCore, because that call already runs the first start pass. Results are read
 * from the log, the active managers, the finalized set and the stored preferences, and the exact
 * order of log lines is part of what is checked.
 */
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "sdk/default_managers.h"
#include "sdk/tests/sdk_test_support.h"

namespace {

using platform::testing::TestWorld;
using sdk_testing::SdkScene;
using ::testing::ElementsAre;
using Key = TarnModuleKey;

// A dependent is retried when some module finalizes, and it starts only once its count of
// unfinished dependencies has reached zero.
TEST(TarnCoreTest, IndependentModulesStartInTemplateOrderAndDependentsOnlyInThePassAfterTheirDependency) {
    TestWorld test;
    SdkScene scene(test);
    // Added first but with the last path, so the expected log shows that modules start by template
    // path and not in the order they were added.
    scene.AddModule("Initializers/C", "Late", Key::AttributionWrapper, {Key::SocialWrapper});
    scene.AddModule("Initializers/A", "First", Key::RemoteConfigManager, {}, 0.5f);
    // A delay of -1 leaves the module pending until something calls FinalizeInit on it, so
    // SocialWrapper holds AttributionWrapper back for the whole test.
    scene.AddModule("Initializers/B", "Second", Key::SocialWrapper, {}, -1);
    scene.AddConfiguration(false);
    TarnCore* core = scene.StartCore();

    // The list also holds lines without the searched text: the log is compared from the first
    // match onward, so an extra or reordered line fails the test.
    EXPECT_THAT(scene.LinesFrom("[TARN] Starting"),
                ElementsAre("[TARN] Starting initialization for RemoteConfigManager",
                            "[TARN] Starting initialization for SocialWrapper",
                            "[TARN] Skipping module initialization AttributionWrapper. It has 1 more "
                            "dependencies to be initialized.",
                            "[Analytics Event]: NewSession:1:0"));
    // The remote module finishes on unscaled time: one frame before 0.5 s nothing has moved.
    test.RunFor(0.5 - test.FrameSeconds());
    EXPECT_FALSE(core->IsModuleFinalized(Key::RemoteConfigManager));
    test.RunFrames(1);
    EXPECT_TRUE(core->IsModuleFinalized(Key::RemoteConfigManager));
    // The remote module finishing triggers another pass. SocialWrapper is still pending, so
    // AttributionWrapper is skipped again with the same count of 1.
    EXPECT_THAT(scene.LinesFrom("[TARN] Finalized"),
                ElementsAre("[TARN] Finalized initialization for RemoteConfigManager",
                            "[TARN] Skipping module initialization AttributionWrapper. It has 1 more "
                            "dependencies to be initialized."));
}

// Without a delay argument a module finalizes during its own start, so the whole chain unwinds
// inside StartCore without a single frame being run.
TEST(TarnCoreTest, AChainFinishingInsideStartInitLogsEachStepBeforeStartInitReturnsAndTheEndOnce) {
    TestWorld test;
    SdkScene scene(test);
    scene.AddModule("Initializers/A", "One", Key::RemoteConfigManager);
    scene.AddModule("Initializers/B", "Two", Key::AnalyticsManager, {Key::RemoteConfigManager});
    scene.AddConfiguration(false);
    TarnCore* core = scene.StartCore();
    // The session event comes last, after the end message, and the end message appears once
    // although two modules finished.
    EXPECT_THAT(scene.LinesFrom("[TARN] Starting"),
                ElementsAre("[TARN] Starting initialization for RemoteConfigManager",
                            "[TARN] Finalized initialization for RemoteConfigManager",
                            "[TARN] Starting initialization for AnalyticsManager",
                            "[TARN] Finalized initialization for AnalyticsManager",
                            "[TARN] All modules are initialized. Module Count: 2",
                            "[Analytics Event]: NewSession:1:0"));
    EXPECT_TRUE(core->IsModuleFinalized(Key::AnalyticsManager));
}

TEST(TarnCoreTest, WithoutManagersUnderItTheDefaultsAreRegisteredAndInitialisedInOrder) {
    TestWorld test;
    SdkScene scene(test);
    scene.AddConfiguration(false);
    TarnCore* core = scene.StartCore();
    platform::Process& process = test.GetProcess();
    // An assertion and not an expectation, because the indexed reads below need five entries.
    ASSERT_EQ(core->ActiveManagers().size(), 5u);
    EXPECT_EQ(core->ActiveManagers()[0], TarnCore::UIManager(process));
    EXPECT_EQ(core->ActiveManagers()[1], TarnCore::AnalyticsManager(process));
    EXPECT_EQ(core->ActiveManagers()[2], TarnCore::AdManager(process));
    EXPECT_EQ(core->ActiveManagers()[3], TarnCore::ConsentManager(process));
    EXPECT_EQ(core->ActiveManagers()[4], TarnCore::RemoteConfigManager(process));
    // The casts tell the default classes apart from other managers that would satisfy the same
    // accessor.
    EXPECT_NE(dynamic_cast<DummyUIManager*>(TarnCore::UIManager(process)), nullptr);
    EXPECT_NE(dynamic_cast<DummyRemoteConfigManager*>(TarnCore::RemoteConfigManager(process)), nullptr);
    // No consent module: a stand-in that is already initialised and never asks.
    EXPECT_TRUE(TarnCore::ConsentManager(process)->IsInitalized());
    EXPECT_EQ(TarnCore::ConsentManager(process)->ATTStatus(), ATTResponseStatus::Incompatible);
    EXPECT_THAT(scene.LinesFrom("Dummy"),
                ElementsAre("Dummy UI Manager initialized.", "Dummy Analytics Manager Initialized.",
                            "Dummy Ad Manager Initialization.", "[Analytics Event]: NewSession:1:0"));
}

TEST(TarnCoreTest, SessionsAreCountedAtEachLaunchAndPlayTimeAtPausesAndTheQuit) {
    // Declared outside the inner block so that the stored counters outlive the first world and the
    // second launch can read them.
    platform::MemoryStore store;
    {
        TestWorld test(store);
        SdkScene scene(test);
        scene.AddConfiguration(false);
        scene.StartCore();
        EXPECT_EQ(store.GetInt(TarnCore::kSessionCountKey), 1);
        test.RunFor(30);
        test.GetWorld().NotifyPause(true);
        // 30 seconds have run since the launch, and the pause writes them to the store at once.
        EXPECT_FLOAT_EQ(store.GetFloat(TarnCore::kSessionTimeKey), 30.0f);
        EXPECT_TRUE(test.LogContains("[Analytics Event]: SessionTime:1:30"));
        // The stretch since the pause counts again at the quit: the start is reset only on resume.
        test.RunFor(5);
        test.GetWorld().NotifyQuit();
        // The launch was 35 seconds ago and the pause stored 30, so the total becomes 30 + 35 =
        // 65.
        EXPECT_FLOAT_EQ(store.GetFloat(TarnCore::kSessionTimeKey), 65.0f);
        EXPECT_TRUE(test.LogContains("[Analytics Event]: SessionTimeQuit:1:65"));
    }
    TestWorld next(store);
    SdkScene scene(next);
    scene.AddConfiguration(false);
    scene.StartCore();
    // The second launch raises the count from 1 to 2 and reports the 65 seconds left by the first
    // one.
    EXPECT_TRUE(next.LogContains("[Analytics Event]: NewSession:2:65"));
    next.RunFor(10);
    next.GetWorld().NotifyPause(true);
    next.RunFor(10);
    // Resuming moves the start of the measured stretch to now, which keeps the 10 seconds spent
    // paused out of the total.
    next.GetWorld().NotifyPause(false);
    next.RunFor(2);
    next.GetWorld().NotifyPause(true);
    // 65 carried over, 10 before the first pause and 2 after the resume give 77.
    EXPECT_FLOAT_EQ(store.GetFloat(TarnCore::kSessionTimeKey), 77.0f);
}

TEST(TarnCoreTest, AClockSetBackAddsNoPlayTime) {
    TestWorld test;
    SdkScene scene(test);
    scene.AddConfiguration(false);
    scene.StartCore();
    // Written after the start, so the pause below adds to 12.5. A nonzero total makes a
    // subtraction visible as well as an addition.
    test.GetProcess().Prefs().SetFloat(TarnCore::kSessionTimeKey, 12.5f);
    platform::Clock& clock = test.GetWorld().GetClock();
    // The wall clock goes back one hour, which makes the elapsed time negative. Added unclamped,
    // it would drag the total down to about -3587.5.
    clock.SetWallNow(clock.WallNow() - 3600);
    test.GetWorld().NotifyPause(true);
    EXPECT_EQ(test.GetProcess().Prefs().GetFloat(TarnCore::kSessionTimeKey), 12.5f);
}

TEST(TarnCoreTest, CorruptStoredCountersReadAsZeroWithOneWarningEach) {
    // Not-a-number, infinity and a negative total each take their own run in a fresh world, so
    // that the warning counts start from zero.
    for (const float stored :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -4.0f}) {
        TestWorld test;
        // Both bad values are stored before StartCore, because the session count and the total are
        // already needed for the NewSession event.
        test.GetProcess().Prefs().SetFloat(TarnCore::kSessionTimeKey, stored);
        test.GetProcess().Prefs().SetInt(TarnCore::kSessionCountKey, -3);
        SdkScene scene(test);
        scene.AddConfiguration(false);
        scene.StartCore();
        EXPECT_TRUE(test.LogContains("[Analytics Event]: NewSession:1:0")) << stored;
        test.RunFor(2);
        test.GetWorld().NotifyPause(true);
        // The bad total counts as 0, so 2 seconds of play give exactly 2. A surviving NaN or
        // infinity would swallow the addition.
        EXPECT_EQ(test.GetProcess().Prefs().GetFloat(TarnCore::kSessionTimeKey), 2.0f) << stored;
        // The launch and the pause both work with the total, yet the log holds a single line about
        // it.
        EXPECT_EQ(test.LogCount("tarn-sdk-session-time"), 1u) << stored;
        EXPECT_EQ(test.LogCount("tarn-sdk-session-count is -3"), 1u) << stored;
    }
}

TEST(TarnCoreTest, ASecondCoreInALaterSceneRemovesItselfAndCountsNoSession) {
    TestWorld test;
    SdkScene scene(test);
    scene.AddModule("Initializers/A", "Remote", Key::RemoteConfigManager);
    scene.AddConfiguration(false);
    TarnCore* first = scene.StartCore();
    // The first core has to outlive the scene it was started in; otherwise the second one would
    // find no instance to give way to.
    test.GetWorld().UnloadScene();
    TarnCore* second = scene.StartCore("TarnCoreAgain");
    // The object is fetched while the second core still exists. After the next frame the component
    // is gone and its pointer must not be used.
    platform::GameObject* secondObject = &second->GetGameObject();
    test.RunFrames(1);
    EXPECT_EQ(TarnCore::Instance(test.GetProcess()), first);
    EXPECT_EQ(secondObject->GetComponent<TarnCore>(), nullptr);
    EXPECT_EQ(test.GetProcess().Prefs().GetInt(TarnCore::kSessionCountKey), 1);
    // One line for one module shows that the second core did not go through the initializer
    // templates again.
    EXPECT_EQ(test.LogCount("[CORE] Found initializer"), 1u);
    test.GetWorld().NotifyPause(true);
    // Only one core may answer the pause, or the same stretch of play would be stored and reported
    // twice.
    EXPECT_EQ(test.LogCount("SessionTime:"), 1u);
}

TEST(TarnCoreTest, AModuleFinishingOnAnotherThreadIsHandledOnTheMainThreadInTheNextFrame) {
    TestWorld test;
    SdkScene scene(test);
    // Held open with -1 so that the moment of finishing, and the thread it happens on, are chosen
    // by the test.
    scene.AddModule("Initializers/A", "Remote", Key::RemoteConfigManager, {}, -1);
    scene.AddModule("Initializers/B", "Analytics", Key::AnalyticsManager, {Key::RemoteConfigManager});
    scene.AddConfiguration(false);
    TarnCore* core = scene.StartCore();
    ScriptedInitializer* waiting = core->GetComponentInChildren<ScriptedInitializer>();
    ASSERT_NE(waiting, nullptr);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id handledOn;
    // Declared after handledOn, so the connection is dropped before the variable its lambda writes
    // to goes out of scope.
    platform::ScopedConnection raised =
        core->ModuleInitialized.Connect([&](TarnModuleKey) { handledOn = std::this_thread::get_id(); });

    std::thread service([&] {
        waiting->FinalizeInit();
        // The finished set's lock is taken from here while the main thread may read it.
        EXPECT_FALSE(core->IsModuleFinalized(Key::AnalyticsManager));
    });
    // Joining first makes the checks below deterministic: FinalizeInit has returned, and no frame
    // has run that could have handled it.
    service.join();
    // The call from the other thread leaves the status alone and merely queues the work, so the
    // module still counts as pending.
    EXPECT_EQ(waiting->Status(), InitStatus::Pending);
    EXPECT_FALSE(core->IsModuleFinalized(Key::RemoteConfigManager));
    test.RunFrames(1);
    EXPECT_EQ(handledOn, mainThread);
    // Analytics waited for the remote module, and both the handling and the dependent's own start
    // and finish fit into this one frame.
    EXPECT_TRUE(core->IsModuleFinalized(Key::AnalyticsManager));
    EXPECT_EQ(test.LogCount("[TARN] All modules are initialized. Module Count: 2"), 1u);
}

TEST(TarnCoreTest, UnsubscribingInsideTheModuleEventIsSafe) {
    TestWorld test;
    SdkScene scene(test);
    scene.AddModule("Initializers/A", "Remote", Key::RemoteConfigManager, {}, -1);
    scene.AddConfiguration(false);
    TarnCore* core = scene.StartCore();
    auto* module = core->GetComponentInChildren<ScriptedInitializer>();
    int calls = 0;
    // Declared before the connect call because the lambda captures it by reference and disconnects
    // through it while the event is being raised.
    platform::Connection own;
    own = module->ModuleInitialized.Connect([&](BaseInitializer&) {
        ++calls;
        own.Disconnect();
    });
    module->FinalizeInit();
    module->FinalizeInit();
    // The listener left after the first call, so this count alone says nothing about the second
    // FinalizeInit. The log count below shows that the core did not finalize the module twice.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(test.LogCount("[TARN] Finalized initialization for RemoteConfigManager"), 1u);
}

// Each bad setup sits beside two healthy modules in one scene: a missing dependency, a cycle of
// two, a repeated key and a template without an initializer.
TEST(TarnCoreTest, BadModuleSetupsAreReportedAndTheHealthyModulesStillFinish) {
    TestWorld test;
    SdkScene scene(test);
    scene.AddModule("Initializers/A", "Ads", Key::AdManager);
    scene.AddModule("Initializers/B", "Attribution", Key::AttributionWrapper, {Key::CrashAnalyticsWrapper});
    scene.AddModule("Initializers/C", "Social", Key::SocialWrapper, {Key::GameMetricsWrapper});
    scene.AddModule("Initializers/D", "Remote", Key::RemoteConfigManager, {}, 0.1f);
    scene.AddModule("Initializers/E", "Metrics", Key::GameMetricsWrapper, {Key::SocialWrapper});
    // Shares its key with the module at Initializers/D. The later path loses, so the delayed
    // module stays and this one is dropped.
    scene.AddModule("Initializers/F", "RemoteAgain", Key::RemoteConfigManager);
    test.GetWorld().Assets().AddTemplate("Initializers/G", platform::GameObject::CreateTemplate("Empty"));
    scene.AddConfiguration(false);
    TarnCore* core = scene.StartCore();
    EXPECT_TRUE(
        test.LogContains("[TARN][CORE] Modules Remote (Initializers/D) and RemoteAgain (Initializers/F) "
                         "both have the key RemoteConfigManager; RemoteAgain is dropped."));
    EXPECT_TRUE(
        test.LogContains("[TARN][CORE] Module AttributionWrapper depends on CrashAnalyticsWrapper, which "
                         "no module provides; it will not start."));
    EXPECT_TRUE(
        test.LogContains("[TARN][CORE] Modules SocialWrapper, GameMetricsWrapper depend on each other in a "
                         "cycle; they will not "
                         "start."));
    EXPECT_TRUE(test.LogContains("Initializers/G"));
    // Seven templates went in. The repeated key and the empty template leave no child, which gives
    // 5; modules that cannot start still keep theirs.
    EXPECT_EQ(core->GetGameObject().ChildCount(), 5u);
    // Longer than the 0.1 second delay of the remote module, so both healthy modules have had
    // their time to finish.
    test.RunFor(0.2);
    EXPECT_TRUE(core->IsModuleFinalized(Key::AdManager));
    EXPECT_TRUE(core->IsModuleFinalized(Key::RemoteConfigManager));
    EXPECT_FALSE(core->IsModuleFinalized(Key::SocialWrapper));
    // Three modules stay unstarted, so the end message must not appear.
    EXPECT_FALSE(test.LogContains("All modules are initialized"));
}

// A missing configuration is reported and Configuration gives null, but the module passes run as
// usual.
TEST(TarnCoreTest, WithoutAConfigurationTheStartGoesOnWithTheError) {
    TestWorld test;
    SdkScene scene(test);
    scene.AddModule("Initializers/A", "Remote", Key::RemoteConfigManager);
    TarnCore* core = scene.StartCore();
    EXPECT_TRUE(test.LogContains("[TARN][CORE] No app configuration is found in the project."));
    EXPECT_EQ(TarnCore::Configuration(test.GetProcess()), nullptr);
    EXPECT_TRUE(core->IsModuleFinalized(Key::RemoteConfigManager));
}

}  // namespace
