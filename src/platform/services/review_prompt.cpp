/*
 * Operations go from pending to done once: the first completion fixes the outcome and later ones
 * are ignored, so what a polling game has read cannot change afterwards.
 */
#include "platform/services/review_prompt.h"

#include <utility>

namespace platform {

std::string_view ReviewErrorName(ReviewError error) {
    switch (error) {
        case ReviewError::None:
            return "none";
        case ReviewError::Unavailable:
            return "unavailable";
        case ReviewError::StoreMissing:
            return "store missing";
        case ReviewError::InvalidRequest:
            return "invalid request";
        case ReviewError::Internal:
            return "internal";
    }
    // Reached only by a number cast to the enum that matches no enumerator. Leaving out a default
    // case lets compilers warn when a new enumerator is not handled.
    return "unknown";
}

void ReviewRequestOperation::Complete(ReviewError error, ReviewInfo result) {
    if (mDone)
        return;
    mDone = true;
    mError = error;
    // An info that comes with an error would launch a flow the store never prepared.
    mResult = error == ReviewError::None ? result : ReviewInfo{};
}

std::string ReviewLaunchOperation::ToString() const {
    if (!mDone)
        return "review launch: pending";
    // An empty problem is the sole sign of success, so a failure needs some text to be told apart.
    return mProblem.empty() ? "review launch: done" : "review launch: done, " + mProblem;
}

void ReviewLaunchOperation::Complete(std::string problem) {
    if (mDone)
        return;
    mDone = true;
    mProblem = std::move(problem);
}

}  // namespace platform
