#pragma once

#include <algorithm>

namespace platform {

/// When a service fake answers a call or fires a notification. Real services answer from their own
/// threads, so by default the answer is posted to the world's main-thread queue at once and runs in the
/// next frame's main-thread phase; `frames` holds it back that many frames more. `inside` answers before
/// the call returns instead, as a service does that already knows the answer: callers put their state in
/// order before asking.
struct AnswerTiming {
    /// Frames to wait after the next one; negative counts as 0.
    int frames = 0;
    /// Answers inside the call, on the caller's thread, without the queue.
    bool inside = false;

    /// In the main-thread phase of the next frame.
    static AnswerTiming NextFrame() { return {}; }
    /// In the main-thread phase `frames` frames after the next one.
    static AnswerTiming AfterFrames(int frames) { return {std::max(frames, 0), false}; }
    /// Before the call returns.
    static AnswerTiming Inside() { return {0, true}; }
};

}  // namespace platform
