/*
 * Checks the rating prompt through its static trigger, with a fake review service whose answers a
 * test can delay or make fail. The trigger's return value tells whether a prompt is in the scene,
 * not whether a review happened: it is true when already rated, when a flow starts and while one
 * is running. The outcome shows later, after frames have run, in the stored rating, the callback
 * and the events recorded for "review".
 */
#include <gtest/gtest.h>

#include "ads/ads_types.h"
#include "ads/rate_us.h"
#include "ads/tests/ads_test_support.h"
#include "platform/scene/world.h"
#include "platform/services/fake_review_prompt.h"

namespace {

using ads_testing::AdsRun;

struct RateRun : AdsRun {
    platform::FakeReviewPrompt& review;
    RateUs* rate;

    // The base is built first, so the test world exists here. The comma expression registers the
    // component types before a RateUs is added.
    RateRun(bool rated = false)
        : AdsRun(rated),
          review(test.GetProcess().ServiceFakes().GetReview()),
          rate((RegisterAdsTypes(), test.GetWorld().CreateObject("RateUs")->AddComponent<RateUs>())) {}
};

TEST(RatePrompt, WhenAlreadyRatedItAnswersTrueAndNeverCallsBack) {
    RateRun run(true);
    int calls = 0;
    EXPECT_TRUE(RateUs::TriggerRateUs(run.GetProcess(), [&calls] { ++calls; }));
    run.test.RunFrames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(run.Count("review", "RequestReviewFlow"), 0u);
}

TEST(RatePrompt, AFailedRequestStoresNothingAndNeverCallsBack) {
    RateRun run;
    run.review.Script().requestError = platform::ReviewError::Unavailable;
    int calls = 0;
    EXPECT_TRUE(RateUs::TriggerRateUs(run.GetProcess(), [&calls] { ++calls; }));
    run.test.RunFrames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(RateUs::UserRated(run.GetProcess()));
    EXPECT_TRUE(run.test.LogContains("[REVIEW] Review Error: unavailable"));
    EXPECT_EQ(run.Count("review", "LaunchReviewFlow"), 0u);
    // The player stays unrated, so the next moment tries again.
    EXPECT_TRUE(RateUs::TriggerRateUs(run.GetProcess()));
    run.test.RunFrames(3);
    EXPECT_EQ(run.Count("review", "RequestReviewFlow"), 2u);
}

TEST(RatePrompt, ASuccessStoresTheRatingBeforeCallingBack) {
    RateRun run;
    platform::Process& process = run.GetProcess();
    int calls = 0;
    bool ratedInside = false;
    EXPECT_TRUE(RateUs::TriggerRateUs(process, [&] {
        ++calls;
        // Read inside the callback, because a caller may ask about the rating right there and must
        // already find it stored.
        ratedInside = RateUs::UserRated(process);
    }));
    run.test.RunFrames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ratedInside);
    EXPECT_EQ(process.Prefs().GetInt(RateUs::kUserRatedKey), 1);
    EXPECT_TRUE(run.test.LogContains("[REVIEW] Review submitted:"));
}

TEST(RatePrompt, OnlyOneFlowRunsWhileTheReviewNeverAnswers) {
    RateRun run;
    // Far more frames than the 100 run below, so the first request stays open throughout.
    run.review.Script().requestTiming = platform::AnswerTiming::AfterFrames(1000000);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(RateUs::TriggerRateUs(run.GetProcess()));
        run.test.RunFrames(1);
    }
    EXPECT_EQ(run.Count("review", "RequestReviewFlow"), 1u);
}

TEST(RatePrompt, WithoutAPromptInTheSceneTheTriggerAnswersFalse) {
    AdsRun run;
    // AdsRun marks the player as rated by default, so the false answer comes from the missing
    // prompt alone.
    EXPECT_FALSE(RateUs::TriggerRateUs(run.GetProcess()));
    RegisterAdsTypes();
    platform::GameObject* object = run.test.GetWorld().CreateObject("RateUs");
    object->AddComponent<RateUs>();
    EXPECT_TRUE(RateUs::TriggerRateUs(run.GetProcess()));
    run.test.GetWorld().Destroy(object);
    // A frame lets the destruction take effect before the trigger looks for the prompt again.
    run.test.RunFrames(1);
    EXPECT_FALSE(RateUs::TriggerRateUs(run.GetProcess()));
}

}  // namespace
