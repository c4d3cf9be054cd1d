/*
 * Checks what the type registry holds for the physics components, and that values authored on a
 * template reach its copies. The first test registers the types twice, compares snapshots of the
 * registry taken after each call, then looks classes up by name. The second fills a template built
 * apart from the scene, instantiates it there and reads the values back from the copy. Both lean
 * on the single registry instance shared by the whole process, which is why registration has to
 * bear being repeated.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/tests/physics_scene.h"
#include "platform/scene/reflection/type_info.h"

namespace platform::physics_test {
namespace {

// Each registered class with the names of the fields declared on it.
std::vector<std::pair<std::string, std::vector<std::string>>> RegisteredFields() {
    std::vector<std::pair<std::string, std::vector<std::string>>> all;
    for (const TypeInfo* type : TypeRegistry::Instance().All()) {
        std::vector<std::string> names;
        for (const FieldInfo& field : type->fields)
            names.push_back(field.name);
        all.emplace_back(type->name, std::move(names));
    }
    return all;
}

TEST(PhysicsTypes, EveryClassIsFoundByNameWithItsToggleSetAndAuthoredFields) {
    RegisterPhysicsTypes();
    // The snapshot is taken after a first registration and not before it, because another test in
    // the same process may already have registered the types.
    const auto once = RegisteredFields();
    RegisterPhysicsTypes();
    EXPECT_EQ(RegisteredFields(), once) << "registering twice adds no class and no field";
    struct Case {
        const char* name;
        ComponentCategory category;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"BoxCollider", ComponentCategory::Collider, {"isTrigger", "center", "size"}},
        {"SphereCollider", ComponentCategory::Collider, {"isTrigger", "center", "radius"}},
        {"CapsuleCollider",
         ComponentCategory::Collider,
         {"isTrigger", "center", "radius", "height", "direction"}},
        {"Rigidbody",
         ComponentCategory::Other,
         {"isKinematic", "constraints", "velocity", "angularVelocity"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypeInfo* type = TypeRegistry::Instance().Find(c.name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->category, c.category);
        EXPECT_NE(type->create, nullptr);
        // Only the presence of these names is checked, so a class may gain further fields without
        // failing here.
        for (const std::string& field : c.fields) {
            EXPECT_NE(type->FindField(field), nullptr) << field;
        }
    }
    const TypeInfo* base = TypeRegistry::Instance().Find("Collider");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->create, nullptr) << "the base is abstract";
}

TEST(PhysicsTypes, ACopyOfATemplateKeepsEveryAuthoredValue) {
    PhysicsScene scene;
    auto original = GameObject::CreateTemplate("Forklift");
    auto* body = original->AddComponent<Rigidbody>();
    body->isKinematic = true;
    // 116 is the y position bit together with all three rotation bits, the mask the scene's player
    // carries.
    body->constraints = 116;
    auto* capsule = original->AddComponent<CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->center = {0, 1, 0};
    capsule->radius = 0.7f;
    capsule->height = 3.0f;
    capsule->direction = 2;
    // The box sits on a child so that the copy has to reproduce the hierarchy as well as the
    // components on the root.
    auto* box = original->CreateChild("Forks")->AddComponent<BoxCollider>();
    box->center = {0, 0, 1};
    box->size = {1, 0.2f, 2};
    auto* sphere = original->AddComponent<SphereCollider>();
    sphere->radius = 2.5f;

    GameObject* copy = scene.world.Instantiate(*original);
    const auto* copiedBody = copy->GetComponent<Rigidbody>();
    const auto* copiedCapsule = copy->GetComponent<CapsuleCollider>();
    const auto* copiedBox = copy->FindChild("Forks")->GetComponent<BoxCollider>();
    EXPECT_TRUE(copiedBody->isKinematic);
    EXPECT_EQ(copiedBody->constraints, 116);
    EXPECT_TRUE(copiedCapsule->isTrigger);
    EXPECT_EQ(copiedCapsule->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(copiedCapsule->radius, 0.7f);
    EXPECT_EQ(copiedCapsule->height, 3.0f);
    EXPECT_EQ(copiedCapsule->direction, 2);
    EXPECT_EQ(copiedBox->center, glm::vec3(0, 0, 1));
    EXPECT_EQ(copiedBox->size, glm::vec3(1, 0.2f, 2));
    EXPECT_EQ(copy->GetComponent<SphereCollider>()->radius, 2.5f);
    // The copied box must find the body on its own copied parent, not the one on the template.
    EXPECT_EQ(copiedBox->AttachedRigidbody(), copiedBody);
    // Capsule, box and sphere of the copy make three. The template's own colliders and body are
    // not counted, or the totals would be six and two.
    EXPECT_EQ(scene.physics.ColliderCount(), 3u);
    EXPECT_EQ(scene.physics.BodyCount(), 1u);
}

}  // namespace
}  // namespace platform::physics_test
