#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "platform/testing/trigger_spy.h"

namespace platform::physics_test {

using testing::TestWorld;
using testing::TriggerSpy;

/// A headless world stepping physics once per frame (frames of exactly one fixed step), with builders
/// for the pieces contact tests use. Every object built here carries a TriggerSpy named after it.
class PhysicsScene {
public:
    PhysicsScene() {
        RegisterPhysicsTypes();
        TriggerSpy::RegisterType();
        test.SetFrameSeconds(Clock::kFixedDeltaTime);
    }

    TestWorld test;
    World& world = test.GetWorld();
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();

    /// A box collider on a new object (under `parent`, at a world position), with a spy.
    BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger,
                     GameObject* parent = nullptr) {
        GameObject* object = world.CreateObject(name, parent);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        object->AddComponent<TriggerSpy>(name);
        return box;
    }
    BoxCollider* Trigger(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(2.0f)) {
        return Box(name, position, size, true);
    }
    /// A dynamic body with the player's constraints (y and rotation frozen) and a capsule on the same object.
    CapsuleCollider* Player(const std::string& name, glm::vec3 position) {
        GameObject* object = world.CreateObject(name);
        object->GetTransform().SetPosition(position);
        auto* body = object->AddComponent<Rigidbody>();
        body->constraints = kFreezePositionY | kFreezeRotation;
        auto* capsule = object->AddComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        object->AddComponent<TriggerSpy>(name);
        return capsule;
    }
    static Rigidbody* AddBody(GameObject* object, bool kinematic) {
        auto* body = object->AddComponent<Rigidbody>();
        body->isKinematic = kinematic;
        return body;
    }

    static TriggerSpy& Spy(GameObject* object) { return *object->GetComponent<TriggerSpy>(); }
    static TriggerSpy& Spy(Component* component) { return Spy(&component->GetGameObject()); }

    void Step(int steps = 1) { test.RunFrames(steps); }
};

}  // namespace platform::physics_test
