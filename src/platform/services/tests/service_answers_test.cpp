/*
 * Checks when the fakes' answers arrive and that none arrives once the services, their queue or
 * the process is gone. The first test crosses a table of services with a table of timings and
 * records each answer in an Arrival. The other two leave answers pending and then take away what
 * would deliver them, counting callbacks that must stay at zero.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/services/remote_config.h"
#include "platform/services/rewarded_outcome.h"
#include "platform/services/service_event.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// When an answer ran: which frame was being ticked (0 before the first) and in which phase.
struct Arrival {
    int calls = 0;
    // No tick has this number, so an answer that never came also fails the frame check.
    int frame = -1;
    FramePhase phase = FramePhase::Idle;
    bool duringCall = false;
};

// One call into a fake whose answer timing the case sets; `answered` is how its answer shows. Returns the
// subscription that hears it, if the answer is a notification.
struct AskedService {
    const char* name;
    std::function<ScopedConnection(FakeServices&, AnswerTiming, std::function<void()> answered)> ask;
};

// Each entry sets the timing and connects its listener before it makes the call, because an answer
// given inside the call runs before the call returns.
const AskedService kServices[] = {
    {"rewarded result",
     [](FakeServices& fakes, AnswerTiming timing, std::function<void()> answered) {
         fakes.GetAds().Script().rewardedResultTiming = timing;
         fakes.GetAds().ShowRewarded("shop", [answered](RewardedResult) { answered(); });
         return ScopedConnection();
     }},
    {"sdk initialised",
     [](FakeServices& fakes, AnswerTiming timing, std::function<void()> answered) {
         fakes.GetAds().Script().initializeTiming = timing;
         // Returned to the test so that the subscription lasts through the later ticks; a
         // connection local to this lambda would end before a delayed answer.
         ScopedConnection heard =
             fakes.GetAds().OnSdkInitialized().Connect([answered](const std::string&) { answered(); });
         fakes.GetAds().Initialize("key", {"rv"}, {"bn"}, {"in"}, false);
         return heard;
     }},
    {"interstitial dismissed",
     [](FakeServices& fakes, AnswerTiming timing, std::function<void()> answered) {
         fakes.GetAds().Script().interstitialDismissedTiming = timing;
         ScopedConnection heard =
             fakes.GetAds().OnInterstitialDismissed().Connect([answered] { answered(); });
         fakes.GetAds().ShowInterstitial("break");
         return heard;
     }},
    {"dependency check",
     [](FakeServices& fakes, AnswerTiming timing, std::function<void()> answered) {
         fakes.GetCrash().Script().checkTiming = timing;
         fakes.GetCrash().CheckAndFixDependencies([answered](DependencyStatus) { answered(); });
         return ScopedConnection();
     }},
};

TEST(ServiceAnswers, ArriveInsideTheCallOrInTheMainThreadPhaseOfTheScriptedFrame) {
    // `frame` is the tick the answer should run in. The next frame after two ticks is 3 and
    // AfterFrames(n) adds n, so four frames later gives 3 + 4 = 7. An answer inside the call still
    // sees 2, with the world idle.
    struct Case {
        const char* name;
        AnswerTiming timing;
        int frame;
        FramePhase phase;
    };
    // Every call is made between frames 2 and 3.
    const Case cases[] = {
        {"inside the call", AnswerTiming::Inside(), 2, FramePhase::Idle},
        {"next frame", AnswerTiming::NextFrame(), 3, FramePhase::MainThreadQueue},
        {"one frame later", AnswerTiming::AfterFrames(1), 4, FramePhase::MainThreadQueue},
        {"four frames later", AnswerTiming::AfterFrames(4), 7, FramePhase::MainThreadQueue},
        {"a negative delay is no delay", AnswerTiming{-3, false}, 3, FramePhase::MainThreadQueue},
    };
    for (const AskedService& service : kServices) {
        for (const Case& c : cases) {
            // Each pair of service and timing gets its own world, so no script setting or pending
            // answer carries over to the next case.
            TestWorld test;
            World& world = test.GetWorld();
            int frame = 0;
            // Counts before ticking, so an answer that runs during the tick sees that frame's
            // number.
            const auto tick = [&] {
                ++frame;
                world.Tick();
            };
            tick();
            tick();
            auto arrival = std::make_shared<Arrival>();
            bool inCall = true;
            const ScopedConnection heard =
                service.ask(test.GetProcess().ServiceFakes(), c.timing, [arrival, &frame, &world, &inCall] {
                    // Only the first answer fills in the details, but each one raises the count,
                    // so a repeated answer fails the check for exactly one call.
                    if (arrival->calls++ == 0) {
                        arrival->frame = frame;
                        arrival->phase = world.Phase();
                        arrival->duringCall = inCall;
                    }
                });
            // Cleared as soon as the call has returned; an answer from here on counts as a late
            // one.
            inCall = false;
            // Runs up to frame 10, past the latest expected answer in frame 7, so that a duplicate
            // has time to show.
            for (int i = 0; i < 8; ++i)
                tick();
            EXPECT_EQ(arrival->calls, 1) << service.name << ", " << c.name;
            EXPECT_EQ(arrival->frame, c.frame) << service.name << ", " << c.name;
            EXPECT_EQ(arrival->phase, c.phase) << service.name << ", " << c.name;
            EXPECT_EQ(arrival->duringCall, c.timing.inside) << service.name << ", " << c.name;
        }
    }
}

// Builds the services without a process, so that they can be destroyed while the queue they answer
// through lives on and keeps draining.
TEST(ServiceAnswers, AnswersStillQueuedWhenTheServicesGoNeverRun) {
    Log log;
    ServiceEventLog events;
    RemoteConfig remote;
    ScriptedRewardedOutcomes outcomes;
    MainThreadQueue queue;
    const ServiceContext context{events, log, remote, [&]() -> ScriptedRewardedOutcomes& { return outcomes; },
                                 &queue};
    int answers = 0;
    {
        auto fakes = std::make_unique<FakeServices>(context);
        // A delay of one frame keeps the answers pending across the first Drain. With the default
        // timing they would run in that Drain, and nothing would be left to drop.
        fakes->GetAds().Script().rewardedResultTiming = AnswerTiming::AfterFrames(1);
        fakes->GetCrash().Script().checkTiming = AnswerTiming::AfterFrames(1);
        fakes->GetReview().Script().requestTiming = AnswerTiming::AfterFrames(1);
        fakes->GetAds().ShowRewarded("shop", [&](RewardedResult) { ++answers; });
        fakes->GetCrash().CheckAndFixDependencies([&](DependencyStatus) { ++answers; });
        auto review = fakes->GetReview().RequestReviewFlow();
        // One frame passes, the answers are still counting down, then the services go.
        queue.Drain();
        fakes.reset();
        // The review operation outlives its service and simply never completes.
        queue.Drain();
        // Goes on past the frame in which the answers were due, so a delivery that was merely late
        // would be counted too.
        queue.Drain();
        EXPECT_FALSE(review->IsDone());
    }
    EXPECT_EQ(answers, 0);

    // Detached from its queue, a live service drops what it would have answered.
    FakeServices detached(context);
    // The context still names the live queue, so it is this call alone that cuts the service off
    // from it.
    detached.SetQueue(nullptr);
    detached.GetAds().ShowRewarded("shop", [&](RewardedResult) { ++answers; });
    queue.Drain();
    EXPECT_EQ(answers, 0);
    // Three calls came from the destroyed services (ShowRewarded, CheckAndFixDependencies,
    // RequestReviewFlow) and one from the detached ones: 3 + 1 = 4.
    EXPECT_EQ(events.Events().size(), 4u) << "calls are recorded whether or not they are answered";
}

TEST(ServiceAnswers, ARequestPendingWhenTheProcessEndsIsNeverAnswered) {
    // Declared outside the block, so an answer given while the process is torn down would still be
    // counted.
    int answers = 0;
    {
        TestWorld test;
        // Five frames of delay against the two that are run leave the request pending when the
        // block ends.
        test.GetProcess().ServiceFakes().GetAds().Script().rewardedResultTiming =
            AnswerTiming::AfterFrames(5);
        test.GetProcess().Services().ads.ShowRewarded("shop", [&answers](RewardedResult) { ++answers; });
        test.RunFrames(2);
    }
    EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace platform
