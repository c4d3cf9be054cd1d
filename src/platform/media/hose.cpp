/*
 * Tracks whether flow is on and keeps the optional emitter in step with it, looking up the emitter
 * and end references on each call.
 */
#include "platform/media/hose.h"

#include <glm/geometric.hpp>

#include "platform/scene/transform.h"

namespace platform {

void Hose::StartFlow() {
    mFlowOn = true;
    ParticleEffect* effect = emitter.Get();
    if (effect && !effect->IsPlaying())
        effect->Play();
}

void Hose::StopFlow() {
    mFlowOn = false;
    ParticleEffect* effect = emitter.Get();
    if (effect && effect->IsPlaying())
        effect->Stop();
}

void Hose::ClearEmitter() {
    ParticleEffect* effect = emitter.Get();
    if (effect && effect->IsPlaying())
        effect->Stop();
    // The stop must come first, as the effect cannot be reached through this reference afterwards.
    // mFlowOn keeps its value, yet IsFlowing turns false without a live emitter.
    emitter.Reset();
}

glm::vec3 Hose::StartPoint() const {
    const Transform* point = start.Get();
    return point ? point->Position() : GetTransform().Position();
}

glm::vec3 Hose::EndPoint() const {
    const Transform* point = end.Get();
    return point ? point->Position() : GetTransform().Position();
}

float Hose::Length() const {
    return glm::distance(StartPoint(), EndPoint());
}

}  // namespace platform
