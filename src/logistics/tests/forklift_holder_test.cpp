/*
 * Checks how ForkliftHolder moves pallets and barrels between the forks and the zones they touch.
 * The Forks fixture puts the holder on the parent of the forks' container, and its helpers build
 * loaded pallets and tagged zones that stand far apart. A test hands a zone's collider straight to
 * OnTriggerEnter or OnTriggerExit and then runs the clock, because the transfers take time.
 * Results are read from product counts, stored counters and log lines. Barrels adds up what
 * several containers hold, so a test can show that a transfer neither loses nor duplicates a
 * barrel.
 */
#include <string>

#include <gtest/gtest.h>

#include "factories/tests/factories_test_support.h"
#include "factories/tire_factory.h"
#include "fuel/gas_station.h"
#include "logistics/forklift_holder.h"
#include "logistics_test_support.h"
#include "oilfield/palette_check.h"
#include "platform/physics/box_collider.h"

namespace {

using factories_test::AddPalletDefinition;
using factories_test::AddStack;
using factories_test::Give;
using logistics_test::ForkliftScene;
using platform::GameObject;

/// The forklift scene with its forks' holder, green barrels on pallets of six, and zones to touch.
struct Forks : ForkliftScene {
    ForkliftHolder* holder = nullptr;
    ProductContainer* carried = nullptr;
    ProductDefinition* green = nullptr;
    ProductDefinition* pallet = nullptr;
    // Raised by AddZone before it is used, so the first zone stands at x = 50 and the second at x
    // = 100.
    int zoneCount = 0;

