/*
 * Builds small fuel scenes in code so that tests need no scene data. A Game comes first, since it
 * registers the fuel types and owns the world; Station then adds the gas station and, if wanted, a
 * pump, and the free functions add cars, a player, triggers and paths. The builders return raw
 * pointers to components owned by that world, so they are valid no longer than the game and the
 * objects themselves. FirstLine serves tests that check what was logged, and in which order.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "building_tree/building.h"
#include "fuel/customer_car.h"
#include "fuel/fuel_tank.h"
#include "fuel/fuel_types.h"
#include "fuel/gas_station.h"
#include "fuel/pump.h"
#include "fuel/pump_trigger.h"
#include "money/money_stacker_generic.h"
#include "platform/animation/animator.h"
#include "platform/media/renderer.h"
#include "platform/navigation/spline_path.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"
#include "platform/ui/text_label.h"
#include "player/player_oil.h"
#include "products/product_capacity_canvas.h"

namespace fuel_test {

/// A trigger box of `size` centred 1 m up on `object`.
inline platform::BoxCollider* AddTrigger(platform::GameObject& object, glm::vec3 size) {
    auto* trigger = object.AddComponent<platform::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = size;
    // The centre is fixed, so a box 2 m high stands exactly on the object's origin (1 ± 1), while
    // a higher one would also reach below it.
    trigger->center = {0.0f, 1.0f, 0.0f};
    return trigger;
}

/// A straight path from `from` to `to` (world points), on its own object.
inline platform::SplinePath* AddPath(platform::World& world, const std::string& name, glm::vec3 from,
                                     glm::vec3 to) {
    platform::GameObject* object = world.CreateObject(name);
    object->GetTransform().SetPosition(from);
    auto* path = object->AddComponent<platform::SplinePath>();
    // Control points are relative to the path's object, which stands at the start. A path from
    // (20, 0, 0) to (20, 0, 10) is therefore stored as (0, 0, 0) and (0, 0, 10).
    path->controlPoints = {glm::vec3(0.0f), to - from};
    return path;
}

/// A car standing at `position` as the scene's template has it, without a visit: a kinematic body with a
/// 2 × 1.5 × 4 box.
inline CustomerCar* AddCar(platform::World& world, glm::vec3 position, float fuelRatio = 0.0f) {
    platform::GameObject* object = world.CreateObject("Car");
    object->GetTransform().SetPosition(position);
    object->AddComponent<platform::Rigidbody>()->isKinematic = true;
    auto* box = object->AddComponent<platform::BoxCollider>();
    box->size = {2.0f, 1.5f, 4.0f};
    // Half of the 1.5 m height, so the box stands on the ground at the car's position.
    box->center = {0.0f, 0.75f, 0.0f};
    auto* car = object->AddComponent<CustomerCar>();
    // The default of 0 is an empty car, which a pump takes into its queue; a full one would not be
    // queued.
    car->fuelRatio = fuelRatio;
    car->speed = 5.0f;
    car->carAnimator = object->AddComponent<platform::Animator>();
    return car;
}

/// The walking character with a hand, tagged "Player", at `position`.
inline PlayerOil* AddPlayer(platform::World& world, glm::vec3 position) {
    platform::GameObject* body = world.CreateObject("Player");
    body->SetTag("Player");
    body->GetTransform().SetPosition(position);
    body->AddComponent<platform::Rigidbody>()->isKinematic = true;
    body->AddComponent<platform::CapsuleCollider>();
    auto* player = body->AddComponent<PlayerOil>();
    // Without speed of its own the player stays where a test puts it.
    player->speed = 0.0f;
    platform::GameObject* hand = body->CreateChild("Hand");
    hand->GetTransform().SetLocalPosition({0.4f, 1.0f, 0.4f});
    // The hand is what a pick point passes to the pump as the gun's new parent.
    player->handTransform = &hand->GetTransform();
    return player;
}

/// The fuel scene's station and pump, built in code under a building "Fuel".
struct Station {
    platform::GameObject* root = nullptr;
    GasStation* station = nullptr;
    std::vector<FuelTank*> tanks;
    platform::TextLabel* label = nullptr;
    // This pointer and the pick, plug, stack and pumpAnimator ones stay null in a station built
    // without a pump, even if AddPump is called later; its return value is then the way to reach
    // that pump.
    Pump* pump = nullptr;
    PumpTrigger* pick = nullptr;
    PumpTrigger* plug = nullptr;
    MoneyStackerGeneric* stack = nullptr;
    platform::Animator* pumpAnimator = nullptr;

    /// A pump named `name` at `position` with its points, paths and money stack.
    Pump* AddPump(platform::World& world, const std::string& name, glm::vec3 position,
                  glm::vec3 size = {3, 2, 3}) {
        // The pump hangs under root, so root has to exist before this is called; the constructor
        // creates it first.
        platform::GameObject* object = world.CreateObject(name, root);
        object->GetTransform().SetPosition(position);
        AddTrigger(*object, size);
        auto* added = object->AddComponent<Pump>();
        added->PumpAnimator = object->AddComponent<platform::Animator>();
        platform::GameObject* rest = object->CreateChild("GunRest");
        rest->GetTransform().SetLocalPosition({-1.5f, 1.0f, 0.0f});
        added->PumpGunFueltankPlug = &rest->GetTransform();
        // The gun starts as a child of its rest, which matches the pump's initial state of a free,
        // unplugged gun.
        added->PumpGun = rest->CreateChild("Gun");
        platform::GameObject* carPlug = object->CreateChild("CarPlug");
        carPlug->GetTransform().SetLocalPosition({-1.0f, 1.0f, 0.0f});
        added->PumpGunCarPlug = &carPlug->GetTransform();
        platform::GameObject* noOil = object->CreateChild("NoOil");
        noOil->GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
        // The indicator starts hidden, as the pump expects while the station has fuel.
        noOil->SetActive(false);
        added->OilIndicator = &noOil->GetTransform();
        // Makes one of the two points as a child of the pump, although `at` is a world position;
        // callers therefore add the pump's own position.
        const auto point = [&](const char* pointName, glm::vec3 at, ActionType type) {
            platform::GameObject* child = object->CreateChild(pointName);
            child->GetTransform().SetPosition(at);
            AddTrigger(*child, {1.5f, 2.0f, 1.5f});
            auto* trigger = child->AddComponent<PumpTrigger>();
            trigger->owner = added;
            trigger->actionType = type;
            return trigger;
        };
        // Both points lie √(3² + 2²) ≈ 3.6 m from the pump, within its kMostGunDistance of 4, so a
        // player can carry the gun from one to the other. Their boxes reach 0.75 m each way and
        // the points are 4 m apart, so one step cannot enter both.
        added->EmployeePickPoint =
            point("PickPoint", position + glm::vec3(-3.0f, 0.0f, 2.0f), ActionType::Pick);
        added->EmployeePlugPoint =
            point("PlugPoint", position + glm::vec3(-3.0f, 0.0f, -2.0f), ActionType::Plug);
        // The way in ends exactly where the way out begins, at the pump's position, inside its
        // trigger volume.
        added->enterPath = AddPath(world, name + "EnterPath", position - glm::vec3(0, 0, 10), position);
        added->exitPath = AddPath(world, name + "ExitPath", position, position + glm::vec3(0, 0, 20));
        platform::GameObject* stackObject = world.CreateObject(name + "Stack", root);
        // Placed 8 m to the side, clear of the pump's volume and of both points, so a player using
        // the gun does not walk into the money.
        stackObject->GetTransform().SetPosition(position + glm::vec3(-8.0f, 0.0f, 0.0f));
        added->moneyStacker = stackObject->AddComponent<MoneyStackerGeneric>();
        return added;
    }

    Station(platform::World& world, bool withPump = true) {
        root = world.CreateObject("Fuel");
        root->AddComponent<Building>();
        platform::GameObject* object = world.CreateObject("GasStation", root);
        object->GetTransform().SetPosition({20.0f, 0.0f, -10.0f});
        AddTrigger(*object, {3.0f, 2.0f, 3.0f});
        station = object->AddComponent<GasStation>();
        station->isPermanent = true;
        // One tank per level, added in rising order to both lists, so the same index means the
        // same tank in the fixture and in the station.
        for (int level = 0; level < GasStation::kLevels; ++level) {
            platform::GameObject* tankObject = object->CreateChild("Tank" + std::to_string(level));
            auto* tank = tankObject->AddComponent<FuelTank>();
            tank->tankMesh = tankObject->AddComponent<platform::SkinnedMeshRenderer>();
            tanks.push_back(tank);
            station->fuelTanks.push_back(tank);
        }
        platform::GameObject* labelObject = object->CreateChild("Label");
        auto* canvas = labelObject->AddComponent<ProductCapacityCanvas>();
        label = labelObject->CreateChild("Text")->AddComponent<platform::TextLabel>();
        canvas->capacityText = label;
        station->amountCanvas = canvas;
        if (withPump) {
            // The pump stands 20 m from the station's own trigger, so a player at one does not
            // touch the other.
            pump = AddPump(world, "Pump", {20.0f, 0.0f, 10.0f});
            pick = pump->EmployeePickPoint.Get();
            plug = pump->EmployeePlugPoint.Get();
            stack = pump->moneyStacker.Get();
            pumpAnimator = pump->PumpAnimator.Get();
        }
    }
};

/// A game process with the fuel types registered.
struct Game {
    platform::testing::TestWorld test;
    // Bound to the world inside `test`, which must therefore stay declared above it.
    platform::World& world = test.GetWorld();

    Game() { RegisterFuelTypes(); }
    // Giving the same store to a later game plays a restart with saved data; the store has to
    // outlive the games that use it.
    explicit Game(platform::MemoryStore& store) : test(store) { RegisterFuelTypes(); }
};

/// Index of the first log line holding `text`; npos when none does.
inline size_t FirstLine(Game& game, std::string_view text) {
    const std::vector<platform::LogLine>& lines = game.test.GetLog().Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos)
            return i;
    // As the largest size_t, this compares greater than a real index, so a test that checks order
    // with "less than" should also check that the later line was found.
    return std::string::npos;
}

}  // namespace fuel_test
