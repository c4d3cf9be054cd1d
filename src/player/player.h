#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "products/i_stacker.h"

namespace platform {
class Animator;
class Collider;
class Joystick;
class Rigidbody;
}  // namespace platform

/// The walking character steered by the on-screen joystick: it walks relative to the camera, speeds up
/// and slows down at `acceleration`, and turns smoothly toward the stick. Registers itself as the scene's
/// player on creation.
class Player : public platform::Component, public IStacker {
public:
    /// Below this squared length the stick counts as released.
    static constexpr float kStickDeadZoneSquared = 1e-10f;
    /// Where a player without a stored position starts.
    static constexpr glm::vec3 kDefaultStoredPosition{-10.0f, 0.0f, 0.0f};

    /// The animator on the same object, found when first enabled.
    platform::Ref<platform::Animator> animator;
    /// The rigid body on the same object, found when first enabled.
    platform::Ref<platform::Rigidbody> rbody;
    /// Source of the walking direction; without one the player stands.
    platform::Ref<platform::Joystick> joystick;
    /// Store the position when the app loses focus (and, for the plain player, restore it at start).
    bool permanentPosition = false;
    /// Top speed, units per second.
    float speed = 4.0f;
    /// Current speed, between 0 and `speed`.
    float currentSpeed = 0.0f;
    /// Speed change per second, up and down.
    float acceleration = 3.0f;
    /// Heading in joystick terms, degrees (0 = stick right, 90 = stick up).
    float angle = 0.0f;

    /// The stored position ("PlayerPosition"); (-10, 0, 0) when absent or unreadable.
    virtual glm::vec3 permanetPosition();
    /// Stores `position` under "PlayerPosition".
    virtual void setPermanetPosition(glm::vec3 position);

    /// The stick's direction, length at most 1; zero without a joystick.
    glm::vec2 JoystickDirection() const;
    /// True when the stick is released (or there is none).
    bool JoystickAtRest() const;
    /// The Player of the body behind a trigger contact when that body is tagged "Player" and the collider
    /// is the body's own; null for anything else, a tagged crate without a Player and the triggers of what
    /// the player carries included.
    static Player* OfBody(platform::Collider& contact);
    /// True when the registered player's stick is at rest, or no player is registered: payment points count
    /// time only while the player stands.
    static bool RegisteredPlayerStandsStill(const platform::Component& asker);
    /// Heading and facing, shared by every walking class: turns `heading` toward the stick `direction`
    /// with the frame's interpolation and returns the new heading, degrees.
    static float TurnToward(float heading, glm::vec2 direction, float deltaTime);
    /// Sets the object's facing from a heading: yaw 90 - `heading` + the main camera's yaw (0 without one).
    void SetFacing(float heading);

    /// Registers as the scene's player.
    void OnCreate() override;
    /// Finds the animator and rigid body; restores the stored position when `permanentPosition`.
    void OnFirstEnable() override;
    /// Stores the position when the app loses focus with `permanentPosition`.
    void OnAppFocus(bool focused) override;
    /// Walks.
    void OnUpdate() override;
    /// Carrying pose (animator layer 1) on while the container holds a product.
    void SetStackState(ProductContainerBase* container) override;
};
