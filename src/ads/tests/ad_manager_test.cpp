/*
 * Drives the ad manager against a scripted fake SDK and checks when an interstitial may show, who
 * hears a rewarded video's result, and what starting up calls and logs. A test builds an AdsRun,
 * scripts the fake's answers, calls Start and moves the clock with Advance, one frame of a chosen
 * length. It then checks return values, callbacks and the recorded events, which are counted by
 * service and name. Remote values and the initialize timing are set before Start, so they are in
 * place when the manager comes up.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads_types.h"
#include "ads/my_ad_manager.h"
#include "ads/rate_us.h"
#include "ads/tests/ads_test_support.h"
#include "platform/scene/world.h"
#include "platform/services/remote_config.h"

namespace {

using ads_testing::AdsRun;
using platform::AnswerTiming;
using platform::RewardedResult;

// The smallest step used to get past a limit: a test lands exactly on the limit first, then adds
// this to show which side the boundary belongs to.
constexpr double kFrame = 1.0 / 60.0;

/// Interstitials shown and dismissed inside the request, so the last-interstitial time is the request's.
void ShowAtOnce(AdsRun& run) {
    run.fake.Script().interstitialShownTiming = AnswerTiming::Inside();
    run.fake.Script().interstitialDismissedTiming = AnswerTiming::Inside();
}

TEST(InterstitialRules, NothingIsShownUntilTheGameClockPassesTheQuietStart) {
    AdsRun run;
    run.Start();
    ShowAtOnce(run);
    run.Advance(120.0);
    // The exact comparison holds because the clock got here in one step. At 120.0 s the request is
    // still refused, at 120 s plus one frame it is allowed.
    ASSERT_EQ(run.GetProcess().GetWorld().GetClock().Time(), 120.0);
    EXPECT_FALSE(run.ads.showInterstitial(InterstitialPlacement::Construction));
    EXPECT_EQ(run.Count("ads", "ShowInterstitial"), 0u);

    run.Advance(kFrame);
    EXPECT_TRUE(run.ads.showInterstitial(InterstitialPlacement::Construction));
    EXPECT_EQ(run.Count("ads", "ShowInterstitial"), 1u);
    EXPECT_EQ(run.Count("publisher", "int_Construction_complete"), 1u);
}

TEST(InterstitialRules, TheTimeSinceTheLastAndSinceAWatchedVideoBlockUpToTheirLimitsIncluded) {
    struct Case {
        const char* name;
        std::function<void(AdsRun&)> mark;
        double limit;
    };
    // Both marks are made at 200 s, past the quiet start. An interstitial then blocks up to and
    // including 320 s, a watched video up to and including 235 s.
    const Case cases[] = {
        {"last interstitial",
         [](AdsRun& run) { run.ads.showInterstitial(InterstitialPlacement::Construction); }, 120.0},
        {"watched video", [](AdsRun& run) { run.ads.showRewarded([](bool) {}, "construction"); }, 35.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRun run;
        run.Start();
        ShowAtOnce(run);
        // The result has to arrive inside the call, or the watched time would fall on a later
        // frame and the 35 s limit would not be hit exactly.
        run.fake.Script().rewardedResultTiming = AnswerTiming::Inside();
        run.Advance(200.0);
        c.mark(run);
        // The first case has already shown one interstitial by now and the second none, so the
        // check below compares with this count instead of a fixed number.
        const size_t shownBefore = run.Count("ads", "ShowInterstitial");

        run.Advance(c.limit);
        EXPECT_FALSE(run.ads.showInterstitial(InterstitialPlacement::Construction));
        run.Advance(kFrame);
        EXPECT_TRUE(run.ads.showInterstitial(InterstitialPlacement::Construction));
        EXPECT_EQ(run.Count("ads", "ShowInterstitial"), shownBefore + 1);
    }
}

TEST(InterstitialRules, AVideoSkippedOrFailedDoesNotBlock) {
    for (const RewardedResult result : {RewardedResult::Skipped, RewardedResult::Failed}) {
        SCOPED_TRACE(std::string(platform::RewardedResultName(result)));
        AdsRun run;
        run.Start();
        run.fake.Script().rewardedResult = result;
        run.fake.Script().rewardedResultTiming = AnswerTiming::Inside();
        run.Advance(200.0);
        // Starts as true so that only a callback that really ran with false can pass the check.
        bool heard = true;
        run.ads.showRewarded([&heard](bool watched) { heard = watched; }, "construction");
        EXPECT_FALSE(heard);
        // Asked at the same 200 s as the video; a watched one would have blocked until after 235
        // s.
        EXPECT_TRUE(run.ads.showInterstitial(InterstitialPlacement::Construction));
    }
}

TEST(InterstitialRules, TheBlacklistKeepsItsPiecesAsWritten) {
    struct Case {
        const char* blacklist;
        bool constructionShown;
        bool resourceGiveShown;
    };
    // The list is split at commas and the pieces are not trimmed. In the second row the piece is "
    // Construction" with a leading space, which matches no placement, so Construction is still
    // shown.
    const Case cases[] = {
        {"Construction,ResourceGive", false, false},
        {"ResourceGive, Construction", true, false},
        {"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blacklist);
        AdsRun run;
        run.GetProcess().Remote().Set(MyAdManager::kBlacklistKey, std::string(c.blacklist));
        run.Start();
        run.Advance(200.0);
        EXPECT_EQ(run.ads.showInterstitial(InterstitialPlacement::Construction), c.constructionShown);
        // Without this the interstitial just shown would block the second request for 120 s, and
        // the row would test the interval instead of the blacklist.
        run.ads.ResetInterstitialTimer(1000.0f);
        EXPECT_EQ(run.ads.showInterstitial(InterstitialPlacement::ResourceGive), c.resourceGiveShown);
    }
}

TEST(InterstitialRules, RemoteDurationsThatAreNotDurationsTakeTheDefaultWithOneWarning) {
    struct Case {
        double remote;
        float interval;
        bool warned;
    };
    // A negative number is refused, and so is 1e39, which fits a double but exceeds the float
    // range. Zero is a valid duration and means no wait.
    const Case cases[] = {
        {-1.0, 120.0f, true}, {1e39, 120.0f, true}, {0.0, 0.0f, false}, {30.0, 30.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        AdsRun run;
        run.GetProcess().Remote().Set(MyAdManager::kIntervalKey, c.remote);
        run.GetProcess().Remote().Set(MyAdManager::kPauseAfterRewardedKey, c.remote);
        run.Start();
        EXPECT_EQ(run.ads.InterstitialInterval(), c.interval);
        // The quiet start has no key of its own here and follows the interval in each row,
        // including its default of 120 s.
        EXPECT_EQ(run.ads.NoInterstitialPeriodAtStart(), c.interval);
        EXPECT_EQ(run.ads.NoInterstitialPeriodAfterRewarded(), c.warned ? 35.0f : c.interval);
        // One warning for each key, although the interval's value also serves as the quiet start.
        EXPECT_EQ(run.test.LogCount("'interstitial-interval'"), c.warned ? 1u : 0u);
        EXPECT_EQ(run.test.LogCount("'int-pause-after-rewarded'"), c.warned ? 1u : 0u);
    }
}

TEST(InterstitialRules, TheFirstAllowedBreakOfAnUnratedPlayerAsksForARatingInstead) {
    AdsRun run(false);
    RegisterAdsTypes();
    // The prompt has to be in the scene: without one an unrated player gets neither a review nor
    // an interstitial, as the next test shows.
    run.GetProcess().GetWorld().CreateObject("RateUs")->AddComponent<RateUs>();
    run.Start();
    ShowAtOnce(run);
    run.Advance(130.0);
    bool called = false;
    // False because no ad is shown, yet the callback still runs, so a caller waiting to go on is
    // not left hanging.
    EXPECT_FALSE(run.ads.showInterstitial(InterstitialPlacement::Construction, [&called] { called = true; }));
    EXPECT_TRUE(called);
    EXPECT_EQ(run.Count("ads", "ShowInterstitial"), 0u);

    // Advance left the frame length at 130 s. Short frames let the review answer without moving
    // the clock far from the moment of rating.
    run.test.SetFrameSeconds(kFrame);
    ASSERT_TRUE(run.test.RunUntil([&] { return RateUs::UserRated(run.GetProcess()); }, 1.0));
    EXPECT_EQ(run.Count("review", "LaunchReviewFlow"), 1u);
    // The completed flow counts as an interstitial a minute ago.
    run.Advance(60.0);
    // The 60 s credited and the 60 s just passed make exactly 120 s, which still blocks; one more
    // frame clears it.
    EXPECT_FALSE(run.ads.showInterstitial(InterstitialPlacement::Construction));
    run.Advance(kFrame);
    EXPECT_TRUE(run.ads.showInterstitial(InterstitialPlacement::Construction));
}

TEST(InterstitialRules, WithoutARatePromptAnUnratedPlayerSeesNoInterstitial) {
    AdsRun run(false);
    run.Start();
    // Far past the time limits, so the missing rating alone explains the refusal.
    run.Advance(500.0);
    EXPECT_FALSE(run.ads.showInterstitial(InterstitialPlacement::Construction));
    EXPECT_EQ(run.Count("ads", "ShowInterstitial"), 0u);
    EXPECT_EQ(run.Count("review", "RequestReviewFlow"), 0u);
}

TEST(InterstitialRules, TheCallbackRunsWhenTheInterstitialIsOnScreenNotWhenItCloses) {
    AdsRun run;
    run.Start();
    run.fake.Script().interstitialDismissedTiming = AnswerTiming::AfterFrames(5);
    run.Advance(200.0);
    int calls = 0;
    // True means the request was accepted; the callback still waits for the SDK to report the ad
    // on screen, which comes a frame later.
    ASSERT_TRUE(run.ads.showInterstitial(InterstitialPlacement::Construction, [&calls] { ++calls; }));
    EXPECT_EQ(calls, 0);
    run.Advance(kFrame);
    EXPECT_EQ(calls, 1);
    // Ten frames run past the dismissal scripted for the fifth, so a second call on closing would
    // be counted.
    run.test.RunFrames(10);
    EXPECT_EQ(calls, 1);
}

TEST(InterstitialRules, NothingIsShownBeforeTheSdkIsUpAndTheCallbackRunsAtOnce) {
    AdsRun run;
    // Replaces the immediate answer set by AdsRun. The timing counts frames, not seconds, so the
    // single 500 s frame below leaves the SDK still starting.
    run.fake.Script().initializeTiming = AnswerTiming::AfterFrames(1000);
    run.Start();
    run.Advance(500.0);
    bool called = false;
    EXPECT_FALSE(run.ads.showInterstitial(InterstitialPlacement::Construction, [&called] { called = true; }));
    EXPECT_TRUE(called);
    EXPECT_FALSE(run.ads.isRewardedReady());
}

TEST(RewardedVideos, WithNothingLoadedTheImpressionIsLoggedAndTheAnswerIsFalseAtOnce) {
    AdsRun run;
    run.Start();
    run.fake.Script().rewardedAvailable = false;
    std::vector<bool> heard;
    run.ads.showRewarded([&heard](bool watched) { heard.push_back(watched); }, "treasure");
    // Comparing the whole vector checks both the answer and that it came just once, before any
    // frame ran.
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(run.Count("publisher", "rw_treasure_impression"), 1u);
    // Gives a late failure report time to show up; none may follow, because no video was ever
    // requested from the SDK.
    run.test.RunFrames(5);
    EXPECT_EQ(run.Count("publisher", "rw_treasure_failed"), 0u);
    EXPECT_EQ(run.Count("ads", "ShowRewarded"), 0u);
}

TEST(RewardedVideos, OfTwoRequestsOnlyTheSecondHearsTheResult) {
    AdsRun run;
    run.Start();
    std::vector<std::string> heard;
    run.ads.showRewarded([&heard](bool) { heard.push_back("first"); }, "hireme");
    // Made before any frame runs, so the first request is still unanswered. The newer one replaces
    // its callback and its placement name, and the completed event is logged for "driller".
    run.ads.showRewarded([&heard](bool watched) { heard.push_back(watched ? "second watched" : "second"); },
                         "driller");
    run.test.RunFrames(5);
    EXPECT_EQ(heard, std::vector<std::string>{"second watched"});
    EXPECT_EQ(run.Count("publisher", "rw_driller_completed"), 1u);
    EXPECT_EQ(run.Count("publisher", "rw_hireme_completed"), 0u);
}

TEST(RewardedVideos, TwoFinishedResultsRewardOnceAndAResultNobodyAwaitsChangesNothing) {
    AdsRun run;
    run.Start();
    int rewards = 0;
    run.ads.RewardedVideoRewarded().Connect([&rewards] { ++rewards; });
    // No request is open, so this result must not fire the signal or set the last rewarded time,
    // which would hold back interstitials.
    run.fake.SendRewardedResult(RewardedResult::Finished);
    run.test.RunFrames(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(run.ads.LastRewardedTime().has_value());
    EXPECT_EQ(run.Count("publisher", "rw_default_completed"), 0u);

    int watched = 0;
    run.fake.Script().rewardedResultTiming = AnswerTiming::AfterFrames(3);
    run.ads.showRewarded([&watched](bool ok) { watched += ok ? 1 : 0; }, "construction");
    // An extra result on top of the scripted one due in 3 frames. Both arrive within the 10
    // frames; whichever comes first uses up the request and the other finds nobody waiting.
    run.fake.SendRewardedResult(RewardedResult::Finished);
    run.test.RunFrames(10);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(run.Count("publisher", "rw_construction_completed"), 1u);
}

TEST(RewardedVideos, ARequestMadeInsideTheCallbackKeepsItsOwnAnswer) {
    AdsRun run;
    run.Start();
    std::vector<std::string> heard;
    MyAdManager& ads = run.ads;
    ads.showRewarded(
        [&heard, &ads](bool) {
            heard.push_back("first");
            // The manager must let go of the first callback before running it. Clearing it
            // afterwards would wipe out this nested request, and "second" would never be heard.
            ads.showRewarded([&heard](bool) { heard.push_back("second"); }, "treasure");
        },
        "construction");
    run.test.RunFrames(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST(AdStart, TheBannerAskedForBeforeItLoadedGoesUpOnceLoaded) {
    AdsRun run;
    run.fake.Script().initializeTiming = AnswerTiming::NextFrame();
    MyAdManager& ads = run.ads;
    // Asks for the banner as soon as the SDK reports ready, before the banner has loaded. The
    // manager has to remember the wish and act on it after loading.
    platform::ScopedConnection banner = ads.Initialized().Connect([&ads] { ads.ToggleBanner(true); });
    run.Start();
    run.test.RunFrames(3);
    const std::vector<std::string> calls = run.Events("ads");
    // The colour is set before the SDK starts, and ShowBanner appears once, after LoadBanner, not
    // at the moment it was asked for.
    EXPECT_EQ(calls, (std::vector<std::string>{"SetBannerBackgroundColour", "Initialize", "LoadBanner",
                                               "ShowBanner"}));
    EXPECT_TRUE(run.fake.BannerVisible());
    EXPECT_FALSE(run.test.LogContains("shown before it was loaded"));
    EXPECT_EQ(run.fake.BannerColour(), "#FFFFFF");
}

TEST(AdStart, EveryRevenueReportIsLoggedTwiceWithTheSixParametersInOrder) {
    AdsRun run;
    run.Start();
    run.fake.FireRevenuePaid(platform::AdFormat::Interstitial, 0.5);
    run.test.RunFrames(2);
    std::vector<const platform::ServiceEvent*> crash;
    for (const platform::ServiceEvent& event : run.GetProcess().ServiceEvents().Events()) {
        if (event.service == "crash")
            crash.push_back(&event);
    }
    ASSERT_EQ(crash.size(), 2u);
    EXPECT_EQ(crash[0]->name, "ad_impression");
    EXPECT_EQ(crash[1]->name, "custom_ad_impression");
    for (const platform::ServiceEvent* event : crash) {
        std::vector<std::string> names;
        for (const auto& [name, value] : event->params)
            names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                                   "currency", "value"}));
        // The index relies on the order checked just above. std::get throws on another type, so
        // the value has to be sent as a number and not as text.
        EXPECT_EQ(std::get<double>(event->params[5].second), 0.5);
        EXPECT_EQ(std::get<std::string>(event->params[3].second), "interstitial");
    }
}

TEST(AdStart, ASecondStartReportsReadyAtOnceAndListensOnce) {
    AdsRun run;
    run.Start();
    int ready = 0;
    // Connected after the first start has finished, so it counts only what the second start
    // reports.
    platform::ScopedConnection listener = run.ads.Initialized().Connect([&ready] { ++ready; });
    run.Start();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(run.ads.IsInitialized());
    EXPECT_EQ(run.Count("ads", "Initialize"), 1u);
    EXPECT_EQ(run.test.LogCount("[TARN][ADS] Ads initialized"), 2u);
    // If the second start had subscribed again, this one report would be logged as two ad
    // impressions.
    run.fake.FireRevenuePaid(platform::AdFormat::Banner, 0.1);
    run.test.RunFrames(2);
    EXPECT_EQ(run.Count("crash", "ad_impression"), 1u);
}

TEST(AdStart, DecisionLinesReachTheLogOnlyInDebugMode) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        AdsRun run;
        run.ads.DebugMode = debug;
        run.Start();
        // The clock is still at zero, inside the quiet start, so the request is refused and
        // produces the decision lines looked for below.
        run.ads.showInterstitial(InterstitialPlacement::Construction);
        EXPECT_EQ(run.test.LogContains("[TARN][ADS] Time Since Start"), debug);
        EXPECT_EQ(run.test.LogContains("[ADRULE] Skipping interstitial."), debug);
        // The key and the ad units are never written to the log.
        EXPECT_FALSE(run.test.LogContains(run.fake.InterstitialUnits().front()));
    }
}

}  // namespace
