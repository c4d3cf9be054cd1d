#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// Decides which of a run of repeated failures (a commit failing every frame on a full disk) reach the
/// log: the first at once, then one a minute carrying how many were held back, so a broken disk says so
/// without a line per frame.
class FailureThrottle {
public:
    /// At most one line per `intervalSeconds` after the first.
    explicit FailureThrottle(double intervalSeconds = 60.0) : mInterval(intervalSeconds) {}

    /// The line to log for `message` failing at `now` seconds, or none while held back.
    std::optional<std::string> Failed(const std::string& message, double now);
    /// The closing line for failures held back since the last line, or none.
    std::optional<std::string> Flush();
    /// Failures seen so far.
    uint64_t Count() const { return mCount; }

private:
    double mInterval;
    std::optional<double> mLastLine;
    uint64_t mCount = 0;
    uint64_t mHeldBack = 0;
};

}  // namespace platform