    Forks() {
        RegisterFactoriesTypes();
        green = factories_test::AddDefinition(world, "GreenBarrel");
        pallet = AddPalletDefinition(world, "BarrelPallet");
        carried = forks->GetComponent<ProductContainer>();
        // The container sits one level below the fork object. The holder and its trigger go on
        // that parent, and the holder reaches the container through forkliftPalletteContainer.
        GameObject* fork = forks->GetGameObject().Parent();
        auto* trigger = fork->AddComponent<platform::BoxCollider>();
        trigger->isTrigger = true;
        holder = fork->AddComponent<ForkliftHolder>();
        holder->forkliftPalletteContainer = carried;
        holder->greenProductDefinition = green;
        // The first frame runs after the holder's references are set, so its start already finds
        // them.
        test.RunFrames(1);
    }
    /// A pallet holding `barrels` green barrels, put into `container`.
    Pallette* AddPallet(ProductContainerBase& container, int barrels, ProductDefinition* kind = nullptr) {
        // The pallet takes one place in the container and the barrels go into the pallet's own
        // Load(). Six barrels therefore raise the container's ProductCount by one, not by six.
        ProductItem* item = Give(container, *pallet);
        auto* made = item->GetComponent<Pallette>();
        for (int i = 0; i < barrels; ++i)
            Give(*made->Load(), kind ? *kind : *green);
        return made;
    }
    /// A zone tagged `tag` with a trigger and a container of `capacity`.
    ProductContainer* AddZone(const std::string& name, const std::string& tag, int capacity) {
        ProductContainer* zone = AddStack(world, name, capacity);
        // Far from the forks and from each other: the test decides what they touch.
        zone->GetTransform().SetPosition({50.0f * static_cast<float>(++zoneCount), 0.0f, 50.0f});
        zone->GetGameObject().SetTag(tag);
        auto* trigger = zone->GetGameObject().AddComponent<platform::BoxCollider>();
        trigger->isTrigger = true;
        return zone;
    }
    /// The forks at `level` with pallets of `onForks` barrels (bottom first), a drop zone, and a pallet stack
    /// with pallets of `inStack` barrels.
    struct Zones {
        ProductContainer* dropZone;
        ProductContainer* stack;
    };
    // The level is set before the pallets are given because it decides how many the forks can
    // hold: level 1 has room for two, level 2 for three. The stack's pallets come last and must
    // fit its capacity of 4.
    Zones Load(int level, std::initializer_list<int> onForks, std::initializer_list<int> inStack) {
        forklift->SetLevel(level);
        for (const int barrels : onForks)
            AddPallet(*carried, barrels);
        Zones zones{AddZone("DropZone", "DropZone", 30), AddZone("GreenPallets", "Pallette", 4)};
        for (const int barrels : inStack)
            AddPallet(*zones.stack, barrels);
        return zones;
    }
    // The lookup is dereferenced at once, so the zone must have a collider, as the ones from
    // AddZone do.
    platform::Collider& ColliderOf(ProductContainerBase& zone) {
        return *zone.GetGameObject().GetComponent<platform::Collider>();
    }
    /// Green barrels anywhere: on the forks' pallets, the stacks' pallets and in the zones.
    int Barrels(std::initializer_list<ProductContainerBase*> containers) {
        int count = 0;
        for (ProductContainerBase* container : containers) {
            for (const auto& item : container->products) {
                if (!item)
                    continue;
                // A pallet adds the number of barrels on it, whatever their kind, and nothing for
                // itself. A loose product counts just when it is green. Two pallets of 6 and 3
                // beside one loose green barrel give 10.
                if (auto* held = item->GetComponent<Pallette>())
                    count += held->LoadCount();
                else if (item->definition.Get() == green)
                    ++count;
            }
        }
        return count;
    }
};

TEST(ForkliftHolder, EmptyForksTakeWholePalletsFromTheBottomOfAStackWhileThereIsRoom) {
    // Levels 0 and 2 give the forks one and three places. Both are fewer than the four pallets in
    // the stack, so the room on the forks ends the loading: one pallet taken leaves three, three
    // taken leave one.
    for (const int level : {0, 2}) {
        SCOPED_TRACE(level);
        Forks scene;
        scene.forklift->SetLevel(level);
        ProductContainer* stack = scene.AddZone("GreenPallets", "Pallette", 4);
        Pallette* bottom = scene.AddPallet(*stack, 6);
        scene.AddPallet(*stack, 6);
        scene.AddPallet(*stack, 6);
        // The empty pallet lies on top. Taking from the bottom reaches the three full ones first,
        // so even level 2 leaves this one behind.
        scene.AddPallet(*stack, 0);
        scene.holder->OnTriggerEnter(scene.ColliderOf(*stack));
        scene.test.RunFor(1.0);
        EXPECT_EQ(scene.carried->ProductCount(), level + 1);
        EXPECT_EQ(scene.carried->products[0]->GetComponent<Pallette>(), bottom);
        EXPECT_EQ(scene.test.LogCount("[TARN][ADS] Pallette res take"), static_cast<size_t>(level + 1));
        EXPECT_EQ(stack->ProductCount(), 4 - (level + 1));
    }
}

TEST(ForkliftHolder, APartPalletOnTheForksIsToppedUpFromTheStacksLastPallet) {
    Forks scene;
    // At level 0 this part pallet fills the one place on the forks, so barrels can move but no
    // whole pallet can. Four go across: 2 + 4 = 6 on the forks and 6 - 4 = 2 left at the source.
    scene.AddPallet(*scene.carried, 2);
    ProductContainer* stack = scene.AddZone("GreenPallets", "Pallette", 4);
    Pallette* source = scene.AddPallet(*stack, 6);
    scene.holder->OnTriggerEnter(scene.ColliderOf(*stack));
    scene.test.RunFor(1.0);
    EXPECT_EQ(scene.carried->ProductCount(), 1) << "the forks are full: no whole pallet";
    EXPECT_EQ(scene.carried->products[0]->GetComponent<Pallette>()->LoadCount(), 6);
    EXPECT_EQ(source->LoadCount(), 2);
}

TEST(ForkliftHolder, ToppingUpFromATireFactorysStackLowersItsCount) {
    Forks scene;
    scene.AddPallet(*scene.carried, 2);
    GameObject* building = scene.world.CreateObject("TireFactory");
    auto* factory = building->AddComponent<TireFactory>();
    ProductContainer* stack = scene.AddZone("TirePallets", "Pallette", 4);
    // The stack is tied to the factory in two ways, as a child of its building and as its
    // palletteContainer.
    stack->GetTransform().SetParent(&building->GetTransform());
    factory->palletteContainer = stack;
    scene.AddPallet(*stack, 6);
    scene.test.RunFrames(1);
    // Stock and count both begin at six. When both read two afterwards, the count has followed the
    // four barrels that left.
    factory->SetTireCount(6);
    scene.holder->OnTriggerEnter(scene.ColliderOf(*stack));
    scene.test.RunFor(1.0);
    // Four moved onto the forks' pallet: the stock the factory counts is the two left in its stack.
    EXPECT_EQ(scene.Barrels({stack}), 2);
    EXPECT_EQ(factory->TireCount(), 2);
}

TEST(ForkliftHolder, ADropZoneTakesEveryGreenBarrelCountsPalletsAndCompletesTheMilestoneOnTheSecond) {
    Forks scene;
    ProductContainer* zone = scene.Load(1, {6, 6}, {}).dropZone;
    scene.holder->OnTriggerEnter(scene.ColliderOf(*zone));
    // RunUntil stops on the frame where the first pallet is counted, so the milestone can be
    // checked between the two pallets. A fixed wait could run past the second one and miss a
    // milestone that came too early.
    ASSERT_TRUE(
        scene.test.RunUntil([&] { return scene.Stored(ForkliftHolder::kCarriedPalletteKey) == 1; }, 1.0));
    EXPECT_FALSE(PaletteCheck::isCompleted(scene.test.GetProcess())) << "not on the first pallet";
    ASSERT_TRUE(
        scene.test.RunUntil([&] { return scene.Stored(ForkliftHolder::kCarriedPalletteKey) == 2; }, 2.0));
    EXPECT_TRUE(PaletteCheck::isCompleted(scene.test.GetProcess()));
    scene.test.RunFor(1.0);
    EXPECT_EQ(zone->ProductCount(), 12);
    EXPECT_EQ(scene.carried->ProductCount(), 0) << "emptied pallets are thrown away";
    EXPECT_TRUE(scene.test.LogContains("[TARN][ANALYTICS] Pallette res placed"));
}

TEST(ForkliftHolder, LeavingADropZoneMidUnloadFinishesThePalletAndSkipsTheRest) {
    Forks scene;
    ProductContainer* zone = scene.Load(1, {6, 6}, {}).dropZone;
    scene.holder->OnTriggerEnter(scene.ColliderOf(*zone));
    // The exit comes a tenth of a second into the contact, during the first pallet. The two
    // seconds after it leave time for the second pallet to move as well, if leaving did not stop
    // it.
    scene.test.RunFor(0.1);
    scene.holder->OnTriggerExit(scene.ColliderOf(*zone));
    scene.test.RunFor(2.0);
    EXPECT_EQ(zone->ProductCount(), 6);
    EXPECT_EQ(scene.carried->ProductCount(), 1);
    EXPECT_EQ(scene.Stored(ForkliftHolder::kCarriedPalletteKey), 1);
}

TEST(ForkliftHolder, AnEmptiedPalletLeavesTheForksAtOnceSoALoadRightAfterLosesNoBarrel) {
    Forks scene;
    // The total to conserve is 6 + 1 on the forks and 6 in the stack, 13 barrels.
    const auto [zone, stack] = scene.Load(1, {6, 1}, {6});
    scene.holder->OnTriggerEnter(scene.ColliderOf(*zone));
    ASSERT_TRUE(scene.test.RunUntil([&] { return zone->ProductCount() == 1; }, 1.0));
    scene.holder->OnTriggerExit(scene.ColliderOf(*zone));
    // The short gap makes the stack's contact follow closely on the unloading. If an emptied
    // pallet stayed on the forks, it could be topped up and then thrown away with its new barrels,
    // and the total would fall below 13.
    scene.test.RunFor(0.06);
    scene.holder->OnTriggerEnter(scene.ColliderOf(*stack));
    scene.test.RunFor(2.0);
    EXPECT_EQ(scene.Barrels({scene.carried, zone, stack}), 13) << "no barrel lost";
    EXPECT_EQ(scene.carried->ProductCount(), 2) << "the emptied pallet is gone, the stack's came on";
}

TEST(ForkliftHolder, ForksInTwoZonesAtOnceConserveEveryProduct) {
    Forks scene;
    const auto [zone, stack] = scene.Load(2, {3, 6}, {6, 6});
    scene.holder->OnTriggerEnter(scene.ColliderOf(*stack));
    scene.holder->OnTriggerEnter(scene.ColliderOf(*zone));
    // The sum is taken after each of the 180 frames, not just at the end: 3 + 6 on the forks and 6
    // + 6 in the stack make 21. A barrel on its way must therefore belong to one container at any
    // frame, and the assertion stops at the first frame where it does not.
    for (int frame = 0; frame < 180; ++frame) {
        scene.test.RunFrames(1);
        ASSERT_EQ(scene.Barrels({scene.carried, zone, stack}), 21) << "frame " << frame;
    }
}

TEST(ForkliftHolder, AGasStationTakesGasBarrelsWhileOneFitsAndAFullOneIsIgnoredForTheWholeContact) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        Forks scene;
        ProductDefinition* gas = factories_test::AddDefinition(scene.world, "GasBarrel");
        scene.holder->gasProductDefinition = gas;
        scene.AddPallet(*scene.carried, 6, gas);
        GameObject* stationObject = scene.world.CreateObject("GasStation");
        stationObject->GetTransform().SetPosition({-50.0f, 0.0f, -50.0f});
        auto* station = stationObject->AddComponent<GasStation>();
        // The tag and the trigger sit on a child of the station's object, so the holder has to get
        // from the touched collider to the GasStation above it.
        GameObject* zone = stationObject->CreateChild("GasZone");
        zone->SetTag("GasDropZone");
        auto* trigger = zone->AddComponent<platform::BoxCollider>();
        trigger->isTrigger = true;
        scene.test.RunFrames(1);
        // Set after the first frame, so the station's start cannot replace the amount.
        station->SetOilAmount(full ? station->CurrentCapacity() : 0.0f);

