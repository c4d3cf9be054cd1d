/*
 * Tests which components FieldsConfig::Execute changes, which item each one takes and which field
 * kinds accept a value, then how a config becomes registered and how one is read from a scene
 * file. Most tests use the fixture, whose config is already registered: they fill its list, add
 * crews with the plain engine calls, which apply no overrides, and call Execute themselves. Tests
 * that need a world per case, a restart or no process at all build their own setup.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configurable/fields_config.h"
#include "configurable/tarn_configurable_attribute.h"
#include "configurable/tests/configurable_test_kit.h"
#include "platform/scenefile/scene_file.h"

namespace configurable_tests {
namespace {

using platform::GameObject;
using FieldsConfigTest = ConfigurableFixture;

FieldItemConfig Inactive(FieldItemConfig item) {
    item.active = false;
    return item;
}

// Three crews: one under Yard, one at the root named like it, and one called Depot.
struct CrewScene {
    CrewManager* yardCrew;
    CrewManager* rootCrew;
    CrewManager* depot;
    explicit CrewScene(platform::World& world) {
        GameObject* yard = world.CreateObject("Yard");
        // The two objects named Crew differ in their path: the name "Crew" matches both,
        // "Yard/Crew" only this one.
        yardCrew = yard->CreateChild("Crew")->AddComponent<CrewManager>();
        rootCrew = world.CreateObject("Crew")->AddComponent<CrewManager>();
        depot = world.CreateObject("Depot")->AddComponent<CrewManager>();
    }
    void ExecuteAll() const {
        for (CrewManager* crew : {yardCrew, rootCrew, depot}) {
            GameObject* root = &crew->GetGameObject();
            // Execute gets the top object, so the crew under Yard is reached by the walk through
            // the children, not directly.
            while (root->Parent())
                root = root->Parent();
            FieldsConfig::Execute(*root);
        }
    }
};

// Matching looks at active, type and object, never at the field. So a first item for actorCount,
// or for the misspelt capacityy, uses up a component's one match and leaves capacity at 3,
// although the second item says 20.
TEST(FieldsConfig, EachComponentTakesOnlyTheFirstActiveItemThatMatchesIt) {
    RegisterTestTypes();
    struct Case {
        const char* name;
        std::vector<FieldItemConfig> items;
        int yardCrew, rootCrew, depot;  // capacity afterwards; 3 is the untouched default
    };
    // In the case with a Depot item first, depot stops at that item and gets 10, while the two
    // crews fail its object name and go on to the second item, which gives 20.
    const Case cases[] = {
        {"an empty object name matches every object", {Item("CrewManager", "capacity", 10)}, 10, 10, 10},
        {"a name matches every object so named", {Item("CrewManager", "capacity", 10, "Crew")}, 10, 10, 3},
        {"a path matches only the object it leads to",
         {Item("CrewManager", "capacity", 10, "Yard/Crew")},
         10,
         3,
         3},
        {"a path that leads nowhere matches nothing",
         {Item("CrewManager", "capacity", 10, "Depot/Crew")},
         3,
         3,
         3},
        {"the class is named without its namespace",
         {Item("Tarn.Engines.IAE.Main.CrewManager", "capacity", 10)},
         3,
         3,
         3},
        {"the base class name does not match", {Item("CrewManagerBase", "capacity", 10)}, 3, 3, 3},
        {"an inactive item is skipped",
         {Inactive(Item("CrewManager", "capacity", 10)), Item("CrewManager", "capacity", 20)},
         20,
         20,
         20},
        {"the first of two items wins",
         {Item("CrewManager", "capacity", 10), Item("CrewManager", "capacity", 20)},
         10,
         10,
         10},
        {"a first item for another field blocks a later one",
         {Item("CrewManager", "actorCount", 5), Item("CrewManager", "capacity", 20)},
         3,
         3,
         3},
        {"a first item naming no field still blocks a later one",
         {Item("CrewManager", "capacityy", 5), Item("CrewManager", "capacity", 20)},
         3,
         3,
         3},
        {"items for other objects are passed over",
         {Item("CrewManager", "capacity", 10, "Depot"), Item("CrewManager", "capacity", 20)},
         20,
         20,
         10},
        {"no items change nothing", {}, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so crews and configs from an earlier case cannot be found
        // or stay registered.
        platform::testing::TestWorld fresh;
        fresh.GetWorld().CreateObject("Config")->AddComponent<FieldsConfig>()->fields = c.items;
        const CrewScene scene(fresh.GetWorld());
        scene.ExecuteAll();
        EXPECT_EQ(scene.yardCrew->capacity, c.yardCrew);
        EXPECT_EQ(scene.rootCrew->capacity, c.rootCrew);
        EXPECT_EQ(scene.depot->capacity, c.depot);
    }
}

TEST_F(FieldsConfigTest, FieldsTakeTheValueOfTheirOwnKindAndOtherKindsStayAlone) {
    struct Case {
        const char* field;
        // Reads the field as text so that one table can hold every type. std::to_string prints a
        // float with six decimals, so 2.25 reads "2.250000", and a bool as 0 or 1.
        std::string (*read)(const CrewManager&);
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"capacity", [](const CrewManager& c) { return std::to_string(c.capacity); }, "3", "42"},
        {"tickDuration", [](const CrewManager& c) { return std::to_string(c.tickDuration); }, "0.500000",
         "2.250000"},
        {"autoHire", [](const CrewManager& c) { return std::to_string(c.autoHire); }, "0", "1"},
        {"title", [](const CrewManager& c) { return c.title; }, "crew", "night shift"},
        // Inherited public fields are reached through the marked class.
        {"actorCount", [](const CrewManager& c) { return std::to_string(c.actorCount); }, "1", "42"},
        {"actorSpeed", [](const CrewManager& c) { return std::to_string(c.actorSpeed); }, "2.000000",
         "2.250000"},
        // Enumerations, unsigned integers and vectors are none of the four kinds an override sets.
        {"mode", [](const CrewManager& c) { return std::to_string(static_cast<int>(c.mode)); }, "0", "0"},
        {"badge", [](const CrewManager& c) { return std::to_string(c.badge); }, "4", "4"},
        {"offset", [](const CrewManager& c) { return std::to_string(c.offset.x); }, "1.000000", "1.000000"},
        // Private fields are never set, even when named exactly.
        {"secret", [](const CrewManager& c) { return std::to_string(c.secret); }, "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        FieldItemConfig item;
        item.type = "CrewManager";
        item.field = c.field;
        // One item fills all four value slots with different values, so a field that took the
        // wrong slot would show it: capacity must become 42, not 2 or 1.
        item.intValue = 42;
        item.floatValue = 2.25f;
        item.boolValue = true;
        item.stringValue = "night shift";
        // Assigned rather than appended: an earlier case's item would match first and block this
        // one.
        config->fields = {item};
        auto* crew = World().CreateObject("Crew")->AddComponent<CrewManager>();
        // Confirms the default before Execute, so that for mode, badge, offset and secret an equal
        // reading afterwards means the field was left alone.
        EXPECT_EQ(c.read(*crew), c.before);
        FieldsConfig::Execute(crew->GetGameObject());
        EXPECT_EQ(c.read(*crew), c.after);
    }
}

TEST_F(FieldsConfigTest, TextIsNeverParsedIntoANumberField) {
    // A designer who types the number as text gets the item's integer value, which is left at 0.
    FieldItemConfig item = Item("CrewManager", "capacity", 0);
    // The default capacity is 3 and the text says 12, so ending at 0 shows that intValue was
    // written: the text was not parsed, and the item was not skipped.
    item.stringValue = "12";
    config->fields = {item};
    auto* crew = World().CreateObject("Crew")->AddComponent<CrewManager>();
    FieldsConfig::Execute(crew->GetGameObject());
    EXPECT_EQ(crew->capacity, 0);
}

TEST_F(FieldsConfigTest, OnlyTheMarkOnTheComponentsOwnClassCounts) {
    EXPECT_TRUE(TarnConfigurableAttribute::IsDefined<CrewManager>());
    EXPECT_FALSE(TarnConfigurableAttribute::IsDefined<NightCrewManager>());
    EXPECT_FALSE(TarnConfigurableAttribute::IsDefined<CrewManagerBase>());
    // These items name unmarked classes exactly. Execute asks IsDefined before it looks for an
    // item, so they never get as far as being matched with their components.
    config->fields = {Item("NightCrewManager", "capacity", 10), Item("CrewManagerBase", "actorCount", 10)};
    FieldItemConfig tween;
    tween.type = "StackSequencer";
    tween.field = "tweenDuration";
    tween.floatValue = 9.0f;
    config->fields.push_back(tween);
    // The three items before it name other classes, so the marked crew passes them over and takes
    // this fourth one.
    config->fields.push_back(Item("CrewManager", "capacity", 20));

    GameObject* site = World().CreateObject("Site");
    auto* night = site->AddComponent<NightCrewManager>();
    auto* base = site->AddComponent<CrewManagerBase>();
    auto* sequencer = site->AddComponent<StackSequencer>();
    auto* crew = site->CreateChild("Crew")->AddComponent<CrewManager>();
    FieldsConfig::Execute(*site);
    EXPECT_EQ(night->capacity, 3);
    EXPECT_EQ(base->actorCount, 1);
    EXPECT_FLOAT_EQ(sequencer->tweenDuration, 0.3f);
    EXPECT_EQ(crew->capacity, 20) << "the marked child still takes its own item";
}

TEST_F(FieldsConfigTest, InactiveComponentsAndObjectsBelowTheRootTakeOverridesToo) {
    config->fields = {Item("CrewManager", "capacity", 10)};
    GameObject* site = World().CreateObject("Site");
    GameObject* hidden = site->CreateChild("Hidden");
    // The dormant crew sits below a switched-off object, while the other is itself disabled on an
    // active object. Execute gathers both because it passes true to GetComponentsInChildren.
    hidden->SetActive(false);
    auto* dormant = hidden->CreateChild("Crew")->AddComponent<CrewManager>();
    auto* disabled = site->AddComponent<CrewManager>();
    disabled->SetEnabled(false);
    FieldsConfig::Execute(*site);
    EXPECT_EQ(dormant->capacity, 10);
    EXPECT_EQ(disabled->capacity, 10);
}

TEST_F(FieldsConfigTest, APathNeverMatchesAnInactiveObject) {
    // The scene lookup only finds active objects, so a path item waits until the object is switched on.
    config->fields = {Item("CrewManager", "capacity", 10, "Yard/Crew")};
    GameObject* crewObject = World().CreateObject("Yard")->CreateChild("Crew");
    auto* crew = crewObject->AddComponent<CrewManager>();
    crewObject->SetActive(false);
    // The class matches, but the lookup of Yard/Crew finds nothing, so capacity keeps its default
    // of 3.
    FieldsConfig::Execute(crewObject);
    EXPECT_EQ(crew->capacity, 3);
    crewObject->SetActive(true);
    FieldsConfig::Execute(crewObject);
    EXPECT_EQ(crew->capacity, 10);
}

TEST_F(FieldsConfigTest, NothingIsAppliedWithoutALiveRegisteredConfig) {
    config->fields = {Item("CrewManager", "capacity", 10)};
    auto* crew = World().CreateObject("Crew")->AddComponent<CrewManager>();
    // The registration is a handle, so nothing has to unregister the config: once it is destroyed,
    // Instance returns null.
    World().Destroy(&config->GetGameObject());
    test.RunFrames(1);
    EXPECT_EQ(FieldsConfig::Instance(platform::testing::RunningProcess()), nullptr);
    FieldsConfig::Execute(crew->GetGameObject());
    // A nullptr argument selects the pointer overload, which returns at once.
    FieldsConfig::Execute(nullptr);
    EXPECT_EQ(crew->capacity, 3);
}

TEST_F(FieldsConfigTest, TheLastConfigCreatedIsTheRegisteredOne) {
    config->fields = {Item("CrewManager", "capacity", 10)};
    // Its OnCreate overwrites the registration while the first config stays alive. The two lists
    // are not merged, so the crew below gets 20 and the item for 10 is not consulted.
    auto* later = World().CreateObject("Later")->AddComponent<FieldsConfig>();
    later->fields = {Item("CrewManager", "capacity", 20)};
    EXPECT_EQ(FieldsConfig::Instance(platform::testing::RunningProcess()), later);
    auto* crew = World().CreateObject("Crew")->AddComponent<CrewManager>();
    FieldsConfig::Execute(crew->GetGameObject());
    EXPECT_EQ(crew->capacity, 20);

    // A config switched on late registers when it is created, at its first activation.
    GameObject* dormant = World().CreateObject("Dormant");
    dormant->SetActive(false);
    auto* latest = dormant->AddComponent<FieldsConfig>();
    EXPECT_EQ(FieldsConfig::Instance(platform::testing::RunningProcess()), later);
    dormant->SetActive(true);
    EXPECT_EQ(FieldsConfig::Instance(platform::testing::RunningProcess()), latest);
}

TEST(FieldsConfig, ARestartStartsWithNoConfig) {
    RegisterTestTypes();
    platform::MemoryStore store;
    {
        // The block ends the first run before the second starts. The registration lives in the
        // process statics, so it goes with them, even though both runs share one store.
        platform::testing::TestWorld first(store);
        first.GetWorld().CreateObject("Config")->AddComponent<FieldsConfig>();
        ASSERT_NE(FieldsConfig::Instance(platform::testing::RunningProcess()), nullptr);
    }
    platform::testing::TestWorld second(store);
    EXPECT_EQ(FieldsConfig::Instance(platform::testing::RunningProcess()), nullptr);
}

TEST(FieldsConfig, TheStaticEntryPointsDoNothingOutsideAProcess) {
    // A template has no world, so Execute has no process to ask for a config and returns before
    // gathering components.
    std::unique_ptr<GameObject> templ = GameObject::CreateTemplate("Crew");
    auto* crew = templ->AddComponent<CrewManager>();
    FieldsConfig::Execute(*templ);
    EXPECT_EQ(crew->capacity, 3);
}

// Keys left out keep the member defaults: the second and third items give no active, so they stay
// true. Both match the crew in the yard, the second by its path and the third by an empty object
// name.
constexpr const char* kAuthoredScene = R"({
  "version": 1,
  "objects": [
    {"name": "Config", "components": [{"type": "FieldsConfig", "fields": {
      "gameSpeed": 1.5,
      "fields": [
        {"active": false, "type": "CrewManager", "field": "capacity", "intValue": 5},
        {"type": "CrewManager", "sceneObjectName": "Yard/Crew", "field": "title", "stringValue": "yard"},
        {"type": "CrewManager", "field": "tickDuration", "floatValue": 0.25, "boolValue": true}
      ]}}]},
    {"name": "Yard", "children": [{"name": "Crew", "components": [{"type": "CrewManager"}]}]}
  ]
})";

TEST_F(FieldsConfigTest, AConfigIsAuthoredInASceneFile) {
    // The fixture's config is removed first, so an instance registered after loading can only be
    // the authored one.
    World().Destroy(&config->GetGameObject());
    test.RunFrames(1);
    const platform::SceneFileResult result = platform::LoadSceneText(kAuthoredScene, "tuning.json", World());
    ASSERT_TRUE(result.ok) << (result.problems.empty()
                                   ? ""
                                   : platform::FormatSceneFileProblem(result.problems[0]));
    FieldsConfig* authored = FieldsConfig::Instance(platform::testing::RunningProcess());
    ASSERT_NE(authored, nullptr);
    EXPECT_FLOAT_EQ(authored->gameSpeed, 1.5f);
    ASSERT_EQ(authored->fields.size(), 3u);
    EXPECT_FALSE(authored->fields[0].active);
    EXPECT_EQ(authored->fields[0].intValue, 5);
    EXPECT_TRUE(authored->fields[1].active) << "items are active unless authored otherwise";
    EXPECT_EQ(authored->fields[1].sceneObjectName, "Yard/Crew");
    EXPECT_TRUE(authored->fields[2].boolValue);

    // Objects placed in the scene take overrides only when they pass through a helper.
    auto* crew = World().Find("Yard/Crew")->GetComponent<CrewManager>();
    EXPECT_EQ(crew->title, "crew");
    // The first item is inactive, the second matches by path and sets title, and the third, which
    // would set tickDuration to 0.25, is not tried.
    FieldsConfig::Execute(World().Find("Yard"));
    EXPECT_EQ(crew->title, "yard");
    EXPECT_FLOAT_EQ(crew->tickDuration, 0.5f) << "the second matching item is never reached";
}

TEST_F(FieldsConfigTest, AnAuthoredValueOfTheWrongKindIsAProblemWithItsPlace) {
    struct Case {
        const char* item;
        const char* path;
    };
    // In the paths, the first "fields" is the component's field object and the second is
    // FieldsConfig's own list, so /fields/fields/0/intValue is the intValue of its first item.
    // Values are not converted: 2.5 is refused for an int and 1 for a bool. An unknown key such as
    // feild is a problem too.
    const Case cases[] = {
        {R"({"type": "CrewManager", "field": "capacity", "intValue": "ten"})", "/fields/fields/0/intValue"},
        {R"({"type": "CrewManager", "field": "capacity", "intValue": 2.5})", "/fields/fields/0/intValue"},
        {R"({"type": "CrewManager", "field": "autoHire", "boolValue": 1})", "/fields/fields/0/boolValue"},
        {R"({"type": "CrewManager", "field": "title", "stringValue": 5})", "/fields/fields/0/stringValue"},
        {R"({"type": "CrewManager", "feild": "capacity"})", "/fields/fields/0/feild"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Wraps the item in a scene with one object and one component, which is why each expected
        // path starts with /objects/0/components/0.
        const std::string text =
            std::string(R"({"version": 1, "objects": [{"name": "Tuning", "components": [)") +
            R"({"type": "FieldsConfig", "fields": {"fields": [)" + c.item + "]}}]}]}";
        const platform::SceneFileResult result = platform::LoadSceneText(text, "tuning.json", World());
        ASSERT_FALSE(result.ok);
        ASSERT_FALSE(result.problems.empty());
        EXPECT_EQ(result.problems[0].file, "tuning.json");
        EXPECT_EQ(result.problems[0].jsonPath, std::string("/objects/0/components/0") + c.path);
        EXPECT_EQ(World().Find("Tuning"), nullptr) << "nothing of a file with a problem reaches the game";
    }
    // Each refused file held a FieldsConfig, which would have taken over the registration when
    // created; finding the fixture's config still registered shows that none was.
    EXPECT_EQ(FieldsConfig::Instance(platform::testing::RunningProcess()), config);
}

}  // namespace
}  // namespace configurable_tests
