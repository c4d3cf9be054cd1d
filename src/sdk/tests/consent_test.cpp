/*
 * Checks the consent module from outside, by launching a small game against a store and looking at
 * the popup, the time scale, the log and the stored keys. Each Launch builds a fresh world, adds
 * the module template and the configuration and starts the core. The store belongs to the test and
 * is passed by reference, so several launches on one store act as successive runs of the same
 * installation. Answers are given through the popup's buttons after enough time has been run for
 * it to open.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/date_time.h"
#include "platform/store/memory_store.h"
#include "platform/ui/button.h"
#include "sdk/consent_initializer.h"
#include "sdk/tests/sdk_test_support.h"

namespace {

using platform::testing::TestWorld;
using sdk_testing::SdkScene;

/// One launch of a game whose core holds only the consent module.
struct Launch {
    // Must stay above `scene`: members are initialized in the order of declaration, and the scene
    // keeps a reference to this world.
    TestWorld test;
    SdkScene scene{test};
    TarnCore* core = nullptr;
    ConsentInitializer* consent = nullptr;

    // Everything has to be in place before the core is created, since it loads the configuration
    // and gathers the templates while it starts. With `withTemplate` false the module is still
    // there but has no popup to show.
    Launch(platform::MemoryStore& store, const char* date, bool showPopup = true, bool withTemplate = true)
        : test(store) {
        // Set before the core starts, because the module compares and stores the date during its
        // start.
        test.GetWorld().GetClock().SetWallNow(*platform::ParseDateOrDateTime(date));
        platform::GameObject* moduleRoot = test.GetWorld().Assets().AddTemplate(
            "Initializers/Consent", platform::GameObject::CreateTemplate("ConsentInitializer"));
        auto* module = moduleRoot->AddComponent<ConsentInitializer>();
        if (withTemplate)
            module->mPrePopupTemplate = MakePopupTemplate();
        scene.AddConfiguration(showPopup);
        core = scene.StartCore();
        consent = core->GetComponentInChildren<ConsentInitializer>();
    }
    // Builds the smallest popup the module can work with. The names of the objects matter:
    // Button() finds the live copies by the path made of them.
    PrePermissionPopup* MakePopupTemplate() {
        platform::GameObject* root = test.GetWorld().Assets().AddTemplate(
            "Templates/PrePermissionPopup", platform::GameObject::CreateTemplate("PrePermissionPopup"));
        auto* popup = root->AddComponent<PrePermissionPopup>();
        platform::GameObject* anim = root->CreateChild("Anim");
        popup->mAnimParent = &anim->GetTransform();
        popup->mNoButton = anim->CreateChild("NoButton")->AddComponent<platform::Button>();
        popup->mYesButton = anim->CreateChild("YesButton")->AddComponent<platform::Button>();
        return popup;
    }
    bool Finished() const { return core->IsModuleFinalized(TarnModuleKey::ConsentInitializer); }
    // Gives null while no popup is open, as the path then leads to no object.
    platform::Button* Button(const char* name) {
        platform::GameObject* found = test.GetWorld().Find(std::string("TarnCore/ConsentInitializer/"
                                                                       "PrePermissionPopup/Anim/") +
                                                           name);
        return found ? found->GetComponent<platform::Button>() : nullptr;
    }
    /// Opens the popup (1 s of real time, then its 0.25 s animation) and taps one answer.
    void Answer(const char* button) {
        // 1 s plus 0.25 s is 1.25 s, so 1.3 s leaves the popup fully open before the tap. The 0.3
        // s at the end let it close and deliver the answer.
        test.RunFor(1.3);
        // A failing ASSERT leaves this helper but not the test that called it, so the checks after
        // an Answer still run.
        ASSERT_NE(Button(button), nullptr);
        ASSERT_TRUE(Button(button)->Click());
        test.RunFor(0.3);
    }
};

TEST(ConsentTest, TheFirstLaunchPausesTheGameBehindThePopupAfterOneSecondOfRealTime) {
    platform::MemoryStore store;
    Launch launch(store, "2026-01-01T00:00:00");
    platform::Clock& clock = launch.test.GetWorld().GetClock();
    // Both keys are written during the launch itself, a second before the popup opens.
    EXPECT_EQ(store.GetInt(ConsentInitializer::PrePopupShowCountKey), 1);
    EXPECT_EQ(store.GetString(ConsentInitializer::PrePopupShowDateKey), "2026-01-01T00:00:00");
    // Stops one frame short of the second, where the game must still be running; the single frame
    // after it must stop it. Together the two checks pin the moment to one frame.
    launch.test.RunFor(1.0 - launch.test.FrameSeconds());
    EXPECT_EQ(clock.TimeScale(), 1.0f);
    launch.test.RunFrames(1);
    EXPECT_EQ(clock.TimeScale(), 0.0f);
    EXPECT_TRUE(launch.test.LogContains("[TARN][CONSENT] Opening pre-permission popup."));
    EXPECT_FALSE(launch.Finished());
    // The animation runs on unscaled time while the game stands still.
    launch.test.RunFor(0.3);
    EXPECT_FLOAT_EQ(launch.Button("NoButton")->GetTransform().Parent()->LocalScale().x, 1.0f);
}

TEST(ConsentTest, ANoFinishesBeforeTheTimeScaleIsRestoredAndAYesRestoresItFirst) {
    for (const bool yes : {false, true}) {
        platform::MemoryStore store;
        Launch launch(store, "2026-01-01T00:00:00");
        // Neither of the two expected scales, so a signal that never came would fail the check
        // below.
        float scaleWhenFinished = -1;
        // Connecting after the launch is early enough, because the module waits for an answer
        // before it finishes.
        platform::ScopedConnection finished = launch.core->ModuleInitialized.Connect(
            [&](TarnModuleKey) { scaleWhenFinished = launch.test.GetWorld().GetClock().TimeScale(); });
        launch.Answer(yes ? "YesButton" : "NoButton");
        EXPECT_TRUE(launch.Finished());
        // A no is signalled while the game still stands at 0, a yes once it is back at 1. After
        // the answer has run its course the scale is 1 in both cases.
        EXPECT_EQ(scaleWhenFinished, yes ? 1.0f : 0.0f);
        EXPECT_EQ(launch.test.GetWorld().GetClock().TimeScale(), 1.0f);
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(store.GetInt(ConsentInitializer::PrePopupAcceptKey, -1), yes ? 1 : 0);
        EXPECT_EQ(launch.consent->ATTStatus(), ATTResponseStatus::Incompatible);
        EXPECT_EQ(launch.consent->Popup(), nullptr);
    }
}

TEST(ConsentTest, ThePopupComesBackOnlyOnAnotherDayOfTheMonthAndAtMostTwice) {
    platform::MemoryStore store;
    {
        Launch first(store, "2026-01-01T00:00:00");
        first.Answer("NoButton");
    }
    struct Case {
        const char* date;
        bool shown;
        int countAfter;
    };
    const Case cases[] = {
        {"2026-01-01T18:00:00", false, 1},  // same day
        {"2026-02-01T09:00:00", false, 1},  // a month later on the same day
        {"2026-02-02T09:00:00", true, 2},   // another day: the second showing
        {"2026-02-03T09:00:00", false, 2},  // never a third
    };
    // The cases share one store and build on each other, so their order matters. The first two
    // fall on day 1, like the stored date, and leave the count at 1. Day 2 differs and raises it
    // to 2. Day 3 differs from every earlier day, so there it is the count that holds the popup
    // back.
    for (const Case& c : cases) {
        Launch launch(store, c.date);
        EXPECT_EQ(launch.consent->Popup() != nullptr, c.shown) << c.date;
        EXPECT_EQ(launch.Finished(), !c.shown) << c.date;
        EXPECT_EQ(store.GetInt(ConsentInitializer::PrePopupShowCountKey), c.countAfter) << c.date;
        // Answered with a no on purpose: a stored yes would also suppress the popup and hide what
        // the last case is about.
        if (c.shown)
            launch.Answer("NoButton");
    }
}

TEST(ConsentTest, AfterAYesOrWithThePopupSwitchedOffNothingIsShownOrStored) {
    platform::MemoryStore accepted;
    accepted.SetInt(ConsentInitializer::PrePopupAcceptKey, 1);
    {
        Launch afterYes(accepted, "2026-03-05T10:00:00");
        EXPECT_TRUE(afterYes.Finished());
        // HasKey is asked, not the value, since a stored 0 would look the same as a missing key
        // when read with a default of 0.
        EXPECT_FALSE(accepted.HasKey(ConsentInitializer::PrePopupShowCountKey));
    }
    platform::MemoryStore off;
    Launch switchedOff(off, "2026-03-05T10:00:00", false);
    EXPECT_TRUE(switchedOff.Finished());
    EXPECT_FALSE(off.HasKey(ConsentInitializer::PrePopupShowDateKey));
    EXPECT_FALSE(off.HasKey(ConsentInitializer::PrePopupShowCountKey));
}

TEST(ConsentTest, ACorruptedDateIsReportedAndThePopupShown) {
    platform::MemoryStore store;
    store.SetString(ConsentInitializer::PrePopupShowDateKey, "not a date");
    // One earlier showing leaves room for a second, so the count does not get in the way of the
    // unreadable date; this launch takes it to 2.
    store.SetInt(ConsentInitializer::PrePopupShowCountKey, 1);
    Launch launch(store, "2026-01-01T00:00:00");
    EXPECT_TRUE(
        launch.test.LogContains("[TARN][CONSENT] Saved date for the pre permission popup is corrupted."));
    EXPECT_NE(launch.consent->Popup(), nullptr);
    EXPECT_EQ(store.GetInt(ConsentInitializer::PrePopupShowCountKey), 2);
}

TEST(ConsentTest, ANegativeShowCountReadsAsZero) {
    platform::MemoryStore store;
    store.SetInt(ConsentInitializer::PrePopupShowCountKey, -5);
    Launch launch(store, "2026-01-01T00:00:00");
    EXPECT_TRUE(launch.test.LogContains("tarn-prepopup-show-count is -5"));
    // The -5 is taken as 0 and this showing makes it 1; counting on from the raw value would have
    // given -4.
    EXPECT_EQ(store.GetInt(ConsentInitializer::PrePopupShowCountKey), 1);
}

TEST(ConsentTest, AMissingPopupTemplateFinishesWithoutAPopupAndLeavesTheTimeScaleAlone) {
    platform::MemoryStore store;
    Launch launch(store, "2026-01-01T00:00:00", true, false);
    EXPECT_TRUE(launch.Finished());
    // Runs past the second after which a popup would open and stop the game, to show that nothing
    // was left scheduled.
    launch.test.RunFor(1.5);
    EXPECT_EQ(launch.test.GetWorld().GetClock().TimeScale(), 1.0f);
    EXPECT_FALSE(store.HasKey(ConsentInitializer::PrePopupShowCountKey));
}

TEST(ConsentTest, TwoAnswersInOneFrameRunOneAnswer) {
    platform::MemoryStore store;
    Launch launch(store, "2026-01-01T00:00:00");
    launch.test.RunFor(1.3);
    PrePermissionPopup* popup = launch.consent->Popup();
    ASSERT_NE(popup, nullptr);
    int answers = 0;
    // Close is called directly, twice without a frame in between. Each call brings its own
    // callback, and the test fixes that one of them runs, not which.
    popup->Close([&] { ++answers; });
    popup->Close([&] { ++answers; });
    launch.test.RunFor(0.3);
    EXPECT_EQ(answers, 1);
}

}  // namespace
