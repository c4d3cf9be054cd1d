/*
 * Runs a gas station inside a small simulated game and checks its stock, its tanks, its car
 * spawning and the way cars queue, wash and refuel. A test builds a Game, puts a Station into its
 * world and advances time in frames or seconds; reads of stock, level and label follow those
 * steps. Stored values have to be in the preferences store before the Game is built on it. Tests
 * about traffic start from the Spawning fixture, whose path length and car speed fix the moments
 * at which they look at a car.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "fuel/car_washer.h"
#include "fuel_test_support.h"
#include "platform/scene/process.h"
#include "product_definitions/product_item.h"

namespace {

using fuel_test::AddCar;
using fuel_test::AddPath;
using fuel_test::Game;
using fuel_test::Station;

// Both keys serve twice: as the place in the preferences store and as the text counted in the log,
// so a log line about a bad stored value has to contain its key.
constexpr const char* kStockKey = "Fuel_GasStationGasStationOilAmount";
constexpr const char* kLevelKey = "Fuel_GasStationOilTankLevel";

TEST(GasStation, ANewGameShowsAStockOf100AgainstACapacityOf1000) {
    Game game;
    Station fuel(game.world);
    game.test.RunFrames(1);
    EXPECT_FLOAT_EQ(fuel.station->OilAmount(), 100.0f);
    EXPECT_EQ(fuel.label->text, "100/1000");
    EXPECT_TRUE(fuel.tanks[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(fuel.tanks[1]->GetGameObject().ActiveSelf());
    // The blend weight is the fill in percent: 100 of 1000 gives 10.
    EXPECT_FLOAT_EQ(fuel.tanks[0]->tankMesh->GetBlendShapeWeight(0), 10.0f);
}

// Both stocks are exact binary fractions, so these are true ties. Rounding halves up would turn
// 12.5 into 13, and cutting the fraction off would turn 13.5 into 13; the two cases together leave
// only rounding to even.
TEST(GasStation, TheLabelRoundsHalvesToTheEvenNumber) {
    for (const auto& [stock, shown] : {std::pair{12.5f, "12/1000"}, std::pair{13.5f, "14/1000"}}) {
        Game game;
        Station fuel(game.world);
        game.test.RunFrames(1);
        fuel.station->SetOilAmount(stock);
        EXPECT_EQ(fuel.label->text, shown);
    }
}

// A barrel brings 100. From 950 the stock would reach 1050, so it is refused; from 900 it reaches
// exactly 1000, which still counts as fitting.
TEST(GasStation, ABarrelIsTakenOnlyWhileItFitsUnderTheCapacity) {
    for (const auto& [stock, takes] : {std::pair{950.0f, false}, std::pair{900.0f, true}}) {
        Game game;
        Station fuel(game.world);
        game.test.RunFrames(1);
        fuel.station->SetOilAmount(stock);
        EXPECT_EQ(fuel.station->CanTakeBarrel(), takes) << stock;
        if (takes) {
            platform::GameObject* barrel = game.world.CreateObject("Barrel");
            fuel.station->GiveBarrel(barrel->AddComponent<ProductItem>());
            // No time has run since the call, so the stock is credited at once, while the barrel
            // object itself disappears later, within the 0.4 seconds below.
            EXPECT_FLOAT_EQ(fuel.station->OilAmount(), 1000.0f);
            EXPECT_FLOAT_EQ(fuel.tanks[0]->currentAmount, 1000.0f);
            EXPECT_FALSE(fuel.station->HasSpace());
            game.test.RunFor(0.4);
            EXPECT_EQ(game.world.Find("Barrel"), nullptr) << "poured and gone";
        }
    }
}

TEST(GasStation, HostileStoredValuesReadClampedAndStayStoredUntilTheNextWrite) {
    struct Case {
        float stored;
        float read;
    };
    // A value that is not finite falls back to the starting stock of 100, while a finite one is
    // clamped to the range 0 to 1100. That upper limit lies above the capacity of 1000 shown on
    // the label, so 1100 itself is read unchanged.
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 100.0f},
                          {std::numeric_limits<float>::infinity(), 100.0f},
                          {-5.0f, 0.0f},
                          {1e30f, 1100.0f},
                          {1100.0f, 1100.0f},
                          {1150.0f, 1100.0f}};
    for (const Case& c : cases) {
        // Declared before the Game so that it outlives it, and read directly below to see what is
        // really stored.
        platform::MemoryStore store;
        store.SetFloat(kStockKey, c.stored);
        Game game(store);
        Station fuel(game.world);
        game.test.RunFrames(1);
        EXPECT_FLOAT_EQ(fuel.station->OilAmount(), c.read) << c.stored;
        EXPECT_EQ(fuel.station->HasOil(), c.read > 0.0f) << c.stored;
        // NaN equals nothing, so it counts as clamped too. Of these cases only 1100 reads back as
        // stored and logs nothing; the others log one line although the stock has been queried
        // twice by now.
        const bool clamped = !(c.stored == c.read);
        EXPECT_EQ(game.test.LogCount(kStockKey), clamped ? 1u : 0u) << c.stored;
        const float kept = store.GetFloat(kStockKey);
        // NaN needs its own branch because it does not even equal itself. The test holds that
        // reading does not write the corrected value back.
        EXPECT_TRUE(kept == c.stored || (std::isnan(kept) && std::isnan(c.stored))) << c.stored;
    }
    // Levels index the three tanks, so -3 reads as 0 and 7 as 2, each with one log line; 1 is in
    // range and logs nothing.
    for (const auto& [stored, level] : {std::pair{-3, 0}, std::pair{7, 2}, std::pair{1, 1}}) {
        platform::MemoryStore store;
        store.SetInt(kLevelKey, stored);
        Game game(store);
        Station fuel(game.world);
        game.test.RunFrames(1);
        EXPECT_EQ(fuel.station->CurrentLevel(), level) << stored;
        EXPECT_TRUE(fuel.tanks[static_cast<size_t>(level)]->GetGameObject().ActiveSelf()) << stored;
        EXPECT_EQ(store.GetInt(kLevelKey), stored);
        EXPECT_EQ(game.test.LogCount(kLevelKey), stored == level ? 0u : 1u) << stored;
    }
}

TEST(GasStation, TwoUpgradesRaiseTheCapacityWithTheStockKeptOnTheNewTank) {
    Game game;
    Station fuel(game.world);
    game.test.RunFrames(1);
    fuel.station->SetOilAmount(700.0f);
    const char* labels[] = {"700/1000", "700/2500", "700/5000", "700/5000"};
    // The fourth pass calls Upgrade on a station already at level 2. Level, label and tank have to
    // stay as they were, and the stored level checked after the loop has to be 2, not 3.
    for (int level = 0; level < 4; ++level) {
        if (level > 0)
            fuel.station->Upgrade();
        const int shown = std::min(level, 2);
        EXPECT_EQ(fuel.station->CurrentLevel(), shown);
        EXPECT_EQ(fuel.label->text, labels[level]);
        for (int tank = 0; tank < 3; ++tank)
            EXPECT_EQ(fuel.tanks[static_cast<size_t>(tank)]->GetGameObject().ActiveSelf(), tank == shown);
        EXPECT_FLOAT_EQ(fuel.tanks[static_cast<size_t>(shown)]->currentAmount, 700.0f);
    }
    EXPECT_EQ(game.test.GetProcess().Prefs().GetInt(kLevelKey), 2);
}

/// A station with a car template and the scene's entry path.
struct Spawning {
    // Has to stay above the station, which is built from this game's world; members are
    // initialized in the order they are declared.
    Game game;
    Station fuel{game.world};

    Spawning() {
        platform::GameObject* car =
            game.world.Assets().AddTemplate("Car", platform::GameObject::CreateTemplate("Car"));
        car->GetTransform().SetPosition({20.0f, 0.0f, -20.0f});
        car->AddComponent<platform::Rigidbody>()->isKinematic = true;
        auto* box = car->AddComponent<platform::BoxCollider>();
        // The box is 1.5 high and centred at 0.75, so it stands on the ground, and it reaches 2
        // units ahead of and behind the car's origin.
        box->size = {2.0f, 1.5f, 4.0f};
        box->center = {0.0f, 0.75f, 0.0f};
        auto* customer = car->AddComponent<CustomerCar>();
        customer->speed = 5.0f;
        fuel.station->carTemplate = customer;
        // The entry path is 20 units long, so a car at speed 5 needs 4 seconds for it. The waiting
        // times in the tests below depend on this.
        fuel.station->pathEntry =
            AddPath(game.world, "EntryPath", {20.0f, 0.0f, -20.0f}, {20.0f, 0.0f, 0.0f});
    }

    // Counts cars in the scene; the template is not among them, which is why a test with three
    // parked cars can expect exactly 3.
    size_t Cars() { return game.world.FindObjectsOfType<CustomerCar>().size(); }
};

TEST(GasStation, NoCarSpawnsUntilACarHasEnteredTheStationsVolume) {
    Spawning s;
    // With the station's box switched off no car can enter it, so the first car is never followed
    // by a second.
    s.fuel.station->GetGameObject().GetComponent<platform::BoxCollider>()->SetEnabled(false);
    s.game.test.RunFor(5.0);
    EXPECT_EQ(s.Cars(), 1u);
}

TEST(GasStation, ANewCarTakesTheLeastBusyPumpAndNoneSpawnsWhileEveryPumpHasTwo) {
    Spawning s;
    Pump* second = s.fuel.AddPump(s.game.world, "Pump2", {30.0f, 0.0f, 10.0f});
    // Holds spawning back while the pumps register and their queues are filled by hand.
    s.fuel.station->carSpawnReady = false;
    s.game.test.RunFrames(2);
    ASSERT_EQ(s.fuel.station->allPumps.size(), 2u);
    CustomerCar* parked[3];
    for (CustomerCar*& car : parked)
        car = AddCar(s.game.world, {-50.0f, 0.0f, -50.0f});
    s.fuel.pump->RegisteredCars.push_back(parked[0]);
    second->RegisteredCars = {parked[1], parked[2]};
    EXPECT_EQ(s.fuel.station->LeastBusyPump(), s.fuel.pump);
    // The same car now stands in both lists, which is fine here because the choice depends on how
    // many cars are registered: two against two.
    s.fuel.pump->RegisteredCars.push_back(parked[1]);
    EXPECT_EQ(s.fuel.station->LeastBusyPump(), s.fuel.pump) << "ties go to the first registered";
    s.fuel.station->carSpawnReady = true;
    s.game.test.RunFor(3.0);
    EXPECT_EQ(s.Cars(), 3u);
    // Leaves the second pump with one car, so a place is free and a fourth car has to appear
    // within 1.1 seconds.
    std::erase(second->RegisteredCars, platform::Ref<CustomerCar>(parked[2]));
    s.game.test.RunFor(1.1);
    ASSERT_EQ(s.Cars(), 4u);
    EXPECT_EQ(second->RegisteredCars.size(), 1u) << "the new car is not registered before its entry ends";
}

TEST(GasStation, ACarDrivesToThePumpWithoutAWashWhenThereIsNoCarWash) {
    Spawning s;
    s.game.test.RunFor(0.5);
    ASSERT_GE(s.Cars(), 1u);
    // At speed 5 the entry takes 4 seconds and the 10 units on to the pump 2 more, so about 6 of
    // the 8 seconds are used.
    ASSERT_TRUE(s.game.test.RunUntil([&] { return s.fuel.pump->HasWaitingCar(); }, 8.0));
    CustomerCar* car = s.fuel.pump->waitingCar.Get();
    EXPECT_TRUE(s.game.test.RunUntil([&] { return car->state == CarStates::Fueling; }, 1.0));
    EXPECT_EQ(car->selectedPump.Get(), s.fuel.pump);
    EXPECT_NEAR(car->GetTransform().Position().z, 10.0f, 0.1f);
}

TEST(GasStation, WithACarWashEachCarStandsThreeSecondsAtTheEntryEndAndPays25) {
    Spawning s;
    platform::GameObject* wash = s.game.world.CreateObject("Washer", s.fuel.root);
    auto* washer = wash->AddComponent<CarWasher>();
    platform::GameObject* stack = s.game.world.CreateObject("WashStack", s.fuel.root);
    stack->GetTransform().SetPosition({26.0f, 0.0f, 4.0f});
    washer->money = stack->AddComponent<MoneyStackerGeneric>();
    // The entry ends after about 4 seconds and the wash about 3 later. The looks at 3.5, 4.5, 6.8
    // and 7.3 seconds therefore find the car entering, washing, still washing and driving on; the
    // 25 is paid when the wash ends.
    s.game.test.RunFor(3.5);
    CustomerCar* first = s.game.world.FindObjectOfType<CustomerCar>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state, CarStates::Entering);
    s.game.test.RunFor(1.0);
    EXPECT_EQ(first->state, CarStates::Washing);
    EXPECT_NEAR(first->GetTransform().Position().z, 0.0f, 0.01f);
    s.game.test.RunFor(2.3);
    EXPECT_EQ(first->state, CarStates::Washing);
    EXPECT_EQ(washer->money->TotalMoney(), 0);
    s.game.test.RunFor(0.5);
    EXPECT_EQ(first->state, CarStates::DrivingToTank);
    EXPECT_EQ(washer->money->TotalMoney(), 25);
}

TEST(GasStation, TheSecondCarWaitsFiveAndAHalfMetresBehindTheServedOneAndMovesUpAfterwards) {
    Spawning s;
    ASSERT_TRUE(s.game.test.RunUntil([&] { return s.fuel.pump->HasWaitingCar(); }, 8.0));
    CustomerCar* first = s.fuel.pump->waitingCar.Get();
    // Gives a second car time to drive in and close up. A queued car keeps the state
    // DrivingToTank, which is how the loop tells it from others.
    s.game.test.RunFor(6.0);
    CustomerCar* second = nullptr;
    for (CustomerCar* car : s.game.world.FindObjectsOfType<CustomerCar>())
        if (car != first && car->state == CarStates::DrivingToTank)
            second = car;
    ASSERT_NE(second, nullptr);
    // The distance is between origins; with cars 4 units long it leaves a gap of 1.5 between them.
    EXPECT_NEAR(first->GetTransform().Position().z - second->GetTransform().Position().z, 5.5f, 0.1f);

    platform::Transform& hand = s.game.world.CreateObject("Hand")->GetTransform();
    ASSERT_TRUE(s.fuel.pump->PickPumpgun(hand, false));
    ASSERT_TRUE(s.fuel.pump->PlugPumpgun(false));
    // The limit has to cover filling the first car, its departure and the second one's move to the
    // pump.
    EXPECT_TRUE(s.game.test.RunUntil([&] { return s.fuel.pump->waitingCar == second; }, 15.0));
    EXPECT_EQ(s.fuel.stack->TotalMoney(), 125);
}

TEST(CustomerCar, APathWithoutLengthCountsAsEnded) {
    Game game;
    CustomerCar* car = AddCar(game.world, {0.0f, 0.0f, 0.0f});
    // Start and end coincide, and the car stands elsewhere, so the path's missing length alone
    // makes it count as ended.
    car->path = AddPath(game.world, "Point", {1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f});
    EXPECT_TRUE(car->AtPathEnd());
    car->path = AddPath(game.world, "Line", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f});
    EXPECT_FALSE(car->AtPathEnd());
}

TEST(CustomerCar, OnlyAnotherCarOrThePlayerAheadStopsACarThatIsNotFull) {
    struct Case {
        const char* label;
        const char* tag;
        bool solidCar;
        float fuelRatio;
        bool waits;
    };
    // The box tagged Player has no player component, so the tag alone makes a car stop. The last
    // case repeats the first with a full car, which no longer waits for others.
    const Case cases[] = {
        {"another car", "Untagged", true, 0.0f, true},
        {"the player", "Player", false, 0.0f, true},
        {"a plain box", "Untagged", false, 0.0f, false},
        {"another car, full", "Untagged", true, 1.0f, false},
    };
    for (const Case& c : cases) {
        Game game;
        CustomerCar* car = AddCar(game.world, {0.0f, 0.0f, 0.0f}, c.fuelRatio);
        GasStation* station = nullptr;
        car->Setup(AddPath(game.world, "Road", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 40.0f}), station);
        if (c.solidCar) {
            AddCar(game.world, {0.0f, 0.0f, 6.0f});
        } else {
            platform::GameObject* box = game.world.CreateObject("Box");
            box->SetTag(c.tag);
            box->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
            box->AddComponent<platform::BoxCollider>();
        }
        game.test.RunFor(1.0);
        // Below 1 the car has hardly moved; above 4 it has passed the spot where the box stands,
        // so nothing held it.
        const float z = car->GetTransform().Position().z;
        if (c.waits)
            EXPECT_LT(z, 1.0f) << c.label;
        else
            EXPECT_GT(z, 4.0f) << c.label;
    }
}

}  // namespace
