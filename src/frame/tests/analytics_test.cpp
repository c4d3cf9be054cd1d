/*
 * Tests what the game reports to its three services: "publisher" and "crash" for logged events,
 * "attribution" for conversion tokens. The fakes write into one event log of the process, which
 * the fixture filters by service name. Crash reporting takes events only after
 * MakeCrashReportingReady, so tests that expect its copy call that first. Play minutes are set by
 * hand through GameManager before an event or a conversion check, except in the test that lets a
 * real minute of game time pass.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frame/analytics.h"
#include "frame/game_manager.h"
#include "frame/tests/frame_test_support.h"
#include "platform/services/fake_services.h"
#include "platform/services/service_event.h"
#include "platform/testing/test_world.h"

namespace {

using platform::ParamValue;
using platform::ServiceEvent;
using platform::testing::TestWorld;
using Params = std::vector<std::pair<std::string, ParamValue>>;

// One token for each of the five conversion steps, all different, so that comparing the sent list
// also proves the order.
const std::vector<std::string> kFiveTokens = {"aaaaa1", "bbbbb2", "ccccc3", "ddddd4", "eeeee5"};

struct AnalyticsTest : ::testing::Test {
    TestWorld test;

    // Returns copies in the order they were logged, so a result stays usable after the log is
    // cleared.
    std::vector<ServiceEvent> EventsOf(const std::string& service) {
        std::vector<ServiceEvent> found;
        for (const ServiceEvent& event : test.GetProcess().ServiceEvents().Events()) {
            if (event.service == service)
                found.push_back(event);
        }
        return found;
    }
    /// Lets the crash-reporting service finish its dependency check, as its initialiser does at start.
    void MakeCrashReportingReady() {
        test.GetProcess().ServiceFakes().GetCrash().CheckAndFixDependencies(
            [](platform::DependencyStatus) {});
        // The check finishes during a frame, not inside the call above; without this frame the
        // readiness assertion would come too early.
        test.RunFrames(1);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(test.GetProcess().ServiceFakes().GetCrash().Ready());
        Analytics::SetCrashReportingApp(test.GetProcess(), test.GetProcess().Services().crash.DefaultApp());
        // Only what the game logs from here on.
        test.GetProcess().ServiceEvents().Clear();
    }
};

// The same 12 minutes travel two ways: the publisher gets them as the event's own level, crash
// reporting as a "level" parameter placed before the event's parameters.
TEST_F(AnalyticsTest, EveryEventCarriesThePlayMinutesToBothReceivers) {
    MakeCrashReportingReady();
    GameManager::SetSessionMinutes(platform::testing::RunningProcess(), 12);
    Analytics::LogEvent(platform::testing::RunningProcess(), "PlayTime", {{"progress", 3}});

    const auto publisher = EventsOf("publisher");
    ASSERT_EQ(publisher.size(), 1u);
    EXPECT_EQ(publisher[0].name, "PlayTime");
    EXPECT_EQ(publisher[0].level, 12);
    EXPECT_EQ(publisher[0].params, (Params{{"progress", int64_t{3}}}));
    const auto crash = EventsOf("crash");
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash[0].name, "PlayTime");
    EXPECT_EQ(crash[0].params, (Params{{"level", int64_t{12}}, {"progress", int64_t{3}}}));
}

// Pins the conversion of each kind of value: whole numbers become 64-bit, a float becomes a
// double, while a bool and a double go out as text. 0.5 and 0.25 are exact in binary, so comparing
// them for equality is sound. Names change for crash reporting alone: "a-b-c_d" arrives there as
// "a_b_c_d".
TEST_F(AnalyticsTest, ParametersKeepTheirOrderAndKindAndOnlyCrashReportingSeesUnderscoresForHyphens) {
    MakeCrashReportingReady();
    GameManager::SetSessionMinutes(platform::testing::RunningProcess(), 4);
    Analytics::LogEvent(platform::testing::RunningProcess(), "rw_treasure_impression",
                        {{"ad-unit", "chest"},
                         {"tries-left", 2},
                         {"fill-share", 0.5f},
                         {"watched", true},
                         {"exact", 0.25},
                         {"a-b-c_d", -7}});
    const auto publisher = EventsOf("publisher");
    ASSERT_EQ(publisher.size(), 1u);
    EXPECT_EQ(publisher[0].params, (Params{{"ad-unit", std::string("chest")},
                                           {"tries-left", int64_t{2}},
                                           {"fill-share", 0.5},
                                           {"watched", std::string("true")},
                                           {"exact", std::string("0.25")},
                                           {"a-b-c_d", int64_t{-7}}}));
    const auto crash = EventsOf("crash");
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash[0].params, (Params{{"level", int64_t{4}},
                                       {"ad_unit", std::string("chest")},
                                       {"tries_left", int64_t{2}},
                                       {"fill_share", 0.5},
                                       {"watched", std::string("true")},
                                       {"exact", std::string("0.25")},
                                       {"a_b_c_d", int64_t{-7}}}));
}

TEST_F(AnalyticsTest, AnEventWithoutParametersStillCarriesTheLevel) {
    MakeCrashReportingReady();
    GameManager::SetSessionMinutes(platform::testing::RunningProcess(), 2);
    Analytics::LogEvent(platform::testing::RunningProcess(), "banner_ad_tapped");
    const auto publisher = EventsOf("publisher");
    ASSERT_EQ(publisher.size(), 1u);
    EXPECT_EQ(publisher[0].level, 2);
    EXPECT_TRUE(publisher[0].params.empty());
    const auto crash = EventsOf("crash");
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash[0].name, "banner_ad_tapped");
    // Without parameters of its own, the event reaches crash reporting with none at all, not even
    // the play minutes; those go along in the publisher's level.
    EXPECT_TRUE(crash[0].params.empty());
}

TEST_F(AnalyticsTest, EventsBeforeCrashReportingIsReadyReachOnlyThePublisher) {
    Analytics::LogEvent(platform::testing::RunningProcess(), "PlayTime", {{"progress", 0}});
    Analytics::LogEvent(platform::testing::RunningProcess(), "banner_ad_tapped");
    EXPECT_EQ(EventsOf("publisher").size(), 2u);
    EXPECT_TRUE(EventsOf("crash").empty());

    MakeCrashReportingReady();
    Analytics::LogEvent(platform::testing::RunningProcess(), "PlayTime", {{"progress", 0}});
    // Becoming ready cleared the log, so the count is 1 and not 3.
    EXPECT_EQ(EventsOf("publisher").size(), 1u);
    EXPECT_EQ(EventsOf("crash").size(), 1u);
}

// The empty braces make a parameter that has a name but no value. The sound "building" parameter
// does not save the event: neither service gets a part of it, and the log line names the parameter
// at fault.
TEST_F(AnalyticsTest, AMissingValueDropsTheWholeEventWithALogLine) {
    MakeCrashReportingReady();
    Analytics::LogEvent(platform::testing::RunningProcess(), "Construction",
                        {{"building", "HarbourBase_mirel_2"}, {"total_constructions", {}}});
    EXPECT_TRUE(EventsOf("publisher").empty());
    EXPECT_TRUE(EventsOf("crash").empty());
    EXPECT_TRUE(
        test.LogContains("[TARN][ANALYTICS] Error parsing parameters for \"Construction\": parameter "
                         "'total_constructions' has no "
                         "value"));
}

// The setter logs the old count, not the new one: going from 0 to 1 reports 0, and going from 1 to
// 2 reports 1. The constructions bought before a write are thus what "level" means here, apart
// from the play minutes.
TEST_F(AnalyticsTest, EachWriteOfTheConstructionCountLogsLevelWithTheCountBeforeIt) {
    MakeCrashReportingReady();
    GameManager::SetSessionMinutes(platform::testing::RunningProcess(), 7);
    GameManager::SetTotalConstructionsBought(
        platform::testing::RunningProcess(),
        GameManager::TotalConstructionsBought(platform::testing::RunningProcess()) + 1);
    GameManager::SetTotalConstructionsBought(
        platform::testing::RunningProcess(),
        GameManager::TotalConstructionsBought(platform::testing::RunningProcess()) + 1);
    EXPECT_EQ(GameManager::TotalConstructionsBought(platform::testing::RunningProcess()), 2);

    const auto publisher = EventsOf("publisher");
    ASSERT_EQ(publisher.size(), 2u);
    EXPECT_EQ(publisher[0].name, "Level");
    EXPECT_EQ(publisher[0].params, (Params{{"level", int64_t{0}}}));
    EXPECT_EQ(publisher[1].params, (Params{{"level", int64_t{1}}}));
    // Crash reporting gets "level" twice: the play minutes first, then the event's own.
    const auto crash = EventsOf("crash");
    ASSERT_EQ(crash.size(), 2u);
    EXPECT_EQ(crash[0].params, (Params{{"level", int64_t{7}}, {"level", int64_t{0}}}));
    EXPECT_EQ(crash[1].params, (Params{{"level", int64_t{7}}, {"level", int64_t{1}}}));
    // Only the construction count reports itself.
    GameManager::SetTotalOilDrills(platform::testing::RunningProcess(), 3);
    // Still 2 publisher events after these two writes, the same as before them.
    GameManager::SetTotalDrillersBought(platform::testing::RunningProcess(), 1);
    EXPECT_EQ(EventsOf("publisher").size(), 2u);
}

// A conversion goes out when the play minutes reach a multiple of the increment, up to the fifth.
// With 7 that is 7, 14, 21, 28 and 35. Minute 0 sends nothing although it is a multiple too, and
// an increment of 0 or below turns the events off instead of falling back to five.
TEST(ConversionEvents, GoOutEveryRemoteIncrementOfMinutesForFiveSteps) {
    struct Case {
        const char* name;
        std::optional<int> increments;
        std::vector<int> minutes;
    };
    const Case cases[] = {
        {"absent: every five minutes", std::nullopt, {5, 10, 15, 20, 25}},
        {"five", 5, {5, 10, 15, 20, 25}},
        {"three", 3, {3, 6, 9, 12, 15}},
        {"seven", 7, {7, 14, 21, 28, 35}},
        {"zero: never", 0, {}},
        {"negative: never", -3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so that tokens sent and remote values set in one case do
        // not carry over to the next.
        TestWorld world;
        Analytics::SetConversionEventTokens(platform::testing::RunningProcess(), kFiveTokens);
        // The absent case leaves the remote value unset, which is different from setting it to 0.
        if (c.increments)
            world.GetProcess().Remote().Set("conversion-increments", int64_t{*c.increments});
        std::vector<int> sentAt;
        platform::FakeAttribution& attribution = world.GetProcess().ServiceFakes().GetAttribution();
        // Going to 40 runs past the fifth step of the longest case, 35, and for an increment of 5
        // past minutes 30, 35 and 40, where a sixth event would show.
        for (int minute = 0; minute <= 40; ++minute) {
            GameManager::SetSessionMinutes(platform::testing::RunningProcess(), minute);
            const size_t before = attribution.Tokens().size();
            Analytics::CheckLvlConversions(platform::testing::RunningProcess());
            // A minute is noted once however many tokens it sent; the comparison of the whole
            // token list below catches a double send.
            if (attribution.Tokens().size() != before)
                sentAt.push_back(minute);
        }
        EXPECT_EQ(sentAt, c.minutes);
        // As many tokens as there are expected minutes, taken from the front: five for a working
        // increment, none for 0 or -3.
        const std::vector<std::string> expectedTokens(kFiveTokens.begin(),
                                                      kFiveTokens.begin() + c.minutes.size());
        EXPECT_EQ(attribution.Tokens(), expectedTokens);
        // The remote value is read at every check, never cached.
        EXPECT_EQ(world.GetProcess().ServiceFakes().GetPublisher().RemoteReads("conversion-increments"), 41);
        if (!c.minutes.empty()) {
            EXPECT_TRUE(
                world.LogContains("[TARN][ANALYTICS] Sending conversion event 0. Token: aaaaa1, Lvl: " +
                                  std::to_string(c.minutes[0])));
        }
    }
}

// The kind of the value decides, not its size: 3.0 is refused although it is whole, and so is the
// text "3". 4294967296 is 2 to the 32nd; cut down to 32 bits it would become 0 and silently turn
// the events off, so it has to be refused as well.
TEST(ConversionEvents, AnIncrementThatIsNoWholeNumberFallsBackToFiveWithOneWarningNamingIt) {
    struct Case {
        platform::RemoteValue value;
        const char* shown;
    };
    const Case cases[] = {
        {3.0, "is 3.0 (a real number)"},
        {std::string("3"), "is \"3\" (text)"},
        {1e10, "is 10000000000.0 (a real number)"},
        {int64_t{4294967296}, "is 4294967296 (beyond 32 bits)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TestWorld world;
        Analytics::SetConversionEventTokens(world.GetProcess(), kFiveTokens);
        world.GetProcess().Remote().Set("conversion-increments", c.value);
        std::vector<int> sentAt;
        platform::FakeAttribution& attribution = world.GetProcess().ServiceFakes().GetAttribution();
        for (int minute = 0; minute <= 12; ++minute) {
            GameManager::SetSessionMinutes(world.GetProcess(), minute);
            const size_t before = attribution.Tokens().size();
            Analytics::CheckLvlConversions(world.GetProcess());
            if (attribution.Tokens().size() != before)
                sentAt.push_back(minute);
        }
        // Minutes 0 to 12 hold two multiples of five. Had the 3 been accepted, 3, 6, 9 and 12
        // would stand here.
        EXPECT_EQ(sentAt, (std::vector<int>{5, 10}));
        const std::string warning = std::string("[TARN][ANALYTICS] Remote value 'conversion-increments' ") +
                                    c.shown + ", not a whole number; conversion events keep every 5 minutes";
        EXPECT_EQ(world.LogCount(warning), 1u) << "once, not at every minute's check";
        // Counts by the common start of the message, so a second warning in other words would fail
        // the test too.
        EXPECT_EQ(world.LogCount("[TARN][ANALYTICS] Remote value"), 1u);
    }
}

// The steps at minutes 5 and 10 use up both tokens; those at 15 and 20 each log a line and send
// nothing. Steps count from 0, so minute 15 is step 2, the first index beyond a list of two.
TEST_F(AnalyticsTest, AConversionStepWithoutATokenIsSkippedWithALogLine) {
    Analytics::SetConversionEventTokens(platform::testing::RunningProcess(), {"aaaaa1", "bbbbb2"});
    for (int minute : {5, 10, 15, 20}) {
        GameManager::SetSessionMinutes(platform::testing::RunningProcess(), minute);
        Analytics::CheckLvlConversions(platform::testing::RunningProcess());
    }
    EXPECT_EQ(test.GetProcess().ServiceFakes().GetAttribution().Tokens(),
              (std::vector<std::string>{"aaaaa1", "bbbbb2"}));
    EXPECT_EQ(test.LogCount("[TARN][ANALYTICS] No token for conversion event"), 2u);
    EXPECT_TRUE(test.LogContains("No token for conversion event 2 (the build has 2), Lvl: 15"));
}

TEST_F(AnalyticsTest, APlayMinuteSendsPlayTimeWithTheProgressThenItsConversionEvent) {
    Analytics::SetConversionEventTokens(platform::testing::RunningProcess(), kFiveTokens);
    frame_testing::FrameScene scene(test.GetWorld());
    GameManager::SetSessionMinutes(platform::testing::RunningProcess(), 4);
    GameManager::SetTotalConstructionsBought(platform::testing::RunningProcess(), 3);
    // Setting the construction count has just logged a "Level" event; clearing it away leaves only
    // what the minute itself sends.
    test.GetProcess().ServiceEvents().Clear();
    // Sixty seconds of game time lift the play minutes from 4 to 5, the first conversion step.
    // Crash reporting was not made ready here, so PlayTime appears once, for the publisher.
    test.RunFor(60.0);

    const auto& events = test.GetProcess().ServiceEvents().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].service, "publisher");
    EXPECT_EQ(events[0].name, "PlayTime");
    EXPECT_EQ(events[0].level, 5);
    EXPECT_EQ(events[0].params, (Params{{"progress", int64_t{3}}}));
    EXPECT_EQ(events[1].service, "attribution");
    EXPECT_EQ(events[1].name, "aaaaa1");
}

// Empty entries are dropped and hold no place: in the last list "def456" becomes token 1, not
// token 3.
TEST(ConversionTokens, AreReadFromACommaSeparatedBuildSetting) {
    EXPECT_EQ(Analytics::ParseTokenList(""), std::vector<std::string>{});
    EXPECT_EQ(Analytics::ParseTokenList("abc123"), std::vector<std::string>{"abc123"});
    EXPECT_EQ(Analytics::ParseTokenList(",abc123,,def456,"), (std::vector<std::string>{"abc123", "def456"}));
}

}  // namespace
