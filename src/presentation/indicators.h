#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"
#include "platform/scene/transform.h"

/// An exclamation marker that pulses for ever: grows to `pulseMagnitude` and back, `pulseTime` each way.
class ExclamationCanvas : public platform::Component {
public:
    float pulseMagnitude = 1.3f;
    /// Seconds (game time) per half pulse.
    float pulseTime = 0.5f;

    void OnFirstEnable() override;

private:
    platform::Routine PulseCR();
};

/// Turns a world-space label to face the way the camera faces, after everything has moved.
class Billboard : public platform::Component {
public:
    /// The main camera, taken when first enabled.
    platform::Ref<platform::Transform> cam;

    void OnFirstEnable() override;
    void OnLateUpdate() override;

private:
    /// The camera direction last faced and the rotation it gave, so a still camera costs no new rotation.
    glm::vec3 mFacedForward{0.0f};
    glm::quat mFacing{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Spins its object about its backward axis at a steady rate that the time scale does not slow.
class SimpleRotation : public platform::Component {
public:
    /// `_rotationSpeed`: degrees per second.
    float mRotationSpeed = 0.0f;
    /// `_transform`: its own transform, taken when first enabled.
    platform::Ref<platform::Transform> mTransform;

    void OnFirstEnable() override;
    void OnUpdate() override;
};
