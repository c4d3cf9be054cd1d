/*
 * Follows trees of buildings through restoring, live purchase, unlocking and scale-in. Most scenes
 * are written as templates, inner buildings first, and given to Floors, which creates the live
 * root in the first frame; live objects are therefore looked up by name after it. A building made
 * by a site takes that site's name, and its storage key is the owner's key plus that name, so Shed
 * built by B inside A's Hall is stored as Base_A_B. A restart is a second GameRun over the same
 * MemoryStore, which has to outlive both runs.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "construction/constructor_dependency.h"
#include "construction/constructor_prefs_dependency.h"
#include "construction/event_activator.h"
#include "construction/i_indexed_machine.h"
#include "construction/i_upgradable.h"
#include "construction/indexed_constructor.h"
#include "construction/upgrade_activator.h"
#include "construction/upgrade_constructor.h"
#include "construction_test_support.h"
#include "frame/current_game.h"
#include "frame/game_manager.h"
#include "platform/scene/process.h"
#include "platform/testing/service_recorder.h"
#include "platform/testing/trigger_spy.h"
#include "platform/scene/tweens/tweens.h"

namespace {

using construction_test::AddBuildingTemplate;
using construction_test::AddFloors;
using construction_test::AddPlayer;
using construction_test::AddProductPad;
using construction_test::AddReportingSite;
using construction_test::AddSite;
using construction_test::GameRun;
using construction_test::Named;
using platform::GameObject;
using platform::MemoryStore;
using platform::World;
using platform::testing::ServiceRecorder;

/// Runs a check at its first update: by then the start pass of the first frame is over.
class FirstUpdateProbe : public platform::Component {
public:
    // Called at most once, in the first update. If it is still empty by then, `ran` becomes true
    // all the same and a check set later is not called, so it must be set before the first frame.
    std::function<void()> check;
    bool ran = false;
    void OnUpdate() override {
        if (!ran && check)
            check();
        ran = true;
    }
};

/// A facility with levels that counts its upgrades.
class CountingFacility : public platform::Component, public IUpgradable {
public:
    // Counts calls to Upgrade alone; LoadUpgrades is empty, so loading cannot change the number.
    int upgrades = 0;
    void Upgrade() override { ++upgrades; }
    void LoadUpgrades() override {}
};

/// An output machine that remembers its index and the index it had when it first started.
class IndexedMachine : public platform::Component, public IIndexedMachine {
public:
    // The two defaults differ so that a failure can be told apart: `indexAtStart` stays -2 if the
    // machine was not enabled, and becomes -1 if it was enabled before it got its index.
    int index = -1;
    int indexAtStart = -2;
    void SetIndex(int value) override { index = value; }
    void OnFirstEnable() override { indexAtStart = index; }
};

// ---------------------------------------------------------------------------------------------------------
// Restore at start.

/// Base: site A (paid with 10) builds Hall, which holds site B (paid with 20) that builds Shed. Both report
/// their construction.
void AddChain(World& world) {
    // The innermost building comes first because a site needs the template it builds: Shed for B,
    // then Hall for A, then Base for Floors.
    Building* shed = AddBuildingTemplate(world, "Shed");
    Building* hall = AddBuildingTemplate(world, "Hall");
    AddReportingSite(*hall, "B", *shed, 20);
    Building* base = AddBuildingTemplate(world, "Base");
    AddReportingSite(*base, "A", *hall, 10);
    AddFloors(world, *base);
}

TEST(BuildingTree, AStoredPaidChainIsRebuiltWithinTheFirstStartPassWithoutAnimationOrReports) {
    MemoryStore store;
    // Both sites are marked as paid. B's key contains A's name as well, because the Hall it stands
    // in is itself stored as Base_A. The total of 2 matches these two purchases and must not grow.
    store.SetInt("Base_A_interactor_money", 0);
    store.SetInt("Base_A_B_interactor_money", 0);
    store.SetInt(GameManager::kTotalConstructionsKey, 2);
    GameRun run(store);
    World& world = run.World();
    ServiceRecorder events;

    // Both flags start at the failing value, so a probe that does not run cannot let the test
    // pass.
    bool chainBuilt = false;
    bool stillAnimating = true;
    auto* probe = world.CreateObject("Probe")->AddComponent<FirstUpdateProbe>();
    AddChain(world);
    // The tree is inspected from inside the frame. After RunFrames returns, a tree finished in the
    // start pass would look the same as one finished later in that frame.
    probe->check = [&] {
        const Constructor* b = Named<Constructor>(world, "B");
        const Building* shed = Named<Building>(world, "B");
        chainBuilt = b && b->isBuilt() && shed && shed->StorageKey() == "Base_A_B";
        // A Shed that was not found counts as still animating. Otherwise it must be at full scale
        // with no tween running, since either sign alone could miss an animation.
        stillAnimating = !shed || shed->GetTransform().LocalScale() != glm::vec3(1.0f) ||
                         platform::IsTweening(shed->GetTransform());
    };
    run.test->RunFrames(1);

    ASSERT_TRUE(probe->ran);
    EXPECT_TRUE(chainBuilt) << "the second level of the tree was not rebuilt before the first update";
    EXPECT_FALSE(stillAnimating);
    EXPECT_EQ(Named<ConstructorProductInteractor>(world, "A_interactor"), nullptr) << "paid points go";
    EXPECT_TRUE(events.Names().empty()) << events.Describe();
    EXPECT_TRUE(run.ads.requests.empty());
    EXPECT_FALSE(run.test->LogContains("Construction built"));
    EXPECT_EQ(GameManager::TotalConstructionsBought(platform::testing::RunningProcess()), 2);
}

// ---------------------------------------------------------------------------------------------------------
// Camera visits to unlocked sites.

/// Base: site A (paid with 10 at the origin) builds Hall; site C depends on A; site P waits for the stored
/// "tutorial-done" = 1; site N has no dependencies.
void AddUnlockScene(World& world) {
    Building* hall = AddBuildingTemplate(world, "Hall");
    Building* base = AddBuildingTemplate(world, "Base");
    Constructor* a = AddSite(base->GetGameObject(), "A", hall);
    AddProductPad(*a, 10);
    Constructor* c = AddSite(base->GetGameObject(), "C");
    // The pad at A reaches 1.5 units from the origin, so at 20 units to either side C and P stand
    // well clear of the player who pays there.
    c->GetGameObject().GetTransform().SetLocalPosition({20.0f, 0.0f, 0.0f});
    // This names the A of the same template. The live C has to follow the live A, or buying A
    // would not unlock it.
    c->GetGameObject().AddComponent<ConstructorDependency>()->constructors.emplace_back(a);
    Constructor* p = AddSite(base->GetGameObject(), "P");
    p->GetGameObject().GetTransform().SetLocalPosition({-20.0f, 0.0f, 0.0f});
    p->GetGameObject().AddComponent<ConstructorPrefsDependency>()->definitons.push_back({"tutorial-done", 1});
    AddSite(base->GetGameObject(), "N");
    AddFloors(world, *base);
}

TEST(BuildingTree, ASiteUnlockedLiveAppearsWithOneCameraVisitAndNeverAgainAfterARestart) {
    MemoryStore store;
    {
        // The scope ends this run before the next one starts, so nothing but the store carries
        // over.
        GameRun run(store);
        World& world = run.World();
        AddUnlockScene(world);
        AddPlayer(world, {0.0f, 0.0f, 0.0f});
        run.test->RunFrames(1);
        Constructor* c = Named<Constructor>(world, "C");
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->GetGameObject().ActiveSelf());

        // Here the purchase goes through the pad: the player stands on it and pays the 10 over
        // time, with 10 seconds as the limit.
        ASSERT_TRUE(run.test->RunUntil([&] { return Named<Constructor>(world, "A")->isBuilt(); }, 10.0));
        EXPECT_TRUE(c->GetGameObject().ActiveSelf()) << "the dependent site appears right after the purchase";
        EXPECT_EQ(run.camera.visits, std::vector<std::string>{"C"});
        // This stored mark is what the second run starts with, next to A's paid amount.
        EXPECT_EQ(store.GetInt("Base_C_focused"), 1);
        // Another second leaves time for a repeated visit to show up.
        run.test->RunFor(1.0);
        EXPECT_EQ(run.camera.visits.size(), 1u);
        // Exactly the price has left the balance, even though the paying ticks speed up.
        EXPECT_EQ(CurrentGame(platform::testing::RunningProcess()).money.Get(),
                  CurrentGame::kStartingMoney - 10);
    }
    {
        GameRun run(store);
        World& world = run.World();
        AddUnlockScene(world);
        // No player is added, so A can be built here only by restoring it. C then appears through
        // its dependency, yet without a visit.
        run.test->RunFrames(2);
        const Constructor* c = Named<Constructor>(world, "C");
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->GetGameObject().ActiveSelf());
        EXPECT_TRUE(run.camera.visits.empty()) << "the restart visited the site again";
    }
}

TEST(BuildingTree, ASiteWhoseDependenciesHeldFromTheStartNeverAsksForACameraVisit) {
    MemoryStore store;
    // Written before the run starts, so P's condition holds from the first frame and P is not
    // unlocked later.
    store.SetInt("tutorial-done", 1);
    GameRun run(store);
    World& world = run.World();
    AddUnlockScene(world);
    AddPlayer(world, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(run.test->RunUntil([&] { return Named<Constructor>(world, "A")->isBuilt(); }, 10.0));
    // A further refresh gives P and N one more chance to ask for a visit; neither may take it.
    Named<Building>(world, "Base")->RefreshConstructors();
    run.test->RunFrames(1);

    EXPECT_TRUE(Named<Constructor>(world, "P")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Named<Constructor>(world, "N")->GetGameObject().ActiveSelf());
    EXPECT_EQ(run.camera.visits, std::vector<std::string>{"C"}) << "only the site unlocked by the purchase";
    // The key itself must be absent; a stored 0 would fail this check as well.
    EXPECT_FALSE(store.HasKey("Base_P_focused"));
    EXPECT_FALSE(store.HasKey("Base_N_focused"));
}

// ---------------------------------------------------------------------------------------------------------
// Site kinds.

TEST(BuildingTree, OnlyALivePurchaseOfAnUpgradeSiteUpgradesItsFacility) {
    // The site has an UpgradeActivator in all three cases. The restored plain site still upgrades
    // once, which shows that the 0 of the restored upgrade site comes from its kind of constructor
    // and not from restoring as such.
    struct Case {
        const char* name;
        bool upgradeSite;
        bool restored;
        int upgrades;
    } const cases[] = {
        {"upgrade site bought live", true, false, 1},
        {"upgrade site restored", true, true, 0},
        {"plain site restored", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        if (c.restored)
            store.SetInt("Base_U_interactor_money", 0);
        GameRun run(store);
        World& world = run.World();
        Building* level2 = AddBuildingTemplate(world, "Level2");
        Building* base = AddBuildingTemplate(world, "Base");
        base->GetGameObject().AddComponent<CountingFacility>();
        Constructor* site = c.upgradeSite ? AddSite<UpgradeConstructor>(base->GetGameObject(), "U", level2)
                                          : AddSite(base->GetGameObject(), "U", level2);
        site->GetGameObject().AddComponent<UpgradeActivator>();
        AddProductPad(*site, 10);
        AddFloors(world, *base);
        // A restored site is built during this frame, while a live one still waits for the Build
        // call below.
        run.test->RunFrames(1);
        if (!c.restored)
            Named<Constructor>(world, "U")->Build(true);

        EXPECT_NE(Named<Building>(world, "U"), nullptr) << "the building is re-created either way";
        // The facility is looked up in the world because the one added above belongs to the
        // template; the upgrade reaches the live copy.
        EXPECT_EQ(world.FindObjectOfType<CountingFacility>()->upgrades, c.upgrades);
    }
}

TEST(BuildingTree, AnIndexedSiteGivesItsMachineItsIndexBeforeTheMachineStarts) {
    MemoryStore store;
    GameRun run(store);
    World& world = run.World();
    Building* line = AddBuildingTemplate(world, "Line");
    line->GetGameObject().CreateChild("Machine")->AddComponent<IndexedMachine>();
    // Base is a live object here, not a template, so the site pointers stay valid for setting the
    // index and calling Build directly.
    GameObject* base = world.CreateObject("Base");
    auto* indexed = AddSite<IndexedConstructor>(*base, "Output2", line);
    indexed->machineIndex = 2;
    auto* bare = AddSite<IndexedConstructor>(*base, "Empty", AddBuildingTemplate(world, "Nothing"));
    // Added after both sites, so that they are already there when the building is set up.
    base->AddComponent<Building>()->Init(nullptr, "Base", false);

    indexed->Build(false);
    bare->Build(false);
    run.test->RunFrames(1);
    const IndexedMachine* machine = world.FindObjectOfType<IndexedMachine>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->index, 2);
    // A 2 here means the index was set before OnFirstEnable ran; setting it afterwards would leave
    // -1.
    EXPECT_EQ(machine->indexAtStart, 2);
    EXPECT_TRUE(run.test->LogContains("built no output machine")) << "a site without a machine says so";
    // Finding no machine costs the site a warning, not its built state.
    EXPECT_TRUE(bare->isBuilt());
}

TEST(BuildingTree, BuildingTwiceMakesOneBuildingAndReportsOnce) {
    MemoryStore store;
    GameRun run(store);
    World& world = run.World();
    Building* hall = AddBuildingTemplate(world, "Hall");
    Building* base = AddBuildingTemplate(world, "Base");
    AddSite(base->GetGameObject(), "A", hall)->GetGameObject().AddComponent<EventActivator>();
    AddFloors(world, *base);
    run.test->RunFrames(1);
    ServiceRecorder events("publisher");

    Constructor* a = Named<Constructor>(world, "A");
    a->Build(true);
    // Comes with no frame in between, so the first building is still at the start of its scale-in
    // when the second call arrives.
    a->Build(true);
    // Half a second outlasts the 0.3 second scale-in, so anything the second call had started
    // would have shown by now.
    run.test->RunFor(0.5);

    EXPECT_EQ(world.FindObjectsOfType<Building>().size(), 2u) << "the root and one hall";
    EXPECT_EQ(events.Count("Construction"), 1u);
    EXPECT_EQ(run.ads.requests.size(), 1u);
    EXPECT_EQ(GameManager::TotalConstructionsBought(platform::testing::RunningProcess()), 1);
}

TEST(BuildingTree, FloorsStartTheWorldFromTheirFirstTemplateAndWithoutOneMakeNothing) {
    MemoryStore store;
    GameRun run(store);
    World& world = run.World();
    Building* base = AddBuildingTemplate(world, "HarbourBase");
    AddSite(base->GetGameObject(), "A");
    AddFloors(world, *base);
    // This Floors has an empty `shops` list. The single building counted below shows that it made
    // none.
    world.CreateObject("Empty")->AddComponent<Floors>();
    run.test->RunFrames(1);

    const std::vector<Building*> buildings = world.FindObjectsOfType<Building>();
    ASSERT_EQ(buildings.size(), 1u);
    EXPECT_EQ(buildings[0]->StorageKey(), "HarbourBase");
    EXPECT_EQ(buildings[0]->GetGameObject().Parent(), nullptr);
    // The owner must be the live building, not the template the site was copied from.
    EXPECT_EQ(Named<Constructor>(world, "A")->ownerBuilding.Get(), buildings[0]);
    EXPECT_TRUE(run.test->LogContains("Floors 'Empty' has no building template"));
}

// ---------------------------------------------------------------------------------------------------------
// The scale-in of a building bought live.

/// Base: site A builds Hall, which holds a trigger pad "Spot" (with a spy) right where the player stands.
struct ScaleIn {
    // The order of these members matters: `run` is built over `store`, and `world` is taken from
    // `run`. Destruction goes the other way, so the run ends while its store still exists.
    MemoryStore store;
    GameRun run{store};
    World& world = run.World();
    Constructor* site = nullptr;

    ScaleIn() {
        platform::testing::TriggerSpy::RegisterType();
        Building* hall = AddBuildingTemplate(world, "Hall");
        GameObject* spot = hall->GetGameObject().CreateChild("Spot");
        auto* trigger = spot->AddComponent<platform::BoxCollider>();
        trigger->isTrigger = true;
        // Centred on the Hall at the origin, the pad covers the player's position from the moment
        // the Hall exists.
        trigger->size = {3.0f, 1.0f, 3.0f};
        spot->AddComponent<platform::testing::TriggerSpy>("spot");
        Building* base = AddBuildingTemplate(world, "Base");
        AddSite(base->GetGameObject(), "A", hall);
        AddFloors(world, *base);
        AddPlayer(world, {0.0f, 0.0f, 0.0f});
        run.test->RunFrames(1);
        // Taken after the first frame, so this is the site of the live Base and its Build makes a
        // live Hall.
        site = Named<Constructor>(world, "A");
    }
    // The live Hall bears the name of the site that built it. Null before the purchase and after
    // the Hall is destroyed.
    Building* Hall() { return Named<Building>(world, "A"); }
    platform::testing::TriggerSpy* Spy() {
        // The flag includes inactive ones, as in Named. Before the Hall is built there may be no
        // spy to find, so Trigger and Enters, which use the result unchecked, are for after Build.
        return world.FindObjectOfType<platform::testing::TriggerSpy>(true);
    }
    platform::BoxCollider* Trigger() { return Spy()->GetComponent<platform::BoxCollider>(); }
    size_t Enters() { return Spy()->Count(platform::ContactKind::TriggerEnter, "Player"); }
};

TEST(BuildingTree, ABuildingBoughtLiveIgnoresThePlayerUntilItsScaleInHasEnded) {
    ScaleIn scene;
    scene.site->Build(true);
    ASSERT_NE(scene.Hall(), nullptr);
    // Build itself sets the scale to zero, before a frame has run, so the building does not flash
    // up at full size.
    EXPECT_EQ(scene.Hall()->GetTransform().LocalScale(), glm::vec3(0.0f));

    // 0.3 s is 18 frames: off through the 17th, on at the 18th.
    scene.run.test->RunFrames(17);
    EXPECT_FALSE(scene.Trigger()->Enabled());
    EXPECT_FALSE(scene.Spy()->Enabled());
    EXPECT_EQ(scene.Enters(), 0u);
    EXPECT_LT(scene.Hall()->GetTransform().LocalScale().x, 1.0f);
    scene.run.test->RunFrames(1);
    EXPECT_TRUE(scene.Trigger()->Enabled());
    EXPECT_TRUE(scene.Spy()->Enabled());
    EXPECT_EQ(scene.Hall()->GetTransform().LocalScale(), glm::vec3(1.0f));

    // The player has not moved, so the enter can come only from the pad being switched on. Three
    // frames give it time to arrive and would also reveal a second one.
    scene.run.test->RunFrames(3);
    EXPECT_EQ(scene.Enters(), 1u) << "the player standing there is noticed once the pad is back";
}

TEST(BuildingTree, NoOtherTweenOnTheBuildingCanKeepItSwitchedOffOrSwitchItOnEarly) {
    // The cases remove, finish early or outlast the scale tween; the last tween runs for 1 second
    // against 0.3. The moment of switching on must follow its own time and not the state of the
    // tweens.
    struct Case {
        const char* name;
        std::function<void(platform::Transform&)> interfere;
    } const cases[] = {
        {"its tweens killed", [](platform::Transform& t) { platform::KillTweens(t); }},
        {"its tweens completed at once", [](platform::Transform& t) { platform::KillTweens(t, true); }},
        {"another scale tween", [](platform::Transform& t) { platform::TweenScale(t, 2.0f, 1.0); }},
        {"its object's tweens killed",
         [](platform::Transform& t) { platform::KillTweens(t.GetGameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleIn scene;
        scene.site->Build(true);
        // The interference comes partway through: 6 frames before it and 11 after make 17, where
        // the pad must still be off, and one more reaches the 18th, where it comes on.
        scene.run.test->RunFrames(6);
        c.interfere(scene.Hall()->GetTransform());
        scene.run.test->RunFrames(11);
        EXPECT_FALSE(scene.Trigger()->Enabled()) << "switched on before the scale-in's time";
        scene.run.test->RunFrames(1);
        EXPECT_TRUE(scene.Trigger()->Enabled());
        EXPECT_TRUE(scene.Spy()->Enabled());
    }
}

TEST(BuildingTree, DestroyingABuildingDuringItsScaleInCancelsTheSwitchOn) {
    ScaleIn scene;
    scene.site->Build(true);
    scene.run.test->RunFrames(5);
    // Held as a Ref because the collider goes away with its building; a plain pointer could not be
    // asked afterwards whether its object still lives.
    platform::Ref<platform::BoxCollider> trigger = scene.Trigger();
    scene.world.Destroy(&scene.Hall()->GetGameObject());
    // Runs well past the 18th frame, the moment at which a switch-on that was not cancelled would
    // act on destroyed components.
    scene.run.test->RunFor(1.0);
    EXPECT_FALSE(trigger.Alive());
    EXPECT_EQ(scene.Hall(), nullptr);
}

}  // namespace