        scene.holder->OnTriggerEnter(*trigger);
        if (full)
            station->SetOilAmount(0.0f);  // room made after the contact began changes nothing
        scene.test.RunFor(1.5);
        // Six barrels bring 600, so each is worth 100. In the full case the amount stays at the 0
        // set after contact began, and the pallet remains on the forks.
        EXPECT_EQ(station->OilAmount(), full ? 0.0f : 600.0f);
        EXPECT_EQ(scene.carried->ProductCount(), full ? 1 : 0);
    }
}

TEST(ForkliftHolder, AZoneWithoutWhatItsTagPromisesIsSkippedWithOneWarning) {
    Forks scene;
    scene.AddPallet(*scene.carried, 6);
    GameObject* bare = scene.world.CreateObject("BareZone");
    bare->GetTransform().SetPosition({-80.0f, 0.0f, 0.0f});
    auto* trigger = bare->AddComponent<platform::BoxCollider>();
    trigger->isTrigger = true;
    // One object goes through four different tags and then the first again, with a complete enter
    // and exit for each. All five contacts together may log a single warning, and the six barrels
    // must stay where they are.
    for (const char* tag : {"DropZone", "GasDropZone", "TireFactory", "Pallette", "DropZone"}) {
        bare->SetTag(tag);
        scene.holder->OnTriggerEnter(*trigger);
        scene.holder->OnTriggerExit(*trigger);
    }
    scene.test.RunFor(1.0);
    EXPECT_EQ(scene.test.LogCount("the forks skip it"), 1u);
    EXPECT_EQ(scene.Barrels({scene.carried}), 6);
}

