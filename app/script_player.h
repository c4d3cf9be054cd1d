#pragma once

#include <cstdint>
#include <vector>

#include "app/script.h"

namespace platform {
class Process;
}

namespace app {

/// Plays a script into a running process, frame by frame. Frames count from 1; frame k ends at k / fps
/// seconds of unscaled play.
class ScriptPlayer {
public:
    /// `script` must outlive the player.
    ScriptPlayer(const Script& script, int fps);

    /// The first frame whose time reaches `at`; never frame 0, as no frame ends at time 0.
    static uint64_t FrameOf(double at, int fps);

    /// Before frame `frame` ticks: queues the keys of the key steps due by then, as the game reads a key in
    /// the frame after it went down. Stops at a quit step, like ApplyDue.
    void QueueDueKeys(platform::Process& process, uint64_t frame);
    /// Once the start pass of frame `frame` is done: applies, in file order, every other step not yet applied
    /// that is due by then, so a step at 0 acts on objects that have started. Returns false once a quit step
    /// applied; the steps after it never apply.
    bool ApplyDue(platform::Process& process, uint64_t frame);
    /// The last frame some step is due in; 0 without steps.
    uint64_t LastFrame() const;
    /// Whether the app has focus and is paused, as the applied steps left it (focused and running at start).
    bool HasFocus() const { return mHasFocus; }
    bool Paused() const { return mPaused; }

private:
    bool Apply(const ScriptStep& step, size_t index, platform::Process& process);

    const Script& mScript;
    std::vector<uint64_t> mDueFrames;
    size_t mNext = 0;
    size_t mNextKey = 0;
    bool mHasFocus = true;
    bool mPaused = false;
    bool mQuit = false;
};

}  // namespace app
