/*
 * Follows oil through the plastic arm: a barrel grabbed from the input hole adds 10 units to a
 * stored volume on release, and 20 units become one roll on the arm's current pallet. The cases
 * call Grab and Release by hand, in that order, and let simulated time run the arm's own checks.
 * The volume lives in Prefs, which the fixture both seeds and reads. Pallets stand in a separate
 * stack, and the arm puts a new one there at the start and when the current one is taken.
 */
#include <gtest/gtest.h>

#include "factories/robotic_arm_plastic.h"
#include "factories_test_support.h"
#include "platform/animation/animator.h"
#include "platform/scene/process.h"
#include "products/inhole_product_container.h"

namespace {

using factories_test::AddDefinition;
using factories_test::AddPalletDefinition;
using factories_test::AddStack;
using factories_test::FactoriesTest;
using factories_test::Give;
using factories_test::TakeBottomPallet;
using platform::GameObject;

// Must match the key the arm reads and writes, as the cases share the volume with it through Prefs
// alone.
constexpr const char* kVolumeKey = "OilTank_PlasticMachine_CurrentVolume";

struct PlasticArmTest : FactoriesTest {
    RoboticArmPlastic* arm = nullptr;
    InholeProductContainer* hole = nullptr;
    ProductContainer* pallets = nullptr;
    ProductDefinition* barrel = nullptr;
    platform::Animator* smallTank = nullptr;

    // The default of -1 keeps a key that was never written apart from an empty tank, which reads
    // 0.
    int Volume() { return test.GetProcess().Prefs().GetInt(kVolumeKey, -1); }

