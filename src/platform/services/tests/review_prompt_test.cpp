/*
 * Runs the two-step review flow, a request that yields an info and a launch that uses it, against
 * the fake review service. Both steps return shared operations that the caller polls, and answers
 * land as frames run. ReviewFlow drives this from a component's update, while the other tests hold
 * the operations directly. Timing and errors come from the fake's script, and PromptsShown tells
 * whether a launch really displayed something.
 */
#include <memory>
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

// A review flow as the game runs one: request, poll once per frame, launch with the info, poll again.
class ReviewFlow : public Component {
public:
    std::shared_ptr<const ReviewRequestOperation> request;
    std::shared_ptr<const ReviewLaunchOperation> launch;
    // Zero means not done yet. That works as a marker because updates run from frame 1 on.
    uint64_t requestDoneFrame = 0;
    uint64_t launchDoneFrame = 0;
    int requestPolls = 0;
    std::string launchText;

    void Begin() { request = Process::Current()->Services().review.RequestReviewFlow(); }

    void OnUpdate() override {
        const uint64_t frame = GetWorld()->GetClock().FrameCount();
        // Once requestDoneFrame is set this branch is closed, so the launch is made once and
        // polling moves on to it in the next update.
        if (request && requestDoneFrame == 0) {
            ++requestPolls;
            if (!request->IsDone())
                return;
            requestDoneFrame = frame;
            // The info is passed on only after success; a failed request leaves launch null and
            // the flow ends there.
            if (request->Error() == ReviewError::None)
                launch = Process::Current()->Services().review.LaunchReviewFlow(request->Result());
        } else if (launch && launchDoneFrame == 0 && launch->IsDone()) {
            launchDoneFrame = frame;
            launchText = launch->ToString();
        }
    }
};

TEST(ReviewPrompt, FlowsRunSideBySideEachDoneInTheFrameItsDelaySays) {
    TestWorld test;
    FakeReviewPrompt& fake = test.GetProcess().ServiceFakes().GetReview();
    struct Case {
        int requestDelay;
        ReviewError error;
        uint64_t requestDone;
        uint64_t launchDone;
    };
    // Requests start before frame 1; launches answer three frames after the update that asks for them.
    const Case cases[] = {
        {0, ReviewError::None, 1, 4},
        {3, ReviewError::Unavailable, 4, 0},
        {1, ReviewError::None, 2, 5},
    };
    // Launches are asked for during an update, after that frame's answers have run, so a delay of
    // 2 takes three frames. The first flow asks in frame 1 and is done in frame 4.
    fake.Script().launchTiming = AnswerTiming::AfterFrames(2);
    std::vector<ReviewFlow*> flows;
    for (const Case& c : cases) {
        // The script is rewritten for each flow while earlier requests are still pending, so a
        // request must keep the timing and error in force when it was made.
        fake.Script().requestTiming = AnswerTiming::AfterFrames(c.requestDelay);
        fake.Script().requestError = c.error;
        flows.push_back(test.GetWorld().CreateObject("Flow")->AddComponent<ReviewFlow>());
        flows.back()->Begin();
    }
    // Eight frames go past the last expected completion, in frame 5.
    test.RunFrames(8);
    for (size_t i = 0; i < flows.size(); ++i) {
        EXPECT_EQ(flows[i]->requestDoneFrame, cases[i].requestDone) << i;
        // The poll that finds the request done is counted too, so the number of polls equals the
        // frame of completion.
        EXPECT_EQ(flows[i]->requestPolls, static_cast<int>(cases[i].requestDone))
            << "polled once a frame: " << i;
        EXPECT_EQ(flows[i]->request->Error(), cases[i].error) << i;
        EXPECT_EQ(flows[i]->launchDoneFrame, cases[i].launchDone) << i;
        EXPECT_EQ(flows[i]->launchText, cases[i].launchDone ? "review launch: done" : "") << i;
    }
    // The flow whose request failed never launches, so two of the three show a prompt.
    EXPECT_EQ(fake.PromptsShown(), 2);
}

TEST(ReviewPrompt, ReportsEachErrorByCodeAndNameWithNoInfoToLaunch) {
    struct Case {
        ReviewError error;
        int code;
        const char* name;
    };
    const Case cases[] = {
        {ReviewError::None, 0, "none"},
        {ReviewError::Unavailable, 1, "unavailable"},
        {ReviewError::StoreMissing, 2, "store missing"},
        {ReviewError::InvalidRequest, 3, "invalid request"},
        {ReviewError::Internal, 4, "internal"},
    };
    for (const Case& c : cases) {
        TestWorld test;
        test.GetProcess().ServiceFakes().GetReview().Script().requestError = c.error;
        const auto request = test.GetProcess().Services().review.RequestReviewFlow();
        EXPECT_FALSE(request->IsDone());
        // Code 0 also stands for success, so a caller must look at IsDone before trusting it.
        EXPECT_EQ(request->ErrorCode(), 0) << "no error while pending";
        test.RunFrames(1);
        ASSERT_TRUE(request->IsDone()) << c.name;
        EXPECT_EQ(request->ErrorCode(), c.code);
        EXPECT_EQ(request->ErrorName(), c.name);
        EXPECT_EQ(request->Result().Valid(), c.error == ReviewError::None) << c.name;
    }
}

TEST(ReviewPrompt, ALaunchWithoutAnIssuedInfoCompletesWithTheProblemAndShowsNothing) {
    TestWorld test;
    ReviewPrompt& review = test.GetProcess().Services().review;
    const ServiceRecorder recorded("review");
    const auto noInfo = review.LaunchReviewFlow({});
    // An info can hold an id and still be refused: the service accepts only ids it gave out
    // itself.
    const auto madeUp = review.LaunchReviewFlow({77});
    EXPECT_EQ(noInfo->ToString(), "review launch: pending");
    // Even a refused launch completes through a frame rather than inside the call, so polling code
    // sees the same sequence as for a good one.
    test.RunFrames(1);
    EXPECT_EQ(noInfo->ToString(), "review launch: done, no review info");
    EXPECT_EQ(madeUp->ToString(), "review launch: done, review info 77 was never issued");
    EXPECT_EQ(test.GetProcess().ServiceFakes().GetReview().PromptsShown(), 0);
    EXPECT_EQ(test.LogCount("[REVIEW] launch refused"), 2u);
    EXPECT_EQ(recorded.Last("LaunchReviewFlow")->params,
              (std::vector<std::pair<std::string, ParamValue>>{{"info", int64_t{77}}}));

    // A game that stops polling may drop its operations; the service completes what is left.
    review.RequestReviewFlow();
    const auto kept = review.RequestReviewFlow();
    test.RunFrames(1);
    ASSERT_TRUE(kept->IsDone());
    const auto launched = review.LaunchReviewFlow(kept->Result());
    test.RunFrames(1);
    EXPECT_EQ(launched->ToString(), "review launch: done");
    EXPECT_EQ(test.GetProcess().ServiceFakes().GetReview().PromptsShown(), 1);
}

}  // namespace
}  // namespace platform
