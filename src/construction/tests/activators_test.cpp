/*
 * Checks the components that react when a site is built, and the stored-value condition that can
 * keep a site hidden. A case makes its MemoryStore first and starts a GameRun over it, so seeded
 * values are in place before the first frame. A site gets built either by a direct Build call or
 * by a stored paid amount that the starting frames restore. Results are then read from the
 * recorded service events, the ad requests, the log and the active flags of scene objects.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "construction/constructor_prefs_dependency.h"
#include "construction/event_activator.h"
#include "construction/scene_object_activation_controller.h"
#include "construction/scene_object_activator.h"
#include "construction/upgrade_activator.h"
#include "construction_test_support.h"
#include "frame/game_manager.h"
#include "platform/scene/process.h"
#include "platform/services/service_event.h"
#include "platform/testing/service_recorder.h"

namespace {

using construction_test::AddBuildingTemplate;
using construction_test::AddFloors;
using construction_test::AddProductPad;
using construction_test::AddReportingSite;
using construction_test::AddSite;
using construction_test::GameRun;
using construction_test::Named;
using platform::GameObject;
using platform::MemoryStore;
using platform::ParamValue;
using platform::World;
using platform::testing::ServiceRecorder;
using Params = std::vector<std::pair<std::string, ParamValue>>;

/// Base: site A (paid with 10) builds Hall and reports its construction.
void AddReportingSite(World& world) {
    Building* hall = AddBuildingTemplate(world, "Hall");
    Building* base = AddBuildingTemplate(world, "Base");
    // This resolves to the construction_test overload, which takes the building and adds the
    // EventActivator and the pad, so it is not a recursive call.
    AddReportingSite(*base, "A", *hall, 10);
    AddFloors(world, *base);
}

TEST(EventActivator, ALivePurchaseCountsThenReportsThenAsksForAnInterstitial) {
    MemoryStore store;
    // Starting from 4 keeps the two reported numbers apart: the level carries the count before
    // this purchase, 4, and the construction report the raised total, 5.
    store.SetInt(GameManager::kTotalConstructionsKey, 4);
    GameRun run(store);
    World& world = run.World();
    AddReportingSite(world);
    // Floors creates the live Base in this frame; the site has to be looked up afterwards.
    run.test->RunFrames(1);
    ServiceRecorder publisher("publisher");

    Named<Constructor>(world, "A")->Build(true);

    EXPECT_TRUE(run.test->LogContains("[TARN][ANALYTICS] Construction built: Base_A Animate: true"));
    ASSERT_EQ(publisher.Names(), (std::vector<std::string>{"Level", "Construction"})) << publisher.Describe();
    EXPECT_EQ(publisher.Events()[0].params, (Params{{"level", int64_t{4}}}));
    EXPECT_EQ(publisher.Events()[1].params,
              (Params{{"building", std::string("Base_A")}, {"total_constructions", int64_t{5}}}));
    EXPECT_EQ(GameManager::TotalConstructionsBought(platform::testing::RunningProcess()), 5);
    ASSERT_EQ(run.ads.requests.size(), 1u);
    EXPECT_EQ(run.ads.requests[0].placement, InterstitialPlacement::Construction);
    const std::vector<platform::ServiceEvent>& all = run.test->GetProcess().ServiceEvents().Events();
    // `eventsBefore` is how many events had been sent when the ad was asked for, so the last of
    // them is at `eventsBefore - 1`. At 0 the unsigned subtraction would wrap, hence the assertion
    // first.
    ASSERT_GE(run.ads.requests[0].eventsBefore, 1u);
    EXPECT_EQ(all[run.ads.requests[0].eventsBefore - 1].name, "Construction")
        << "the interstitial comes after the report";
}

TEST(EventActivator, ARestoredSiteReportsNothing) {
    MemoryStore store;
    store.SetInt(GameManager::kTotalConstructionsKey, 4);
    // The key joins the building's key, the site's name and the payment point's suffix. A stored 0
    // means nothing is left to pay, so the site comes back built.
    store.SetInt("Base_A_interactor_money", 0);
    GameRun run(store);
    // Recording starts before the scene exists, so events sent during the restore would show up
    // too.
    ServiceRecorder events;
    AddReportingSite(run.World());
    run.test->RunFrames(2);

    ASSERT_TRUE(Named<Constructor>(run.World(), "A")->isBuilt());
    EXPECT_TRUE(events.Names().empty()) << events.Describe();
    EXPECT_FALSE(run.test->LogContains("Construction built"));
    EXPECT_TRUE(run.ads.requests.empty());
    EXPECT_EQ(GameManager::TotalConstructionsBought(platform::testing::RunningProcess()), 4);
}

TEST(EventActivator, WithoutASiteOnItsObjectItLogsAndReportsNothing) {
    MemoryStore store;
    GameRun run(store);
    ServiceRecorder events;
    auto* stray = run.World().CreateObject("Stray")->AddComponent<EventActivator>();
    stray->Activate(true, true);
    auto* upgrade = run.World().CreateObject("Nowhere")->AddComponent<UpgradeActivator>();
    upgrade->Activate(true, true);

    EXPECT_TRUE(events.Names().empty());
    EXPECT_TRUE(run.ads.requests.empty());
    EXPECT_TRUE(run.test->LogContains("'Stray' has no construction site"));
    EXPECT_TRUE(run.test->LogContains("'Nowhere' finds no upgradable facility"));
}

TEST(SceneObjectActivators, ObjectsSwitchAtSetUpAndOnBuildingLiveOrRestored) {
    // Both passes call Build directly and differ in `animate` alone; the restored pass needs no
    // stored key.
    for (const bool animate : {true, false}) {
        SCOPED_TRACE(animate ? "bought live" : "restored");
        MemoryStore store;
        GameRun run(store);
        World& world = run.World();
        GameObject* base = world.CreateObject("Base");
        GameObject* sign = base->CreateChild("Sign");
        GameObject* fence = base->CreateChild("Fence");
        GameObject* ruin = base->CreateChild("Ruin");
        fence->SetActive(false);
        Constructor* site = AddSite(*base, "A");
        site->GetGameObject().AddComponent<SceneObjectActivator>()->objects.emplace_back(sign);
        auto* swap = site->GetGameObject().AddComponent<SceneObjectActivationController>();
        swap->activateObjects.emplace_back(fence);
        swap->deactivateObjects.emplace_back(ruin);
        // The ruin starts in the wrong state for an unbuilt site, so finding it active later
        // proves that set-up showed it.
        ruin->SetActive(false);
        // The Building comes last, once the site and its activators are in place. The checks right
        // after it run without a frame, so set-up has to finish within this line.
        base->AddComponent<Building>()->Init(nullptr, "Base", false);

        EXPECT_FALSE(sign->ActiveSelf()) << "a sign shown in the scene hides while the site is unbuilt";
        EXPECT_FALSE(fence->ActiveSelf());
        EXPECT_TRUE(ruin->ActiveSelf());
        site->Build(animate);
        EXPECT_TRUE(sign->ActiveSelf());
        EXPECT_TRUE(fence->ActiveSelf());
        EXPECT_FALSE(ruin->ActiveSelf());
    }
}

TEST(ConstructorPrefsDependency, HoldsOnlyWhenEveryKeyHoldsItsInteger) {
    // An empty list holds because nothing in it can fail. The value 0 is used for the unwritten
    // key, the float and the text because a loose read would turn those into 0 and wrongly match.
    struct Case {
        const char* name;
        std::vector<ConstructorPrefsDefinition> definitons;
        bool holds;
    } const cases[] = {
        {"no definitions", {}, true},
        {"key never written", {{"never", 1}}, false},
        {"key never written, value 0", {{"never", 0}}, false},
        {"matching integer", {{"level", 3}}, true},
        {"other integer", {{"level", 2}}, false},
        {"a float under the key", {{"ratio", 0}}, false},
        {"text under the key", {{"label", 0}}, false},
        {"one of two fails", {{"level", 3}, {"never", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        store.SetInt("level", 3);
        store.SetFloat("ratio", 0.0f);
        store.SetString("label", "0");
        GameRun run(store);
        auto* dependency = run.World().CreateObject("Site")->AddComponent<ConstructorPrefsDependency>();
        dependency->definitons = c.definitons;
        EXPECT_EQ(dependency->Check(), c.holds);
    }
}

TEST(ConstructorPrefsDependency, AWaitingSiteAppearsOnceTheValueIsWrittenAndItsBuildingRefreshes) {
    MemoryStore store;
    GameRun run(store);
    World& world = run.World();
    Building* base = AddBuildingTemplate(world, "Base");
    // The condition goes on the template's site, and the copy that Floors makes carries it. The
    // site builds nothing, since just its visibility matters.
    AddSite(base->GetGameObject(), "Gate")
        ->GetGameObject()
        .AddComponent<ConstructorPrefsDependency>()
        ->definitons.push_back({"gate-open", 1});
    AddFloors(world, *base);
    run.test->RunFrames(1);
    GameObject& gate = Named<Constructor>(world, "Gate")->GetGameObject();
    EXPECT_FALSE(gate.ActiveSelf());

    store.SetInt("gate-open", 1);
    run.test->RunFrames(1);
    EXPECT_FALSE(gate.ActiveSelf()) << "nothing re-checks by itself";
    // The refresh takes effect within the call, so no frame is run before the next check.
    Named<Building>(world, "Base")->RefreshConstructors();
    EXPECT_TRUE(gate.ActiveSelf());
}

}  // namespace