    void Build(int volume = 0) {
        // Stored before the arm exists, so its first look at the tank finds this volume.
        test.GetProcess().Prefs().SetInt(kVolumeKey, volume);
        GameObject* machine = world.CreateObject("PlasticMachine");
        GameObject* holeObject = world.CreateObject("PlasticInput", machine);
        holeObject->AddComponent<FactorySequencer>()->capacity = 10;
        hole = holeObject->AddComponent<InholeProductContainer>();
        GameObject* armObject = world.CreateObject("PlasticArm", machine);
        armObject->AddComponent<platform::Animator>();
        arm = armObject->AddComponent<RoboticArmPlastic>();
        arm->inholeProductContainer = hole;
        arm->roboticArmAnimator = armObject->GetComponent<platform::Animator>();
        arm->roboticHand = &world.CreateObject("Hand", armObject)->GetTransform();
        arm->handPlacement = &world.CreateObject("Grip", armObject)->GetTransform();
        arm->plasticRollDefinition = AddDefinition(world, "PlasticRoll");
        arm->plasticMachine = machine;
        arm->palletteGenTransform = &world.CreateObject("PalletSpot", armObject)->GetTransform();
        ProductDefinition* pallet = AddPalletDefinition<PlasticPallette>(world, "PlasticPallet");
        arm->palletteTemplate = pallet->productItemTemplate;
        smallTank = world.CreateObject("SmallTank", machine)->AddComponent<platform::Animator>();
        arm->oilTankFillAnimator = smallTank;
        pallets = AddStack(world, "PlasticPallets", 4, machine);
        // The arm is given no pointer to this stack; the tag and its place under the machine
        // object are what tie the two together.
        pallets->GetGameObject().SetTag("Pallette");
        barrel = AddDefinition(world, "EmptyBarrel");
        // Starts the components, after every field above has been set.
        test.RunFrames(1);
    }
};

// The arm's palletteContainer is the load of the current pallet, where rolls go, and not the stack
// the pallet stands in. The pallet also points back to its arm.
TEST_F(PlasticArmTest, AnArmWithoutPalletMakesOneIntoTheStackAtStart) {
    Build();
    ASSERT_EQ(pallets->ProductCount(), 1);
    ASSERT_TRUE(arm->pallette);
    EXPECT_EQ(arm->pallette->barrelCapacity, 6);
    EXPECT_EQ(arm->pallette->roboticArmPlastic.Get(), arm);
    EXPECT_EQ(arm->palletteContainer.Get(), arm->pallette->Load());
}

// One unit below the price of a roll nothing is used, so 19 stays 19. At 20 a roll is made and 20
// - 20 leaves 0, which the tank's animator layer shows as weight 0. Each wait of 7.5 s is long
// enough to include a check.
TEST_F(PlasticArmTest, NineteenUnitsMakeNoRollAndTwentyMakeOne) {
    Build(19);
    test.RunFor(7.5);
    EXPECT_EQ(arm->palletteContainer->ProductCount(), 0);
    EXPECT_EQ(Volume(), 19);
    // Written straight to Prefs while the arm is running, which works because the arm reads the
    // stored value again at its next check.
    test.GetProcess().Prefs().SetInt(kVolumeKey, 20);
    test.RunFor(7.5);
    EXPECT_EQ(arm->palletteContainer->ProductCount(), 1);
    EXPECT_EQ(Volume(), 0);
    EXPECT_FLOAT_EQ(smallTank->GetLayerWeight(1), 0.0f);
}

// Two barrels wait, so a second grab would have something to take. The log shows that both calls
// ran, yet one barrel remains in the hole. The release adds 10 units, and 10 of 200 gives the
// small tank's layer a weight of 0.05.
TEST_F(PlasticArmTest, AGrabFiredTwiceKeepsTheFirstBarrelAndReleaseEmptiesIt) {
    Build();
    Give(*hole, *barrel);
    Give(*hole, *barrel);
    test.RunFor(0.35);
    arm->Grab();
    arm->Grab();
    EXPECT_EQ(hole->ProductCount(), 1) << "the second grab found the hand full";
    EXPECT_EQ(test.LogCount("GRAP CALLED"), 2u);
    arm->Release();
    EXPECT_FALSE(arm->_barrelItemOnHand);
    EXPECT_EQ(Volume(), 10);
    EXPECT_FLOAT_EQ(smallTank->GetLayerWeight(1), 10.0f / 200.0f);
    arm->Release();
    EXPECT_EQ(Volume(), 10) << "an empty hand releases nothing";
}

// At 195 of 200 there is still room, so the loop runs, and one barrel takes the volume to 205. The
// limit decides whether the loop goes on, not how much a release may add.
TEST_F(PlasticArmTest, TheLoopRunsWhileBarrelsWaitAndTheTankHasRoom) {
    Build(195);
    auto* animator = arm->roboticArmAnimator.Get();
    Give(*hole, *barrel);
    test.RunFor(1.05);
    EXPECT_TRUE(arm->handAnimPlaying);
    EXPECT_TRUE(animator->GetTrigger("OpenTrigger"));
    test.RunFor(0.35);
    arm->Grab();
    arm->Release();
    EXPECT_EQ(Volume(), 205) << "the tank is not capped by one barrel";
    // A barrel has to be waiting here, or an empty hole would stop the loop as well and the full
    // tank would prove nothing.
    Give(*hole, *barrel);
    test.RunFor(1.05);
    EXPECT_FALSE(arm->handAnimPlaying) << "a full tank stops the loop";
    EXPECT_TRUE(animator->GetTrigger("CloseTrigger"));
}

TEST_F(PlasticArmTest, TakingThePalletPutsANewOneInPlace) {
    Build(20);
    test.RunFor(7.5);
    // Kept for its address; it is not dereferenced after the pallet is taken.
    PlasticPallette* first = arm->pallette.Get();
    ASSERT_EQ(first->LoadCount(), 1);
    // The stack count is 1 both before and after, so the changed pointer and the empty load are
    // what show that the pallet was replaced.
    TakeBottomPallet(*pallets);
    ASSERT_EQ(pallets->ProductCount(), 1);
    EXPECT_NE(arm->pallette.Get(), first);
    EXPECT_EQ(arm->palletteContainer->ProductCount(), 0);
}

}  // namespace
