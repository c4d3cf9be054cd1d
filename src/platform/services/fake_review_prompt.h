#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "platform/services/answer_timing.h"
#include "platform/services/detail/answer_channel.h"
#include "platform/services/review_prompt.h"
#include "platform/services/service_context.h"

namespace platform {

/// How the fake review prompt answers. Default: every request succeeds and every launch completes, each
/// in the next frame.
struct ReviewScript {
    ReviewError requestError = ReviewError::None;
    AnswerTiming requestTiming;
    AnswerTiming launchTiming;
};

/// The review prompt for tests and headless runs. Requests and launches are recorded as "review" service
/// events; their operations are completed through the main-thread queue as the script's timings say, so
/// a game polling once per frame sees them done in that frame's updates. A launch with an info this fake
/// never issued completes with the problem in its text.
class FakeReviewPrompt final : public ReviewPrompt {
public:
    explicit FakeReviewPrompt(const ServiceContext& context) : mContext(context), mChannel(context.queue) {}

    std::shared_ptr<const ReviewRequestOperation> RequestReviewFlow() override;
    std::shared_ptr<const ReviewLaunchOperation> LaunchReviewFlow(const ReviewInfo& info) override;

    /// What the next requests and launches do; change freely between calls.
    ReviewScript& Script() { return mScript; }
    /// Prompts that went on screen (launches completed without a problem).
    int PromptsShown() const { return mPromptsShown; }

    /// Points later answers at another queue; null drops them.
    void SetQueue(MainThreadQueue* queue) { mChannel.SetQueue(queue); }

private:
    ServiceContext mContext;
    ReviewScript mScript;
    uint64_t mLastInfo = 0;
    std::set<uint64_t> mIssued;
    int mPromptsShown = 0;
    AnswerChannel mChannel;
};

}  // namespace platform
