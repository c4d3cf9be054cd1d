#pragma once

#include <string>
#include <vector>

namespace platform {

/// One moment of a clip: at `time` seconds into it (clamped to the clip), the operation named here is
/// called on every component of the animator's object whose class has a no-argument operation of that name.
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
};

/// A clip the animator plays by itself: what starts it, what stops it, how long it is, whether it loops,
/// and the events it fires. Authored on the animator as a list, because no controller asset runs here.
struct AnimationTrack {
    /// The state the clip stands for; Animator::Play with this name starts it.
    std::string state;
    /// Trigger that starts the clip; empty for none.
    std::string trigger;
    /// Trigger that stops the clip wherever it is; empty for none.
    std::string stopTrigger;
    /// Clip length in seconds (more than 0).
    float length = 1.0f;
    /// Starts over at the end, firing its events again every round, until stopped.
    bool loop = false;
    /// Runs from the animator's first update, like an entry state.
    bool playOnStart = false;
    /// In any order; they fire by time, and in list order when times are equal.
    std::vector<AnimationEvent> events;
};

}  // namespace platform
