/*
 * Checks how FactorySequencer places products in a grid and how it shares its capacity with the
 * container on the same object. A product's index gives its cell: x runs first, then z, then y,
 * with cells 0.2 apart. One case gives real products and waits for their moves to end, one asks
 * CellOf directly, and the last sets the capacity through the base class.
 */
#include <vector>

#include <gtest/gtest.h>

#include "factories/factory_sequencer.h"
#include "factories_test_support.h"

namespace {

using factories_test::AddDefinition;
using factories_test::FactoriesTest;
using factories_test::Give;
using platform::GameObject;

using FactorySequencerTest = FactoriesTest;

struct Grid {
    FactorySequencer* sequencer;
    ProductContainer* container;
};

Grid AddGrid(platform::World& world, int x, int z, int capacity = 30) {
    GameObject* object = world.CreateObject("Grid");
    auto* sequencer = object->AddComponent<FactorySequencer>();
    sequencer->xStackingLimit = x;
    sequencer->zStackingLimit = z;
    sequencer->capacity = capacity;
    // The container is added last, when the sequencer already has its limits and capacity.
    return {sequencer, object->AddComponent<ProductContainer>()};
}

// With 3 x 3 cells in a layer, 26 = 2 * 9 + 2 * 3 + 2 is the last cell of the third layer, (0.4,
// 0.4, 0.4). The next index, 27 = 3 * 9, opens the fourth layer at y 0.6, which is why 28 products
// are given.
TEST_F(FactorySequencerTest, ProductsFillRowsThenColumnsThenLayers) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    Grid grid = AddGrid(world, 3, 3, 28);
    std::vector<ProductItem*> items;
    for (int i = 0; i < 28; ++i)
        items.push_back(Give(*grid.container, *barrel));
    EXPECT_TRUE(items.back()->isStacked) << "stacked at once, before the move ends";
    // Positions are reached by a tween, so they are read a little after it ends.
    test.RunFor(FactorySequencer::kTweenDuration + 0.05);
    struct Case {
        int k;
        glm::vec3 at;
    };
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{2, {0.4f, 0, 0}}, Case{3, {0, 0, 0.2f}},
                          Case{9, {0, 0.2f, 0}}, Case{26, {0.4f, 0.4f, 0.4f}}, Case{27, {0, 0.6f, 0}}}) {
        const glm::vec3 at = items[static_cast<size_t>(c.k)]->GetTransform().LocalPosition();
        EXPECT_NEAR(at.x, c.at.x, 1e-4f) << c.k;
        EXPECT_NEAR(at.y, c.at.y, 1e-4f) << c.k;
        EXPECT_NEAR(at.z, c.at.z, 1e-4f) << c.k;
    }
}

TEST_F(FactorySequencerTest, LimitsBelowOneCountAsOne) {
    struct Case {
        int x, z;
        int k;
        glm::vec3 at;
    };
    // A limit of 0 or less acts as 1, which also avoids a division by zero. For {3, 0} a layer is
    // 3 x 1, so index 4 is one layer up and one step along x: (0.2, 0.2, 0). For {-2, -2} products
    // form a single column, and index 2 is at y 0.4.
    const Case cases[] = {{0, 3, 1, {0, 0, 0.2f}},
                          {3, 0, 4, {0.2f, 0.2f, 0}},
                          {-2, -2, 2, {0, 0.4f, 0}},
                          {3, 2, 5, {0.4f, 0, 0.2f}}};
    for (const Case& c : cases) {
        Grid grid = AddGrid(world, c.x, c.z);
        const glm::vec3 at = grid.sequencer->CellOf(c.k);
        EXPECT_NEAR(at.x, c.at.x, 1e-5f) << c.x << "x" << c.z;
        EXPECT_NEAR(at.y, c.at.y, 1e-5f) << c.x << "x" << c.z;
        EXPECT_NEAR(at.z, c.at.z, 1e-5f) << c.x << "x" << c.z;
    }
}

TEST_F(FactorySequencerTest, TheCapacityIsTheAuthoredOneAndCanBeSet) {
    Grid grid = AddGrid(world, 3, 3, 12);
    ProductContainerSequencerBase* base = grid.sequencer;
    EXPECT_EQ(base->GetCapacity(), 12);
    // Set through the base class, then read from both the sequencer's field and the container,
    // which must agree on 40.
    base->SetCapacity(40);
    EXPECT_EQ(grid.sequencer->capacity, 40);
    EXPECT_EQ(grid.container->Capacity(), 40);
}

}  // namespace
