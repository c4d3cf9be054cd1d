/*
 * Ties the physics components' type and field names to their C++ members for reflection; the name
 * strings are separate from the members, so renaming a member need not change the name that scene
 * files use.
 */
#include "platform/physics/physics_types.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/reflection/type_info.h"

namespace platform {

void RegisterPhysicsTypes() {
    // Ids, slots, contact epochs and the kept shape are left out: they belong to one live collider
    // in its physics world.
    Register<Collider>("Collider", "Platform.Collider").Field("isTrigger", &Collider::isTrigger);
    Register<BoxCollider>("BoxCollider", "Platform.BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    Register<SphereCollider>("SphereCollider", "Platform.SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    // Height includes both caps: the defaults, radius 0.5 and height 2, leave a straight part of
    // 1.
    Register<CapsuleCollider>("CapsuleCollider", "Platform.CapsuleCollider")
        .Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    Register<Rigidbody>("Rigidbody", "Platform.Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity);
}

}  // namespace platform
