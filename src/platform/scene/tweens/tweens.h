#pragma once

#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/scene/tweens/tween.h"
#include "platform/scene/tweens/tween_manager.h"
#include "platform/scene/tweens/tween_value.h"

namespace platform {

class Random;
class Transform;
class World;

// Tweens of a transform. Each returns the tween, or none when the transform belongs to a template (no
// world). Durations are seconds; the start value is read when the tween starts (after its delay), so
// tweens chained by delays carry on from where the previous one ended. The target is the Transform.

/// World position to `to`.
Tween TweenMove(Transform& transform, glm::vec3 to, double duration);
/// Local position to `to`.
Tween TweenLocalMove(Transform& transform, glm::vec3 to, double duration);
/// One axis of the world position; the other axes stay free for other tweens.
Tween TweenMoveX(Transform& transform, float to, double duration);
Tween TweenMoveY(Transform& transform, float to, double duration);
Tween TweenMoveZ(Transform& transform, float to, double duration);
/// One axis of the local position.
Tween TweenLocalMoveX(Transform& transform, float to, double duration);
Tween TweenLocalMoveY(Transform& transform, float to, double duration);
Tween TweenLocalMoveZ(Transform& transform, float to, double duration);
/// World rotation to Euler angles in degrees, along the shortest arc.
Tween TweenRotate(Transform& transform, glm::vec3 eulerDegrees, double duration);
/// World rotation to a quaternion, along the shortest arc.
Tween TweenRotate(Transform& transform, glm::quat to, double duration);
/// Local rotation to Euler angles in degrees, along the shortest arc.
Tween TweenLocalRotate(Transform& transform, glm::vec3 eulerDegrees, double duration);
/// Local rotation to a quaternion, along the shortest arc.
Tween TweenLocalRotate(Transform& transform, glm::quat to, double duration);
/// World rotation to the one `other` has when the tween starts (kept if `other` is gone by then).
Tween TweenRotateTo(Transform& transform, const Transform& other, double duration);
/// World rotation that faces a world point from where the transform is when the tween starts.
Tween TweenLookAt(Transform& transform, glm::vec3 point, double duration);
/// Local scale to `to`.
Tween TweenScale(Transform& transform, glm::vec3 to, double duration);
/// Local scale to the same factor on every axis.
Tween TweenScale(Transform& transform, float uniform, double duration);
/// World position to `endPosition` in `jumps` hops (at least one) of `jumpPower` world units; the
/// travel follows the ease, the hops are evenly timed, and it lands exactly on the end.
Tween TweenJump(Transform& transform, glm::vec3 endPosition, float jumpPower, int jumps, double duration);
/// Local rotation wobbling by up to `strength` degrees, `vibrato` times per second (at least one wobble),
/// each wobble turning off the reverse of the previous one by up to `randomness` degrees (0 rocks back and
/// forth on one axis, 180 goes anywhere); `fadeOut` shrinks the wobbles to nothing. The offsets are drawn
/// from `random` now; the tween ends exactly on the rotation it started from.
Tween TweenShakeRotation(Transform& transform, double duration, float strength, int vibrato, float randomness,
                         bool fadeOut, Random& random);

namespace detail {
/// Hands the description to the manager of the target's world; none when the target is in no world.
Tween CreateTween(const Object& target, TweenDesc desc);
}  // namespace detail

namespace detail {
/// Whether a getter or setter handed to TweenValue is missing: nullptr, or an empty function or pointer.
template <class F>
bool IsMissing(const F& callable) {
    if constexpr (std::is_null_pointer_v<F>) {
        return true;
    } else if constexpr (std::is_pointer_v<F>) {
        return callable == nullptr;
    } else if constexpr (kIsStdFunction<F>) {
        return !callable;
    } else {
        return false;
    }
}
}  // namespace detail

/// Any property of float, glm::vec2/3/4, Colour or glm::quat (the last along the shortest arc) through a
/// getter (`T()`) and a setter (`void(T)`), as UI fills, colours, alpha and volume do. `target` is what the
/// tween belongs to: it dies with it, and KillTweens(target) stops it. The getter and setter are called
/// only while the target lives. They are kept as given, inside the tween, so a getter and setter of a few
/// handles each make no heap block.
template <class T, class Getter, class Setter>
Tween TweenValue(Object& target, Getter getter, Setter setter, std::type_identity_t<T> end, double duration) {
    static_assert(TweenTraits<T>::kSupported,
                  "TweenValue animates float, glm::vec2/3/4, Colour or glm::quat");
    TweenDesc desc;
    desc.label = "TweenValue";
    desc.target = target.GetHandle();
    desc.kind = TweenTraits<T>::kKind;
    desc.blend = desc.kind == TweenKind::Quat ? TweenBlend::Slerp : TweenBlend::Lerp;
    desc.end = TweenTraits<T>::Pack(end);
    desc.duration = duration;
    // Left empty when missing, so that the manager reports it.
    if constexpr (!std::is_null_pointer_v<Getter>) {
        if (!detail::IsMissing(getter)) {
            desc.get = [getter = std::move(getter)](Object&) { return TweenTraits<T>::Pack(getter()); };
        }
    }
    if constexpr (!std::is_null_pointer_v<Setter>) {
        if (!detail::IsMissing(setter)) {
            desc.set = [setter = std::move(setter)](Object&, const glm::vec4& value) {
                setter(TweenTraits<T>::Unpack(value));
            };
        }
    }
    return detail::CreateTween(target, std::move(desc));
}

/// The same, with the value type taken from `end`.
template <class Getter, class Setter, class T>
requires TweenTraits<T>::kSupported Tween TweenValue(Object& target, Getter getter, Setter setter, T end,
                                                     double duration) {
    return TweenValue<T, Getter, Setter>(target, std::move(getter), std::move(setter), end, duration);
}

/// Calls `call` once after `seconds` of scaled time (SetUnscaled for real time), in the tween phase.
/// Belongs to no object: only its handle stops it.
Tween DelayedCall(World& world, double seconds, TweenCallback call);

/// Kills every tween on the target, without callbacks unless `complete` (then each jumps to its end and
/// fires its completion callback). A component or object target also covers its object's Transform.
/// Returns how many were killed.
int KillTweens(const Object& target, bool complete = false);
/// Whether a tween runs on the target (or, for a component or object, on its object's Transform).
bool IsTweening(const Object& target);

}  // namespace platform
