#include "platform/physics/collider.h"

#include <string>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

// Walks up the parents and prepends each name, giving a path from the root such as
// "Level/Door/Panel".
std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* parent = object.Parent(); parent; parent = parent->Parent()) {
        path = parent->Name() + "/" + path;
    }
    return path;
}

}  // namespace

Rigidbody* Collider::AttachedRigidbody() const {
    // Asked for every collider on every step: the walk up the parents is kept until the scene's structure
    // changes (a component attached or removed, an object moved to another parent).
    const World* world = GetWorld();
    if (!world)
        return GetComponentInParent<Rigidbody>();
    if (mBodyVersion != world->StructureVersion()) {
        mBody = GetComponentInParent<Rigidbody>();
        mBodyVersion = world->StructureVersion();
    }
    return mBody;
}

const Collider::PlacedShape& Collider::CurrentShape() const {
    const uint64_t pose = GetTransform().PoseVersion();
    const ShapeInputs inputs = Inputs();
    if (!mPlacedValid || pose != mPlacedPose || inputs != mPlacedInputs) {
        mPlaced.shape = ComputeWorldShape();
        mPlaced.finite = IsFinite(mPlaced.shape);
        mPlaced.box = mPlaced.finite ? BoundsOf(mPlaced.shape) : Aabb{};
        ++mPlaced.version;
        // Read after the computation: reading the pose may have refreshed it, never moved it.
        mPlacedPose = GetTransform().PoseVersion();
        mPlacedInputs = inputs;
        mPlacedValid = true;
        if (mPhysics)
            mPhysics->ShapePlaced(mSlot);
    }
    return mPlaced;
}

bool Collider::PlacedShapeHolds() const {
    return mPlacedValid && GetTransform().PoseVersion() == mPlacedPose && Inputs() == mPlacedInputs;
}

const Collider::PlacedShape& Collider::ShapeForRays() const {
    if (mPlacedValid && mPlacedPose == GetTransform().PoseVersion())
        return mPlaced;
    return CurrentShape();
}

Aabb Collider::Bounds() const {
    return BoundsOf(ComputeWorldShape());
}

void Collider::OnCreate() {
    if (World* world = GetWorld()) {
        world->GetModule<PhysicsWorld>().AddCollider(*this);
    }
}

void Collider::OnDisable() {
    // Disabled, deactivated or about to be destroyed: the contacts end without exits.
    if (World* world = GetWorld()) {
        if (PhysicsWorld* physics = world->FindModule<PhysicsWorld>()) {
            physics->ForgetContacts(*this);
        }
    }
}

void Collider::OnDestroy() {
    if (World* world = GetWorld()) {
        if (PhysicsWorld* physics = world->FindModule<PhysicsWorld>()) {
            physics->RemoveCollider(*this);
        }
    }
}

void Collider::ReportOnce(std::string_view problem) const {
    // One flag serves all problems, so a second, different one on the same collider is not logged.
    // It is mutable because const shape computations report through here.
    if (mReported) {
        return;
    }
    mReported = true;
    if (World* world = GetWorld()) {
        world->GetLog().Error(
            fmt::format("[PHYSICS] {} on '{}': {}", GetType().name, PathOf(GetGameObject()), problem));
    }
}

}  // namespace platform
