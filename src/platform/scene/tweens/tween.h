#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/easing.h"
#include "platform/core/inline_function.h"
#include "platform/core/math.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/tweens/tween_value.h"

namespace platform {

class TweenManager;

/// What a tween calls back: kept inside the tween's record, so that a callback capturing a few handles
/// makes no heap block.
using TweenCallback = InlineFunction<void()>;

/// A tween, as game code holds it: slot, generation and manager. Reads as inactive once the tween has
/// completed or been killed; a default handle is none. Every setting returns the handle, so they chain
/// (`TweenMove(t, to, 0.5).SetDelay(1).SetEase(Ease::OutBack)`), and does nothing on an inactive handle.
/// `co_await tween` in a routine waits until it completes or is killed.
class Tween {
public:
    Tween() = default;

    /// Seconds to wait before starting; the start value is read when the delay is over. Before the start
    /// only.
    Tween SetDelay(double seconds) const;
    /// Shape of the progress; `kDefaultEase` unless set.
    Tween SetEase(Ease ease) const;
    /// Runs on real time, which the time scale does not slow or freeze.
    Tween SetUnscaled(bool unscaled = true) const;
    /// The end value is an offset from the start value (for rotations: a turn in the object's own axes).
    /// Before the start only; set it before From.
    Tween SetRelative(bool relative = true) const;
    /// Swaps the ends: the property jumps to the end value now and animates back to where it was.
    Tween From() const;
    /// The property jumps to `value` now (an offset from the current value when relative) and animates
    /// back to where it was. The value's type must be the tween's.
    Tween From(float value) const;
    Tween From(glm::vec2 value) const;
    Tween From(glm::vec3 value) const;
    Tween From(glm::vec4 value) const;
    Tween From(Colour value) const;
    Tween From(glm::quat value) const;
    /// Called after every update of the property, the last one included. Replaces an earlier callback.
    /// May start and kill tweens and destroy objects (their target's included).
    Tween OnUpdate(TweenCallback callback) const;
    /// Called once when the tween completes, after the end value is applied; never when it is killed
    /// without completing. Replaces an earlier callback. May do what OnUpdate callbacks may.
    Tween OnComplete(TweenCallback callback) const;

    /// Running, waiting for its delay, or completed this frame with its completion callback still to come.
    bool IsActive() const;
    /// Stops the tween. With `complete`, it first jumps to its end value and fires its completion callback.
    void Kill(bool complete = false) const;

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : mManager(manager), mIndex(index), mGeneration(generation) {}
    Tween FromPacked(const glm::vec4& value, TweenKind kind) const;

    TweenManager* mManager = nullptr;
    uint32_t mIndex = 0;
    uint32_t mGeneration = 0;
};

/// Waits in a routine until the tween completes or is killed; does not wait for an inactive tween.
/// Resumes in the routine phase of the frame the tween ends in, or of the next frame when it ends later.
detail::WaitAwaiter operator co_await(Tween tween);

}  // namespace platform
