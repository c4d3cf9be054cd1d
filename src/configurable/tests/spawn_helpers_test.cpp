/*
 * Checks the helpers that copy templates, add components and rename objects while laying the
 * config's field overrides over the result. SetUp builds a two-level template, a calling
 * component, a shifted parent and two override items; the tests then go through
 * ConfigurableExtensions, which starts from a component or object, or ConfiguredObjects, which
 * takes the world. The capacities tell where a value came from: 3 is the component's default, 6
 * the template's, 30 the general item and 40 the item for 'Cabin'. Overrides are in place when a
 * helper returns, while first enable needs a frame step.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "configurable/configurable_extensions.h"
#include "configurable/configured_objects.h"
#include "configurable/tests/configurable_test_kit.h"

namespace configurable_tests {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Transform;

// The component that calls the helpers, as a constructor building its building would.
class Builder : public platform::Component {};

struct SpawnHelpersTest : ConfigurableFixture {
    // Owned by the fixture; templateCrew and templateChildCrew point into it and are valid only as
    // long as it lives.
    std::unique_ptr<GameObject> templ = GameObject::CreateTemplate("Rig");
    CrewManager* templateCrew = nullptr;
    CrewManager* templateChildCrew = nullptr;
    Builder* builder = nullptr;
    Transform* yard = nullptr;

    void SetUp() override {
        // Comes first because the lines below use the base fixture's world and config.
        ConfigurableFixture::SetUp();
        // The offset tells placements apart: under the yard at x = 10 a copy lands at 10 + 1 = 11
        // with z = 2, while a pose replaces the offset.
        templ->GetTransform().SetLocalPosition({1.0f, 0.0f, 2.0f});
        templateCrew = templ->AddComponent<CrewManager>();
        templateCrew->capacity = 6;
        templateChildCrew = templ->CreateChild("Cabin")->AddComponent<CrewManager>();
        builder = World().CreateObject("Builder")->AddComponent<Builder>();
        GameObject* yardObject = World().CreateObject("Yard");
        yardObject->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        yard = &yardObject->GetTransform();
        // The item for 'Cabin' has to stand before the general one, because a component takes only
        // the first item that matches it. In the other order the cabin would get 30 as well.
        config->fields = {Item("CrewManager", "capacity", 40, "Cabin"), Item("CrewManager", "capacity", 30)};
    }
};

TEST_F(SpawnHelpersTest, EverySpawnFormAppliesTheOverridesToTheWholeCopy) {
    const glm::vec3 spot{0.0f, 0.0f, 5.0f};
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3{0.0f, 1.0f, 0.0f});
    struct Case {
        const char* name;
        // Wraps one overload and brings its result back to the copy's root object, so a single set
        // of checks serves the object, component and transform forms. The lambdas capture locals
        // by reference and must run before the test returns.
        std::function<GameObject*()> spawn;
        GameObject* parent;
        glm::vec3 position;
    };
    const Ref<GameObject> held(templ.get());
    const Case cases[] = {
        {"object under a parent",
         [&] { return ConfigurableExtensions::TarnInstantiate(*builder, templ.get(), yard); },
         &yard->GetGameObject(),
         {11.0f, 0.0f, 2.0f}},
        {"object at a pose",
         [&] { return ConfigurableExtensions::TarnInstantiate(*builder, templ.get(), spot, turned); },
         nullptr, spot},
        {"object at a pose under a parent",
         [&] { return ConfigurableExtensions::TarnInstantiate(*builder, templ.get(), spot, turned, yard); },
         &yard->GetGameObject(), spot},
        {"held object under a parent",
         [&] { return ConfigurableExtensions::TarnInstantiate(*builder, held, yard); },
         &yard->GetGameObject(),
         {11.0f, 0.0f, 2.0f}},
        {"component at a pose",
         [&] {
             // templateCrew sits on the root, yet the whole rig is copied with it: the loop below
             // also finds the copy's 'Cabin'.
             CrewManager* crew =
                 ConfigurableExtensions::TarnInstantiate(*builder, templateCrew, spot, turned);
             return &crew->GetGameObject();
         },
         nullptr, spot},
        {"transform under a parent",
         [&] {
             Transform* copy =
                 ConfigurableExtensions::TarnInstantiate(*builder, &templ->GetTransform(), yard);
             return &copy->GetGameObject();
         },
         &yard->GetGameObject(),
         {11.0f, 0.0f, 2.0f}},
        {"without a caller, under a parent",
         [&] {
             return ConfiguredObjects::TarnInstantiate(platform::testing::RunningProcess().GetWorld(),
                                                       templ.get(), yard);
         },
         &yard->GetGameObject(),
         {11.0f, 0.0f, 2.0f}},
        {"without a caller, at the root",
         [&] {
             // With neither parent nor pose, the template's local position becomes the world
             // position, (1, 0, 2).
             return ConfiguredObjects::TarnInstantiate(platform::testing::RunningProcess().GetWorld(), held);
         },
         nullptr,
         {1.0f, 0.0f, 2.0f}},
        {"without a caller, at a pose",
         [&] {
             return ConfiguredObjects::TarnInstantiate(platform::testing::RunningProcess().GetWorld(),
                                                       templ.get(), spot, turned);
         },
         nullptr, spot},
        {"without a caller, at a pose under a parent",
         [&] {
             // A pose is in world space even under a parent: the copy stands at (0, 0, 5), not at
             // (10, 0, 5) as it would if the yard's position were added.
             CrewManager* crew =
                 ConfiguredObjects::TarnInstantiate(platform::testing::RunningProcess().GetWorld(),
                                                    Ref<CrewManager>(templateCrew), spot, turned, yard);
             return &crew->GetGameObject();
         },
         &yard->GetGameObject(), spot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* copy = c.spawn();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Parent(), c.parent);
        const glm::vec3 position = copy->GetTransform().Position();
        // Compared with a tolerance because the position may pass through the parent's transform;
        // y is 0 in all rows.
        EXPECT_NEAR(position.x, c.position.x, 1e-4f);
        EXPECT_NEAR(position.z, c.position.z, 1e-4f);
        auto* crew = copy->GetComponent<CrewManager>();
        auto* cabin = copy->FindChild("Cabin")->GetComponent<CrewManager>();
        EXPECT_EQ(crew->capacity, 30);
        EXPECT_EQ(cabin->capacity, 40);
    }
    // Ten copies have been overridden by now, so 6 and 3 here show that the overrides were written
    // to the copies alone.
    EXPECT_EQ(templateCrew->capacity, 6) << "the template itself keeps its values";
    EXPECT_EQ(templateChildCrew->capacity, 3);
}

TEST_F(SpawnHelpersTest, TheComponentFormReturnsTheMatchingComponentOfTheCopy) {
    CrewManager* cabinTemplate = templateChildCrew;
    // Copying starts at the object that holds the given component, so 'Cabin' goes under the yard
    // by itself, without the 'Rig' above it.
    CrewManager* copy = ConfiguredObjects::TarnInstantiate(platform::testing::RunningProcess().GetWorld(),
                                                           cabinTemplate, yard);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, cabinTemplate);
    EXPECT_EQ(copy->GetGameObject().Name(), "Cabin");
    EXPECT_EQ(copy->GetGameObject().Parent(), &yard->GetGameObject());
    // The copy keeps the name 'Cabin', which is what lets the item for that name match it.
    EXPECT_EQ(copy->capacity, 40);
}

TEST_F(SpawnHelpersTest, CreationHooksSeeTheTemplateAndFirstEnableSeesTheOverride) {
    CrewManager* crew = ConfigurableExtensions::TarnInstantiate(*builder, templateCrew, yard);
    ASSERT_NE(crew, nullptr);
    // The creation hook runs during the copying, before the overrides are laid on, and so sees the
    // template's 6. Code that needs the configured value has to wait for first enable.
    EXPECT_EQ(crew->capacityOnCreate, 6);
    EXPECT_EQ(crew->capacityOnFirstEnable, -1) << "first enable waits for the next start pass";
    test.RunFrames(1);
    EXPECT_EQ(crew->capacityOnFirstEnable, 30);
}

TEST_F(SpawnHelpersTest, AddingAComponentAppliesTheOverridesToTheObject) {
    GameObject* site = World().CreateObject("Site");
    // Added with the plain engine call, so its 40 further down can only come from the helper
    // working on the parent object.
    auto* earlier = site->CreateChild("Cabin")->AddComponent<CrewManager>();
    CrewManager* added = ConfigurableExtensions::TarnAddComponent<CrewManager>(*site);
    ASSERT_NE(added, nullptr);
    // A new component is created with its default of 3 and raised to 30 before the helper returns;
    // no frame is run in between.
    EXPECT_EQ(added->capacityOnCreate, 3);
    EXPECT_EQ(added->capacity, 30);
    EXPECT_EQ(earlier->capacity, 40) << "everything below the object takes its overrides again";

    // The form that takes a runtime type returns the base pointer, hence the cast before the field
    // can be read.
    platform::Component* byType = ConfigurableExtensions::TarnAddComponent(*World().CreateObject("Other"),
                                                                           platform::TypeOf<CrewManager>());
    ASSERT_NE(byType, nullptr);
    EXPECT_EQ(dynamic_cast<CrewManager*>(byType)->capacity, 30);
}

TEST_F(SpawnHelpersTest, RenamingABuildingReappliesTheOverridesBelowIt) {
    // Replaces the fixture's items. The first is bound to a name that no object has yet, so it can
    // match only after the rename.
    config->fields = {Item("CrewManager", "capacity", 50, "GasStation"),
                      Item("CrewManager", "actorCount", 8)};
    GameObject* building = World().CreateObject("Building");
    auto* own = building->AddComponent<CrewManager>();
    auto* worker = building->CreateChild("Pumps")->AddComponent<CrewManager>();
    worker->actorCount = 2;  // a value the game changed since the last override
    // The new name must be set before the overrides are laid on: under the old name the first item
    // would not match, and this component would take actorCount 8 instead of capacity 50.
    ConfigurableExtensions::SetName(*own, "GasStation");
    EXPECT_EQ(building->Name(), "GasStation");
    EXPECT_EQ(own->capacity, 50);
    EXPECT_EQ(own->actorCount, 1) << "only the first matching item applies";
    // An item's name is compared with the component's own object, not with those above it: 'Pumps'
    // skips the 'GasStation' item and takes the general one.
    EXPECT_EQ(worker->actorCount, 8);

    // Until the next helper call, later changes stand.
    worker->actorCount = 2;
    test.RunFrames(3);
    EXPECT_EQ(worker->actorCount, 2);
    // The name is the same as before, so the overrides are reapplied by the call itself and not by
    // a change of name.
    ConfigurableExtensions::SetName(*building, "GasStation");
    EXPECT_EQ(worker->actorCount, 8);
}

TEST_F(SpawnHelpersTest, WithoutAConfigTheHelpersAreThePlainEngineCalls) {
    World().Destroy(&config->GetGameObject());
    // The frame lets the destruction take effect before the helpers look for a config.
    test.RunFrames(1);
    GameObject* copy = ConfigurableExtensions::TarnInstantiate(*builder, templ.get(), yard);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<CrewManager>()->capacity, 6);
    // Puts a second CrewManager on the copy, with the default 3. GetComponent below still returns
    // the first one, with the template's 6.
    EXPECT_EQ(ConfigurableExtensions::TarnAddComponent<CrewManager>(*copy)->capacity, 3);
    // 'Cabin' is the name one of the fixture's items asks for, so a config still in use would show
    // here as 40.
    ConfigurableExtensions::SetName(*copy, "Cabin");
    EXPECT_EQ(copy->Name(), "Cabin");
    EXPECT_EQ(copy->GetComponent<CrewManager>()->capacity, 6);
}

TEST_F(SpawnHelpersTest, AMissingTemplateOrATemplateParentIsLoggedAndGivesNone) {
    // Typed, so that the call picks the component form; a bare nullptr would not say what kind of
    // template is meant.
    const CrewManager* none = nullptr;
    EXPECT_EQ(ConfigurableExtensions::TarnInstantiate(*builder, none, yard), nullptr);
    EXPECT_TRUE(
        test.LogContains("[TARN] TarnInstantiate: there is no template to copy (called from 'Builder')"));

    Ref<GameObject> gone(World().CreateObject("Gone"));
    World().Destroy(gone.Get());
    test.RunFrames(1);
    // A Ref whose object has been destroyed is treated like a null template. The count of 2 below
    // includes the message from the first call.
    EXPECT_EQ(ConfiguredObjects::TarnInstantiate(platform::testing::RunningProcess().GetWorld(), gone),
              nullptr);
    EXPECT_EQ(test.LogCount("there is no template to copy"), 2u);

    std::unique_ptr<GameObject> otherTemplate = GameObject::CreateTemplate("Shelf");
    EXPECT_EQ(ConfiguredObjects::TarnInstantiate(platform::testing::RunningProcess().GetWorld(), templ.get(),
                                                 &otherTemplate->GetTransform()),
              nullptr);
    EXPECT_TRUE(test.LogContains("cannot place a copy of 'Rig' under 'Shelf', which belongs to a template"));
    // The refusal leaves nothing behind: no half-placed copy hangs under the other template.
    EXPECT_EQ(otherTemplate->ChildCount(), 0u);
}

}  // namespace
}  // namespace configurable_tests
