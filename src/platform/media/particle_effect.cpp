/*
 * Keeps the play state of a particle effect and its list of collision planes; no particles are
 * simulated here. Play and Stop update a flag and counters, OnEnable starts the effect through the
 * same Play, and the plane accessors check the slot before touching the list.
 */
#include "platform/media/particle_effect.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

void ParticleEffect::Play() {
    mPlaying = true;
    ++mPlayCount;
    // Without a world the play still counts, but the recorded frame stays as it was.
    if (World* world = GetWorld())
        mLastPlayFrame = world->GetClock().FrameCount();
}

void ParticleEffect::Stop() {
    mPlaying = false;
    ++mStopCount;
}

void ParticleEffect::SetCollisionPlane(int index, Transform* plane) {
    if (index < 0 || index >= kMaxCollisionPlanes) {
        if (World* world = GetWorld()) {
            world->GetLog().Error(fmt::format("[PRESENTATION] effect on '{}': no collision plane slot {}",
                                              GetGameObject().Name(), index));
        }
        return;
    }
    // Slot 2 on an empty list gives size 3, with slots 0 and 1 left empty; a lower slot never
    // shrinks the list.
    if (static_cast<size_t>(index) >= collisionPlanes.size())
        collisionPlanes.resize(static_cast<size_t>(index) + 1);
    collisionPlanes[static_cast<size_t>(index)] = plane;
}

Transform* ParticleEffect::CollisionPlane(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= collisionPlanes.size())
        return nullptr;
    return collisionPlanes[static_cast<size_t>(index)].Get();
}

void ParticleEffect::OnEnable() {
    if (playOnAwake)
        Play();
}

}  // namespace platform
