/*
 * Turns requests to animate a transform, or to call something later, into TweenDesc descriptions
 * for the TweenManager of the world concerned. The public functions choose the label, kind, blend
 * and end, helpers add the getter and setter lambdas, and detail::CreateTween finds the world and
 * hands the description over. The manager runs those lambdas later and passes them the live
 * target, so they hold no reference to the transform. An end that depends on the moment the tween
 * starts is left to a resolver. Kills and queries by target reach the same manager through the
 * handles that CoveredHandles gathers.
 */
#include "platform/scene/tweens/tweens.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

using Vec3Traits = TweenTraits<glm::vec3>;
using QuatTraits = TweenTraits<glm::quat>;

// The manager resolves the target's handle before every call, so the Object is always the Transform.
Transform& AsTransform(Object& object) {
    // The cast is unchecked, so use it only in lambdas of a description whose target is a
    // Transform's handle, as TransformDesc sets it.
    return static_cast<Transform&>(object);
}

// Finds the world by trying the object's type, since Object itself is not asked for one. Null
// means the object is in no world or is of another type; callers turn that into an empty tween, a
// count of 0 or false.
World* WorldOf(const Object& object) {
    if (const auto* transform = dynamic_cast<const Transform*>(&object)) {
        return transform->GetGameObject().GetWorld();
    }
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        return component->GetWorld();
    }
    if (const auto* gameObject = dynamic_cast<const GameObject*>(&object)) {
        return gameObject->GetWorld();
    }
    return nullptr;
}

// Stays silent for a transform in no world, because the log is reached through the world. It only
// reports; the caller replaces the bad value itself.
void Complain(const Transform& transform, std::string_view label, std::string_view problem) {
    if (World* world = transform.GetGameObject().GetWorld()) {
        world->GetLog().Error(
            fmt::format("[TWEEN] {} on '{}': {}", label, transform.GetGameObject().Name(), problem));
    }
}

// Fills the fields that all transform tweens share. The getter and setter are still empty on
// return, and the manager refuses a property tween without them, so each caller must add both.
TweenDesc TransformDesc(Transform& transform, std::string_view label, TweenKind kind, TweenBlend blend,
                        glm::vec4 end, double duration) {
    TweenDesc desc;
    desc.label = label;
    desc.target = transform.GetHandle();
    desc.kind = kind;
    desc.blend = blend;
    desc.end = end;
    desc.duration = duration;
    return desc;
}

// Local or world space is decided once, here, by which pair of lambdas is stored. Getter and
// setter must use the same space, or the start value would be read in one and written in the
// other.
Tween PositionTween(Transform& transform, std::string_view label, bool local, glm::vec3 to, double duration,
                    TweenBlend blend = TweenBlend::Lerp) {
    TweenDesc desc = TransformDesc(transform, label, TweenKind::Vec3, blend, Vec3Traits::Pack(to), duration);
    if (local) {
        desc.get = [](Object& object) { return Vec3Traits::Pack(AsTransform(object).LocalPosition()); };
        desc.set = [](Object& object, const glm::vec4& value) {
            AsTransform(object).SetLocalPosition(Vec3Traits::Unpack(value));
        };
    } else {
        desc.get = [](Object& object) { return Vec3Traits::Pack(AsTransform(object).Position()); };
        desc.set = [](Object& object, const glm::vec4& value) {
            AsTransform(object).SetPosition(Vec3Traits::Unpack(value));
        };
    }
    return detail::CreateTween(transform, std::move(desc));
}

// Axis (0, 1 or 2 for x, y or z) and Local are template parameters, so the lambdas can use them
// without capturing anything.
template <int Axis, bool Local>
Tween AxisTween(Transform& transform, std::string_view label, float to, double duration) {
    TweenDesc desc = TransformDesc(transform, label, TweenKind::Float, TweenBlend::Lerp,
                                   TweenTraits<float>::Pack(to), duration);
    desc.get = [](Object& object) {
        const Transform& target = AsTransform(object);
        const glm::vec3 position = Local ? target.LocalPosition() : target.Position();
        return TweenTraits<float>::Pack(position[Axis]);
    };
    desc.set = [](Object& object, const glm::vec4& value) {
        Transform& target = AsTransform(object);
        // Read back the other axes each time: other tweens may be moving them in the same frame.
        glm::vec3 position = Local ? target.LocalPosition() : target.Position();
        // The packed float is in x whichever axis is animated. With Axis 1, a position of (3, 5,
        // 7) and a value of 6 give (3, 6, 7).
        position[Axis] = value.x;
        if (Local) {
            target.SetLocalPosition(position);
        } else {
            target.SetPosition(position);
        }
    };
    return detail::CreateTween(transform, std::move(desc));
}

