/*
 * Takes a pump through its cycle: a car becomes the waiting one, the gun is picked and plugged,
 * fuel flows, the car pays and the gun returns to its rest. Some tests call pick and plug directly
 * with a spare hand, others move a player onto the triggers. A short run after adding a car comes
 * first, because the pump notices the car only as time advances. Results are read from the car's
 * fill ratio, the station's stock, the money stack and the log. The last test checks the tank
 * display by itself.
 */
#include <string>

#include <gtest/gtest.h>

#include "fuel_test_support.h"
#include "platform/media/haptics.h"
#include "platform/scene/process.h"

namespace {

using fuel_test::AddCar;
using fuel_test::AddPlayer;
using fuel_test::Game;
using fuel_test::Station;
using platform::Transform;

// A car created here stands in the pump's volume from the start and needs no path.
constexpr glm::vec3 kAtPump{20.0f, 0.0f, 10.0f};

/// Somebody's hand away from every trigger.
Transform& Hand(platform::World& world) {
    return world.CreateObject("WorkerHand")->GetTransform();
}

TEST(Pump, AFullCarNeverBecomesTheWaitingCar) {
    // An overfilled car, at 1.5, has to be treated like one that is exactly full.
    for (const float ratio : {1.0f, 1.5f}) {
        Game game;
        Station fuel(game.world);
        AddCar(game.world, kAtPump, ratio);
        game.test.RunFor(0.2);
        EXPECT_FALSE(fuel.pump->HasWaitingCar()) << ratio;
        EXPECT_FALSE(fuel.pump->IsAvailable()) << ratio;
    }
}

TEST(Pump, PickAndPlugAreRefusedUnlessTheirConditionsHold) {
    struct Case {
        const char* label;
        bool car;
        float stock;
        bool pickFirst;
        bool expectPick;
        bool expectPlug;
    };
    // A pick needs both a waiting car and fuel. In the first two rows the pick is refused, so the
    // plug after it has to be refused as well; the third row tries the plug first and never reads
    // expectPlug.
    const Case cases[] = {
        {"no car, fuel", false, 100.0f, true, false, false},
        {"car, no fuel", true, 0.0f, true, false, false},
        {"car, fuel, plug while resting", true, 100.0f, false, true, false},
        {"car, fuel", true, 100.0f, true, true, true},
    };
    for (const Case& c : cases) {
        Game game;
        Station fuel(game.world);
        fuel.station->SetOilAmount(c.stock);
        if (c.car)
            AddCar(game.world, kAtPump);
        game.test.RunFor(0.2);
        Transform& hand = Hand(game.world);
        // A plug with the gun still at rest has to fail without side effects: the gun stays free,
        // and the pick that follows still succeeds.
        if (!c.pickFirst) {
            EXPECT_FALSE(fuel.pump->PlugPumpgun(false)) << c.label;
            EXPECT_TRUE(fuel.pump->IsPumpGunFree) << c.label;
        }
        EXPECT_EQ(fuel.pump->PickPumpgun(hand, false), c.expectPick) << c.label;
        EXPECT_EQ(fuel.pump->PumpGun->GetTransform().Parent() == &hand, c.expectPick) << c.label;
        if (c.pickFirst) {
            EXPECT_EQ(fuel.pump->PlugPumpgun(false), c.expectPlug) << c.label;
            EXPECT_EQ(fuel.pump->IsPumpGunPlugged, c.expectPlug) << c.label;
        }
        // The line has to appear exactly when a pick is refused; the refused plug of the third row
        // must not produce it.
        EXPECT_EQ(game.test.LogContains("[FUEL] Pump: pick refused"), !c.expectPick) << c.label;
    }
}

TEST(Pump, APickAndAPlugFillTheCarInTenSecondsAndPay125) {
    Game game;
    Station fuel(game.world);
    PlayerOil* player = AddPlayer(game.world, {0.0f, 0.0f, 0.0f});
    CustomerCar* car = AddCar(game.world, kAtPump);
    game.test.RunFor(0.2);
    ASSERT_TRUE(fuel.pump->waitingCar == car);

    // Standing on a trigger is enough: the pick, and later the plug, happen without a call from
    // the test.
    player->GetTransform().SetPosition(fuel.pick->GetTransform().Position());
    game.test.RunFor(0.1);
    EXPECT_EQ(fuel.pump->PumpGun->GetTransform().Parent(), &player->GetHandTransform());
    player->GetTransform().SetPosition(fuel.plug->GetTransform().Position());
    game.test.RunFor(0.1);
    ASSERT_TRUE(fuel.pump->IsPumpGunPlugged);
    // One light pulse for the pick, then one success pulse for the plug, in this order and with
    // nothing in between.
    EXPECT_EQ(
        game.test.GetProcess().Statics<platform::HapticsLog>().Kinds(),
        (std::vector<platform::HapticKind>{platform::HapticKind::Light, platform::HapticKind::Success}));

    // About 0.45 seconds after the plug the gun is still on its way, so the ratio has to be
    // exactly 0.
    game.test.RunFor(0.35);
    EXPECT_FLOAT_EQ(car->fuelRatio, 0.0f) << "the flow starts once the gun sits in the car";
    // About 5.55 seconds after the plug, of which roughly half a second went to the gun's travel,
    // some 5 of the 10 filling seconds have passed. The tolerance of 0.02 equals 0.2 seconds of
    // flow.
    game.test.RunFor(5.1);
    EXPECT_TRUE(fuel.pumpAnimator->GetBool("IsWorking"));
    EXPECT_NEAR(car->fuelRatio, 0.5f, 0.02f);
    game.test.RunFor(5.0);
    EXPECT_FLOAT_EQ(car->fuelRatio, 1.0f);
    EXPECT_EQ(fuel.stack->TotalMoney(), 125);
    // A full car takes 20 from the stock, so 100 becomes 80.
    EXPECT_NEAR(fuel.station->OilAmount(), 80.0f, 0.01f);
    EXPECT_FALSE(fuel.pump->HasWaitingCar());
    EXPECT_FALSE(fuel.pumpAnimator->GetBool("IsWorking"));
    game.test.RunFor(0.6);
    EXPECT_TRUE(fuel.pump->IsPumpGunFree);
    EXPECT_EQ(fuel.pump->PumpGun->GetTransform().Parent(), fuel.pump->PumpGunFueltankPlug.Get());

    const size_t waiting = fuel_test::FirstLine(game, "[FUEL] Pump: car waiting");
    const size_t picked = fuel_test::FirstLine(game, "[FUEL] Pump: gun picked");
    const size_t plugged = fuel_test::FirstLine(game, "[FUEL] Pump: gun plugged");
    const size_t full = fuel_test::FirstLine(game, "[FUEL] Pump: car full, 125 paid");
    // A missing line gives npos, the largest size_t. The comparisons below catch that for the
    // three earlier lines, but a missing last line would pass as "after everything", so it is
    // checked here.
    ASSERT_NE(full, std::string::npos);
    EXPECT_LT(waiting, picked);
    EXPECT_LT(picked, plugged);
    EXPECT_LT(plugged, full);
}

TEST(Pump, AStationRunningDryPausesTheFillUntilARefillThenPaysOnce) {
    Game game;
    Station fuel(game.world);
    // Half of the 20 a car needs, so the fill stops at a ratio of 0.5 after about 5 seconds, well
    // inside the 8 that are run.
    fuel.station->SetOilAmount(10.0f);
    CustomerCar* car = AddCar(game.world, kAtPump);
    game.test.RunFor(0.2);
    ASSERT_TRUE(fuel.pump->PickPumpgun(Hand(game.world), false));
    ASSERT_TRUE(fuel.pump->PlugPumpgun(false));
    game.test.RunFor(8.0);
    EXPECT_NEAR(car->fuelRatio, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(fuel.station->OilAmount(), 0.0f);
    EXPECT_FALSE(fuel.pumpAnimator->GetBool("IsWorking"));
    EXPECT_TRUE(fuel.pump->OilIndicator->GetGameObject().ActiveSelf());
    EXPECT_TRUE(fuel.pump->noOilRoutine.IsRunning());
    // The pump stays dry for a few seconds of this run, yet the message is logged once and not on
    // each frame.
    EXPECT_EQ(game.test.LogCount("[FUEL] Pump: no fuel"), 1u);
    EXPECT_EQ(fuel.stack->TotalMoney(), 0);

    // Adds a barrel's 100 without any barrel object. The paused fill continues without a new pick
    // or plug and takes the missing 10, which leaves 90.
    fuel.station->GiveBarrel(nullptr);
    game.test.RunFor(6.0);
    EXPECT_FLOAT_EQ(car->fuelRatio, 1.0f);
    EXPECT_FALSE(fuel.pump->OilIndicator->GetGameObject().ActiveSelf());
    EXPECT_NEAR(fuel.station->OilAmount(), 90.0f, 0.01f);
    // Extra time after the car is full, to show that it does not pay a second time.
    game.test.RunFor(2.0);
    EXPECT_EQ(fuel.stack->TotalMoney(), 125);
    EXPECT_EQ(game.test.LogCount("car full"), 1u);
}

TEST(Pump, StartingTheIndicatorTwiceLeavesOneRoutine) {
    Game game;
    Station fuel(game.world);
    game.test.RunFor(0.1);
    fuel.pump->StartNoOilAnimation();
    // A copy, so the same routine can still be watched after the pump has been told to stop it.
    const platform::RoutineHandle first = fuel.pump->noOilRoutine;
    fuel.pump->StartNoOilAnimation();
    EXPECT_TRUE(fuel.pump->noOilRoutine == first);
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(game.test.LogCount("no fuel"), 1u);
    fuel.pump->StopNoOilAnimation();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(fuel.pump->OilIndicator->GetGameObject().ActiveSelf());
}

TEST(Pump, APlayerWalkingOffWithTheGunHasItBackOnItsRestWithinOneAndAHalfSeconds) {
    Game game;
    Station fuel(game.world);
    PlayerOil* player = AddPlayer(game.world, {0.0f, 0.0f, 0.0f});
    AddCar(game.world, kAtPump);
    game.test.RunFor(0.2);
    ASSERT_TRUE(fuel.pump->PickPumpgun(player->GetHandTransform(), true));
    // No time passes between the pick and this move, so when the pump next runs, the gun's holder
    // already stands 5 units away.
    player->GetTransform().SetPosition(kAtPump + glm::vec3(-5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(game.test.RunUntil([&] { return fuel.pump->IsPumpGunFree; }, 1.5));
    EXPECT_EQ(fuel.pump->PumpGun->GetTransform().Parent(), fuel.pump->PumpGunFueltankPlug.Get());
}

TEST(Pump, ThePlayerAndAWorkerRacingForOneGunTheFirstAcceptedPickWins) {
    Game game;
    Station fuel(game.world);
    PlayerOil* player = AddPlayer(game.world, {0.0f, 0.0f, 0.0f});
    AddCar(game.world, kAtPump);
    game.test.RunFor(0.2);
    Transform& worker = Hand(game.world);
    // The worker goes through the trigger component by a direct call, so this pick is accepted
    // before the player arrives. The player's later pick is refused, must not take the gun away,
    // and leaves the worker able to plug it.
    ASSERT_TRUE(fuel.pick->PickPumpgun(worker, false));
    player->GetTransform().SetPosition(fuel.pick->GetTransform().Position());
    game.test.RunFor(0.1);
    EXPECT_EQ(fuel.pump->PumpGun->GetTransform().Parent(), &worker);
    EXPECT_TRUE(game.test.LogContains("[FUEL] Pump: pick refused"));
    EXPECT_TRUE(fuel.plug->PlugPumpgun(false));
}

TEST(Pump, TwoCarsInOneLongVolumeAreFilledInEntryOrder) {
    Game game;
    Station fuel(game.world, false);
    // The volume is 12 long, so both cars fit in it, 3 units on either side of its centre. The
    // short run between the two AddCar calls fixes which one entered first.
    fuel.pump = fuel.AddPump(game.world, "Pump", kAtPump, {3.0f, 2.0f, 12.0f});
    CustomerCar* first = AddCar(game.world, kAtPump + glm::vec3(0.0f, 0.0f, 3.0f));
    game.test.RunFor(0.1);
    CustomerCar* second = AddCar(game.world, kAtPump - glm::vec3(0.0f, 0.0f, 3.0f));
    game.test.RunFor(0.1);
    Transform& hand = Hand(game.world);
    for (CustomerCar* car : {first, second}) {
        EXPECT_TRUE(fuel.pump->waitingCar == car);
        // The gun has to be back at rest before the next pick. The first car is not removed; being
        // full, it gives way to the second as the waiting car.
        ASSERT_TRUE(game.test.RunUntil([&] { return fuel.pump->IsAvailable(); }, 1.0));
        ASSERT_TRUE(fuel.pump->PickPumpgun(hand, false));
        ASSERT_TRUE(fuel.pump->PlugPumpgun(false));
        // Covers the gun's travel of about half a second and the 10 seconds of filling.
        game.test.RunFor(11.0);
        EXPECT_FLOAT_EQ(car->fuelRatio, 1.0f);
    }
    EXPECT_EQ(fuel.pump->moneyStacker->TotalMoney(), 250);
}

TEST(Pump, FiveCarsEmptyAStockOfOneHundredExactlyAndAllPay) {
    struct Case {
        const char* label;
        float pumpSeconds;
    };
    // Five cars at 20 each use up the 100 exactly and pay 5 times 125, which is 625. A pump time
    // of zero or below must still fill, charge and pay the same amounts.
    for (const Case& c : {Case{"ten seconds", 10.0f}, Case{"no time", 0.0f}, Case{"negative time", -1.0f}}) {
        Game game;
        Station fuel(game.world);
        fuel.pump->PumpTimeInSeconds = c.pumpSeconds;
        Transform& hand = Hand(game.world);
        for (int k = 0; k < 5; ++k) {
            CustomerCar* car = AddCar(game.world, kAtPump);
            ASSERT_TRUE(game.test.RunUntil([&] { return fuel.pump->IsAvailable(); }, 2.0)) << c.label << k;
            ASSERT_TRUE(fuel.pump->PickPumpgun(hand, false));
            ASSERT_TRUE(fuel.pump->PlugPumpgun(false));
            // The fifth car is the critical one: rounding summed over the earlier fills must not
            // leave it short of a ratio of 1.
            ASSERT_TRUE(game.test.RunUntil([&] { return car->fuelRatio >= 1.0f; }, 12.0)) << c.label << k;
            // Clears the place for the next car; the 0.7 seconds after it let the gun return to
            // its rest.
            game.world.Destroy(&car->GetGameObject());
            game.test.RunFor(0.7);
        }
        EXPECT_EQ(fuel.stack->TotalMoney(), 625) << c.label;
        EXPECT_NEAR(fuel.station->OilAmount(), 0.0f, 0.01f) << c.label;
    }
}

TEST(FuelTank, ShowsTheFillAsBlendShapeZeroAndAnEmptyBlendWithoutCapacity) {
    struct Case {
        float capacity;
        float value;
        float shown;
        float blend;
    };
    // The value is first limited to the range from 0 to the capacity, then shown as a percentage:
    // 2000 of 1000 becomes 1000 and a blend of 100. A capacity of zero or less shows 0 and 0, so
    // no ratio is ever formed from it.
    const Case cases[] = {{1000.0f, 100.0f, 100.0f, 10.0f},
                          {1000.0f, 2000.0f, 1000.0f, 100.0f},
                          {1000.0f, -5.0f, 0.0f, 0.0f},
                          {0.0f, 50.0f, 0.0f, 0.0f},
                          {-10.0f, 50.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        Game game;
        platform::GameObject* object = game.world.CreateObject("Tank");
        // Switched off beforehand to show that Setup turns the tank on.
        object->SetActive(false);
        auto* tank = object->AddComponent<FuelTank>();
        auto* mesh = object->AddComponent<platform::SkinnedMeshRenderer>();
        tank->tankMesh = mesh;
        tank->Setup(c.capacity, c.value);
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_FLOAT_EQ(tank->currentAmount, c.shown) << c.capacity << " " << c.value;
        EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), c.blend) << c.capacity << " " << c.value;
    }
}

}  // namespace
