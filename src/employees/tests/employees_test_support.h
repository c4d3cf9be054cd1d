/*
 * Builds in code the scene that the hiring tests play in. The Game constructor sets up the shop,
 * the barrel crew, the pump queue, a worker template and the player; AddZone then adds a hiring
 * zone that offers copies of that template. Tests drive the zone by moving the player with OnPad
 * and OffPad and running frames on `test`. The store is passed in by reference, so a test can fill
 * it before constructing Game to imitate a restart.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "actors/actor_queue.h"
#include "actors/shop.h"
#include "employees/barrel_emplyee_manager.h"
#include "employees/employee.h"
#include "employees/employees_types.h"
#include "employees/hire_employee_zone.h"
#include "employees/pumper_manager.h"
#include "employees/tests/fake_rewarded_ads.h"
#include "frame/ad_service.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/media/joystick.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/store/memory_store.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_types.h"
#include "player/player.h"
#include "products/carry_product_sequencer.h"
#include "products/product_container.h"

namespace employees_test {

using platform::GameObject;

/// A game process with a shop "Lodge" at the origin holding a barrel crew at (-12, 0, 0) and a pump queue
/// at (-12, 0, 10), a worker template, and the player; the hiring zone is added by `AddZone`.
struct Game {
    // Members are initialized in declaration order, so `test` has to stay above `world`, which is
    // taken from it.
    platform::testing::TestWorld test;
    platform::World& world = test.GetWorld();
    GameObject* shop = nullptr;
    BarrelEmplyeeManager* crew = nullptr;
    PumperManager* pumps = nullptr;
    Employee* worker = nullptr;
    Player* player = nullptr;

    explicit Game(platform::MemoryStore& store) : test(store) {
        platform::RegisterPhysicsTypes();
        platform::RegisterNavigationTypes();
        platform::RegisterAnimationTypes();
        platform::RegisterUiTypes();
        RegisterEmployeesTypes();
        // The shop's name is part of the saved keys that the tests read, such as
        // "Lodge_HireZone_money", so renaming it breaks them.
        shop = world.CreateObject("Lodge");
        shop->AddComponent<Shop>();

        GameObject* crewObject = world.CreateObject("Crew", shop);
        // The crew stays inactive until its wait queue is assigned, so that it is not enabled half
        // wired.
        crewObject->SetActive(false);
        GameObject* line = crewObject->CreateChild("WaitLine");
        line->GetTransform().SetPosition({-12.0f, 0.0f, 0.0f});
        crew = crewObject->AddComponent<BarrelEmplyeeManager>();
        crew->actorWaitQueue = &line->GetTransform();
        crewObject->SetActive(true);

        // No GasStation is added to this object, so the manager's OpenJob returns null and no pump
        // worker is dispatched in these tests. The object can be active while it is wired, because
        // the manager looks up its queue at each use.
        GameObject* pumpObject = world.CreateObject("Pumps", shop);
        GameObject* queue = pumpObject->CreateChild("Queue");
        queue->GetTransform().SetPosition({-12.0f, 0.0f, 10.0f});
        auto* actorQueue = queue->AddComponent<ActorQueue>();
        actorQueue->capacity = -1;
        actorQueue->arangeOffset = {1.0f, 0.0f, 0.0f};
        pumps = pumpObject->AddComponent<PumperManager>();
        pumps->actorQueue = actorQueue;

        GameObject* made = world.Assets().AddTemplate("Worker", GameObject::CreateTemplate("Worker"));
        made->AddComponent<CarryProductSequencer>()->capactiy = 1;
        made->AddComponent<ProductContainer>();
        // The walking time expected by the first zone test is computed from this speed, so the two
        // must change together.
        made->AddComponent<platform::NavMeshAgent>()->speed = 3.5f;
        made->AddComponent<platform::Animator>();
        worker = made->AddComponent<Employee>();
        worker->hireMeSign = &made->CreateChild("Sign")->GetTransform();

        GameObject* body = world.CreateObject("Player");
        body->SetTag("Player");
        // The player starts where OffPad puts it, well outside the zone's trigger, so nothing is
        // paid before a test calls OnPad.
        body->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
        body->AddComponent<platform::Rigidbody>()->isKinematic = true;
        body->AddComponent<platform::CapsuleCollider>();
        player = body->AddComponent<Player>();
        player->joystick = world.CreateObject("Joystick")->AddComponent<platform::Joystick>();
        // With zero speed the player stays on the pad even when a test pushes the joystick.
        player->speed = 0.0f;
    }

    /// The zone "HireZone" at (6, 0, 0) with its spawn point at (10, 0, 0), its pad at (6, 0, 0), a price
    /// label, a ring, a canvas group and a 3 × 1 × 3 trigger, offering one worker per price.
    HireEmployeeZone* AddZone(std::vector<int> prices, ManagerType type = ManagerType::BarrelEmployeeManager,
                              bool permanent = true) {
        GameObject* object = world.CreateObject("HireZone", shop);
        // The zone is activated only at the end, once its prices, points and display parts are all
        // in place.
        object->SetActive(false);
        object->GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
        auto* trigger = object->AddComponent<platform::BoxCollider>();
        trigger->isTrigger = true;
        // Around the zone's position this reaches from 4.5 to 7.5 in x and from -1.5 to 1.5 in z,
        // so the pad lies in the middle of it.
        trigger->size = {3.0f, 1.0f, 3.0f};
        auto* zone = object->AddComponent<HireEmployeeZone>();
        zone->isPermanent = permanent;
        zone->managerType = type;
        // Every entry uses the same worker template and differs only in price: {10, 25} offers two
        // workers in that order, and an empty list leaves the zone with nothing to offer.
        for (int price : prices)
            zone->definitions.push_back({worker, price});
        GameObject* spawn = object->CreateChild("Spawn");
        // Four units from the pad, the distance that a new worker has to walk before it is
        // offered.
        spawn->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        zone->spawnPoint = &spawn->GetTransform();
        GameObject* wait = object->CreateChild("Wait");
        wait->GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
        zone->waitPoint = &wait->GetTransform();
        zone->priceText = object->CreateChild("Price")->AddComponent<platform::Text>();
        auto* ring = object->CreateChild("Ring")->AddComponent<platform::Image>();
        ring->SetFillAmount(0.0f);
        zone->progressImage = ring;
        zone->canvasGroup = object->CreateChild("Display")->AddComponent<platform::CanvasGroup>();
        zone->intractionArea = object->CreateChild("Area");
        object->SetActive(true);
        // The zone removes itself after its last hire, so a test that looks at it afterwards must
        // keep a Ref instead of this pointer.
        return zone;
    }

    // The player is moved at once, without walking; the zone reacts only in the frames run
    // afterwards.
    void PlacePlayer(glm::vec3 at) { player->GetGameObject().GetTransform().SetPosition(at); }
    void OnPad() { PlacePlayer({6.0f, 0.0f, 0.0f}); }
    void OffPad() { PlacePlayer({0.0f, 0.0f, 20.0f}); }
};

}  // namespace employees_test