TEST(ForkliftHolder, TheTireFactoryOpensWhileTheForksAreInsideAndTakesGreenBarrelsItHasRoomFor) {
    Forks scene;
    scene.AddPallet(*scene.carried, 6);
    GameObject* building = scene.world.CreateObject("TireFactory");
    building->SetTag("TireFactory");
    auto* trigger = building->AddComponent<platform::BoxCollider>();
    trigger->isTrigger = true;
    auto* factory = building->AddComponent<TireFactory>();
    GameObject* door = scene.world.CreateObject("Door");
    GameObject* open = scene.world.CreateObject("Open");
    open->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    factory->rightDoor = door;
    factory->rightDoorOpenTransform = &open->GetTransform();
    // The closed mark stays at x = 0 and the open one is at x = 2, so the door's x tells which of
    // the two it has reached.
    factory->rightDoorClosedTransform = &scene.world.CreateObject("Closed")->GetTransform();
    scene.test.RunFrames(1);
    // Leaves room for exactly four barrels. Of the six on the pallet four go in and two stay, and
    // since the pallet is not empty it remains on the forks.
    factory->SetCurrentVolume(factory->maxVolume - 4 * factory->oilPerBarrel);

    scene.holder->OnTriggerEnter(*trigger);
    scene.test.RunFor(1.5);
    EXPECT_FLOAT_EQ(door->GetTransform().Position().x, 2.0f) << "open while the forks are in";
    EXPECT_EQ(factory->currentVolume(), factory->maxVolume);
    EXPECT_EQ(scene.Barrels({scene.carried}), 2) << "the barrels it has no room for stay on the pallet";
    EXPECT_EQ(scene.carried->ProductCount(), 1);
    scene.holder->OnTriggerExit(*trigger);
    scene.test.RunFor(0.5);
    EXPECT_FLOAT_EQ(door->GetTransform().Position().x, 0.0f) << "closed once they leave";
}

}  // namespace
