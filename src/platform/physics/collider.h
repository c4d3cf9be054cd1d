#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/physics/aabb.h"
#include "platform/physics/world_shape.h"
#include "platform/scene/component.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

/// Base of the collision shapes. A collider belongs to the nearest Rigidbody on its object or an ancestor
/// (none: static) and takes part in contacts while it is enabled on an active object. It joins its
/// world's PhysicsWorld when created and leaves it when destroyed; switching it off forgets its contacts
/// without exit callbacks.
class Collider : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Collider;

    /// Triggers report enter and exit and never push; solid colliders report collision enters.
    bool isTrigger = false;

    /// The body this collider moves with: the nearest Rigidbody on its object or an ancestor, or null.
    Rigidbody* AttachedRigidbody() const;
    /// The world box around the collider now.
    Aabb Bounds() const;
    /// The collider's shape in world space now, with the object's pose and scale applied.
    virtual WorldShape ComputeWorldShape() const = 0;

    /// The world shape with its box, as ComputeWorldShape gives it now; kept from the last call while
    /// neither the object's pose nor the collider's own numbers changed, so that a collider standing still
    /// (most of them: walls, pads, shelves) costs a comparison per step.
    struct PlacedShape {
        WorldShape shape;
        Aabb box;
        bool finite = false;
        /// Counts up each time the shape is placed anew: equal versions, equal shapes.
        uint32_t version = 0;
    };
    const PlacedShape& CurrentShape() const;
    /// CurrentShape for the rays cast between steps: the kept shape while the pose is unchanged, so a
    /// size changed in code since it was last placed counts from the next step on. Rays test every
    /// collider, and comparing the size numbers too would be most of a ray's cost.
    const PlacedShape& ShapeForRays() const;

    /// Creation order within its physics world (0 before it joined); contacts are delivered in this order.
    uint64_t Id() const { return mId; }
    /// Counts the times this collider's contacts were forgotten without exits (switched off, deactivated,
    /// moved to another body, made a trigger or solid). A spy tells a fresh enter from a repeated one by it.
    uint32_t ContactEpoch() const { return mContactEpoch; }

    // Membership in the physics world; final so that a subclass cannot lose it by forgetting the base call.
    void OnCreate() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    /// The collider's own numbers its world shape is made from (centre, size, radius, ...), unused ones zero.
    using ShapeInputs = std::array<float, 6>;
    virtual ShapeInputs Inputs() const = 0;

    /// Logs a problem with this collider's authored data once per collider, naming the class and object.
    void ReportOnce(std::string_view problem) const;

private:
    friend class PhysicsWorld;

    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    /// True when CurrentShape would give the shape it gave last, unchanged: the step's quick look.
    bool PlacedShapeHolds() const;

    uint64_t mId = 0;
    uint32_t mContactEpoch = 0;
    size_t mSlot = kNoSlot;
    // The physics world holding this collider at mSlot (null outside one): told whenever the shape is
    // placed anew, so that the rays' grid files it again.
    PhysicsWorld* mPhysics = nullptr;
    // The body and trigger flag its contacts were made with; a change forgets them.
    Handle mKnownBody;
    bool mKnownTrigger = false;
    mutable bool mReported = false;
    // AttachedRigidbody's answer and the world structure it was found in. A plain pointer: a body cannot
    // go, nor another come, without the structure version counting past the one it was found in.
    mutable Rigidbody* mBody = nullptr;
    mutable uint64_t mBodyVersion = ~uint64_t{0};
    // CurrentShape's answer, and the pose version and numbers it was made from.
    mutable PlacedShape mPlaced;
    mutable ShapeInputs mPlacedInputs{};
    mutable uint64_t mPlacedPose = 0;
    mutable bool mPlacedValid = false;
};

}  // namespace platform
