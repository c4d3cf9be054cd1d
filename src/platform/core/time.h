#pragma once

#include <cmath>

namespace platform {

/// Slack, in seconds, of every "has this much time passed" question. Frame times such as 1/60 s are no
/// whole number of microseconds, so a sum of k frames lands a hair short of k × dt; without the slack a
/// T = k × dt timer would end one frame late.
inline constexpr double kTimeEpsilon = 1e-6;

/// True once `elapsed` seconds cover `duration` (allowing kTimeEpsilon): the one test every timer, wait,
/// tween, physics step and timed destroy of the engine asks.
constexpr bool TimeReached(double elapsed, double duration) {
    return elapsed >= duration - kTimeEpsilon;
}

/// True once `elapsed` seconds are more than `duration` by more than the slack: for the rules that wait
/// until a time is exceeded rather than reached, so that a sum landing a hair over does not end them early.
constexpr bool TimeExceeded(double elapsed, double duration) {
    return elapsed > duration + kTimeEpsilon;
}

/// `frames` (a time divided by a frame length) rounded up to whole frames with the same slack, so that
/// 1 s at 1/60 s is 60 frames, not 61.
inline double WholeFrames(double frames) {
    return std::ceil(frames - kTimeEpsilon);
}

}  // namespace platform
