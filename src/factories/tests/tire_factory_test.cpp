/*
 * Checks the tire factory's loop, which turns 10 units of oil into a tire, waits, and checks
 * again. A tire is counted in Prefs and stacked six to a pallet, and a full stack stops production
 * until a pallet is taken. Oil volume, tank level and tire count are kept in Prefs under the three
 * keys below, so a case that stores them must do so before the first frame. A second fixture
 * covers the sliding doors.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "factories/tire_factory.h"
#include "factories_test_support.h"
#include "platform/animation/animator.h"
#include "platform/scene/process.h"

namespace {

using factories_test::AddDefinition;
using factories_test::AddPalletDefinition;
using factories_test::AddStack;
using factories_test::FactoriesTest;
using factories_test::PalletAt;
using factories_test::TakeBottomPallet;
using platform::GameObject;

// These must equal the factory's own keys, since the cases both seed and read the stored state
// through them.
constexpr const char* kVolumeKey = "TireFactoryOilTankCurrentVolume";
constexpr const char* kLevelKey = "TireFactoryOilTankLevel";
constexpr const char* kCountKey = "TireFactory_barrelCount";

struct TireFactoryTest : FactoriesTest {
    TireFactory* factory = nullptr;
    ProductContainer* pallets = nullptr;
    std::vector<platform::Animator*> tanks;

    // A result of -1 means that the key was never written.
    int Prefs(const char* key) { return test.GetProcess().Prefs().GetInt(key, -1); }
    void SetPrefs(const char* key, int value) { test.GetProcess().Prefs().SetInt(key, value); }

    /// The factory as the scenes author it; started by the next frame.
    void Build() {
        GameObject* object = world.CreateObject("TireFactory");
        factory = object->AddComponent<TireFactory>();
        factory->isPermanent = true;
        // One model with its own tank for each level from 0 to 2; the index in these lists is the
        // level.
        for (int i = 0; i < 3; ++i) {
            GameObject* model = world.CreateObject("Model" + std::to_string(i), object);
            factory->tireFactories.push_back(model);
            factory->factoryAnimators.push_back(model->AddComponent<platform::Animator>());
            auto* tank = world.CreateObject("Tank", model)->AddComponent<platform::Animator>();
            factory->tankAnimators.push_back(tank);
            tanks.push_back(tank);
        }
        pallets = AddStack(world, "TirePallets", 10, object);
        factory->palletteContainer = pallets;
        factory->tireDefinition = AddDefinition(world, "CarTire");
        factory->palletteDefinition = AddPalletDefinition(world, "TirePallet");
        factory->tireStartTransform = &world.CreateObject("BeltStart", object)->GetTransform();
        factory->tireEndTransform = &world.CreateObject("BeltEnd", object)->GetTransform();
    }
};

// The first check finds no oil and a pause of 10 s begins. Oil added after 5 s is still untouched
// at 9 s and has been used at 10.1 s.
TEST_F(TireFactoryTest, ANewGameHasAnEmptyTankNoTiresAndOneEmptyPallet) {
    Build();
    test.RunFrames(1);
    EXPECT_EQ(factory->currentVolume(), 0);
    EXPECT_EQ(factory->TireCount(), 0);
    ASSERT_EQ(pallets->ProductCount(), 1);
    EXPECT_EQ(PalletAt(*pallets, 0)->LoadCount(), 0);
    EXPECT_EQ(factory->maxVolume, 500);
    // Oil arriving is noticed at the next check, 10 s after the last.
    test.RunFor(5.0);
    factory->SetCurrentVolume(10);
    test.RunFor(4.0);
    EXPECT_EQ(factory->currentVolume(), 10);
    test.RunFor(1.1);
    EXPECT_EQ(factory->currentVolume(), 0);
}

// The first check happens at the start, so 15 - 10 = 5 units remain and the tire is on the pallet
// within 1.2 s. The further 30 s cover more checks, and 5 units are too few for each of them. The
// tank layer then shows 5 / 500 = 0.01.
TEST_F(TireFactoryTest, FifteenUnitsMakeOneTireOnThePalletAndLeaveFive) {
    SetPrefs(kVolumeKey, 15);
    Build();
    test.RunFrames(1);
    test.RunFor(1.2);
    EXPECT_EQ(Prefs(kVolumeKey), 5);
    EXPECT_EQ(Prefs(kCountKey), 1);
    EXPECT_EQ(PalletAt(*pallets, 0)->LoadCount(), 1);
    test.RunFor(30.0);
    EXPECT_EQ(Prefs(kCountKey), 1);
    EXPECT_FLOAT_EQ(tanks[0]->GetLayerWeight(1), 5.0f / 500.0f);
}

// Eight stored tires are laid out as 6 + 2. Taking the bottom pallet removes its 6 from the count
// and leaves one pallet; taking that one removes 2 and triggers the replacement.
TEST_F(TireFactoryTest, TheStockIsRebuiltSixPerPalletAndTakingTheOnlyPalletReplacesIt) {
    SetPrefs(kCountKey, 8);
    Build();
    test.RunFrames(1);
    ASSERT_EQ(pallets->ProductCount(), 2);
    EXPECT_EQ(PalletAt(*pallets, 0)->LoadCount(), 6);
    EXPECT_EQ(PalletAt(*pallets, 1)->LoadCount(), 2);
    TakeBottomPallet(*pallets);
    EXPECT_EQ(Prefs(kCountKey), 2);
    EXPECT_EQ(pallets->ProductCount(), 1);
    TakeBottomPallet(*pallets);
    EXPECT_EQ(Prefs(kCountKey), 0);
    ASSERT_EQ(pallets->ProductCount(), 1) << "the only pallet taken: a new empty one";
    EXPECT_EQ(PalletAt(*pallets, 0)->LoadCount(), 0);
}

TEST_F(TireFactoryTest, AFullStackWaitsForTheForkliftAndKeepsTheOil) {
    SetPrefs(kVolumeKey, 500);
    Build();
    // Set before the first frame, so the limit of two pallets holds from the start.
    pallets->GetComponent<CarryProductSequencer>()->capactiy = 2;
    test.RunFrames(1);
    // Allows 11.1 s for each of twelve tires and 30 s more, 163.2 s in all. The extra time would
    // show a thirteenth tire if the full stack did not hold production back. There is oil left,
    // 500 - 120 = 380, so the stack is what stops it.
    test.RunFor(12 * 11.1 + 30.0);
    // Two pallets of six: the twelfth tire fills the stack, and production stops there.
    EXPECT_EQ(Prefs(kCountKey), 12);
    EXPECT_EQ(Prefs(kVolumeKey), 500 - 12 * 10);
    ASSERT_EQ(pallets->ProductCount(), 2);
    EXPECT_EQ(PalletAt(*pallets, 1)->LoadCount(), 6);
    // A pallet taken makes room: production goes on.
    TakeBottomPallet(*pallets);
    // The pallet took 6 tires with it, so 12 - 6 + 1 = 7.
    test.RunFor(12.0);
    EXPECT_EQ(Prefs(kCountKey), 7);
}

// The tank grows from 500 at level 0 to 2000 at level 2, the third model replaces the first, and a
// call at the top level changes nothing.
TEST_F(TireFactoryTest, TwoUpgradesGiveTheTopTankAndPauseAndAThirdDoesNothing) {
    Build();
    test.RunFrames(1);
    factory->Upgrade();
    factory->Upgrade();
    EXPECT_EQ(factory->maxVolume, 2000);
    EXPECT_EQ(Prefs(kLevelKey), 2);
    EXPECT_TRUE(factory->tireFactories[2]->ActiveSelf());
    EXPECT_FALSE(factory->tireFactories[0]->ActiveSelf());
    factory->Upgrade();
    EXPECT_EQ(Prefs(kLevelKey), 2);
    // The loop is in the level-0 pause it began before the upgrades; from the first tire on it pauses 3 s.
    factory->SetCurrentVolume(20);
    test.RunFor(10.5);
    // The pause already running ends after about 10 s, and the first 10 of the 20 units are used.
    // The next check follows within 4 s, which the level-0 pause would not allow.
    EXPECT_EQ(factory->currentVolume(), 10);
    test.RunFor(4.0);
    EXPECT_EQ(factory->currentVolume(), 0);
    // Oil is taken when a tire is started and the count rises when it arrives, so the tank is
    // empty while the second tire is still on its way.
    EXPECT_EQ(factory->TireCount(), 1);
    test.RunFor(1.0);
    EXPECT_EQ(factory->TireCount(), 2);
}

// Level 7 becomes 2, the last model; a million tires become 60, which is 10 pallets of 6; a volume
// of -3 becomes 0. The level is corrected in memory and not written back at the load, so Prefs
// still hold 7.
TEST_F(TireFactoryTest, AHostileStoreIsClampedWithOneWarningPerKey) {
    SetPrefs(kLevelKey, 7);
    SetPrefs(kCountKey, 1000000);
    SetPrefs(kVolumeKey, -3);
    Build();
    test.RunFrames(1);
    EXPECT_EQ(factory->Level(), 2);
    EXPECT_EQ(factory->maxVolume, 2000);
    EXPECT_EQ(factory->TireCount(), 60);
    EXPECT_EQ(factory->currentVolume(), 0);
    for (const char* key : {kLevelKey, kCountKey, kVolumeKey})
        EXPECT_EQ(test.LogCount(key), 1u) << key;
    EXPECT_EQ(Prefs(kLevelKey), 7) << "kept until written";
    EXPECT_EQ(pallets->ProductCount(), 10);
}

TEST_F(TireFactoryTest, ABarrelGivenAddsItsOilAndVanishesIntoTheHole) {
    Build();
    factory->holeBarrelTransform = &world.CreateObject("Hole")->GetTransform();
    test.RunFrames(1);
    ProductDefinition* green = AddDefinition(world, "GreenBarrel");
    // Held by a Ref so the case can see the barrel disappear. Its 10 units count as soon as
    // GiveBarrel returns, while the object itself is gone within 0.9 s.
    platform::Ref<ProductItem> barrel = green->Generate(world.CreateObject("Fork")->GetTransform());
    factory->GiveBarrel(barrel.Get());
    EXPECT_EQ(factory->currentVolume(), 10);
    test.RunFor(0.9);
    EXPECT_FALSE(barrel);
}

}  // namespace

namespace {

using factories_test::FactoriesTest;
using platform::GameObject;

using TireFactoryDoorsTest = FactoriesTest;

// The door marks are local positions under the factory, which stands away from the origin.
TEST_F(TireFactoryDoorsTest, TheDoorsSlideOpenAndShutWithinFourTenthsOfASecond) {
    GameObject* object = world.CreateObject("TireFactory");
    // With the factory at x -8, the right door's open mark is at local x 3 but world x -5. A door
    // moved by world coordinates would therefore miss the local values checked below.
    object->GetTransform().SetPosition({-8, 0, -6});
    auto* factory = object->AddComponent<TireFactory>();
    // Makes a marker at a local x under the factory and returns its transform, which the door
    // fields expect.
    const auto place = [&](const char* name, float x) {
        GameObject* marker = world.CreateObject(name, object);
        marker->GetTransform().SetLocalPosition({x, 0, 0});
        return &marker->GetTransform();
    };
    factory->rightDoor = world.CreateObject("RightDoor", object);
    factory->leftDoor = world.CreateObject("LeftDoor", object);
    factory->rightDoorOpenTransform = place("RightOpen", 3);
    factory->rightDoorClosedTransform = place("RightClosed", 1);
    factory->leftDoorOpenTransform = place("LeftOpen", -3);
    factory->leftDoorClosedTransform = place("LeftClosed", -1);
    test.RunFrames(1);
    factory->toggleInteraction(true);
    // Slightly longer than the 0.4 s slide, so the doors have arrived.
    test.RunFor(0.45);
    EXPECT_NEAR(factory->rightDoor->GetTransform().LocalPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(factory->leftDoor->GetTransform().LocalPosition().x, -3.0f, 1e-4f);
    factory->toggleInteraction(false);
    // Halfway through the closing slide from x 3 to x 1, the door must not have reached its mark
    // yet. The next 0.25 s bring the total to 0.45 s, past the end.
    test.RunFor(0.2);
    EXPECT_GT(factory->rightDoor->GetTransform().LocalPosition().x, 1.0f) << "still closing";
    test.RunFor(0.25);
    EXPECT_NEAR(factory->rightDoor->GetTransform().LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(factory->leftDoor->GetTransform().LocalPosition().x, -1.0f, 1e-4f);
}

}  // namespace
