#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

/// A particle effect as recorded state: whether it plays, how often it was started and stopped, and
/// the planes its particles collide with. Emitting = playing on an active object with the component
/// enabled, so hiding the object hides the effect without forgetting that it plays.
class ParticleEffect : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// Plays each time the effect becomes active and enabled.
    bool playOnAwake = false;
    bool loop = false;
    /// Collision planes in order; entries may be none.
    std::vector<Ref<Transform>> collisionPlanes;

    /// Starts (or restarts) the effect; every call counts.
    void Play();
    /// Every call counts, playing or not.
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    /// Playing and visible.
    bool IsEmitting() const { return mPlaying && IsActiveAndEnabled(); }
    int PlayCount() const { return mPlayCount; }
    int StopCount() const { return mStopCount; }
    /// Frame of the latest Play; 0 before the first.
    uint64_t LastPlayFrame() const { return mLastPlayFrame; }

    /// Sets the plane at `index`, growing the list with empty entries as needed; a negative or absurd
    /// index is reported and ignored.
    void SetCollisionPlane(int index, Transform* plane);
    /// The plane at `index`, or null.
    Transform* CollisionPlane(int index) const;

    void OnEnable() override;

private:
    static constexpr int kMaxCollisionPlanes = 64;

    bool mPlaying = false;
    int mPlayCount = 0;
    int mStopCount = 0;
    uint64_t mLastPlayFrame = 0;
};

}  // namespace platform
