/*
 * Checks how components and objects are found: by class, interface or exact type, up and down the
 * hierarchy, across the world, and by name, path or tag. The fixture builds one small tree with an
 * active and an inactive branch, and most tests differ in whether the inactive one may be seen.
 * Downward and world-wide searches skip inactive objects unless passed true, while upward searches
 * ignore activity. Objects marked for destruction stay findable until a frame flushes them.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// Not derived from Component, so a lookup for it has to cast across from the component to its
// other base.
class IStackable {
public:
    virtual ~IStackable() = default;
};
class Shop : public Component {};
class OilShop : public Shop, public IStackable {};
class Label : public Component {};

struct LookupFixture : ::testing::Test {
    TestWorld test;
    GameObject* root = nullptr;
    GameObject* hiddenBranch = nullptr;
    GameObject* leaf = nullptr;

    // root[Shop] ─ a[Label] ─ leaf[OilShop]
    //            └ hidden(inactive)[OilShop, Label]
    void SetUp() override {
        root = test.GetWorld().CreateObject("Root");
        root->AddComponent<Shop>();
        GameObject* a = root->CreateChild("A");
        a->AddComponent<Label>();
        leaf = a->CreateChild("Leaf");
        leaf->AddComponent<OilShop>();
        hiddenBranch = root->CreateChild("Hidden");
        hiddenBranch->AddComponent<OilShop>();
        hiddenBranch->AddComponent<Label>();
        // Done last, so the branch's components were added while it was still active.
        hiddenBranch->SetActive(false);
    }
};

TEST_F(LookupFixture, SubclassesAndInterfacesMatchAndClassNameMatchingIsExact) {
    EXPECT_EQ(leaf->GetComponent<Shop>(), leaf->GetComponent<OilShop>());
    EXPECT_NE(leaf->GetComponent<IStackable>(), nullptr);
    Register<Shop>("Shop");
    // leaf holds an OilShop, which GetComponent<Shop> accepts but the exact match refuses; root
    // holds a plain Shop and passes both.
    EXPECT_EQ(leaf->GetComponentOfExactType(TypeOf<Shop>()), nullptr);
    EXPECT_EQ(root->GetComponentOfExactType(TypeOf<Shop>()), root->GetComponent<Shop>());
}

// Unrelated to the Machine of the instantiate tests: it sits in this file's unnamed namespace and
// is registered under a name of its own.
class Machine : public Component {};
class Pump : public Machine, public IStackable {};
class Valve : public Component {};
// Left unregistered on purpose of the table below, which needs a class known only to the
// language's cast.
class TestPump : public Pump {};

// Registered classes answer through the registry; a class nobody registered, or an interface, is still
// found through the language's own cast, so every mix answers exactly as before.
TEST(TypeLookups, RegisteredAndUnregisteredClassesAnswerAlike) {
    Register<Machine>("LookupMachine");
    // Base<Machine> records the relation in the registry, where a lookup for Machine can find a
    // Pump.
    Register<Pump>("LookupPump").Base<Machine>();
    Register<Valve>("LookupValve");
    TestWorld test;
    GameObject* object = test.GetWorld().CreateObject("Station");
    auto* valve = object->AddComponent<Valve>();
    auto* pump = object->AddComponent<Pump>();
    auto* testPump = object->CreateChild("Spare")->AddComponent<TestPump>();
    struct Case {
        const char* name;
        Component* found;
        Component* expected;
    };
    // The lookups run while the table is built, so the loop only compares pointers. In the
    // GetComponentInParent row the search starts at Spare, passes over the TestPump and ends at
    // the Valve on Station.
    const Case cases[] = {
        {"a registered base finds its registered subclass", object->GetComponent<Machine>(), pump},
        {"a registered class finds itself", object->GetComponent<Valve>(), valve},
        {"a registered class is no sibling", ComponentCast<Valve>(pump), nullptr},
        {"an unregistered subclass through its registered base",
         testPump->GetGameObject().GetComponent<Pump>(), testPump},
        {"the unregistered subclass itself", testPump->GetGameObject().GetComponent<TestPump>(), testPump},
        {"a subclass is not found by a sibling of its base", testPump->GetComponentInParent<Valve>(), valve},
        {"no unregistered subclass where there is none", object->GetComponent<TestPump>(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found, c.expected);
    }
    // Kept out of the table because the result is no Component pointer. The cast is needed as the
    // interface part of a Pump has an address of its own.
    EXPECT_EQ(object->GetComponent<IStackable>(), static_cast<IStackable*>(pump)) << "an interface";
    // The two are pump and the unregistered testPump, found through its registered base.
    EXPECT_EQ(test.GetWorld().FindObjectsOfType<Machine>().size(), 2u);
}

TEST_F(LookupFixture, DescendantSearchesArePreOrderOwnObjectFirstAndSkipInactiveUnlessTold) {
    EXPECT_EQ(root->GetComponentInChildren<Shop>(), root->GetComponent<Shop>());
    // The tree has two OilShops, but the one on the hidden branch is skipped.
    EXPECT_EQ(root->GetComponentsInChildren<OilShop>().size(), 1u);
    // Pre-order gives root, then A's subtree with leaf, then the hidden branch, hence the indices
    // below.
    const auto all = root->GetComponentsInChildren<Shop>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], leaf->GetComponent<Shop>());
    EXPECT_EQ(all[2], hiddenBranch->GetComponent<Shop>());
    // The skipping applies to the starting object too: hiddenBranch has a Label itself but is
    // inactive.
    EXPECT_EQ(hiddenBranch->GetComponentInChildren<Label>(), nullptr);
    EXPECT_NE(hiddenBranch->GetComponentInChildren<Label>(true), nullptr);
}

TEST_F(LookupFixture, AncestorSearchesIgnoreActivity) {
    // Sits below an inactive parent, so it is inactive in the hierarchy, and the upward search
    // still succeeds.
    GameObject* deep = hiddenBranch->CreateChild("Deep");
    EXPECT_EQ(deep->GetComponentInParent<OilShop>(), hiddenBranch->GetComponent<OilShop>());
    EXPECT_EQ(leaf->GetComponentInParent<Label>(), leaf->Parent()->GetComponent<Label>());
}

TEST_F(LookupFixture, SceneWideSearchesComeInCreationOrderAndSkipInactive) {
    GameObject* late = test.GetWorld().CreateObject("Late");
    late->AddComponent<OilShop>();
    const auto active = test.GetWorld().FindObjectsOfType<Shop>();
    // Root, leaf and late; the hidden OilShop is the fourth, counted only when true is passed.
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0], root->GetComponent<Shop>());
    EXPECT_EQ(active[2], late->GetComponent<Shop>());
    EXPECT_EQ(test.GetWorld().FindObjectsOfType<Shop>(true).size(), 4u);
}

TEST_F(LookupFixture, ObjectsByNamePathAndTagAreActiveOnly) {
    EXPECT_EQ(test.GetWorld().Find("Leaf"), leaf);
    EXPECT_EQ(test.GetWorld().Find("Root/A/Leaf"), leaf);
    // The object exists, but it is inactive, so it reads as not found.
    EXPECT_EQ(test.GetWorld().Find("Hidden"), nullptr);
    EXPECT_EQ(test.GetWorld().Find("Root/Missing"), nullptr);
    leaf->SetTag("Player");
    EXPECT_EQ(test.GetWorld().FindWithTag("Player"), leaf);
    leaf->SetActive(false);
    EXPECT_EQ(test.GetWorld().FindWithTag("Player"), nullptr);
}

TEST(ActivePaths, EachSegmentIsTheFirstOrTheKthActiveChildOfItsName) {
    TestWorld test;
    World& world = test.GetWorld();
    // Garage ─ Driller(inactive) ─ Button
    //        ├ Driller ─ Button
    //        └ Driller ─ Button
    GameObject* garage = world.CreateObject("Garage");
    std::vector<GameObject*> buttons;
    for (int i = 0; i < 3; ++i)
        buttons.push_back(garage->CreateChild("Driller")->CreateChild("Button"));
    // Leaves two active drillers, so an index counts from the second one created: [0] is
    // buttons[1], [1] is buttons[2], and [2] finds nothing although three children bear the name.
    buttons[0]->Parent()->SetActive(false);
    struct Case {
        const char* path;
        GameObject* expected;
    };
    // A malformed index, an empty segment and an empty path give null, just as a missing name
    // does.
    const Case cases[] = {
        {"Garage/Driller/Button", buttons[1]},
        {"Garage/Driller[0]/Button", buttons[1]},
        {"Garage/Driller[1]/Button", buttons[2]},
        {"Garage/Driller[2]/Button", nullptr},
        {"Garage", garage},
        {"Garage/Missing", nullptr},
        {"Garage/Driller[x]/Button", nullptr},
        {"Garage/Driller[]/Button", nullptr},
        {"Garage//Button", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.FindActivePath(c.path), c.expected) << c.path;
    // The engine's own lookup keeps its meaning: the first child of each name, active or not.
    EXPECT_EQ(world.Find("Garage/Driller/Button"), nullptr);
}

TEST_F(LookupFixture, ObjectsAwaitingDestructionAreFoundUntilTheFlush) {
    test.GetWorld().Destroy(leaf);
    EXPECT_EQ(test.GetWorld().Find("Leaf"), leaf);
    // The one found is leaf's own, already marked; the hidden branch's OilShop is skipped as
    // inactive.
    EXPECT_EQ(test.GetWorld().FindObjectsOfType<OilShop>().size(), 1u);
    test.RunFrames(1);
    EXPECT_EQ(test.GetWorld().Find("Leaf"), nullptr);
    EXPECT_TRUE(test.GetWorld().FindObjectsOfType<OilShop>().empty());
}

}  // namespace
}  // namespace platform
