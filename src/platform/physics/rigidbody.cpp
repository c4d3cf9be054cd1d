/*
 * Reads and writes the body's pose straight through its object's transform, and joins and leaves
 * the world's body list as the component is created and destroyed.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

void Rigidbody::SetFreezeRotation(bool freeze) {
    // With Y position frozen (4), freezing gives 116 and freeing gives 4 again. Freeing also
    // clears a rotation axis that was frozen on its own.
    constraints = freeze ? (constraints | kFreezeRotation) : (constraints & ~kFreezeRotation);
}

glm::vec3 Rigidbody::Position() const {
    return GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

float Rigidbody::Yaw() const {
    return QuatToEuler(GetTransform().Rotation()).y;
}

void Rigidbody::MovePosition(glm::vec3 position) {
    GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    GetTransform().SetRotation(rotation);
}

void Rigidbody::OnCreate() {
    if (World* world = GetWorld()) {
        world->GetModule<PhysicsWorld>().AddBody(*this);
    }
}

void Rigidbody::OnDestroy() {
    if (World* world = GetWorld()) {
        if (PhysicsWorld* physics = world->FindModule<PhysicsWorld>()) {
            physics->RemoveBody(*this);
        }
    }
}

}  // namespace platform
