/*
 * Each call is recorded straight away and returns an operation still to be completed; the answer
 * goes through the channel with the script's timing and lands on that operation. Requests put
 * fresh ids into a set, and launches look their id up there, so an info is accepted only once its
 * own request has been answered.
 */
#include "platform/services/fake_review_prompt.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/services/service_event.h"

namespace platform {

namespace {
constexpr const char* kService = "review";
}  // namespace

std::shared_ptr<const ReviewRequestOperation> FakeReviewPrompt::RequestReviewFlow() {
    mContext.events.Record({0, 0, kService, "RequestReviewFlow", std::nullopt, {}});
    auto operation = std::make_shared<ReviewRequestOperation>();
    // The service keeps only a weak hold: a game that stops polling may drop its operation.
    mChannel.Send(mScript.requestTiming, [this, weak = std::weak_ptr<ReviewRequestOperation>(operation),
                                          error = mScript.requestError] {
        // A dropped operation ends here, before an id is taken, so it leaves nothing in the issued
        // set.
        const auto held = weak.lock();
        if (!held)
            return;
        ReviewInfo info;
        if (error == ReviewError::None) {
            // Incrementing first makes the first id 1, because 0 marks an info as invalid.
            info.id = ++mLastInfo;
            mIssued.insert(info.id);
        }
        held->Complete(error, info);
    });
    return operation;
}

std::shared_ptr<const ReviewLaunchOperation> FakeReviewPrompt::LaunchReviewFlow(const ReviewInfo& info) {
    mContext.events.Record(
        {0, 0, kService, "LaunchReviewFlow", std::nullopt, {{"info", static_cast<int64_t>(info.id)}}});
    auto operation = std::make_shared<ReviewLaunchOperation>();
    // The verdict is reached at the call, not when the answer arrives. Ids are not removed from
    // the set, so one info can be launched more than once.
    std::string problem;
    if (!info.Valid()) {
        problem = "no review info";
    } else if (!mIssued.count(info.id)) {
        problem = fmt::format("review info {} was never issued", info.id);
    }
    if (!problem.empty())
        mContext.log.Warning(fmt::format("[REVIEW] launch refused: {}", problem));
    mChannel.Send(mScript.launchTiming, [this, weak = std::weak_ptr<ReviewLaunchOperation>(operation),
                                         problem = std::move(problem)] {
        // The prompt counts as shown even if the caller has let go of the operation, so this comes
        // before the lock.
        if (problem.empty())
            ++mPromptsShown;
        if (const auto held = weak.lock())
            held->Complete(problem);
    });
    return operation;
}

}  // namespace platform
