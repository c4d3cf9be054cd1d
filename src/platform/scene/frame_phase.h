#pragma once

#include <cstdint>

namespace platform {

/// The phase of the world's frame in progress (docs/frame-order.md); waits use it to decide whether they
/// can resume in this frame.
enum class FramePhase : uint8_t {
    Idle,
    MainThreadQueue,
    Clock,
    StartPass,
    Physics,
    Update,
    Navigation,
    Tweens,
    Routines,
    LateUpdate,
    Cameras,
    EndOfFrame,
    Deferred,
};

}  // namespace platform
