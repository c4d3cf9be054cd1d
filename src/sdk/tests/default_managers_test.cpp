#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frame/analytics.h"
#include "platform/services/fake_services.h"
#include "sdk/crash_analytics_initializer.h"
#include "sdk/default_managers.h"
#include "sdk/tests/sdk_test_support.h"

namespace {

using platform::testing::TestWorld;
using ::testing::ElementsAre;

TEST(DefaultManagersTest, TheRemoteDefaultReturnsExactlyTheCallersDefaultAndHasNoKey) {
    DummyRemoteConfigManager remote;
    EXPECT_FALSE(remote.HasKey("PrePermissionContent"));
    // The defaults passed here are deliberately not empty, zero or false, so a manager returning
    // its own blank value instead of the caller's would be caught.
    EXPECT_EQ(remote.GetString("PrePermissionContent", "kept"), "kept");
    EXPECT_EQ(remote.GetInt("x", -17), -17);
    EXPECT_EQ(remote.GetFloat("x", 0.1f), 0.1f);
    EXPECT_TRUE(remote.GetBool("x", true));
    EXPECT_EQ(remote.GetMode(), RemoteConfigMode::DefaultParameter);
}

TEST(DefaultManagersTest, TheAnalyticsDefaultWritesTheIdAndTheValuesInOrderAsAWarning) {
    TestWorld test;
    DummyAnalyticsManager analytics(platform::LogWriter(&test.GetLog()));
    analytics.LogEvent({"NewSession", 5.0f, {{"sessionCount", "3"}, {"sessionTime", "120.5"}}});
    // Has to be an ASSERT: calling back() on an empty list is undefined, so the test must stop
    // here.
    ASSERT_FALSE(test.GetLog().Lines().empty());
    const platform::LogLine& line = test.GetLog().Lines().back();
    // The line holds the id and then the parameter values, joined by colons. The parameter names
    // and the 5 given as the event's number do not appear in it.
    EXPECT_EQ(line.text, "[Analytics Event]: NewSession:3:120.5");
    EXPECT_EQ(line.level, platform::LogLevel::Warning);
}

TEST(DefaultManagersTest, ARewardedVideoThroughTheAdDefaultIsRewardedClosedAndAnsweredInsideTheCall) {
    TestWorld test;
    DummyAdManager ads(platform::LogWriter(&test.GetLog()));
    // All three callbacks write to one list, so the check covers their order as well as their
    // arguments.
    std::vector<std::string> order;
    platform::ScopedConnection rewarded = ads.RewardedVideoRewarded.Connect(
        [&](std::string placement) { order.push_back("rewarded " + placement); });
    platform::ScopedConnection closed = ads.RewardedVideoClosed.Connect(
        [&](bool watched) { order.push_back(watched ? "closed true" : "closed"); });
    ads.ShowRewardedVideo("chest",
                          [&](bool success) { order.push_back(success ? "answer true" : "answer"); });
    // No frame is run between the call and this check, so everything must have happened before
    // ShowRewardedVideo returned.
    EXPECT_THAT(order, ElementsAre("rewarded chest", "closed true", "answer true"));
}

TEST(DefaultManagersTest, ACrashServiceReportingMissingLeavesTheAppEmptyAndTheGameEventsSkipIt) {
    TestWorld test;
    RegisterSdkTypes();
    // Scripted before the initializer is added, so that its check already meets the missing
    // service.
    test.GetProcess().ServiceFakes().GetCrash().Script().status = platform::DependencyStatus::Missing;
    test.GetWorld().CreateObject("CrashAnalytics")->AddComponent<CrashAnalyticsInitializer>();
    test.RunFrames(3);
    EXPECT_TRUE(test.LogContains("missing"));
    EXPECT_FALSE(CrashAnalyticsInitializer::App(test.GetProcess()).has_value());
    // Drops what the start recorded, so the loop below looks at nothing but the consequences of
    // the game event.
    test.GetProcess().ServiceEvents().Clear();
    Analytics::LogEvent(test.GetProcess(), "PlayTime", {{"progress", 1}});
    for (const platform::ServiceEvent& event : test.GetProcess().ServiceEvents().Events())
        EXPECT_NE(event.service, "crash");
}

TEST(DefaultManagersTest, FromEachFirstEnableUntilTheAnswerTheGameEventsSkipTheService) {
    TestWorld test;
    RegisterSdkTypes();
    const auto crashEvents = [&] {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise. Both the service and the name are
        // compared, since an event may go to several services.
        for (const platform::ServiceEvent& event : test.GetProcess().ServiceEvents().Events())
            count += event.service == "crash" && event.name == "PlayTime";
        return count;
    };
    test.GetWorld().CreateObject("CrashAnalytics")->AddComponent<CrashAnalyticsInitializer>();
    test.RunFrames(3);
    ASSERT_TRUE(CrashAnalyticsInitializer::App(test.GetProcess()).has_value());
    Analytics::LogEvent(test.GetProcess(), "PlayTime", {{"progress", 1}});
    EXPECT_EQ(crashEvents(), 1);

    // A reloaded scene brings a new initialiser: the service is ready, but the game waits for its answer.
    test.GetProcess().ServiceFakes().GetCrash().Script().checkTiming.frames = 2;
    test.GetWorld().UnloadScene();
    test.GetWorld().CreateObject("CrashAnalytics")->AddComponent<CrashAnalyticsInitializer>();
    test.RunFrames(1);
    // The app obtained by the first initializer must not show through here: adding the second one
    // empties it until its own answer arrives.
    EXPECT_FALSE(CrashAnalyticsInitializer::App(test.GetProcess()).has_value());
    Analytics::LogEvent(test.GetProcess(), "PlayTime", {{"progress", 2}});
    EXPECT_EQ(crashEvents(), 1);
    test.RunFrames(3);
    Analytics::LogEvent(test.GetProcess(), "PlayTime", {{"progress", 3}});
    // Three events were sent and two counted: the one sent during the wait is lost, not kept and
    // delivered later, which would give 3.
    EXPECT_EQ(crashEvents(), 2);
}

}  // namespace
