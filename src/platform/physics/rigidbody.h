#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace platform {

class PhysicsWorld;

/// Bits of Rigidbody::constraints: axes a dynamic body does not move or turn along (world axes).
enum RigidbodyConstraint : int32_t {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// A body: its colliders and those of descendants without a nearer body move with it and pair as one.
/// Dynamic bodies move by their velocity and turn by their angular velocity every physics step (no
/// gravity, no forces); kinematic ones follow their transform. A body has no off switch of its own:
/// it acts while its object is active, whatever its enabled flag.
class Rigidbody final : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// World units per second; the frozen axes read 0 after the next step.
    glm::vec3 velocity{0.0f};
    /// Radians per second about the world axes; y is the yaw rate. Frozen axes read 0 after the next step.
    glm::vec3 angularVelocity{0.0f};
    /// Kinematic bodies ignore velocities and are never pushed; they still pair with static triggers.
    bool isKinematic = false;
    /// A set of RigidbodyConstraint bits.
    int constraints = kFreezeNone;

    /// All three rotation axes frozen.
    bool FreezeRotation() const { return (constraints & kFreezeRotation) == kFreezeRotation; }
    /// Freezes or frees all three rotation axes, keeping the position bits.
    void SetFreezeRotation(bool freeze);

    /// The body's world position and rotation (its object's).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    /// Yaw in degrees [0, 360) of the body's rotation.
    float Yaw() const;
    /// Puts the body at a world position at once; contacts see it at the next step.
    void MovePosition(glm::vec3 position);
    /// Turns the body to a world rotation at once; contacts see it at the next step.
    void MoveRotation(glm::quat rotation);
    /// Same as MoveRotation: there is no interpolation between steps to distinguish them.
    void SetRotation(glm::quat rotation) { MoveRotation(rotation); }

    // Membership in the physics world.
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    size_t mSlot = kNoSlot;
    bool mReported = false;
};

}  // namespace platform
