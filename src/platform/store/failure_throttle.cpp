/*
 * Passes on one failure per interval and counts those held back, for the next line or Flush to
 * report.
 */
#include "platform/store/failure_throttle.h"

#include <fmt/format.h>

namespace platform {

std::optional<std::string> FailureThrottle::Failed(const std::string& message, double now) {
    ++mCount;
    // The interval runs from the last line issued, not the last failure: with 60 seconds and a
    // line at 0, a failure at 59 is held and one at 60 is reported.
    if (mLastLine && now - *mLastLine < mInterval) {
        ++mHeldBack;
        return std::nullopt;
    }
    std::string line = message;
    if (mHeldBack > 0) {
        line +=
            fmt::format(" ({} more failure{} since the last report)", mHeldBack, mHeldBack == 1 ? "" : "s");
    }
    mLastLine = now;
    mHeldBack = 0;
    return line;
}

std::optional<std::string> FailureThrottle::Flush() {
    if (mHeldBack == 0) {
        return std::nullopt;
    }
    const std::string line =
        fmt::format("{} more failure{} since the last report", mHeldBack, mHeldBack == 1 ? "" : "s");
    mHeldBack = 0;
    return line;
}

}  // namespace platform
