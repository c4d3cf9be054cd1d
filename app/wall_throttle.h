#pragma once

#include <chrono>

namespace app {

/// Says yes at most once per `intervalSeconds` of real time, starting one interval after it is made: how
/// often a progress line is printed.
class WallThrottle {
public:
    explicit WallThrottle(double intervalSeconds)
        : mInterval(intervalSeconds), mLast(std::chrono::steady_clock::now()) {}

    /// True when an interval has passed since the last true (or the start); the next interval starts now.
    bool Due() {
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - mLast).count() < mInterval)
            return false;
        mLast = now;
        return true;
    }

private:
    double mInterval;
    std::chrono::steady_clock::time_point mLast;
};

}  // namespace app