// Returns the description rather than a tween, so that callers can still set an end resolver or
// another blend before creating it.
TweenDesc RotationDesc(Transform& transform, std::string_view label, bool local, glm::quat to,
                       double duration) {
    TweenDesc desc =
        TransformDesc(transform, label, TweenKind::Quat, TweenBlend::Slerp, QuatTraits::Pack(to), duration);
    if (local) {
        desc.get = [](Object& object) { return QuatTraits::Pack(AsTransform(object).LocalRotation()); };
        desc.set = [](Object& object, const glm::vec4& value) {
            AsTransform(object).SetLocalRotation(QuatTraits::Unpack(value));
        };
    } else {
        desc.get = [](Object& object) { return QuatTraits::Pack(AsTransform(object).Rotation()); };
        desc.set = [](Object& object, const glm::vec4& value) {
            AsTransform(object).SetRotation(QuatTraits::Unpack(value));
        };
    }
    return desc;
}

Tween RotationTween(Transform& transform, std::string_view label, bool local, glm::quat to, double duration) {
    return detail::CreateTween(transform, RotationDesc(transform, label, local, to, duration));
}

// Picks a height z and an angle around the z axis, then the radius that puts the point on the unit
// sphere: z = 0.6 gives a radius of 0.8. Drawing z directly, rather than a latitude angle, keeps
// directions from crowding at the poles. The max stops rounding from handing sqrt a negative
// number. Each call takes two draws.
glm::vec3 RandomDirection(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = glm::radians(random.Range(0.0f, 360.0f));
    const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}

// Each wobble swings back the way the last one came, turned off that line by up to `randomness` degrees.
void ShakeOffsets(int count, float strength, float randomness, bool fadeOut, Random& random,
                  std::vector<glm::vec3>& offsets) {
    // Clearing keeps the capacity, so a list that is passed in again can be refilled without
    // allocating. The count must not be negative, since the cast to size_t would turn it into a
    // huge reservation; the caller passes at least 1.
    offsets.clear();
    offsets.reserve(static_cast<size_t>(count));
    glm::vec3 direction = RandomDirection(random);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            const glm::vec3 back = -direction;
            // The cross product is perpendicular to `back`, so rotating about it moves the
            // direction off that line by exactly the drawn angle. If the random direction is
            // nearly parallel to `back`, the product is close to zero and cannot be normalised, so
            // the y axis is tried instead. If `back` itself lies along y, that fails too, and x is
            // then certain to be perpendicular.
            glm::vec3 axis = glm::cross(back, RandomDirection(random));
            if (glm::length(axis) < 1e-4f) {
                axis = glm::cross(back, glm::vec3(0.0f, 1.0f, 0.0f));
            }
            if (glm::length(axis) < 1e-4f) {
                axis = glm::vec3(1.0f, 0.0f, 0.0f);
            }
            // A randomness of 0 leaves exactly the reverse of the last direction, while a turn of
            // 180 degrees would repeat the last direction. The draw is taken even when randomness
            // is 0.
            const float turn = glm::radians(random.Range(0.0f, randomness));
            direction = glm::normalize(glm::angleAxis(turn, glm::normalize(axis)) * back);
        }
        // With fading, a strength of 20 over 4 wobbles gives sizes 20, 15, 10 and 5. The last is
        // still above zero, so the return to the start rotation is not part of this list.
        const float size =
            fadeOut ? strength * static_cast<float>(count - i) / static_cast<float>(count) : strength;
        offsets.push_back(direction * size);
    }
}

}  // namespace

// The world is looked up from `target`, while the manager works from desc.target, so both must
// name the same object. In no world, the description is dropped and an empty Tween comes back.
Tween detail::CreateTween(const Object& target, TweenDesc desc) {
    World* world = WorldOf(target);
    if (!world) {
        return {};
    }
    return world->Tweens().Create(std::move(desc));
}

Tween TweenMove(Transform& transform, glm::vec3 to, double duration) {
    return PositionTween(transform, "TweenMove", false, to, duration);
}

Tween TweenLocalMove(Transform& transform, glm::vec3 to, double duration) {
    return PositionTween(transform, "TweenLocalMove", true, to, duration);
}

