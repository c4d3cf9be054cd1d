#pragma once

#include <cstdint>

namespace platform {
class Process;
}

/// The player's answer to each rewarded video the game shows: watched with a fixed chance, else skipped.
/// Keeps one answer queued for the ad service ahead of every frame, drawn from its own generator so that
/// the same seed answers the same way.
class AdAnswers {
public:
    /// `watchChance` from 0 (never) to 1 (always).
    AdAnswers(double watchChance, uint64_t seed);

    /// Before a frame: queues the next answer when the last was taken, and counts the one taken.
    void BeforeFrame(platform::Process& process);

    /// Rewarded videos answered, and those of them watched.
    uint64_t Answered() const { return mAnswered; }
    uint64_t Watched() const { return mWatched; }

private:
    bool Draw();

    double mWatchChance;
    uint64_t mState;
    bool mQueued = false;
    bool mQueuedWatched = false;
    uint64_t mAnswered = 0;
    uint64_t mWatched = 0;
};
