/*
 * Checks how storage keys are formed, when they become fixed and which components load by
 * themselves. Buildings are wired by hand or read from scene text, then a StorableBehaviour
 * beneath them is asked for its key, which joins the owner chain of its building to its own object
 * name. Since the first read settles a component's key, the order of renames, setters and reads is
 * what several tests are about.
 */
#include <string>

#include <gtest/gtest.h>

#include "building_tree/building_base.h"
#include "building_tree/building_tree_types.h"
#include "frame/frame_types.h"
#include "frame/storable_behaviour.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/testing/test_world.h"

namespace {

using platform::GameObject;
using platform::testing::TestWorld;

/// Counts its loads, as a persisted component reads its state.
class CountingStorable : public StorableBehaviour {
public:
    void Load() override { ++loads; }
    int loads = 0;
};

struct StorageKeyTest : ::testing::Test {
    TestWorld test;
    // Must stay declared after `test`: members are initialised in declaration order, and this
    // reference is taken from it.
    platform::World& world = test.GetWorld();

    // Runs before each test, so both registrations are repeated when several tests share a
    // process.
    void SetUp() override {
        RegisterFrameTypes();
        RegisterBuildingTreeTypes();
    }

    /// A building named `name` under `parent`, owned by `owner`.
    BuildingBase* Building(const std::string& name, GameObject* parent = nullptr,
                           BuildingBase* owner = nullptr) {
        GameObject* object = parent ? parent->CreateChild(name) : world.CreateObject(name);
        auto* building = object->AddComponent<BuildingBase>();
        // Set directly because Init is not called here; without an owner the building is a root
        // and its key is its bare name.
        building->owner = owner;
        return building;
    }
};

TEST_F(StorageKeyTest, ChainsTheNamesOfTheBuildingsThatLedToTheObject) {
    BuildingBase* root = Building("R");
    // A site's building is a child of the site and named after it.
    BuildingBase* built = Building("S", root->GetGameObject().CreateChild("S_site"), root);
    // S_site and T_site appear in none of the expected keys, because a building's key follows
    // `owner` and not the object hierarchy.
    BuildingBase* deeper = Building("T", built->GetGameObject().CreateChild("T_site"), built);
    struct Case {
        const char* name;
        GameObject* parent;
        const char* key;
    };
    const Case cases[] = {
        {"Loose", nullptr, "Loose"},
        {"Shelf", &root->GetGameObject(), "R_Shelf"},
        {"Shelf", &built->GetGameObject(), "R_S_Shelf"},
        // Only buildings count: plain objects between do not add to the key.
        {"Stack", built->GetGameObject().CreateChild("Props")->CreateChild("Row"), "R_S_Stack"},
        {"P", &deeper->GetGameObject(), "R_S_T_P"},
    };
    for (const Case& c : cases) {
        GameObject* object = c.parent ? c.parent->CreateChild(c.name) : world.CreateObject(c.name);
        auto* storable = object->AddComponent<StorableBehaviour>();
        EXPECT_EQ(storable->StorageKey(), c.key);
    }
    EXPECT_EQ(deeper->StorageKey(), "R_S_T");
}

TEST_F(StorageKeyTest, APaymentPointRenamedBeforeFirstUseKeysItsMoneyUnderItsSite) {
    BuildingBase* root = Building("HarbourBase");
    GameObject* site = root->GetGameObject().CreateChild("mirel_2");
    auto* point = site->CreateChild("Interactor")->AddComponent<StorableBehaviour>();
    // The rename has to come before the first StorageKey call, which would otherwise settle the
    // key on "Interactor". The site is a plain object and adds nothing itself; its name gets into
    // the key only through this new name.
    point->GetGameObject().SetName(site->Name() + "_interactor");
    EXPECT_EQ(point->StorageKey() + "_money", "HarbourBase_mirel_2_interactor_money");
}

TEST_F(StorageKeyTest, TheKeyIsWorkedOutOnceWhileTheBuildingKeyFollowsRenames) {
    BuildingBase* root = Building("R");
    auto* storable = root->GetGameObject().CreateChild("P")->AddComponent<StorableBehaviour>();
    EXPECT_EQ(storable->StorageKey(), "R_P");
    // Both renames follow the first read. The component keeps "R_P", while the building works its
    // key out again on each call and answers "Renamed".
    storable->GetGameObject().SetName("Q");
    root->GetGameObject().SetName("Renamed");
    EXPECT_EQ(storable->StorageKey(), "R_P");
    EXPECT_EQ(root->StorageKey(), "Renamed");
    EXPECT_EQ(storable->ParentBuilding(), root);
}

TEST_F(StorageKeyTest, AKeyOrBuildingSetBeforeFirstUseWinsOverTheScheme) {
    BuildingBase* root = Building("R");
    BuildingBase* other = Building("Other");
    auto* fixedKey = root->GetGameObject().CreateChild("P")->AddComponent<StorableBehaviour>();
    fixedKey->SetStorageKey("PlayerPosition");
    EXPECT_EQ(fixedKey->StorageKey(), "PlayerPosition");
    auto* fixedBuilding = root->GetGameObject().CreateChild("P")->AddComponent<StorableBehaviour>();
    // The object still sits under R, yet the key starts with "Other": an explicitly set building
    // takes precedence over the one found among the parents.
    fixedBuilding->SetParentBuilding(other);
    EXPECT_EQ(fixedBuilding->StorageKey(), "Other_P");
}

TEST_F(StorageKeyTest, ALoopOfOwnersCutsTheKeyWithAnErrorInsteadOfRecursing) {
    BuildingBase* a = Building("A");
    BuildingBase* b = Building("B", &a->GetGameObject(), a);
    // Closes the loop A, B, A. Read from B, the chain collects B and then A, stops when B turns up
    // again, and is joined from its far end: "A" first, then "A_B".
    a->owner = b;
    EXPECT_EQ(b->StorageKey(), "A_B");
    EXPECT_TRUE(test.LogContains("form a loop"));
}

TEST_F(StorageKeyTest, OnlyPermanentComponentsLoadWhenFirstEnabled) {
    auto* permanent = world.CreateObject("Kept")->AddComponent<CountingStorable>();
    permanent->isPermanent = true;
    auto* passing = world.CreateObject("Passing")->AddComponent<CountingStorable>();
    EXPECT_EQ(permanent->loads, 0) << "first enable waits for the start pass";
    // Several frames rather than one, so the count of exactly 1 also shows that later frames do
    // not load again.
    test.RunFrames(3);
    EXPECT_EQ(permanent->loads, 1);
    EXPECT_EQ(passing->loads, 0);
}

TEST_F(StorageKeyTest, ScenesAuthorBuildingsAndPersistedComponentsByTheirQualifiedNames) {
    // Mixes the qualified type name with the short "BuildingBase", and both must resolve. The
    // outer "Site" has no components and stands for the construction site; the inner one is the
    // building, linked to Root through its `owner` field.
    const platform::SceneFileResult loaded = platform::LoadSceneText(R"({"version": 1, "objects": [
        {"name": "Root", "components": [{"type": "Tarn.Engines.IAE.Base.BuildingBase"}], "children": [
          {"name": "Site", "children": [
            {"name": "Site", "components": [
              {"type": "BuildingBase", "fields": {"owner": {"object": "Root"}}}], "children": [
              {"name": "Shelf", "components": [
                {"type": "Tarn.Engines.IAE.Base.StorableBehaviour", "fields": {"isPermanent": true}}]}]}]}]}]})",
                                                                     "keys.json", world);
    ASSERT_TRUE(loaded.ok) << platform::FormatSceneFileProblem(loaded.problems.at(0));
    GameObject* shelfObject = world.Find("Root/Site/Site/Shelf");
    ASSERT_NE(shelfObject, nullptr);
    auto* shelf = shelfObject->GetComponent<StorableBehaviour>();
    ASSERT_NE(shelf, nullptr);
    EXPECT_TRUE(shelf->isPermanent);
    // "Site" occurs twice in the object path but once in the key, since only the inner object is a
    // building.
    EXPECT_EQ(shelf->StorageKey(), "Root_Site_Shelf");
}

}  // namespace
