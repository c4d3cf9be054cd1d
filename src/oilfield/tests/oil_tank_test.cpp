/*
 * Checks the oil tank's bookkeeping, its exchange with connected rigs, and how a player's hoses
 * are plugged into it. A test builds a tank that starts at 500 of 500, uses some oil to reach a
 * handy level, and then acts on it or lets time run. Volume and level are written to the
 * preferences, so tests seed those keys before the tank is added or read them back afterwards.
 * Flow tests turn the length of a cycle into an exact number of units, so their run times and
 * expected volumes have to change together.
 */
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "oilfield/oil_connection_check.h"
#include "oilfield/player_drill_connecter.h"
#include "oilfield_test_support.h"
#include "platform/scene/process.h"
#include "platform/store/memory_store.h"

namespace {

using oilfield_test::AddRig;
using oilfield_test::AddTank;
using oilfield_test::GameRun;
using platform::GameObject;
using platform::MemoryStore;

int32_t StoredVolume(GameRun& run) {
    // The default of -1 tells a volume that was not stored apart from a stored zero.
    return run.Prefs().GetInt(OilTank::kCurrentVolumeKey, -1);
}

TEST(OilTank, ANewGameHoldsFiveHundredOfFiveHundredWithoutWarning) {
    MemoryStore store;
    GameRun run(store);
    OilTank* tank = AddTank(run.World());
    run.test->RunFrames(2);
    EXPECT_EQ(tank->CurrentVolume(), 500);
    EXPECT_EQ(tank->maxVolume, 500);
    EXPECT_FALSE(tank->LowOilMarked());
    EXPECT_FALSE(tank->exclamationCanvas->ActiveSelf());
    EXPECT_TRUE(run.camera.visits.empty());
    // The weight of layer 1 is the filled share of the tank: 500 / 500 = 1.
    EXPECT_FLOAT_EQ(tank->_currentAnimator->GetLayerWeight(1), 1.0f);
    EXPECT_TRUE(tank->oilTanks[0]->ActiveSelf());
    EXPECT_FALSE(tank->oilTanks[1]->ActiveSelf());
}

// The gap between the two thresholds keeps a tank hovering around 40 from warning over and over:
// the mark set below 40 stays until the volume is back at 100.
TEST(OilTank, WarnsOnceBelowFortyAndReArmsAtOneHundred) {
    MemoryStore store;
    GameRun run(store);
    OilTank* tank = AddTank(run.World());
    run.test->RunFrames(1);
    tank->UseVolume(461);  // 39 left
    EXPECT_TRUE(tank->LowOilMarked());
    EXPECT_TRUE(tank->exclamationCanvas->ActiveSelf());
    EXPECT_EQ(run.camera.visits, std::vector<std::string>{"OilTank"});
    EXPECT_FLOAT_EQ(CameraFocusService::Of(run.test->GetProcess()).WaitDuration(), 1.0f);
    tank->UseVolume(10);
    // 39 - 10 + 70 = 99, one short of clearing the mark.
    tank->AddVolume(70);  // 99: still marked, no second warning
    EXPECT_TRUE(tank->LowOilMarked());
    EXPECT_EQ(run.camera.visits.size(), 1u);
    tank->AddVolume(1);  // 100 clears
    EXPECT_FALSE(tank->LowOilMarked());
    EXPECT_FALSE(tank->exclamationCanvas->ActiveSelf());
    tank->UseVolume(61);  // 39 again warns again
    EXPECT_EQ(run.camera.visits.size(), 2u);
}

TEST(OilTank, ReservationsGuardTheOilNotYetPromised) {
    MemoryStore store;
    GameRun run(store);
    OilTank* tank = AddTank(run.World());
    run.test->RunFrames(1);
    // Leaves 25 units. With 20 reserved, 5 are free, so 10 is refused and 5 is granted.
    tank->UseVolume(475);
    tank->ReserveVolume(20);
    EXPECT_FALSE(tank->CanReserveVolume(10));
    EXPECT_TRUE(tank->CanReserveVolume(5));
    tank->UnReserveVolume(20);
    // The full 25 are free again, which also shows that the earlier successful query for 5
    // reserved nothing.
    EXPECT_TRUE(tank->CanReserveVolume(25));
    EXPECT_FALSE(tank->CanReserveVolume(26));
}

TEST(OilTank, VolumesStayWithinTheCapacityAndAreStoredAtOnce) {
    MemoryStore store;
    GameRun run(store);
    OilTank* tank = AddTank(run.World());
    run.test->RunFrames(1);
    struct Case {
        int64_t add;
        int32_t expected;
    };
    // Starts the cases at 200. They run on one tank, so each starts from the result before it:
    // 300, then 500, then 0.
    tank->UseVolume(300);
    // The huge amounts must be clamped before they are narrowed: INT64_MAX / 2 cut to 32 bits
    // would be -1 and would drain a unit instead of filling the tank. Halving leaves room to add
    // the current volume without overflowing 64 bits.
    for (const Case c : {Case{100, 300}, Case{INT64_MAX / 2, 500}, Case{-INT64_MAX / 2, 0}, Case{-1, 0}}) {
        tank->AddVolume(c.add);
        EXPECT_EQ(tank->CurrentVolume(), c.expected) << "adding " << c.add;
        EXPECT_EQ(StoredVolume(run), c.expected) << "adding " << c.add;
    }
}

TEST(OilTank, UpgradesRaiseTheCapacityTwiceAndKeepTheOil) {
    MemoryStore store;
    GameRun run(store);
    OilTank* tank = AddTank(run.World());
    run.test->RunFrames(1);
    // The third entry repeats 2000 because an upgrade at the top level, 2, must change nothing.
    const int32_t expected[] = {1000, 2000, 2000};
    for (const int32_t capacity : expected) {
        tank->Upgrade();
        EXPECT_EQ(tank->maxVolume, capacity);
    }
    EXPECT_EQ(tank->Level(), 2);
    EXPECT_EQ(run.Prefs().GetInt(OilTank::kLevelKey, -1), 2);
    EXPECT_EQ(tank->CurrentVolume(), 500);
    EXPECT_TRUE(tank->oilTanks[2]->ActiveSelf());
    EXPECT_FALSE(tank->oilTanks[0]->ActiveSelf());
    EXPECT_EQ(tank->_currentAnimator.Get(), tank->_tankAnimators[2].Get());
    // The new model's animator must be given the fill at once, measured against the new capacity:
    // 500 / 2000 = 0.25.
    EXPECT_FLOAT_EQ(tank->_currentAnimator->GetLayerWeight(1), 0.25f);
}

TEST(OilTank, StoredLevelAndVolumeAreClampedAtStartWithOneWarningEach) {
    struct Case {
        int32_t level;
        int32_t volume;
        int32_t expectedLevel;
        int32_t expectedVolume;
        size_t warnings;
    };
    // The level has to be clamped first, since it sets the capacity for the volume: level 7
    // becomes 2, so 5000 is cut to 2000, with a warning for each. Level 1 holds 1000, so 800
    // passes silently, while 501 at level 0 is one too many.
    for (const Case c : {Case{1, 800, 1, 800, 0}, Case{7, 5000, 2, 2000, 2}, Case{-1, -5, 0, 0, 2},
                         Case{0, 501, 0, 500, 1}}) {
        MemoryStore store;
        GameRun run(store);
        // Both keys are set before AddTank, which enables the tank and so starts it.
        run.Prefs().SetInt(OilTank::kLevelKey, c.level);
        run.Prefs().SetInt(OilTank::kCurrentVolumeKey, c.volume);
        OilTank* tank = AddTank(run.World());
        run.test->RunFrames(1);
        EXPECT_EQ(tank->Level(), c.expectedLevel) << c.level;
        EXPECT_EQ(tank->CurrentVolume(), c.expectedVolume) << c.volume;
        EXPECT_EQ(run.test->LogCount("is out of range"), c.warnings) << c.level << " " << c.volume;
    }
}

TEST(OilTank, EachPluggedRigGivesOneUnitPerCycle) {
    MemoryStore store;
    GameRun run(store);
    OilTank* tank = AddTank(run.World());
    run.test->RunFrames(1);
    // Leaves 100 units, far enough from the capacity that the flow is not held back.
    tank->UseVolume(400);
    Driller* first = AddRig(run.World(), "RigA", 50.0f);
    Driller* second = AddRig(run.World(), "RigB", 50.0f);
    ASSERT_EQ(tank->Connect(first), &tank->connections[0]);
    ASSERT_EQ(tank->Connect(second), &tank->connections[1]);
    // The tank has two sockets by default, so a third rig gets a null result rather than replacing
    // a connected one.
    EXPECT_EQ(tank->Connect(AddRig(run.World(), "RigC", 50.0f)), nullptr);
    // A cycle with two giving rigs lasts 1.2 s: ten cycles give 20 units.
    run.test->RunFor(12.0 - 0.05);
    EXPECT_EQ(tank->CurrentVolume(), 120);
    EXPECT_FLOAT_EQ(first->drillerState.oilAmount, 40.0f);
    EXPECT_FLOAT_EQ(second->drillerState.oilAmount, 40.0f);
}

TEST(OilTank, AFullTankTakesNothingAndARigPluggedIntoItFlowsOnceThereIsRoom) {
    MemoryStore store;
    GameRun run(store);
    OilTank* tank = AddTank(run.World());
    Driller* rig = AddRig(run.World(), "Rig", 50.0f);
    // Connecting to a full tank is accepted; the rig holds its socket and waits without losing
    // oil.
    tank->Connect(rig);
    run.test->RunFor(5.0);
    EXPECT_EQ(tank->CurrentVolume(), 500);
    EXPECT_FLOAT_EQ(rig->drillerState.oilAmount, 50.0f);
    // Used while the rig waits: it gives one unit a cycle of 1.1 s until the tank is full again.
    tank->UseVolume(3);
    // Three units need three cycles, 3.3 s, so 5 s also shows that the flow stops again at the
    // capacity: the rig ends at 50 - 3 = 47.
    run.test->RunFor(5.0);
    EXPECT_EQ(tank->CurrentVolume(), 500);
    EXPECT_FLOAT_EQ(rig->drillerState.oilAmount, 47.0f);
    EXPECT_FALSE(rig->IsFinishing());
}

TEST(OilTank, ARigWithOneUnitGivesItAndStartsFinishing) {
    MemoryStore store;
    GameRun run(store);
    OilTank* tank = AddTank(run.World());
    run.test->RunFrames(1);
    tank->UseVolume(100);
    Driller* rig = AddRig(run.World(), "Rig", 1.0f);
    tank->Connect(rig);
    run.test->RunFor(4.0);
    // 500 - 100 + 1 = 401. The rig must stop at zero after its single unit, although there is time
    // for further cycles.
    EXPECT_EQ(tank->CurrentVolume(), 401);
    EXPECT_TRUE(rig->IsFinishing());
    EXPECT_FLOAT_EQ(rig->drillerState.oilAmount, 0.0f);
}

TEST(OilTank, TheIdleFlowIsClampedToTheCapacity) {
    struct Case {
        int32_t remote;
        int32_t expected;
    };
    // The tank holds 100 when the flow comes. A negative amount counts as 0 and must not drain it,
    // 5 gives 105, and INT_MAX must fill it to 500 without overflowing.
    for (const Case c : {Case{-100, 100}, Case{0, 100}, Case{5, 105}, Case{INT_MAX, 500}}) {
        MemoryStore store;
        GameRun run(store);
        OilTank* tank = AddTank(run.World());
        // Set before the first frame, so the value is in place when the tank's cycle begins.
        tank->r_idleFlowVolume = c.remote;
        run.test->RunFrames(1);
        tank->UseVolume(400);
        // The first cycle has passed its sockets already; its idle flow comes within the next second.
        run.test->RunFor(1.5);
        EXPECT_EQ(tank->CurrentVolume(), c.expected) << c.remote;
    }
}

/// A player object carrying the hoses of `count` rigs, in order.
struct Carrier {
    GameObject* player = nullptr;
    std::vector<Driller*> rigs;
};

// The carrier keeps its own list of rigs, since a test still has to look at those whose hoses have
// left the connecter.
Carrier CarryHoses(platform::World& world, int count) {
    Carrier carrier;
    carrier.player = world.CreateObject("Player");
    auto& connecter = PlayerDrillConnecter::On(*carrier.player);
    for (int i = 0; i < count; ++i) {
        carrier.rigs.push_back(AddRig(world, "Rig" + std::to_string(i), 50.0f));
        connecter.addDriller(carrier.rigs.back());
    }
    return carrier;
}

TEST(PlayerDrillConnecter, PlugsInListOrderUntilTheSocketsRunOut) {
    struct Case {
        int sockets;
        int hoses;
    };
    // Covers one socket and two sockets with a hose to spare, then an exact fit, where nothing is
    // left to carry.
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{2, 2}}) {
        MemoryStore store;
        GameRun run(store);
        OilTank* tank = AddTank(run.World(), c.sockets);
        Carrier carrier = CarryHoses(run.World(), c.hoses);
        run.test->RunFrames(1);
        carrier.player->GetComponent<PlayerDrillConnecter>()->Connect(*tank);
        // Gives the removal of an emptied connecter a frame to take effect before the component is
        // looked up again.
        run.test->RunFrames(1);
        const int plugged = std::min(c.sockets, c.hoses);
        for (int i = 0; i < c.hoses; ++i) {
            // Hose i goes into socket i while sockets last; the rigs left over keep the slot id
            // -1.
            const int expected = i < plugged ? i : -1;
            EXPECT_EQ(carrier.rigs[static_cast<size_t>(i)]->drillerState.connectedSlotId, expected)
                << c.sockets << " sockets, hose " << i;
        }
        // Looked up afresh because the component goes away once the last hose is plugged, while
        // leftover hoses keep it on the player.
        auto* left = carrier.player->GetComponent<PlayerDrillConnecter>();
        if (c.hoses > c.sockets) {
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->drillers.size(), static_cast<size_t>(c.hoses - c.sockets));
        } else {
            EXPECT_EQ(left, nullptr);
        }
        // One plugged hose is enough to complete the check, so it holds in the cases with hoses
        // left over too.
        EXPECT_TRUE(OilConnectionCheck::isCompleted(run.test->GetProcess()));
        EXPECT_EQ(run.Prefs().GetInt(OilConnectionCheck::kConnectionMadeKey, 0), 1);
    }
}

}  // namespace
