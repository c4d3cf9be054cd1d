/*
 * Runs garage, check and constructor components in a headless game and follows a stored milestone
 * flag to what the player sees. Most cases put the flag in the store or leave it out, build a
 * small scene, run some frames, then compare object activity and the recorded camera visits. Order
 * matters: the flag has to be written before the scene object is activated, because the checks
 * read it when first enabled.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building_tree/building.h"
#include "oilfield/driller_constructor.h"
#include "oilfield/driller_garage.h"
#include "oilfield/oil_connection_check.h"
#include "oilfield/palette_check.h"
#include "oilfield_test_support.h"
#include "platform/scene/process.h"
#include "platform/store/memory_store.h"

namespace {

using oilfield_test::GameRun;
using platform::GameObject;
using platform::MemoryStore;

/// "DrillerGarage" with its unlocked object and locked plane, the check after the garage as scenes author
/// them; optionally a "PetrolLookPoint" elsewhere.
struct LockedGarage {
    DrillerGarage* garage = nullptr;
    PaletteCheck* check = nullptr;

    // The object stays inactive until the last statement, so both components have their references
    // set before they are enabled. Activating it earlier would let the check start without its
    // locked plane.
    LockedGarage(platform::World& world, bool withLookPoint) {
        if (withLookPoint)
            world.CreateObject(PaletteCheck::kPetrolLookPointName);
        GameObject* object = world.CreateObject("DrillerGarage");
        object->SetActive(false);
        garage = object->AddComponent<DrillerGarage>();
        GameObject* unlocked = object->CreateChild("Unlocked");
        unlocked->SetActive(false);
        garage->unlockObject = unlocked;
        check = object->AddComponent<PaletteCheck>();
        check->lockedPlane = object->CreateChild("LockedPlane");
        object->SetActive(true);
    }

    // Both halves are needed: the first is the garage's own state, the second shows that the
    // object standing for it was really switched on.
    bool Unlocked() const { return garage->unlocked() && garage->unlockObject->ActiveSelf(); }
};

TEST(PaletteCheck, CarriedPalletsFoundAtStartUnlockAtOnceWithoutVisits) {
    MemoryStore store;
    GameRun run(store);
    // Written before the scene is built; a flag set after activation would test the completing
    // path instead.
    run.Prefs().SetInt(PaletteCheck::kPaletteCarriedKey, 1);
    LockedGarage scene(run.World(), true);
    run.test->RunFrames(1);
    EXPECT_TRUE(scene.Unlocked());
    EXPECT_TRUE(scene.check->isCompleted());
    EXPECT_FALSE(scene.check->lockedPlane->ActiveSelf());
    // A milestone reached in an earlier session is applied silently, with no camera tour.
    EXPECT_TRUE(run.camera.visits.empty());
}

TEST(PaletteCheck, CompletingUnlocksWithinASecondAndVisitsTheGarageThenTheLookPoint) {
    for (const bool withLookPoint : {true, false}) {
        MemoryStore store;
        GameRun run(store);
        LockedGarage scene(run.World(), withLookPoint);
        // Three idle seconds show that time alone does not unlock anything.
        run.test->RunFor(3.0);
        EXPECT_FALSE(scene.Unlocked());
        EXPECT_TRUE(scene.check->lockedPlane->ActiveSelf());

        scene.check->Complete();
        // Read before another frame runs, so the flag must be stored by the call itself and not by
        // the unlocking that follows.
        EXPECT_EQ(run.Prefs().GetInt(PaletteCheck::kPaletteCarriedKey, 0), 1);
        run.test->RunFor(1.0);
        EXPECT_TRUE(scene.Unlocked());
        EXPECT_FALSE(scene.check->lockedPlane->ActiveSelf());
        // Visits are recorded by object name, so this is the garage's child. With a look point the
        // list has two entries in this order, without one it has a single entry.
        std::vector<std::string> expected{"Unlocked"};
        if (withLookPoint)
            expected.push_back(PaletteCheck::kPetrolLookPointName);
        EXPECT_EQ(run.camera.visits, expected);
        EXPECT_FLOAT_EQ(CameraFocusService::Of(run.test->GetProcess()).WaitDuration(), 1.0f);
    }
}

TEST(PaletteCheck, EachFirstEnableReadsTheFlagFromTheStoreAfresh) {
    MemoryStore store;
    GameRun run(store);
    LockedGarage first(run.World(), false);
    first.check->Complete();
    run.test->RunFor(1.0);
    // A new game erases the store while the process lives on: the next scene's check starts locked.
    run.Prefs().SetInt(PaletteCheck::kPaletteCarriedKey, 0);
    LockedGarage second(run.World(), false);
    // The first garage is still in this world and completed, so a result kept in memory rather
    // than read from the store would show up here as an unlocked second garage.
    run.test->RunFrames(1);
    EXPECT_FALSE(second.check->isCompleted());
    EXPECT_TRUE(second.check->lockedPlane->ActiveSelf());
}

TEST(PaletteCheck, AnErasedStoreIsANewGameEvenWithNoCheckInTheScene) {
    MemoryStore store;
    GameRun run(store);
    // The static form takes only the process, so the milestone can be set and asked for with no
    // component present.
    PaletteCheck::Complete(run.test->GetProcess());
    EXPECT_TRUE(PaletteCheck::isCompleted(run.test->GetProcess()));
    // The take-off's erase: whoever asks next (the forklift's second pallet) finds the milestone not reached.
    run.Prefs().DeleteAll();
    EXPECT_FALSE(PaletteCheck::isCompleted(run.test->GetProcess()));
}

TEST(OilConnectionCheck, RevealsAtOnceWhenDoneAndElseVisitsEachPartAfterTheFirstConnection) {
    for (const bool done : {true, false}) {
        MemoryStore store;
        GameRun run(store);
        if (done)
            run.Prefs().SetInt(OilConnectionCheck::kConnectionMadeKey, 1);
        GameObject* object = run.World().CreateObject("ConnectionCheck");
        object->SetActive(false);
        auto* check = object->AddComponent<OilConnectionCheck>();
        for (const char* name : {"Dock", "Road"}) {
            GameObject* part = object->CreateChild(name);
            part->SetActive(false);
            check->dependentObjects.emplace_back(part);
        }
        object->SetActive(true);
        run.test->RunFor(2.0);
        // After two seconds the parts are visible only if the flag was there beforehand; otherwise
        // they wait for the call below.
        EXPECT_EQ(check->dependentObjects[0]->ActiveSelf(), done);
        if (!done) {
            OilConnectionCheck::Complete(run.test->GetProcess());
            run.test->RunFor(1.0);
        }
        // The second part is checked here, so the reveal has to go past the first entry of the
        // list.
        EXPECT_TRUE(check->dependentObjects[1]->ActiveSelf());
        const std::vector<std::string> expected =
            done ? std::vector<std::string>{} : std::vector<std::string>{"Dock", "Road"};
        EXPECT_EQ(run.camera.visits, expected);
    }
}

TEST(DrillerConstructor, BuildsItsConstructionInsideTheGarageOncePerRunAndStaysUnbuilt) {
    MemoryStore store;
    GameRun run(store);
    LockedGarage scene(run.World(), false);
    auto* animator = scene.garage->GetGameObject().AddComponent<platform::Animator>();
    scene.garage->animator = animator;
    GameObject* made = run.World().Assets().AddTemplate("Templates/Bay", GameObject::CreateTemplate("Bay"));
    made->AddComponent<Building>();
    GameObject* siteObject = scene.garage->GetGameObject().CreateChild("Site");
    siteObject->GetTransform().SetLocalPosition({0.0f, 0.0f, 5.0f});
    auto* site = siteObject->AddComponent<DrillerConstructor>();
    site->constructionTemplate = made;
    // No garage is passed in or assigned; the next line expects the site to have found the one it
    // is a child of.
    site->Init(nullptr);
    EXPECT_EQ(site->drillerGarage.Get(), scene.garage);
    site->Build(true);
    site->Build(true);
    // Counting by the building component leaves out the garage's other children, so two builds
    // must give a sum of 1.
    size_t bays = 0;
    for (const auto& child : scene.garage->GetGameObject().Children())
        bays += child->GetComponent<Building>() ? 1 : 0;
    EXPECT_EQ(bays, 1u);
    EXPECT_TRUE(site->BuiltThisRun());
    // The two answers differ on purpose: the construction exists in this run, yet the site does
    // not report itself as built.
    EXPECT_FALSE(site->isBuilt());
    // An assertion, since the next line indexes the list; a size of 1 also shows that the second
    // build sent no second trigger.
    ASSERT_EQ(animator->TriggerHistory().size(), 1u);
    EXPECT_EQ(animator->TriggerHistory()[0].name, "Open");
}

}  // namespace
