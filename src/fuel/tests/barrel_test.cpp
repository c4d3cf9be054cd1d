/*
 * Runs empty barrels through simulated time: a belt feeding a stack up to its limit, barrels
 * spinning while their carrier moves, and carried barrels brushing against drop platforms, pump
 * points and a payment pad. Belt and Carrying each own a whole game, so the cases of a loop start
 * from fresh worlds, and only the restart test passes a store from one game to the next. Stacks
 * are filled through Give, and the tests let the world run before reading counts, sounds or
 * rotations.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "building_tree/building.h"
#include "construction/constructor.h"
#include "factories/factory_sequencer.h"
#include "factories/pallette_factory_sequencer.h"
#include "frame/lazy.h"
#include "frame/tarn_audio_source.h"
#include "fuel/barrel_roll.h"
#include "fuel/barrel_storage.h"
#include "fuel/empty_barrel.h"
#include "fuel_test_support.h"
#include "money/money_interactor.h"
#include "platform/media/audio_source.h"
#include "platform/store/memory_store.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_container.h"

namespace {

using fuel_test::Game;
using platform::GameObject;
using platform::World;

/// The scene's empty barrel: a product that spins and drops, with a 0.6 × 0.8 × 0.6 trigger.
ProductDefinition* EmptyBarrelDefinition(World& world) {
    // The template is finished before the definition points at it. Both go into the world's assets
    // under fixed paths, so the fixtures call this once per world. The custom bounds use the same
    // three figures as the trigger.
    GameObject* item =
        world.Assets().AddTemplate("Templates/EmptyBarrel", GameObject::CreateTemplate("EmptyBarrel"));
    item->AddComponent<ProductItem>();
    item->AddComponent<BarrelRoll>()->rotationSpeed = 360.0f;
    item->AddComponent<EmptyBarrel>()->releaseSound = "release";
    auto* trigger = item->AddComponent<platform::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {0.6f, 0.8f, 0.6f};
    auto* definition = world.Assets().AddAsset("Products/EmptyBarrel", std::make_unique<ProductDefinition>());
    definition->productItemTemplate = item;
    definition->useCustomBounds = true;
    definition->customBounds = platform::Bounds{{0.0f, 0.4f, 0.0f}, {0.6f, 0.8f, 0.6f}};
    return definition;
}

/// A grid stack of `capacity` on its own object under `parent`.
ProductContainer* AddStack(World& world, const std::string& name, GameObject* parent, int capacity) {
    // The limit belongs to the sequencer, not to the container, and is set before the container
    // joins the same object.
    GameObject* object = world.CreateObject(name, parent);
    object->AddComponent<FactorySequencer>()->capacity = capacity;
    return object->AddComponent<ProductContainer>();
}

ProductItem* Give(ProductContainerBase& container, ProductDefinitionBase& definition) {
    // The returned pointer is the very item now held by the container, so a test can go on
    // watching it after the pull.
    ProductItem* item = definition.Generate(container.GetTransform());
    container.Pull(item, nullptr);
    return item;
}

/// The player carrying on a stack of its own, with its walking switched off so tests set its speed, and
/// the shared sound source.
struct Carrying {
    // The order of these members matters: the definition, the player and the stack are created in
    // the game's world, and the stack is parented to the player. The game is therefore built first
    // and destroyed last.
    Game game;
    ProductDefinition* barrel = EmptyBarrelDefinition(game.world);
    PlayerOil* player = fuel_test::AddPlayer(game.world, {0.0f, 0.0f, 0.0f});
    ProductContainer* carried = AddStack(game.world, "Stack", &player->GetGameObject(), 30);
    platform::AudioSource* audio = nullptr;

    Carrying() {
        player->Container = carried;
        player->SetEnabled(false);
        GameObject* sound = game.world.CreateObject("Audio");
        audio = sound->AddComponent<platform::AudioSource>();
        // The sound component is published through the process's Lazy entry, while the plain
        // AudioSource on the same object is kept for counting the one-shots.
        Lazy::Of(game.test.GetProcess()).tarnAudioSource = sound->AddComponent<TarnAudioSource>();
    }

    /// A drop platform at `position` whose stock takes `capacity`.
    ProductContainer* AddPlatform(glm::vec3 position, int capacity) {
        // The box reaches from 0 to 6 m above the platform's origin (3 ± 3) and 1.5 m to either
        // side, so barrels high on a carried stack are inside it as well. The stock is a child
        // object with its own capacity.
        GameObject* object = game.world.CreateObject("DropPlatform");
        object->SetTag("Platform");
        object->GetTransform().SetPosition(position);
        auto* trigger = object->AddComponent<platform::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {3.0f, 6.0f, 3.0f};
        trigger->center = {0.0f, 3.0f, 0.0f};
        return AddStack(game.world, "PlatformStock", object, capacity);
    }
};

/// A belt at the default capacity of 20 onto a stack of 30 holding `held` barrels.
struct Belt {
    Game game;
    ProductDefinition* barrel = EmptyBarrelDefinition(game.world);
    BarrelStorage* storage = nullptr;
    ProductContainer* stack = nullptr;

    explicit Belt(int held) {
        GameObject* object = game.world.CreateObject("BarrelStorage");
        // This fixture never activates the object, so the test starts a barrel by calling
        // StartBarrel itself and can expect an exact count.
        object->SetActive(false);
        storage = object->AddComponent<BarrelStorage>();
        storage->emptyBarrelDefinition = barrel;
        for (const char* name : {"BeltStart", "BeltEnd"})
            storage->generationNodesList.push_back(&game.world.CreateObject(name, object)->GetTransform());
        // Only the first node is moved, which gives the barrel a distance to travel to the second.
        storage->generationNodesList[0]->SetPosition({0.0f, 0.5f, -6.0f});
        stack = AddStack(game.world, "BarrelStack", object, 30);
        // Assigned by hand because the object stays inactive; the restart test leaves this field
        // alone and activates its object instead.
        storage->_barrelStacker = stack->GetComponent<FactorySequencer>();
        for (int k = 0; k < held; ++k)
            Give(*stack, *barrel);
    }
};

// The limit is inclusive. At a capacity of 20, a stack of 20 still starts one barrel and ends at
// 21, while a stack of 21 starts none and also ends at 21. The stack itself takes 30, so its own
// capacity cannot be what stops the belt.
TEST(BarrelStorage, TheBeltStartsABarrelAtTheCapacityAndNoneAboveIt) {
    for (const auto& [held, starts] : {std::pair{20, true}, std::pair{21, false}}) {
        Belt belt(held);
        EXPECT_EQ(belt.storage->StartBarrel(), starts) << held;
        belt.game.test.RunFor(1.1);
        EXPECT_EQ(belt.stack->ProductCount(), held + (starts ? 1 : 0)) << held;
    }
}

TEST(BarrelStorage, ARestartRebuildsTheSavedStackBeforeTheFirstBarrelIsCounted) {
    // A belt of 19 onto a stack that saves its count: 20 at most, launch after launch.
    platform::MemoryStore store;
    // With a capacity of 19 a barrel still starts at 19 held and none at 20, so the count halts at
    // 20. A relaunch that counted before the saved barrels were back would find too few, start
    // another barrel and end above 20.
    for (int launch = 0; launch < 3; ++launch) {
        // The game ends with each pass but the store is declared outside the loop, and that is
        // what carries the count to the next launch.
        Game game(store);
        ProductDefinition* barrel = EmptyBarrelDefinition(game.world);
        GameObject* hall = game.world.CreateObject("Hall");
        hall->AddComponent<Building>();
        GameObject* object = game.world.CreateObject("BarrelStorage", hall);
        object->SetActive(false);
        auto* storage = object->AddComponent<BarrelStorage>();
        storage->emptyBarrelDefinition = barrel;
        storage->storageCapacity = 19;
        for (const char* name : {"BeltStart", "BeltEnd"})
            storage->generationNodesList.push_back(&game.world.CreateObject(name, object)->GetTransform());
        GameObject* stackObject = game.world.CreateObject("BarrelStack", object);
        auto* layout = stackObject->AddComponent<PalletteFactorySequencer>();
        layout->capacity = 30;
        layout->saveData = true;
        layout->definition = barrel;
        auto* stack = stackObject->AddComponent<ProductContainer>();
        // Activation waits until the nodes, the layout and the container are in place, so the belt
        // does not start on a half-built object.
        object->SetActive(true);
        // The first launch has to bring in 20 barrels from nothing; the later ones only need long
        // enough for a surplus barrel to show up.
        game.test.RunFor(launch == 0 ? 30.0 : 5.0);
        EXPECT_EQ(stack->ProductCount(), 20) << "launch " << launch;
    }
}

TEST(BarrelRoll, ACarriedBarrelSpinsOnlyWhileThePlayerIsFasterThanOneTenth) {
    // The first speed is the threshold itself and must not spin the barrel, so the comparison is
    // strict.
    for (const auto& [speed, spins] :
         {std::pair{0.1f, false}, std::pair{0.05f, false}, std::pair{0.2f, true}}) {
        Carrying c;
        ProductItem* item = Give(*c.carried, *c.barrel);
        // The barrel gets time to settle on the stack first, so that turning during its arrival is
        // not measured as spin.
        c.game.test.RunFor(0.5);
        const glm::quat before = item->GetTransform().LocalRotation();
        c.player->currentSpeed = speed;
        c.game.test.RunFrames(10);
        // Multiplying by the inverse of the earlier rotation leaves just the turn made in those
        // ten frames. More than one degree counts as spinning, which keeps rounding noise out.
        const float turned =
            glm::degrees(glm::angle(item->GetTransform().LocalRotation() * glm::inverse(before)));
        EXPECT_EQ(turned > 1.0f, spins) << speed;
    }
}

TEST(EmptyBarrel, APlatformTakesThePlayersBarrelWhileItHasRoomAndOnlyThePlayers) {
    struct Case {
        const char* label;
        int platformCapacity;
        bool worker;
        int dropped;
        int sounds;
    };
    // Drops and sounds are counted apart because they differ: at a full platform no barrel moves,
    // yet both still play their sound. A worker's barrels do neither, even though the platform has
    // room for ten.
    const Case cases[] = {
        {"room for all", 10, false, 2, 2},
        {"full platform", 0, false, 0, 2},
        {"a worker's barrels", 10, true, 0, 0},
    };
    for (const Case& c : cases) {
        Carrying s;
        ProductContainer* platform = s.AddPlatform({0.0f, 0.0f, 10.0f}, c.platformCapacity);
        ProductContainer* from = s.carried;
        GameObject* carrier = &s.player->GetGameObject();
        if (c.worker) {
            carrier = s.game.world.CreateObject("Worker");
            // The worker has a kinematic body just as the player does, so the outcome depends on
            // who carries the barrels and not on a missing body.
            carrier->AddComponent<platform::Rigidbody>()->isKinematic = true;
            from = AddStack(s.game.world, "WorkerStack", carrier, 30);
        }
        Give(*from, *s.barrel);
        Give(*from, *s.barrel);
        s.game.test.RunFor(0.5);
        carrier->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        s.game.test.RunFor(0.5);
        EXPECT_EQ(platform->ProductCount(), c.dropped) << c.label;
        // No barrel may be lost or doubled: with two dropped the carrier keeps 2 - 2 = 0, with
        // none dropped it keeps 2.
        EXPECT_EQ(from->ProductCount(), 2 - c.dropped) << c.label;
        EXPECT_EQ(static_cast<int>(s.audio->OneShots().size()), c.sounds) << c.label;
        // Barrels the player still holds after touching the full platform have their roll switched
        // off, while the worker's keep it on. When both were dropped the list is empty and nothing
        // is checked here.
        for (const platform::Ref<ProductItem>& kept : from->products)
            EXPECT_EQ(kept->GetComponent<BarrelRoll>()->Enabled(), c.worker) << c.label;
    }
}

}  // namespace

namespace {

TEST(EmptyBarrel, ACarriedBarrelTouchingAPumpPointIsNotThePlayerArriving) {
    Carrying s;
    fuel_test::Station fuel(s.game.world);
    // With the player 3 m beyond the plug point, this offset puts the stack at +3 - 3 = 0, right
    // on it. The point's box reaches only 0.75 m from its centre, so the player's own body is well
    // outside.
    s.carried->GetTransform().SetLocalPosition({0.0f, 0.0f, -3.0f});
    for (int k = 0; k < 5; ++k)
        Give(*s.carried, *s.barrel);
    fuel_test::AddCar(s.game.world, {20.0f, 0.0f, 10.0f});
    s.game.test.RunFor(0.5);
    platform::Transform& worker = s.game.world.CreateObject("WorkerHand")->GetTransform();
    // The gun must already be held and a car must wait, otherwise the pump would refuse to plug
    // anyway and the check below would prove nothing.
    ASSERT_TRUE(fuel.pump->PickPumpgun(worker, false));
    // The stack, 3 m behind the player, reaches the plug point; the player stays well away from it.
    s.player->GetTransform().SetPosition(fuel.plug->GetTransform().Position() + glm::vec3(0.0f, 0.0f, 3.0f));
    s.game.test.RunFor(0.5);
    EXPECT_FALSE(fuel.pump->IsPumpGunPlugged);
    // A refused attempt would also leave the gun unplugged, so the log is searched to show that no
    // attempt was made at all.
    EXPECT_FALSE(s.game.test.LogContains("plug refused"));
    s.player->GetTransform().SetPosition(fuel.plug->GetTransform().Position());
    s.game.test.RunFor(0.2);
    EXPECT_TRUE(fuel.pump->IsPumpGunPlugged) << "the player's own body still plugs";
}

}  // namespace

namespace {

TEST(EmptyBarrel, BarrelsSwayingAcrossAPadsEdgeDoNotStopThePlayerPaying) {
    Carrying s;
    GameObject* root = s.game.world.CreateObject("Yard");
    auto* building = root->AddComponent<Building>();
    GameObject* site = s.game.world.CreateObject("Site", root);
    site->AddComponent<Constructor>();
    GameObject* pad = s.game.world.CreateObject("Pad", site);
    pad->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    auto* trigger = pad->AddComponent<platform::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {3.0f, 1.0f, 3.0f};
    MoneyInteractor* point = pad->AddComponent<MoneyInteractor>();
    point->moneyAmount = 60;
    point->tickDuration = 0.1f;
    point->isPermanent = true;
    // The point is gone once it is paid, so the test watches it through a Ref, which can report
    // that; the raw pointer would dangle.
    const platform::Ref<MoneyInteractor> held = point;
    // Init comes after the site, the pad and the price are set up beneath the building.
    building->Init(nullptr, "Yard", false);
    // Paying runs on the player, so it walks (on the spot: it has no joystick) and keeps its stack.
    s.player->SetEnabled(true);
    s.game.test.RunFrames(1);
    s.player->Container = s.carried;
    for (int k = 0; k < 5; ++k)
        Give(*s.carried, *s.barrel);
    s.game.test.RunFor(0.5);
    s.player->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    // The stack swings in and out across the pad's edge while the player stands in the middle.
    for (int sway = 0; sway < 40; ++sway) {
        // The pad covers z from 8.5 to 11.5 (10 ± 1.5). The stack's origin alternates between 10 -
        // 2 = 8, outside, and 10 - 0.5 = 9.5, inside, so barrels keep crossing the edge during the
        // four seconds.
        s.carried->GetTransform().SetLocalPosition({0.0f, 0.0f, sway % 2 == 0 ? -2.0f : -0.5f});
        s.game.test.RunFor(0.1);
    }
    // Paid to the end: the point has built its site and gone, and the balance lost the whole price.
    EXPECT_FALSE(held.Alive());
    // The balance starts at 400, so 340 must remain; a payment broken off midway would leave more.
    EXPECT_EQ(s.game.test.GetProcess().Prefs().GetInt("money"), 400 - 60);
}

}  // namespace
