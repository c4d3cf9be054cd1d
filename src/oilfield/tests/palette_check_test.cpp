#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oilfield/driller_garage.h"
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

    bool Unlocked() const { return garage->unlocked() && garage->unlockObject->ActiveSelf(); }
};

TEST(PaletteCheck, CarriedPalletsFoundAtStartUnlockAtOnceWithoutVisits) {
    MemoryStore store;
    GameRun run(store);
    run.Prefs().SetInt(PaletteCheck::kPaletteCarriedKey, 1);
    LockedGarage scene(run.World(), true);
    run.test->RunFrames(1);
    EXPECT_TRUE(scene.Unlocked());
    EXPECT_TRUE(scene.check->isCompleted());
    EXPECT_FALSE(scene.check->lockedPlane->ActiveSelf());
    EXPECT_TRUE(run.camera.visits.empty());
}

TEST(PaletteCheck, CompletingUnlocksWithinASecondAndVisitsTheGarageThenTheLookPoint) {
    for (const bool withLookPoint : {true, false}) {
        MemoryStore store;
        GameRun run(store);
        LockedGarage scene(run.World(), withLookPoint);
        run.test->RunFor(3.0);
        EXPECT_FALSE(scene.Unlocked());
        EXPECT_TRUE(scene.check->lockedPlane->ActiveSelf());

        scene.check->Complete();
        EXPECT_EQ(run.Prefs().GetInt(PaletteCheck::kPaletteCarriedKey, 0), 1);
        run.test->RunFor(1.0);
        EXPECT_TRUE(scene.Unlocked());
        EXPECT_FALSE(scene.check->lockedPlane->ActiveSelf());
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
    run.test->RunFrames(1);
    EXPECT_FALSE(second.check->isCompleted());
    EXPECT_TRUE(second.check->lockedPlane->ActiveSelf());
}

}  // namespace
