#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// Why a review flow could not be requested; None (code 0) when it could.
enum class ReviewError { None = 0, Unavailable = 1, StoreMissing = 2, InvalidRequest = 3, Internal = 4 };

/// "none", "unavailable", "store missing", "invalid request" or "internal".
std::string_view ReviewErrorName(ReviewError error);

/// What a successful request hands to the launch; id 0 names nothing.
struct ReviewInfo {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
};

/// A requested review flow. The game polls IsDone once per frame; the service completes it on the main
/// thread.
class ReviewRequestOperation {
public:
    bool IsDone() const { return mDone; }
    ReviewError Error() const { return mError; }
    /// The error as its number; 0 means none.
    int ErrorCode() const { return static_cast<int>(mError); }
    std::string_view ErrorName() const { return ReviewErrorName(mError); }
    /// The info to launch with; invalid unless done without an error.
    const ReviewInfo& Result() const { return mResult; }

    /// Called by the service, once.
    void Complete(ReviewError error, ReviewInfo result);

private:
    bool mDone = false;
    ReviewError mError = ReviewError::None;
    ReviewInfo mResult;
};

/// A launched review flow; done when the prompt has gone (whether or not the player rated).
class ReviewLaunchOperation {
public:
    bool IsDone() const { return mDone; }
    /// "review launch: pending", "review launch: done", or the failure ("review launch: done, no review
    /// info"), for the log.
    std::string ToString() const;

    /// Called by the service, once; `problem` is empty on success.
    void Complete(std::string problem = {});

private:
    bool mDone = false;
    std::string mProblem;
};

/// The in-app review prompt of the store. Several flows may run at once; each operation is independent.
class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;

    /// Starts a request; hold the operation and poll it.
    virtual std::shared_ptr<const ReviewRequestOperation> RequestReviewFlow() = 0;
    /// Shows the prompt with the info of a finished request; hold the operation and poll it.
    virtual std::shared_ptr<const ReviewLaunchOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace platform
