#pragma once

namespace platform {
class Process;
}

/// Starting the game over from nothing when the plane takes off. The erase is made twice: once at the
/// take-off, together with a marker, and once more inside the scene swap that follows (or, after a kill in
/// between, before the next launch builds its first scene). So every committed store is the old game
/// whole, a marked store, or a fresh game, never old writes mixed into a new game.
class GameRestart {
public:
    /// Set in the batch that erases the store; gone once the new game's scene is about to be built.
    static constexpr const char* kPendingKey = "restart-pending";

    /// Erases every stored value and sets the marker, in the same frame's batch, so both commit or neither.
    static void EraseAndMark(platform::Process& process);
    /// When the store carries the marker: erases every value (the marker with it) and says so. Run before a
    /// scene is built, after the old one is gone. True when it erased.
    static bool FinishPending(platform::Process& process);
};
