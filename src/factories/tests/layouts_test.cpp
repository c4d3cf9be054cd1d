/*
 * Checks two layouts in small test worlds: the saving grid, which keeps its product count in the
 * preferences, and the shelf, which hands out its free spots. Stored values and component fields
 * are set before the first frame is run, because the grid restores its count and reports scene
 * mistakes at start. Later changes are then made through the container and read back from the
 * preferences.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building_tree/building.h"
#include "factories/pallette_factory_sequencer.h"
#include "factories/shelf_sequencer.h"
#include "factories_test_support.h"
#include "platform/scene/process.h"

namespace {

using factories_test::AddDefinition;
using factories_test::FactoriesTest;
using factories_test::Give;
using platform::GameObject;

using SavingGridTest = FactoriesTest;
using ShelfTest = FactoriesTest;

// Contains the object names \"Factory\" and \"Stock\" that AddStock uses, so a rename there must
// be repeated here.
constexpr const char* kStockKey = "Sequencer_Factory_Stock_barrel_count";

struct Stock {
    PalletteFactorySequencer* sequencer;
    ProductContainer* container;
};

// With inBuilding false the stock has no parent, which gives the shorter key and the warning about
// a missing building.
Stock AddStock(platform::World& world, ProductDefinition* definition, bool inBuilding = true) {
    GameObject* parent = nullptr;
    if (inBuilding) {
        parent = world.CreateObject("Factory");
        parent->AddComponent<Building>();
    }
    GameObject* object = world.CreateObject("Stock", parent);
    auto* sequencer = object->AddComponent<PalletteFactorySequencer>();
    sequencer->saveData = true;
    sequencer->definition = definition;
    return {sequencer, object->AddComponent<ProductContainer>()};
}

// Each case gets a world of its own so that preferences and log lines from one cannot reach the
// next. Without the fixture, the types have to be registered by hand.
TEST(SavingGrid, AStoredCountIsRecreatedClampedToTheCapacityAndLeftStoredAsItWas) {
    RegisterFactoriesTypes();
    struct Case {
        int stored, recreated;
        bool warns;
    };
    // The capacity is 30, so 30 itself is restored without a warning, while 1000000 is cut to 30
    // and -3 raised to 0, both with one.
    for (const Case& c :
         {Case{7, 7, false}, Case{30, 30, false}, Case{1000000, 30, true}, Case{-3, 0, true}}) {
        platform::testing::TestWorld run;
        ProductDefinition* barrel = AddDefinition(run.GetWorld(), "EmptyBarrel");
        run.GetProcess().Prefs().SetInt(kStockKey, c.stored);
        Stock stock = AddStock(run.GetWorld(), barrel);
        run.RunFrames(1);
        EXPECT_EQ(stock.container->ProductCount(), c.recreated) << c.stored;
        EXPECT_EQ(run.GetProcess().Prefs().GetInt(kStockKey, 0), c.stored) << "kept until the stack changes";
        EXPECT_EQ(run.LogContains(kStockKey), c.warns) << c.stored;
    }
}

TEST_F(SavingGridTest, EveryChangeStoresTheCountUnderTheBuildingsKey) {
    ProductDefinition* barrel = AddDefinition(world, "EmptyBarrel");
    Stock stock = AddStock(world, barrel);
    test.RunFrames(1);
    EXPECT_EQ(stock.sequencer->CountKey(), kStockKey);
    Give(*stock.container, *barrel);
    Give(*stock.container, *barrel);
    // The default of -1 tells a count that was never written from a stored zero.
    EXPECT_EQ(test.GetProcess().Prefs().GetInt(kStockKey, -1), 2);
    stock.container->UseProduct(0, nullptr);
    EXPECT_EQ(test.GetProcess().Prefs().GetInt(kStockKey, -1), 1);
}

TEST_F(SavingGridTest, NothingIsStoredBeforeStartAndABareStackWarns) {
    ProductDefinition* barrel = AddDefinition(world, "EmptyBarrel");
    Stock stock = AddStock(world, barrel, false);
    // Given before the first frame, this product leaves the key empty. It still counts later: the
    // second Give stores 2, not 1.
    Give(*stock.container, *barrel);
    EXPECT_TRUE(stock.sequencer->CountKey().empty());
    test.RunFrames(1);
    EXPECT_EQ(stock.sequencer->CountKey(), "Sequencer_Stock_barrel_count");
    EXPECT_TRUE(test.LogContains("not inside a building"));
    Give(*stock.container, *barrel);
    EXPECT_EQ(test.GetProcess().Prefs().GetInt("Sequencer_Stock_barrel_count", 0), 2);
}

// Three faulty setups share one world: a permanent container with a saved count, a saving stack
// without a definition, and a grid with a zero limit. The stored 4 makes the first check
// meaningful, as the permanent stack must still hold 0 products.
TEST_F(SavingGridTest, SceneSlipsAreNamedAtStart) {
    ProductDefinition* barrel = AddDefinition(world, "EmptyBarrel");
    test.GetProcess().Prefs().SetInt(kStockKey, 4);
    Stock permanent = AddStock(world, barrel);
    permanent.container->isPermanent = true;
    GameObject* bare = world.CreateObject("NoDefinition");
    bare->AddComponent<PalletteFactorySequencer>()->saveData = true;
    bare->AddComponent<ProductContainer>();
    GameObject* flat = world.CreateObject("Flat");
    flat->AddComponent<FactorySequencer>()->xStackingLimit = 0;
    flat->AddComponent<ProductContainer>();
    test.RunFrames(1);
    EXPECT_TRUE(test.LogContains("the count is not restored, or the stock would double at every start"));
    EXPECT_EQ(permanent.container->ProductCount(), 0) << "the container alone restores its products";
    EXPECT_TRUE(test.LogContains("'NoDefinition' saves a stack count but has no definition"));
    EXPECT_TRUE(test.LogContains("'Flat' has a stacking limit below 1"));
}

// Products start at the shelf's origin, where the middle spot would be nearest but is taken. The
// spots at -4 and 4 are equally far, and std::min_element keeps the first of equals, so the first
// product goes to -4 and the second to 4.
TEST_F(ShelfTest, EachProductTakesTheNearestFreeSpotAndAFullShelfLeavesTheRest) {
    ProductDefinition* tire = AddDefinition(world, "CarTire");
    GameObject* object = world.CreateObject("Shelf");
    auto* shelf = object->AddComponent<ShelfSequencer>();
    std::vector<platform::Transform*> spots;
    for (float x : {-4.0f, 0.0f, 4.0f}) {
        GameObject* spot = world.CreateObject("Spot", object);
        spot->GetTransform().SetLocalPosition({x, 0, 0});
        spots.push_back(&spot->GetTransform());
        shelf->nodes.push_back(&spot->GetTransform());
    }
    // The middle spot is taken already.
    world.CreateObject("Taken", &spots[1]->GetGameObject());
    auto* container = object->AddComponent<ProductContainer>();
    // Capacity counts the taken spot too, so it is 3 although two spots are free.
    EXPECT_EQ(container->Capacity(), 3);

    ProductItem* first = Give(*container, *tire);
    ProductItem* second = Give(*container, *tire);
    ProductItem* third = Give(*container, *tire);
    // Just longer than the 0.3 second move, so the position checked below is the final one.
    test.RunFor(0.35);
    EXPECT_EQ(first->GetTransform().Parent(), spots[0]);
    EXPECT_EQ(second->GetTransform().Parent(), spots[2]);
    EXPECT_EQ(third->GetTransform().Parent(), &object->GetTransform()) << "no free spot: it stays put";
    EXPECT_NEAR(second->GetTransform().Position().x, 4.0f, 1e-4f);
}

}  // namespace
