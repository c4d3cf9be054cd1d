/*
 * Checks the two facilities that ship products for money: TruckArea, which sells a load at a time,
 * and CraneArea, which moves barrels one by one from a drop zone onto ships. Both stand under a
 * building made by Site and pay into its money stack, so most tests read the stack's total.
 * TruckRun can rebuild its world over the same store to show what survives a restart. CraneRun
 * shortens the ship and crane times, and its tests wait on money, product counts or the stored
 * ship counters. Component types are registered before the objects that use them are built.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads_types.h"
#include "ads/treasure_chest.h"
#include "building_tree/building.h"
#include "frame/game_manager.h"
#include "logistics/crane_area.h"
#include "logistics/logistics_types.h"
#include "logistics/truck_area.h"
#include "money/money_stacker_generic.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"
#include "platform/ui/text_label.h"
#include "product_definitions/product_definition_base.h"
#include "products/tests/products_test_support.h"

namespace {

using platform::GameObject;
using platform::World;
using platform::testing::TestWorld;
using products_test::AddContainer;
using products_test::Give;

/// A definition named `name` that earns `price` per shipped product.
PricedProductDefinition* AddPriced(World& world, const std::string& name, int price) {
    GameObject* item = world.Assets().AddTemplate("Templates/" + name, GameObject::CreateTemplate(name));
    auto* definition =
        world.Assets().AddAsset("Products/" + name, std::make_unique<PricedProductDefinition>());
    // The definition and its item template are separate assets, and this link lets a product of
    // this kind be made from the template.
    definition->productItemTemplate = item;
    definition->price = price;
    return definition;
}

/// A building "Harbour" holding the facility's object and its money stack.
struct Site {
    GameObject* building;
    MoneyStackerGeneric* stack;
    // The stack is a child of the building, and the callers add their facility beside it, so both
    // have the same Building above them.
    explicit Site(World& world) {
        building = world.CreateObject("Harbour");
        building->AddComponent<Building>();
        stack = building->CreateChild("Stack")->AddComponent<MoneyStackerGeneric>();
    }
};

struct TruckRun {
    // Declared before the world, so it is destroyed after it and outlives each world built on it.
    platform::MemoryStore store;
    std::unique_ptr<TestWorld> test;
    ProductContainerBase* load = nullptr;
    MoneyStackerGeneric* stack = nullptr;
    ProductDefinition* tire = nullptr;

    TruckRun() { Start(); }
    platform::World& Scene() { return test->GetWorld(); }
    /// A new world over the same store, as a relaunch.
    void Start() {
        // The old world must be gone before the next one opens the same store. Assigning the new
        // world directly would build it while the old one was still alive. Everything the members
        // pointed to dies here, so Start sets load, stack and tire again.
        test.reset();
        test = std::make_unique<TestWorld>(store);
        RegisterLogisticsTypes();
        tire = products_test::AddDefinition(Scene(), "CarTire");
        Site site(Scene());
        stack = site.stack;
        GameObject* area = site.building->CreateChild("TruckArea");
        auto* truck = area->AddComponent<TruckArea>();
        truck->truckCapacity = 8;
        truck->moneyStacker = stack;
        truck->truck = area->CreateChild("Truck");
        truck->truckStartTransform = &area->CreateChild("Start")->GetTransform();
        GameObject* end = area->CreateChild("End");
        end->GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
        truck->truckEndTransform = &end->GetTransform();
        load = AddContainer(Scene(), "TruckLoad", 20, true, area);
        // Runs once the truck, its marks, the stack and the load container are all in place, so
        // the area's start finds them.
        test->RunFrames(1);
    }
};

TEST(TruckArea, TenProductsWithCapacityEightSellInOneLoadAndStaySoldAfterARestart) {
    TruckRun run;
    for (int i = 0; i < 10; ++i)
        Give(*run.load, *run.tire);
    run.test->RunFor(1.1 + 20 * 0.1 + 0.2);
    // Ten tires bring 2500, or 250 each. The capacity of 8 is what it takes to start a load, not a
    // limit on it, since all ten are sold together.
    EXPECT_EQ(run.stack->TotalMoney(), 2500);
    // Nine more seconds leave time for another load, so a second payment for the same tires would
    // show up in the total.
    run.test->RunFor(3.0 + 5.0 + 1.0);
    EXPECT_EQ(run.load->ProductCount(), 0);
    EXPECT_EQ(run.stack->TotalMoney(), 2500) << "one load, paid once";

    run.test->RunFrames(1);
    run.Start();
    // After Start, load and stack are new objects, so the empty load and the 2500 come from what
    // the first world stored.
    run.test->RunFor(3.0);
    EXPECT_EQ(run.load->ProductCount(), 0) << "sold products do not come back";
    EXPECT_EQ(run.stack->TotalMoney(), 2500);
}

TEST(TruckArea, FewerProductsThanTheCapacityWait) {
    TruckRun run;
    // Seven is one short of the capacity of 8. The five seconds are longer than the 3.3 in which
    // the test above is paid in full, so the truck is waiting and not merely slow.
    for (int i = 0; i < 7; ++i)
        Give(*run.load, *run.tire);
    run.test->RunFor(5.0);
    EXPECT_EQ(run.stack->TotalMoney(), 0);
    EXPECT_EQ(run.load->ProductCount(), 7);
}

/// A crane area with fast ships (1 s each way), a capacity of 4 and a chest template.
struct CraneRun {
    TestWorld test;
    CraneArea* crane = nullptr;
    MoneyStackerGeneric* stack = nullptr;
    ProductContainerBase* dropZone = nullptr;
    GameObject* area = nullptr;

    // The seed fixes the random draws, so a test that depends on which ships are VIP ships repeats
    // exactly. No frame runs in here, so a test can still change the crane's fields before its
    // start.
    explicit CraneRun(uint64_t seed = 1) : test(seed) {
        RegisterLogisticsTypes();
        World& world = test.GetWorld();
        Site site(world);
        stack = site.stack;
        area = site.building->CreateChild("CraneArea");
        crane = area->AddComponent<CraneArea>();
        crane->moneyStackerGeneric = stack;
        crane->shipCapacity = 4;
        crane->ShipComeToHarbourTime = 1.0f;
        crane->ShipLeaveTime = 1.0f;
        crane->craneRotateTime = 0.5f;
        crane->craneHookDownTime = 0.25f;
        // These marks are left where CreateChild puts them, because the tests look at timing,
        // money and counts rather than at positions.
        for (const char* name : {"CraneRotator", "HookUp", "HookDown", "HookShipDown", "ToShip", "ToDropZone",
                                 "OnHook", "ShipInit", "ShipParked", "ShipLeft", "ChestPlace"}) {
            area->CreateChild(name);
        }
        // The hook hangs under the rotator, so it swings round with it.
        GameObject* hook = area->FindChild("CraneRotator")->CreateChild("Hook");
        // The result of FindChild is used at once, so each name passed here has to be in the list
        // above.
        auto at = [&](const char* name) { return &area->FindChild(name)->GetTransform(); };
        crane->CraneRotator = at("CraneRotator");
        crane->CraneHook = &hook->GetTransform();
        crane->HookUpTransform = at("HookUp");
        crane->HookDownTransform = at("HookDown");
        crane->HookShipDownTransform = at("HookShipDown");
        crane->RotatorShipRotation = at("ToShip");
        crane->RotatorDropZoneRotation = at("ToDropZone");
        crane->BarrelOnHookTransform = at("OnHook");
        crane->ShipInitTransform = at("ShipInit");
        crane->ShipParkedTransform = at("ShipParked");
        crane->ShipLeftTransform = at("ShipLeft");
        crane->treasureChestInitTransform = at("ChestPlace");
        crane->ShipTemplate = Ship(world, "Ship");
        crane->VipShip = Ship(world, "VipShip");
        crane->treasureChestTemplate =
            world.Assets().AddTemplate("Templates/Chest", GameObject::CreateTemplate("TreasureChest"));
        dropZone = AddContainer(world, "DropZone", 30, false, area);
    }
    // Builds a template whose Cargo child receives the barrels. Its 20 places are well above the
    // ship capacity of 4, so the capacity, not a lack of places, decides when the ship is full.
    static GameObject* Ship(World& world, const std::string& name) {
        GameObject* ship = world.Assets().AddTemplate("Templates/" + name, GameObject::CreateTemplate(name));
        GameObject* cargo = ship->CreateChild("Cargo");
        cargo->AddComponent<CarryProductSequencer>()->capactiy = 20;
        cargo->AddComponent<ProductContainer>();
        return ship;
    }
    void Fill(ProductDefinitionBase& kind, int count) {
        for (int i = 0; i < count; ++i)
            Give(*dropZone, kind);
    }
    int32_t Ships() { return test.GetProcess().Prefs().GetInt(CraneArea::kArrivedShipCountKey); }
    int32_t VipShips() { return test.GetProcess().Prefs().GetInt(CraneArea::kVipShipCountKey); }
};

TEST(CraneArea, APriceOf55PaysFiveTenTimesAndAFullShipLeavesAtOnce) {
    CraneRun run;
    PricedProductDefinition* barrel = AddPriced(run.test.GetWorld(), "GreenBarrel", 55);
    run.Fill(*barrel, 6);
    // A price of 55 is paid in ten parts of 55 / 10 = 5 in whole numbers, so one barrel brings 50
    // and the remainder of 5 is dropped. This wait ends on the first part.
    ASSERT_TRUE(run.test.RunUntil([&] { return run.stack->TotalMoney() == 5; }, 5.0));
    // The other nine parts arrive within half a second, with two frames to spare for rounding.
    run.test.RunFor(0.5 + 2.0 / 60.0);
    EXPECT_EQ(run.stack->TotalMoney(), 50);

    // Four barrels fill the first ship; it leaves with two still waiting, and the next ship takes them.
    ASSERT_TRUE(run.test.RunUntil([&] { return run.Ships() == 2; }, 20.0));
    // Four barrels at 50 make 200. The two left in the zone bring the total to 300 once the second
    // ship has them.
    EXPECT_EQ(run.stack->TotalMoney(), 200);
    EXPECT_EQ(run.dropZone->ProductCount(), 2);
    ASSERT_TRUE(run.test.RunUntil([&] { return run.dropZone->ProductCount() == 0; }, 10.0));
    run.test.RunFor(2.0);
    EXPECT_EQ(run.stack->TotalMoney(), 300);
}

TEST(CraneArea, TheSecondShipIsAVipShipWithTheOnlyWarningAndLaterOnesFollowTheProbability) {
    CraneRun run(7);
    auto* manager = run.test.GetWorld().CreateObject("GameManager")->AddComponent<GameManager>();
    auto* warning = run.test.GetWorld().CreateObject("Warning")->AddComponent<platform::Text>();
    manager->warningText = warning;
    run.crane->shipCapacity = 0;  // every ship leaves at once
    ASSERT_TRUE(run.test.RunUntil([&] { return run.Ships() == 1; }, 10.0));
    EXPECT_EQ(run.VipShips(), 0) << "the first ship is never a VIP ship";
    ASSERT_TRUE(run.test.RunUntil([&] { return run.Ships() == 2; }, 10.0));
    EXPECT_EQ(run.VipShips(), 1) << "the second always is";
    run.test.RunFor(1.1);
    EXPECT_EQ(warning->text, "VIP SHIP ARRIVED");
    // Cleared so that a warning at any later ship would be seen by the last check.
    warning->text.clear();
    GameObject* chest = run.crane->currentTreasureChest.Get();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->GetTransform().Parent(), nullptr);
    // The template here has no TreasureChest component, so nothing can take the amount. The chest
    // must still appear.
    EXPECT_TRUE(run.test.LogContains("has no SetMoneyAmount")) << "a chest without the operation is shown";

    // With the chest still out, later VIP ships bring no second one.
    ASSERT_TRUE(run.test.RunUntil([&] { return run.Ships() == 40; }, 200.0));
    EXPECT_EQ(run.crane->currentTreasureChest.Get(), chest);
    // Leaves out the second ship, which is a VIP ship in any case. That makes 38 ships, the third
    // to the fortieth, of which more than 28.5 but fewer than 38 must be VIP ships, so at least 29
    // and at most 37.
    const int32_t later = run.VipShips() - 1;
    EXPECT_GT(later, 38 * 0.75);
    EXPECT_LT(later, 38);
    // The message comes with each new chest that cannot take an amount, so a count of one also
    // shows that no second chest was made.
    EXPECT_EQ(run.test.LogCount("has no SetMoneyAmount"), 1u);
    EXPECT_EQ(warning->text, "") << "the warning comes only at the second ship";
}

TEST(CraneArea, AnUnpricedBarrelPaysNothingAndABarrelGoneDuringTheWaitsMovesNothing) {
    CraneRun run;
    ProductDefinition* plain = products_test::AddDefinition(run.test.GetWorld(), "Plain");
    run.Fill(*plain, 1);
    // The zone is empty as soon as the hook has the barrel. The 1.5 seconds that follow let it
    // reach the ship, where the payment would be made.
    ASSERT_TRUE(run.test.RunUntil([&] { return run.dropZone->ProductCount() == 0; }, 5.0));
    run.test.RunFor(1.5);
    EXPECT_EQ(run.stack->TotalMoney(), 0);
    EXPECT_TRUE(run.test.LogContains("loaded a barrel of no priced kind; it pays 0"));

    // A barrel taken away while the hook goes down leaves the hook empty; the crane carries on.
    PricedProductDefinition* barrel = AddPriced(run.test.GetWorld(), "GreenBarrel", 100);
    run.Fill(*barrel, 1);
    run.test.RunFor(0.3);
    // Getting a product here also proves that the crane had not yet lifted the barrel after 0.3
    // seconds, so it really is taken during the wait.
    ProductItem* taken = run.dropZone->UseProduct(0, nullptr);
    ASSERT_NE(taken, nullptr);
    run.test.GetWorld().Destroy(&taken->GetGameObject());
    run.test.RunFor(2.0);
    EXPECT_EQ(run.stack->TotalMoney(), 0);
    // A further barrel shows that the crane did not stall after its empty trip: 100 / 10 = 10,
    // paid ten times, makes 100.
    run.Fill(*barrel, 1);
    run.test.RunFor(3.0);
    EXPECT_EQ(run.stack->TotalMoney(), 100);
}

TEST(CraneArea, TheChestOfAVipShipGetsTheAreasAmountByNameAndAGoneChestLetsTheNextOneCome) {
    RegisterAdsTypes();
    CraneRun run;
    run.crane->shipCapacity = 0;
    run.crane->treasureMoneyAmount = 1234;
    GameObject* chestTemplate = run.crane->treasureChestTemplate.Get();
    // Added to the template before the first frame, so the chest that a VIP ship brings has the
    // component and can receive the 1234.
    chestTemplate->AddComponent<TreasureChest>();
    ASSERT_TRUE(run.test.RunUntil([&] { return run.crane->currentTreasureChest.Alive(); }, 10.0));
    EXPECT_EQ(run.crane->currentTreasureChest->GetComponent<TreasureChest>()->mMoneyAmount, 1234);
    EXPECT_FALSE(run.test.LogContains("has no SetMoneyAmount"));

    // Opened and taken away, the chest is no longer in the world: a later VIP ship brings a new one.
    GameObject* first = run.crane->currentTreasureChest.Get();
    // The crane holds a reference that can tell when its object is gone, and that is what allows
    // another chest. From here on, first is just compared and not dereferenced.
    run.test.GetWorld().Destroy(first);
    ASSERT_TRUE(run.test.RunUntil(
        [&] {
            // Being alive is not enough, because the old chest might still count as alive when the
            // wait begins. The 60 seconds allow for several ships, since those after the second
            // are VIP ships by chance.
            return run.crane->currentTreasureChest.Alive() && run.crane->currentTreasureChest.Get() != first;
        },
        60.0));
}

}  // namespace
