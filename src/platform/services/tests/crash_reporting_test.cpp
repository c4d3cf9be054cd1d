/*
 * Exercises the dependency check that brings crash reporting up, for a good answer and for the
 * failing ones. A test scripts the fake's status and timing, calls CheckAndFixDependencies, then
 * runs frames until the answer lands. Until an Available answer arrives, both the default app and
 * the collection state are empty optionals.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/testing/service_recorder.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::ServiceRecorder;
using testing::TestWorld;

TEST(CrashReporting, IsEmptyUntilAnAvailableAnswerArrivesAndStaysEmptyOnEveryNamedFailure) {
    struct Case {
        DependencyStatus status;
        const char* name;
    };
    const Case cases[] = {
        {DependencyStatus::Available, "available"}, {DependencyStatus::Missing, "missing"},
        {DependencyStatus::Outdated, "outdated"},   {DependencyStatus::Disabled, "disabled"},
        {DependencyStatus::Failed, "failed"},
    };
    for (const Case& c : cases) {
        TestWorld test;
        FakeCrashReporting& fake = test.GetProcess().ServiceFakes().GetCrash();
        CrashReporting& crash = test.GetProcess().Services().crash;
        fake.Script().status = c.status;
        // A delay of 2 lets two frames pass and answers in the third, hence the runs of 2 and then
        // 1 below.
        fake.Script().checkTiming = AnswerTiming::AfterFrames(2);
        std::optional<DependencyStatus> answered;
        std::optional<CrashApp> appWhenAnswered;
        crash.CheckAndFixDependencies([&](DependencyStatus status) {
            answered = status;
            // Read inside the callback to pin the order: the app must already exist when the game
            // hears the answer.
            appWhenAnswered = crash.DefaultApp();
        });
        test.RunFrames(2);
        EXPECT_FALSE(answered) << c.name;
        EXPECT_FALSE(crash.DefaultApp()) << c.name;
        EXPECT_FALSE(crash.CollectionEnabled()) << c.name;
        test.RunFrames(1);

        ASSERT_EQ(answered, c.status) << c.name;
        EXPECT_EQ(DependencyStatusName(c.status), c.name);
        const bool available = c.status == DependencyStatus::Available;
        EXPECT_EQ(appWhenAnswered.has_value(), available) << "ready before its callback runs: " << c.name;
        EXPECT_EQ(crash.DefaultApp().has_value(), available) << c.name;
        // After a failure the state is unknown rather than off, so the optional must be empty, not
        // hold false.
        EXPECT_EQ(crash.CollectionEnabled(), available ? std::optional(true) : std::nullopt) << c.name;
        EXPECT_EQ(test.LogContains(std::string("[CRASH] dependency check answered '") + c.name + "'"),
                  !available);
    }
}

TEST(CrashReporting, AppliesACollectionSwitchMadeBeforeItWasReadyAndRecordsTheCalls) {
    TestWorld test;
    const ServiceRecorder recorded("crash");
    CrashReporting& crash = test.GetProcess().Services().crash;
    crash.SetCollectionEnabled(false);
    // An empty callback is accepted; the check still runs and takes effect.
    crash.CheckAndFixDependencies({});
    // Tests that the optional is empty. The stored false shows up after the frame, as the next
    // check distinguishes.
    EXPECT_FALSE(crash.CollectionEnabled());
    test.RunFrames(1);
    EXPECT_EQ(crash.CollectionEnabled(), std::optional(false));
    EXPECT_EQ(crash.DefaultApp()->name, "default");
    EXPECT_EQ(recorded.Names(),
              (std::vector<std::string>{"SetCollectionEnabled", "CheckAndFixDependencies"}));
    EXPECT_EQ(recorded.Events()[0].params,
              (std::vector<std::pair<std::string, ParamValue>>{{"enabled", false}}));

    // A later failing check does not take away what is already up.
    test.GetProcess().ServiceFakes().GetCrash().Script().status = DependencyStatus::Failed;
    crash.CheckAndFixDependencies({});
    test.RunFrames(1);
    EXPECT_TRUE(crash.DefaultApp());
    // The failed second check counts too, which shows it really ran and left the app in place.
    EXPECT_EQ(test.GetProcess().ServiceFakes().GetCrash().ChecksRequested(), 2);
}

}  // namespace
}  // namespace platform