Tween TweenMoveX(Transform& transform, float to, double duration) {
    return AxisTween<0, false>(transform, "TweenMoveX", to, duration);
}
Tween TweenMoveY(Transform& transform, float to, double duration) {
    return AxisTween<1, false>(transform, "TweenMoveY", to, duration);
}
Tween TweenMoveZ(Transform& transform, float to, double duration) {
    return AxisTween<2, false>(transform, "TweenMoveZ", to, duration);
}
Tween TweenLocalMoveX(Transform& transform, float to, double duration) {
    return AxisTween<0, true>(transform, "TweenLocalMoveX", to, duration);
}
Tween TweenLocalMoveY(Transform& transform, float to, double duration) {
    return AxisTween<1, true>(transform, "TweenLocalMoveY", to, duration);
}
Tween TweenLocalMoveZ(Transform& transform, float to, double duration) {
    return AxisTween<2, true>(transform, "TweenLocalMoveZ", to, duration);
}

Tween TweenRotate(Transform& transform, glm::vec3 eulerDegrees, double duration) {
    return RotationTween(transform, "TweenRotate", false, EulerToQuat(eulerDegrees), duration);
}

Tween TweenRotate(Transform& transform, glm::quat to, double duration) {
    // Callers may pass a quaternion that is not of unit length, which would upset the arc blend,
    // so it is normalised before packing.
    return RotationTween(transform, "TweenRotate", false, glm::normalize(to), duration);
}

Tween TweenLocalRotate(Transform& transform, glm::vec3 eulerDegrees, double duration) {
    return RotationTween(transform, "TweenLocalRotate", true, EulerToQuat(eulerDegrees), duration);
}

Tween TweenLocalRotate(Transform& transform, glm::quat to, double duration) {
    return RotationTween(transform, "TweenLocalRotate", true, glm::normalize(to), duration);
}

Tween TweenRotateTo(Transform& transform, const Transform& other, double duration) {
    // The identity end is only a filler, because a description with a resolver ignores it.
    TweenDesc desc = RotationDesc(transform, "TweenRotateTo", false, glm::quat(1, 0, 0, 0), duration);
    // Captures the handle, not a reference, since `other` may be destroyed while the tween waits
    // out its delay. Resolving then gives null, and returning the start value makes the tween hold
    // its rotation. The handle came from a Transform, which is what makes the static_cast valid.
    desc.resolveEnd = [other = other.GetHandle()](Object&, const glm::vec4& start) {
        const Object* found = HandleTable::Resolve(other);
        return found ? QuatTraits::Pack(static_cast<const Transform*>(found)->Rotation()) : start;
    };
    return detail::CreateTween(transform, std::move(desc));
}

Tween TweenLookAt(Transform& transform, glm::vec3 point, double duration) {
    TweenDesc desc = RotationDesc(transform, "TweenLookAt", false, glm::quat(1, 0, 0, 0), duration);
    // The point is copied now, but the direction is worked out when the tween starts, so a move
    // that ends during the delay is taken into account. Movement after the start does not change
    // the end rotation.
    desc.resolveEnd = [point](Object& object, const glm::vec4& start) {
        const glm::vec3 direction = point - AsTransform(object).Position();
        // Standing on the point leaves no direction to face: keep the rotation.
        return glm::length(direction) <= 1e-6f ? start : QuatTraits::Pack(LookRotation(direction));
    };
    return detail::CreateTween(transform, std::move(desc));
}

Tween TweenScale(Transform& transform, glm::vec3 to, double duration) {
    TweenDesc desc = TransformDesc(transform, "TweenScale", TweenKind::Vec3, TweenBlend::Lerp,
                                   Vec3Traits::Pack(to), duration);
    desc.get = [](Object& object) { return Vec3Traits::Pack(AsTransform(object).LocalScale()); };
    desc.set = [](Object& object, const glm::vec4& value) {
        AsTransform(object).SetLocalScale(Vec3Traits::Unpack(value));
    };
    return detail::CreateTween(transform, std::move(desc));
}

Tween TweenScale(Transform& transform, float uniform, double duration) {
    return TweenScale(transform, glm::vec3(uniform), duration);
}

Tween TweenJump(Transform& transform, glm::vec3 endPosition, float jumpPower, int jumps, double duration) {
    // Bad hop settings are logged and replaced rather than refused, so the travel to the end
    // position still goes ahead: 0 jumps becomes 1, and a NaN or infinite power becomes a flat
    // path.
    if (jumps < 1) {
        Complain(transform, "TweenJump", fmt::format("jumps must be at least 1 (got {}); using 1", jumps));
        jumps = 1;
    }
    if (!std::isfinite(jumpPower)) {
        Complain(transform, "TweenJump", fmt::format("jump power {} is not a height; using 0", jumpPower));
        jumpPower = 0.0f;
    }
    TweenDesc desc = TransformDesc(transform, "TweenJump", TweenKind::Vec3, TweenBlend::Jump,
                                   Vec3Traits::Pack(endPosition), duration);
    desc.jumpPower = jumpPower;
    desc.jumps = jumps;
    desc.get = [](Object& object) { return Vec3Traits::Pack(AsTransform(object).Position()); };
    desc.set = [](Object& object, const glm::vec4& value) {
        AsTransform(object).SetPosition(Vec3Traits::Unpack(value));
    };
    return detail::CreateTween(transform, std::move(desc));
}

