/*
 * Game code steers a tween through a small handle that forwards requests, with its slot and
 * generation, to the manager, which drops those whose pair no longer names an alive tween. A
 * default handle has no manager, so its requests do nothing. Settings return a copy of the handle
 * for chaining, and awaiting one polls it until it reads inactive.
 */
#include "platform/scene/tweens/tween.h"

#include "platform/scene/tweens/tween_manager.h"

namespace platform {

Tween Tween::SetDelay(double seconds) const {
    if (mManager) {
        mManager->SetDelay(mIndex, mGeneration, seconds);
    }
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    if (mManager) {
        mManager->SetEase(mIndex, mGeneration, ease);
    }
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (mManager) {
        mManager->SetUnscaled(mIndex, mGeneration, unscaled);
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (mManager) {
        mManager->SetRelative(mIndex, mGeneration, relative);
    }
    return *this;
}

Tween Tween::From() const {
    if (mManager) {
        // The null value asks the manager to start from the tween's own end; the kind is then not
        // compared.
        mManager->MakeFrom(mIndex, mGeneration, nullptr, TweenKind::None);
    }
    return *this;
}

// The kind travels beside the value because a packed vec4 no longer tells its type; the manager
// compares it with the tween's before touching the property.
Tween Tween::FromPacked(const glm::vec4& value, TweenKind kind) const {
    if (mManager) {
        mManager->MakeFrom(mIndex, mGeneration, &value, kind);
    }
    return *this;
}

Tween Tween::From(float value) const {
    return FromPacked(TweenTraits<float>::Pack(value), TweenKind::Float);
}
Tween Tween::From(glm::vec2 value) const {
    return FromPacked(TweenTraits<glm::vec2>::Pack(value), TweenKind::Vec2);
}
Tween Tween::From(glm::vec3 value) const {
    return FromPacked(TweenTraits<glm::vec3>::Pack(value), TweenKind::Vec3);
}
Tween Tween::From(glm::vec4 value) const {
    return FromPacked(value, TweenKind::Vec4);
}
Tween Tween::From(Colour value) const {
    return FromPacked(TweenTraits<Colour>::Pack(value), TweenKind::Colour);
}
Tween Tween::From(glm::quat value) const {
    return FromPacked(TweenTraits<glm::quat>::Pack(value), TweenKind::Quat);
}

Tween Tween::OnUpdate(TweenCallback callback) const {
    if (mManager) {
        mManager->SetOnUpdate(mIndex, mGeneration, std::move(callback));
    }
    return *this;
}

Tween Tween::OnComplete(TweenCallback callback) const {
    if (mManager) {
        mManager->SetOnComplete(mIndex, mGeneration, std::move(callback));
    }
    return *this;
}

bool Tween::IsActive() const {
    return mManager && mManager->Find(mIndex, mGeneration) != nullptr;
}

void Tween::Kill(bool complete) const {
    if (mManager) {
        mManager->Kill(mIndex, mGeneration, complete);
    }
}

detail::WaitAwaiter operator co_await(Tween tween) {
    // The handle is captured by value, so a slot reused for another tween still ends this wait:
    // the generations differ.
    return {detail::kWaitUntil, 0, [tween] { return !tween.IsActive(); }};
}

}  // namespace platform
