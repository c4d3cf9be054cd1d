/*
 * Tests how products stand in a container and what answers when that layout changes: carriers,
 * capacity labels, progress rings and the triggers that empty a leaving player's stack. Each test
 * builds its scene in the fixture's world, fills containers through Give and then moves simulated
 * time on by hand. Counts and label texts are checked with no time run, since they change inside
 * the call. Positions, ring removal and object destruction are checked after RunFor or RunFrames,
 * because they need tweens or a frame end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/lazy.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "products/i_stacker.h"
#include "products/jobs/shop_base.h"
#include "products/player_product_container_cleaner.h"
#include "products/player_product_stacker_cleaner.h"
#include "products/product_capacity_canvas.h"
#include "products/product_progress_canvas.h"
#include "products/simple_product_container_sequencer.h"
#include "products_test_support.h"

namespace {

using platform::GameObject;
using platform::Ref;
using products_test::AddContainer;
using products_test::AddDefinition;
using products_test::Give;
using products_test::ProductsTest;

using SequencerTest = ProductsTest;

// A product stands at the sequencer's offset plus the heights of the products below it: 2.0 for
// the first, 2.0 + 1.0 = 3.0 for the flat one, 3.0 + 0.5 = 3.5 for the top one.
TEST_F(SequencerTest, AVerticalStackStandsFlushByEachProductsHeight) {
    ProductDefinition* tall = AddDefinition(world, "Tall", 1.0f);
    ProductDefinition* flat = AddDefinition(world, "Flat", 0.5f);
    ProductContainer* stack = AddContainer(world, "Stack");
    auto* sequencer = stack->GetComponent<CarryProductSequencer>();
    sequencer->offset = {0.5f, 2.0f, -1.0f};
    ProductItem* first = Give(*stack, *tall);
    ProductItem* second = Give(*stack, *flat);
    ProductItem* third = Give(*stack, *tall);
    // Has to come before time runs: a product counts as stacked only once its tween has brought it
    // to its place.
    EXPECT_FALSE(third->isStacked);

    // The extra 0.05 s carries the clock past the tween's end, so the positions are read at rest.
    test.RunFor(sequencer->tweenDuration + 0.05);
    struct Case {
        ProductItem* item;
        float y;
    };
    for (const Case& c : {Case{first, 2.0f}, Case{second, 3.0f}, Case{third, 3.5f}}) {
        const glm::vec3 at = c.item->GetTransform().LocalPosition();
        EXPECT_NEAR(at.y, c.y, 1e-4f);
        EXPECT_NEAR(at.x, 0.5f, 1e-4f);
        EXPECT_NEAR(at.z, -1.0f, 1e-4f);
        EXPECT_TRUE(c.item->isStacked);
    }

    // The middle one leaves: the top one slides down onto the bottom one within one tween.
    ASSERT_EQ(stack->UseProduct(second, nullptr), second);
    // With the flat product gone only the first one's height lies below the third: 2.0 + 1.0 =
    // 3.0.
    test.RunFor(sequencer->tweenDuration + 0.05);
    EXPECT_NEAR(third->GetTransform().LocalPosition().y, 3.0f, 1e-4f);
}

// Product i rests at offset + i * arrangeOffset, here (1, 0, 2i). Once the first leaves, the other
// two take indices 0 and 1, so their z values become 0 and 2.
TEST_F(SequencerTest, ARowStepsByTheArrangeOffsetAndSlidesUpWhenOneLeaves) {
    ProductDefinition* tire = AddDefinition(world, "Tire");
    GameObject* object = world.CreateObject("Row");
    auto* row = object->AddComponent<SimpleProductContainerSequencer>();
    row->offset = {1, 0, 0};
    row->arrangeOffset = {0, 0, 2};
    auto* container = object->AddComponent<ProductContainer>();
    std::vector<ProductItem*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(Give(*container, *tire));
    // No time has run yet, so the products are still on the way to their first places; the places
    // checked below must come from the new indices.
    container->UseProduct(items[0], nullptr);
    test.RunFor(row->tweenDuration + 0.05);
    EXPECT_NEAR(items[1]->GetTransform().LocalPosition().z, 0.0f, 1e-4f);
    EXPECT_NEAR(items[2]->GetTransform().LocalPosition().z, 2.0f, 1e-4f);
    EXPECT_NEAR(items[2]->GetTransform().LocalPosition().x, 1.0f, 1e-4f);
    // The opposite of CarryProductSequencer, which sets the flag when the tween ends, so isStacked
    // can't be used to tell that a row has settled.
    EXPECT_FALSE(items[2]->isStacked) << "the row does not mark products as stacked";
}

/// Counts the layouts it is told about.
class CountingStacker : public platform::Component, public IStacker {
public:
    // One entry per call, holding the product count at that moment, so it shows both how often the
    // stacker was told and whether the container's list was already up to date.
    std::vector<int> counts;
    void SetStackState(ProductContainerBase* container) override {
        counts.push_back(container->ProductCount());
    }
};

// The calls arrive inside Give and UseProduct, as no frame runs here. Comparing the whole list
// also rules out a second call for the same change.
TEST_F(SequencerTest, EveryLayoutEndsByTellingTheCarrier) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    ProductContainer* carried = AddContainer(world, "Carried");
    auto* carrier = carried->GetGameObject().AddComponent<CountingStacker>();
    Give(*carried, *barrel);
    Give(*carried, *barrel);
    carried->UseProduct(barrel, nullptr);
    EXPECT_EQ(carrier->counts, (std::vector<int>{1, 2, 1}));
}

// The pointers don't own anything; the objects belong to the world.
struct LabelParts {
    ProductCapacityCanvas* label;
    platform::TextLabel* text;
    platform::Image* icon;
};

// Builds the label as a child of the owner and wires its text and icon by hand. A container that
// is to find the label needs it in place before the container is added, as
// AContainerKeepsItsLabelCurrent does.
LabelParts AddLabel(GameObject& owner) {
    GameObject* canvas = owner.CreateChild("Label");
    auto* label = canvas->AddComponent<ProductCapacityCanvas>();
    auto* text = canvas->CreateChild("Count")->AddComponent<platform::Text>();
    auto* icon = canvas->CreateChild("Icon")->AddComponent<platform::Image>();
    label->capacityText = text;
    label->productImage = icon;
    return {label, text, icon};
}

// With hideMaxCap the label shows the bare count in black, then a red FULL without the icon from
// capacity upwards; 6 of 5 covers the overfilled case. Without it the text is count/capacity, and
// colour and icon stay as they were even at 8/8.
TEST_F(SequencerTest, TheCapacityLabelShowsTheCountOrFullInRed) {
    const platform::Colour red{1, 0, 0, 1};
    const platform::Colour black{0, 0, 0, 1};
    const platform::Colour authored{0.2f, 0.4f, 0.6f, 1};
    struct Case {
        bool hideMaxCap;
        int products, capacity;
        const char* text;
        platform::Colour colour;
        bool iconShown;
    };
    const Case cases[] = {
        {true, 4, 5, "4", black, true},       {true, 5, 5, "FULL", red, false},
        {true, 6, 5, "FULL", red, false},     {false, 3, 8, "3/8", authored, true},
        {false, 8, 8, "8/8", authored, true},
    };
    for (const Case& c : cases) {
        // A new label for each case, so a colour or a hidden icon can't carry over from the one
        // before.
        LabelParts parts = AddLabel(*world.CreateObject("Shelf"));
        // Differs from both red and black, so the check can tell a colour that SetText wrote from
        // one it left alone.
        parts.text->colour = authored;
        parts.label->hideMaxCap = c.hideMaxCap;
        parts.label->SetText(c.products, c.capacity);
        EXPECT_EQ(parts.text->text, c.text);
        EXPECT_EQ(parts.text->colour, c.colour) << c.text;
        EXPECT_EQ(parts.icon->GetGameObject().ActiveSelf(), c.iconShown) << c.text;
    }
}

TEST_F(SequencerTest, AContainerKeepsItsLabelCurrent) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    GameObject* object = world.CreateObject("Shelf");
    object->AddComponent<CarryProductSequencer>()->capactiy = 2;
    LabelParts parts = AddLabel(*object);
    // Set before the container exists, because the container writes its first text as it is added;
    // otherwise that text would be 0/2 instead of 0.
    parts.label->hideMaxCap = true;
    auto* shelf = object->AddComponent<ProductContainer>();
    EXPECT_EQ(parts.text->text, "0");
    Give(*shelf, *barrel);
    Give(*shelf, *barrel);
    EXPECT_EQ(parts.text->text, "FULL");
    // Takes the product at index 0, bringing the count from 2 to 1, below capacity, so the icon
    // has to come back too.
    shelf->UseProduct(0, nullptr);
    EXPECT_EQ(parts.text->text, "1");
    EXPECT_TRUE(parts.icon->GetGameObject().ActiveSelf());
}

// templateRect belongs to the ring that gets copied, not to a ring on show.
struct RingParts {
    ProductProgressCanvas* rings;
    platform::RectTransform* templateRect;
};

RingParts AddRings(platform::World& world) {
    GameObject* canvas = world.CreateObject("Rings");
    auto* rings = canvas->AddComponent<ProductProgressCanvas>();
    GameObject* ring = canvas->CreateChild("Ring");
    auto* rect = ring->AddComponent<platform::RectTransform>();
    rect->sizeDelta = {100, 100};
    rings->progressImage = ring->AddComponent<platform::Image>();
    return {rings, rect};
}

// The index counts the rings now showing, so it shifts down when an earlier one goes.
float RingWidth(const ProductProgressCanvas& rings, size_t index) {
    return rings.containersDict[index].second->GetComponent<platform::RectTransform>()->Width();
}

// A new ring is wider by a tenth of the template for each ring already showing: 100 for the first,
// 100 * 1.1 = 110 for the second.
TEST_F(SequencerTest, ConcurrentRingsGrowTenPercentEachAndGoWhenFull) {
    RingParts parts = AddRings(world);
    GameObject* first = world.CreateObject("First");
    GameObject* second = world.CreateObject("Second");
    GameObject* third = world.CreateObject("Third");
    parts.rings->StartProgress(first, 0.3f);
    test.RunFor(0.1);
    parts.rings->StartProgress(second, 0.6f);
    ASSERT_EQ(parts.rings->containersDict.size(), 2u);
    EXPECT_FLOAT_EQ(RingWidth(*parts.rings, 0), 100.0f);
    EXPECT_FLOAT_EQ(RingWidth(*parts.rings, 1), 110.0f);

    // The clock reaches 0.35 s: past the first ring's 0.3 s, while the second has run 0.25 of its
    // 0.6 s.
    test.RunFor(0.25);
    ASSERT_EQ(parts.rings->containersDict.size(), 1u) << "the first ring is full and gone";
    EXPECT_EQ(parts.rings->containersDict[0].first.Get(), second);
    parts.rings->StartProgress(third, 0.3f);
    // One ring is showing when the third starts, so it gets 110 again; the width follows the rings
    // on show, not the number ever started.
    EXPECT_FLOAT_EQ(RingWidth(*parts.rings, 1), 110.0f);
    // The ring of a key that is already showing starts again from empty, without a copy.
    parts.rings->StartProgress(second, 0.3f);
    EXPECT_EQ(parts.rings->containersDict.size(), 2u);
    EXPECT_FLOAT_EQ(parts.rings->containersDict[0].second->FillAmount(), 0.0f);
    // The growth must go to the copies alone, or later rings would start from a larger template.
    EXPECT_EQ(parts.templateRect->Width(), 100.0f);
}

TEST_F(SequencerTest, ARingOfADestroyedKeyGoesAndDoesNotPassToANewObject) {
    RingParts parts = AddRings(world);
    GameObject* worker = world.CreateObject("Worker");
    // The duration has to outlast the frames run below, so that the ring goes because its key died
    // and not because it filled.
    parts.rings->StartProgress(worker, 1.0f);
    const Ref<GameObject> oldRing = &parts.rings->containersDict[0].second->GetGameObject();
    world.Destroy(worker);
    test.RunFrames(1);
    GameObject* newcomer = world.CreateObject("Newcomer");
    parts.rings->StartProgress(newcomer, 1.0f);
    // The dead key's ring is dropped before the new one is sized, so the newcomer counts as the
    // first, at 100 and not 110.
    ASSERT_EQ(parts.rings->containersDict.size(), 1u);
    EXPECT_FLOAT_EQ(RingWidth(*parts.rings, 0), 100.0f);
    test.RunFrames(1);
    EXPECT_FALSE(oldRing);
    // Stopping a key that has no ring must leave the other rings alone.
    parts.rings->StopProgress(world.CreateObject("Stranger"), true);
    EXPECT_EQ(parts.rings->containersDict.size(), 1u);
}

/// A trigger body with a tag, as the cleaners see it leave.
platform::BoxCollider* Body(platform::World& world, const char* name, const char* tag) {
    // There is no rigidbody, so BodyOf resolves the collider to this object itself.
    GameObject* object = world.CreateObject(name);
    object->SetTag(tag);
    return object->AddComponent<platform::BoxCollider>();
}

// Both conditions are needed: the crate has a stack but the wrong tag, the ghost has the tag but
// no stack, and only the player has both.
TEST_F(SequencerTest, TheContainerCleanerEmptiesOnlyALeavingPlayersStack) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    auto* cleaner = world.CreateObject("Exit")->AddComponent<PlayerProductContainerCleaner>();
    platform::BoxCollider* player = Body(world, "Player", "Player");
    platform::BoxCollider* crate = Body(world, "Crate", "Untagged");
    platform::BoxCollider* empty = Body(world, "Ghost", "Player");
    // The stack sits on the body itself.
    auto* own = player->GetGameObject().AddComponent<ProductContainer>();
    player->GetGameObject().AddComponent<CarryProductSequencer>();
    ProductContainer* crates = AddContainer(world, "CrateStack", 5, false, &crate->GetGameObject());
    Give(*own, *barrel);
    Give(*crates, *barrel);

    cleaner->OnTriggerExit(*crate);
    cleaner->OnTriggerExit(*empty);
    EXPECT_EQ(own->ProductCount(), 1);
    cleaner->OnTriggerExit(*player);
    EXPECT_EQ(own->ProductCount(), 0);
    EXPECT_EQ(crates->ProductCount(), 1);
}

// The Player tag and a carried stack aren't enough: this cleaner goes by the registered player,
// and none is set here.
TEST_F(SequencerTest, TheStackerCleanerDoesNothingWithoutARegisteredPlayer) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    auto* cleaner = world.CreateObject("Exit")->AddComponent<PlayerProductStackerCleaner>();
    platform::BoxCollider* player = Body(world, "Player", "Player");
    ProductContainer* carried = AddContainer(world, "Carried", 5, false, &player->GetGameObject());
    Give(*carried, *barrel);
    cleaner->OnTriggerExit(*player);
    EXPECT_EQ(carried->ProductCount(), 1);
}

TEST_F(SequencerTest, TheStackerCleanerShrinksAwayTheRegisteredPlayersStackWhoeverLeaves) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    auto* cleaner = world.CreateObject("Exit")->AddComponent<PlayerProductStackerCleaner>();
    // Left untagged on purpose of the check: the stack is reached through the registry, not
    // through the tag of its owner.
    GameObject* player = world.CreateObject("Hero");
    auto* registered = player->AddComponent<SimpleProductContainerSequencer>();
    // The player code fills the registry; its class is not needed to reach the stack as a component.
    Lazy::Of(platform::testing::RunningProcess()).player.handle = registered->GetHandle();
    ProductContainer* carried = AddContainer(world, "Carried", 5, false, player);
    const Ref<ProductItem> first = Give(*carried, *barrel);
    Give(*carried, *barrel);

    // The leaving body's tag still decides whether anything happens, though its own products don't
    // matter.
    cleaner->OnTriggerExit(*Body(world, "Crate", "Untagged"));
    EXPECT_EQ(carried->ProductCount(), 2);
    cleaner->OnTriggerExit(*Body(world, "Other", "Player"));
    // The count drops to zero at once, while the product objects live on until their shrinking
    // ends.
    EXPECT_EQ(carried->ProductCount(), 0);
    test.RunFrames(1);
    EXPECT_TRUE(first) << "the products shrink before they go";
    test.RunFor(0.35);
    EXPECT_FALSE(first);
}

// The trigger takes the shop's rect plus 1 in each direction: 6 + 1 = 7 wide and 4 + 1 = 5 deep,
// with the rect's y becoming world depth. At height 2 and centre y 1 it stands on the floor.
TEST_F(SequencerTest, TheWallsCleanerSizesItsTriggerToTheShop) {
    GameObject* shop = world.CreateObject("Shop");
    shop->AddComponent<ShopBase>();
    shop->AddComponent<platform::RectTransform>()->sizeDelta = {6, 4};
    GameObject* walls = shop->CreateChild("Walls");
    walls->AddComponent<WallsProductStackerCleaner>();
    test.RunFrames(1);
    auto* box = walls->GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(box->size, glm::vec3(7, 2, 5));

    // With no shop above it the component must not add a collider.
    GameObject* outside = world.CreateObject("Outside");
    outside->AddComponent<WallsProductStackerCleaner>();
    test.RunFrames(1);
    EXPECT_EQ(outside->GetComponent<platform::BoxCollider>(), nullptr);
}

}  // namespace