Tween TweenShakeRotation(Transform& transform, double duration, float strength, int vibrato, float randomness,
                         bool fadeOut, Random& random) {
    constexpr std::string_view kLabel = "TweenShakeRotation";
    if (!std::isfinite(strength)) {
        Complain(transform, kLabel, fmt::format("strength {} is not an angle; using 0", strength));
        strength = 0.0f;
    }
    if (vibrato < 1) {
        Complain(transform, kLabel, fmt::format("vibrato must be at least 1 (got {}); using 1", vibrato));
        vibrato = 1;
    }
    // The test is written as a negated range so that NaN, which fails every comparison, also lands
    // here. Finite values go to the nearer limit, 200 to 180 and -5 to 0, while NaN and infinities
    // become 0.
    if (!(randomness >= 0.0f && randomness <= 180.0f)) {
        const float clamped = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0.0f;
        Complain(transform, kLabel,
                 fmt::format("randomness must be 0 to 180 degrees (got {}); using {}", randomness, clamped));
        randomness = clamped;
    }
    TweenDesc desc = RotationDesc(transform, kLabel, true, glm::quat(1, 0, 0, 0), duration);
    desc.blend = TweenBlend::Shake;
    // A template, or a duration that is not a positive finite number, takes no draws from `random`
    // and leaves the offsets empty. Otherwise the first wobble takes two draws and each later one
    // three, so 4 wobbles use 11; changing that shifts what later users of the same generator get.
    if (!transform.GetGameObject().IsTemplate() && std::isfinite(duration) && duration > 0) {
        // The vibrato is a rate, so 10 per second over 0.5 seconds makes 5 wobbles. A short shake
        // such as 1 per second over 0.2 seconds would round to none, hence the minimum of 1.
        const int wobbles = std::max(1, RoundToInt(static_cast<double>(vibrato) * duration));
        // The draws are made whether or not a tween results, so the random sequence stays the same.
        std::vector<glm::vec3> unplaced;
        World* world = transform.GetGameObject().GetWorld();
        std::vector<glm::vec3>& offsets = world ? world->Tweens().ShakeScratch() : unplaced;
        ShakeOffsets(wobbles, strength, randomness, fadeOut, random, offsets);
        // This is a view of the manager's shared scratch list, which the next shake overwrites, so
        // the description must reach Create, which copies the offsets, before another shake is set
        // up.
        desc.shakeOffsets = offsets;
    }
    return detail::CreateTween(transform, std::move(desc));
}

Tween DelayedCall(World& world, double seconds, TweenCallback call) {
    // With no target, kind, getter or setter, this tween animates nothing: its duration is the
    // wait and its completion callback is the work.
    TweenDesc desc;
    desc.label = "DelayedCall";
    desc.duration = seconds;
    desc.onComplete = std::move(call);
    return world.Tweens().Create(std::move(desc));
}

namespace {

// The handles a kill or a query by target covers: the target, and for a component or an object the
// Transform it moves by.
std::array<Handle, 2> CoveredHandles(const Object& target) {
    // The second handle stays empty for a target that is neither a component nor a game object.
    // Tweens that target a different component of the same object are not covered.
    std::array<Handle, 2> handles{target.GetHandle(), Handle{}};
    if (const auto* component = dynamic_cast<const Component*>(&target)) {
        handles[1] = component->GetGameObject().GetTransform().GetHandle();
    } else if (const auto* gameObject = dynamic_cast<const GameObject*>(&target)) {
        handles[1] = gameObject->GetTransform().GetHandle();
    }
    return handles;
}

}  // namespace

int KillTweens(const Object& target, bool complete) {
    World* world = WorldOf(target);
    if (!world) {
        return 0;
    }
    // Both handles go to the manager in a single call, so tweens on the target and on its
    // Transform are killed together in creation order and counted in one total.
    const std::array<Handle, 2> handles = CoveredHandles(target);
    return world->Tweens().KillTweensOn(handles, complete);
}

bool IsTweening(const Object& target) {
    World* world = WorldOf(target);
    if (!world) {
        return false;
    }
    // Uses the same handles as KillTweens, so the answer concerns the same set of tweens a kill
    // would stop; keep the two in step.
    const std::array<Handle, 2> handles = CoveredHandles(target);
    return world->Tweens().IsTweening(handles);
}

}  // namespace platform
