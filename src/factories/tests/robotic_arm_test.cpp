/*
 * Checks the barrel factory as a chain: an output machine queues its index with the arm, the arm
 * takes an empty barrel from the hole and reserves oil, and after a timed ride the barrel raises
 * that machine's stored count and lands on one of its pallets. Cases call BuildArm first, then
 * AddMachine, then run a frame so that the components start with their fields set. Prefs hold
 * counts, pipe levels and the camera tour flag. Timing cases stop just before and just after the
 * expected moment to pin it down.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "factories/output_machine.h"
#include "factories/robotic_arm.h"
#include "factories_test_support.h"
#include "frame/camera_focus_service.h"
#include "frame/forklift_controls.h"
#include "oilfield/oil_tank.h"
#include "platform/animation/animator.h"
#include "platform/scene/process.h"
#include "products/inhole_product_container.h"

namespace {

using factories_test::AddDefinition;
using factories_test::AddPalletDefinition;
using factories_test::AddStack;
using factories_test::FactoriesTest;
using factories_test::Give;
using factories_test::PalletAt;
using factories_test::TakeBottomPallet;
using platform::GameObject;
using platform::Ref;

/// Remembers the areas the camera is asked to visit.
class RecordingFocus : public CameraFocusService {
public:
    // Names are kept in the order of the calls, so a case can compare the whole tour with one
    // list.
    std::vector<std::string> visits;
    void AddUnlockedArea(GameObject& area) override { visits.push_back(area.Name()); }
};

// Gives a game object the forklift interface with empty actions. The camera tour case needs such
// an object to exist, not to drive.
class TestForklift : public platform::Component, public ForkliftControls {
public:
    void OnGearChangeButtonClicked() override {}
    void Land() override {}
};

struct RoboticArmTest : FactoriesTest {
    RecordingFocus focus;
    OilTank* tank = nullptr;
    InholeProductContainer* hole = nullptr;
    RoboticArm* arm = nullptr;
    ProductDefinition* emptyBarrel = nullptr;
    ProductDefinition* greenBarrel = nullptr;
    ProductDefinition* pallet = nullptr;

    // The recorder goes in after the base has set up the process and before a case creates an arm,
    // whose start asks for the camera tour.
    void SetUp() override {
        FactoriesTest::SetUp();
        CameraFocusService::Install(test.GetProcess(), &focus);
    }
    // The recorder is a member of this fixture, so the process must let go of its address before
    // the fixture is destroyed.
    void TearDown() override { CameraFocusService::Install(test.GetProcess(), nullptr); }

    // Returns -1 for a key that was never written.
    int Prefs(const std::string& key) { return test.GetProcess().Prefs().GetInt(key, -1); }
    /// The stored count of the machine named `name`, 12 before it is first written.
    int Count(const std::string& name) {
        return test.GetProcess().Prefs().GetInt(name + "_barrelCount", OutputMachine::kStartBarrels);
    }
    void SetPrefs(const std::string& key, int value) { test.GetProcess().Prefs().SetInt(key, value); }

    /// The tank, the input hole and the arm with two conveyor parts; nothing started yet.
    void BuildArm() {
        // These definitions are also used by AddMachine, which copies the pallet and green barrel
        // pointers into the machine. Calling it before BuildArm would hand the machine null
        // pointers.
        emptyBarrel = AddDefinition(world, "EmptyBarrel");
        greenBarrel = AddDefinition(world, "GreenBarrel");
        pallet = AddPalletDefinition(world, "BarrelPallet");
        tank = world.CreateObject("OilTank")->AddComponent<OilTank>();
        GameObject* holeObject = world.CreateObject("InputHole");
        holeObject->AddComponent<FactorySequencer>()->capacity = 10;
        hole = holeObject->AddComponent<InholeProductContainer>();
        GameObject* armObject = world.CreateObject("Arm");
        auto* animator = armObject->AddComponent<platform::Animator>();
        arm = armObject->AddComponent<RoboticArm>();
        arm->roboticArmAnimator = animator;
        arm->tank = tank;
        arm->inholeProductContainer = hole;
        arm->palletteDefinition = pallet;
        arm->roboticHand = &world.CreateObject("Hand", armObject)->GetTransform();
        arm->handPlacement = &world.CreateObject("Grip", armObject)->GetTransform();
        arm->startTransform = &world.CreateObject("LaneStart", armObject)->GetTransform();
        for (const char* name : {"Lane0", "Lane1"}) {
            GameObject* lane = world.CreateObject(name, armObject);
            // Conveyor parts begin switched off, so a part found active later was switched on by
            // the arm.
            lane->SetActive(false);
            arm->mainLaneParts.push_back(lane);
        }
    }

    /// An output machine as the scenes author it.
    OutputMachine* AddMachine(const std::string& name, int index) {
        // The object's name becomes the prefix of its Prefs keys, as in Machine0_barrelCount. A
        // case that stores values for a machine has to use the same name.
        GameObject* object = world.CreateObject(name);
        auto* machine = object->AddComponent<OutputMachine>();
        // This number is what the machine puts into the arm's request queue, and it also decides
        // how many conveyor parts are needed.
        machine->index = index;
        for (int k = 0; k < 6; ++k) {
            GameObject* node = world.CreateObject("Node" + std::to_string(k), object);
            // Six nodes in a straight line along z, at 0 to 5.
            node->GetTransform().SetLocalPosition({0, 0, static_cast<float>(k)});
            machine->machineNodes.push_back(&node->GetTransform());
        }
        machine->machineHandle = world.CreateObject("Knocker", object);
        machine->machineHandleHitTransform = &world.CreateObject("Hit", object)->GetTransform();
        machine->machineHandleIdleTransform = &world.CreateObject("Idle", object)->GetTransform();
        // One pipe for each level from 0 to 2.
        for (int k = 0; k < 3; ++k) {
            GameObject* pipe = world.CreateObject("Pipe" + std::to_string(k), object);
            pipe->AddComponent<platform::Animator>();
            machine->oilPipes.push_back(pipe);
        }
        machine->palletteContainer = AddStack(world, "Pallets", 10, object);
        machine->palletteContainer->GetGameObject().SetTag("Pallette");
        machine->palletteDefinition = pallet;
        machine->fullBarrelDefinition = greenBarrel;
        return machine;
    }

    /// Puts an empty barrel into the hole and lets it settle.
    void Feed(int count = 1) {
        for (int i = 0; i < count; ++i)
            Give(*hole, *emptyBarrel);
        // A barrel has to come to rest in the hole before the arm can grab it.
        test.RunFor(0.35);
    }
};

// With nothing stored the machine takes the default of 12, which fills two pallets of 6. Index 0
// needs the first conveyor part alone, and pipe level 0 shows the first pipe, whose animator
// becomes the pump's.
TEST_F(RoboticArmTest, ANewGameStartsEachMachineWithTwelveBarrelsOnTwoPallets) {
    BuildArm();
    OutputMachine* machine = AddMachine("Machine0", 0);
    test.RunFrames(1);
    EXPECT_EQ(machine->barrelCount(), 12);
    ProductContainer& stack = *machine->palletteContainer;
    // Two full ones and, as the rebuild starts a pallet before the 13th only, no third.
    ASSERT_EQ(stack.ProductCount(), 2);
    EXPECT_EQ(PalletAt(stack, 0)->LoadCount(), 6);
    EXPECT_EQ(PalletAt(stack, 1)->LoadCount(), 6);
    EXPECT_TRUE(arm->mainLaneParts[0]->ActiveSelf());
    EXPECT_FALSE(arm->mainLaneParts[1]->ActiveSelf());
    EXPECT_TRUE(machine->oilPipes[0]->ActiveSelf());
    EXPECT_FALSE(machine->oilPipes[1]->ActiveSelf());
    EXPECT_EQ(machine->pumpAnimator.Get(), machine->oilPipes[0]->GetComponent<platform::Animator>());
}

// Both sides of the limit in one world: 28 stored barrels still lead to a request, 29 do not.
// Machine 0 has its request outstanding, so its canRequest is false; machine 1 keeps canRequest
// true because it never asked.
TEST_F(RoboticArmTest, AMachineAsksAtTwentyEightAndStopsAtTwentyNine) {
    struct Case {
        int count;
        bool asks;
    };
    BuildArm();
    const Case cases[] = {{28, true}, {29, false}};
    std::vector<OutputMachine*> machines;
    for (size_t i = 0; i < 2; ++i) {
        const std::string name = "Machine" + std::to_string(i);
        // Stored before the machine is created, as the count is loaded when the machine starts.
        SetPrefs(name + "_barrelCount", cases[i].count);
        machines.push_back(AddMachine(name, static_cast<int>(i)));
    }
    test.RunFor(1.0);
    EXPECT_EQ(arm->productionRequestIndexQueue, (RoboticArm::RequestQueue{0}));
    // A full second has passed, so a machine that ignored its outstanding request would have
    // logged more than one.
    EXPECT_EQ(test.LogCount("REQUEST: 0"), 1u) << "one request outstanding at a time";
    EXPECT_EQ(test.LogCount("REQUEST: 1"), 0u);
    EXPECT_FALSE(machines[0]->canRequest);
    EXPECT_TRUE(machines[1]->canRequest);
}

// The count is still 12 at 13.1 s and is 13 at 13.2 s, which brackets 13.15 s. The tank already
// shows 500 - 10 = 490 at the first stop, so the oil is drawn before the barrel is counted.
TEST_F(RoboticArmTest, ABarrelTakesThirteenPointOneFiveSecondsFromReleaseToPallet) {
    BuildArm();
    OutputMachine* machine = AddMachine("Machine0", 0);
    test.RunFor(0.5);
    Feed();
    arm->Grab();
    ASSERT_TRUE(arm->_barrelItemOnHand);
    arm->Release();
    test.RunFor(13.1);
    EXPECT_EQ(Count("Machine0"), 12);
    EXPECT_TRUE(test.LogContains("WAITTIME: 5.5"));
    EXPECT_EQ(tank->CurrentVolume(), 490);
    test.RunFor(0.1);
    EXPECT_EQ(Count("Machine0"), 13);
    EXPECT_TRUE(test.LogContains("IF (BarrelPallet, Pallets)"));
    ProductContainer& stack = *machine->palletteContainer;
    // The two starting pallets are full with 12 barrels, so the 13th needs a third pallet and is
    // alone on it.
    ASSERT_EQ(stack.ProductCount(), 3);
    EXPECT_EQ(PalletAt(stack, 2)->LoadCount(), 1);
    // Either outcome is right: the machine may ask again, or may already have done so by this
    // frame, which clears canRequest once more.
    EXPECT_TRUE(machine->canRequest || test.LogCount("REQUEST: 0") == 2u) << "asks again once filled";
}

// Levels run from 0 to 2, so the third call leaves 2 in Prefs. At that level the ride is bracketed
// between 4.8 s and 4.9 s, against 13.15 s at level 0, and the third pipe replaces the first.
TEST_F(RoboticArmTest, TwoUpgradesGiveFourPointEightFiveSecondsAndAThirdNothing) {
    BuildArm();
    OutputMachine* machine = AddMachine("Machine0", 0);
    test.RunFor(0.5);
    machine->Upgrade();
    machine->Upgrade();
    machine->Upgrade();
    EXPECT_EQ(Prefs("Machine0_pipeLevel"), 2);
    EXPECT_TRUE(machine->oilPipes[2]->ActiveSelf());
    EXPECT_FALSE(machine->oilPipes[0]->ActiveSelf());
    Feed();
    arm->Grab();
    arm->Release();
    test.RunFor(4.8);
    EXPECT_EQ(Count("Machine0"), 12);
    test.RunFor(0.1);
    EXPECT_EQ(Count("Machine0"), 13);
}

TEST_F(RoboticArmTest, TheFirstQueuedIsServedFirstAndTheFarMachineTakesASecondMore) {
    BuildArm();
    AddMachine("Machine0", 0);
    AddMachine("Machine1", 1);
    // Gives both machines time to start and send their own requests before the queue is replaced
    // below.
    test.RunFor(0.5);
    EXPECT_TRUE(arm->mainLaneParts[1]->ActiveSelf());
    // Set by hand so the order is known. Machine 1 is served although its index is higher, and its
    // barrel arrives between 14.1 s and 14.2 s, one second later than the 13.15 s of machine 0.
    arm->productionRequestIndexQueue = {1, 0};
    Feed();
    arm->Grab();
    arm->Release();
    test.RunFor(14.1);
    EXPECT_EQ(Count("Machine1"), 12);
    test.RunFor(0.1);
    EXPECT_EQ(Count("Machine1"), 13);
    EXPECT_EQ(Count("Machine0"), 12);
    EXPECT_EQ(arm->productionRequestIndexQueue.front(), 0) << "machine 0 is still waiting, now first";
}

// The stored count follows the load of the pallet taken: 12 - 6 = 6, then 6 - 6 = 0. The second
// take empties the stack, so an empty pallet is put in and the next barrel has somewhere to go.
TEST_F(RoboticArmTest, GrabbingAPalletLowersTheCountAndTheOnlyOneIsReplaced) {
    BuildArm();
    OutputMachine* machine = AddMachine("Machine0", 0);
    test.RunFrames(1);
    TakeBottomPallet(*machine->palletteContainer);
    EXPECT_EQ(machine->barrelCount(), 6);
    EXPECT_EQ(machine->palletteContainer->ProductCount(), 1);
    TakeBottomPallet(*machine->palletteContainer);
    EXPECT_EQ(machine->barrelCount(), 0);
    ASSERT_EQ(machine->palletteContainer->ProductCount(), 1);
    EXPECT_EQ(PalletAt(*machine->palletteContainer, 0)->LoadCount(), 0);
}

TEST_F(RoboticArmTest, ABarrelReleasedWithNoPalletLeftGetsANewOne) {
    BuildArm();
    OutputMachine* machine = AddMachine("Machine0", 0);
    test.RunFor(0.5);
    // Removes the pallets before the barrel sets out, so the machine has to make one when the
    // barrel arrives. A load of 1 shows that the barrel went onto that new pallet.
    machine->palletteContainer->DestroyAllProducts();
    Feed();
    arm->Grab();
    arm->Release();
    test.RunFor(13.2);
    ASSERT_EQ(machine->palletteContainer->ProductCount(), 1);
    EXPECT_EQ(PalletAt(*machine->palletteContainer, 0)->LoadCount(), 1);
}

// Two barrels and two requests are available, so a second grab could succeed if the full hand did
// not prevent it. One barrel stays in the hole.
TEST_F(RoboticArmTest, AGrabFiredTwiceSendsOneBarrelAndEmptiesTheHand) {
    BuildArm();
    AddMachine("Machine0", 0);
    AddMachine("Machine1", 1);
    test.RunFor(0.5);
    Feed(2);
    arm->Grab();
    arm->Grab();
    EXPECT_EQ(hole->ProductCount(), 1);
    arm->Release();
    EXPECT_FALSE(arm->_barrelItemOnHand);
    test.RunFor(15.0);
    // The sum is used because either machine may have asked first: 12 + 12 + 1 = 25. The 15 s wait
    // covers the longer ride to machine 1, 14.15 s.
    EXPECT_EQ(Count("Machine0") + Count("Machine1"), 25);
}

TEST_F(RoboticArmTest, TenOilAndTwoRequestsSendOneBarrelAndTheSecondWaits) {
    BuildArm();
    AddMachine("Machine0", 0);
    AddMachine("Machine1", 1);
    test.RunFor(0.5);
    // With both requests queued, a refused second grab can't be put down to a lack of requests.
    ASSERT_EQ(arm->productionRequestIndexQueue.size(), 2u);
    // Leaves 500 - 490 = 10 units, the oil for one barrel. The first release reserves it, so the
    // next grab must count promised oil as gone even while that barrel is still on its way. At the
    // end the tank is at 0 and one barrel has been added.
    tank->UseVolume(490);
    Feed(2);
    arm->Grab();
    arm->Release();
    test.RunFor(0.1);
    arm->Grab();
    EXPECT_FALSE(arm->_barrelItemOnHand) << "the oil is promised to the first";
    EXPECT_EQ(hole->ProductCount(), 1);
    test.RunFor(15.0);
    EXPECT_EQ(tank->CurrentVolume(), 0);
    EXPECT_EQ(Count("Machine0") + Count("Machine1"), 25);
}

TEST_F(RoboticArmTest, TheLoopRunsWhileWorkWaitsAndClosesOnceTheHandIsEmpty) {
    BuildArm();
    AddMachine("Machine0", 0);
    auto* animator = arm->roboticArmAnimator.Get();
    Feed(2);
    test.RunFor(1.0);
    EXPECT_TRUE(arm->handAnimPlaying);
    EXPECT_TRUE(test.LogContains("HOOP"));
    arm->Grab();
    // Leaves 5 units, too little for another barrel. From here on the barrel in the hand is the
    // one reason for the loop to continue, and once it is released the loop closes with the other
    // barrel still in the hole.
    tank->UseVolume(495);
    test.RunFor(1.0);
    EXPECT_TRUE(arm->handAnimPlaying) << "the hand still holds a barrel";
    arm->Release();
    test.RunFor(1.0);
    EXPECT_FALSE(arm->handAnimPlaying);
    EXPECT_TRUE(animator->GetTrigger("CloseTrigger"));
    EXPECT_EQ(hole->ProductCount(), 1) << "the other barrel waits";
}

// Covers a barrel whose target is destroyed during the ride. The reservation must be given back,
// or those 10 units would stay blocked, and the barrel must be destroyed since it has nowhere to
// go.
TEST_F(RoboticArmTest, AMachineGoneMeanwhileFreesTheOilAndTheBarrelGoes) {
    BuildArm();
    OutputMachine* machine = AddMachine("Machine0", 0);
    test.RunFor(0.5);
    Feed();
    arm->Grab();
    // Taken before the release, which empties the hand; afterwards the arm's field no longer leads
    // to this barrel.
    Ref<ProductItem> barrel = arm->_barrelItemOnHand;
    arm->Release();
    test.RunFor(0.5);
    // Of 500 units 10 are reserved, so a request for the full 500 fails. The same request succeeds
    // once the reservation is dropped, which makes it a test for outstanding promises.
    EXPECT_FALSE(tank->CanReserveVolume(500)) << "promised while on the conveyor";
    world.Destroy(&machine->GetGameObject());
    test.RunFor(1.0);
    EXPECT_FALSE(barrel);
    EXPECT_TRUE(tank->CanReserveVolume(500));
    EXPECT_TRUE(test.LogContains("drops a barrel"));
}

// Index 3 asks for more conveyor parts than the two that exist. Both are switched on and a warning
// names the machine, with no access past the end of the list.
TEST_F(RoboticArmTest, AMachineBeyondTheConveyorSwitchesOnWhatThereIsAndWarns) {
    BuildArm();
    AddMachine("Machine3", 3);
    test.RunFrames(1);
    EXPECT_TRUE(arm->mainLaneParts[0]->ActiveSelf());
    EXPECT_TRUE(arm->mainLaneParts[1]->ActiveSelf());
    EXPECT_TRUE(test.LogContains("too few to reach machine 3"));
}

TEST_F(RoboticArmTest, TheCameraTourRunsOncePerGame) {
    BuildArm();
    // Both objects must exist before the frame in which the arm starts, because the tour takes in
    // what it finds then.
    world.CreateObject("Forklift")->AddComponent<TestForklift>();
    world.CreateObject("CraneAreaCamPoint");
    test.RunFrames(1);
    EXPECT_EQ(focus.visits,
              (std::vector<std::string>{"OilTank", "InputHole", "Forklift", "CraneAreaCamPoint"}));
    EXPECT_FLOAT_EQ(focus.WaitDuration(), 0.2f);
    EXPECT_EQ(Prefs(RoboticArm::kCameraTourKey), 1);
    // The next start of the arm (a restart) skips it.
    focus.visits.clear();
    // A second arm in the same process sees the stored flag, as a restarted game would. The list
    // was cleared first, so anything in it would come from this arm.
    GameObject* again = world.CreateObject("Arm2");
    again->AddComponent<platform::Animator>();
    again->AddComponent<RoboticArm>()->tank = tank;
    test.RunFrames(1);
    EXPECT_TRUE(focus.visits.empty());
}

// The two stops that don't exist leave no gap in the tour; the tank and the hole are still visited
// in order.
TEST_F(RoboticArmTest, AMissingForkliftAndCamPointAreSkipped) {
    BuildArm();
    test.RunFrames(1);
    EXPECT_EQ(focus.visits, (std::vector<std::string>{"OilTank", "InputHole"}));
}

// The count is cut to 60, which is 10 pallets of 6 barrels, and the pipe level is raised from -3
// to 0, a valid index into the pipes. One log entry for each key shows that the warning isn't
// repeated.
TEST_F(RoboticArmTest, AHostileStoreIsClampedWithAWarningPerKey) {
    BuildArm();
    SetPrefs("Machine0_barrelCount", 1000000);
    SetPrefs("Machine0_pipeLevel", -3);
    OutputMachine* machine = AddMachine("Machine0", 0);
    test.RunFrames(1);
    EXPECT_EQ(machine->barrelCount(), 60);
    EXPECT_EQ(machine->PipeLevel(), 0);
    EXPECT_EQ(machine->palletteContainer->ProductCount(), 10);
    EXPECT_EQ(test.LogCount("Machine0_barrelCount"), 1u);
    EXPECT_EQ(test.LogCount("Machine0_pipeLevel"), 1u);
    EXPECT_TRUE(machine->oilPipes[0]->ActiveSelf());
}

}  // namespace
