/*
 * Animates small world markers: a scale pulse driven by a routine, a label that copies the
 * camera's facing late in the frame, and a constant spin. Each starts from its first enable and
 * then works on its own transform only.
 */
#include "presentation/indicators.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "frame/lazy.h"
#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"

using namespace platform;

void ExclamationCanvas::OnFirstEnable() {
    StartRoutine(PulseCR());
}

Routine ExclamationCanvas::PulseCR() {
    while (true) {
        TweenScale(GetTransform(), pulseMagnitude, pulseTime);
        // Waits exactly one tween length, so the two scale tweens follow each other instead of
        // overlapping.
        co_await wait::Seconds{pulseTime};
        TweenScale(GetTransform(), 1.0f, pulseTime);
        co_await wait::Seconds{pulseTime};
    }
}

void Billboard::OnFirstEnable() {
    cam = Lazy::Of(*this).mainCameraTransform;
}

void Billboard::OnLateUpdate() {
    const Transform* camera = cam.Get();
    if (!camera)
        return;
    // Facing the way the camera faces is one rotation for every label: it depends on nothing of our own.
    const glm::vec3 forward = camera->Forward();
    // The stored direction starts at zero, so the first usable camera direction differs from it
    // and a rotation is worked out.
    if (forward != mFacedForward) {
        if (glm::length(forward) <= 1e-6f)
            return;
        mFacedForward = forward;
        mFacing = LookRotation(forward);
    }
    Transform& self = GetTransform();
    // Skips the write when the label already has this rotation.
    if (self.Rotation() != mFacing)
        self.SetRotation(mFacing);
}

void SimpleRotation::OnFirstEnable() {
    mTransform = &GetTransform();
}

void SimpleRotation::OnUpdate() {
    Transform* spun = mTransform.Get();
    World* world = GetWorld();
    if (!spun || !world)
        return;
    // Unscaled frame time: at 90 degrees per second, a 0.02 s frame turns it by 1.8 degrees.
    const float degrees = mRotationSpeed * static_cast<float>(world->GetClock().UnscaledDeltaTime());
    spun->Rotate(glm::vec3(0.0f, 0.0f, -1.0f), degrees);
}
