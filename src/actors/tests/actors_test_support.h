/*
 * Builds the world the actor tests run in: registered types, three product kinds, a shop, and
 * helpers that put workers, managers and facilities together from components. The builders keep an
 * object inactive until its components and fields are complete, then switch it on. Managers and
 * facilities become children of the current shop, while a hired worker goes under its manager's
 * wait line. A test usually adds a manager, hires workers, adds facilities and then advances the
 * simulated time.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "actors/actor.h"
#include "actors/actor_demand_job.h"
#include "actors/actor_manager.h"
#include "actors/actor_supply_job.h"
#include "actors/actors_types.h"
#include "actors/shop.h"
#include "actors/supplier_actor.h"
#include "actors/supply_demander.h"
#include "extensions/vector_extensions.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_types.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "products/carry_product_sequencer.h"
#include "products/product_allocater_base.h"
#include "products/product_container.h"
#include "products/tests/products_test_support.h"

namespace actors_test {

using platform::GameObject;

/// A headless world with a shop at the origin and the product kinds A, B and C.
struct ActorsTest : ::testing::Test {
    platform::testing::TestWorld test;
    // Refers into `test`, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    platform::World& world = test.GetWorld();
    ProductDefinition* a = nullptr;
    ProductDefinition* b = nullptr;
    ProductDefinition* c = nullptr;
    GameObject* shop = nullptr;

    // The types are registered before any object gets a component. A derived fixture with its own
    // SetUp has to call this one first, since the product kinds and the shop are null until it has
    // run.
    void SetUp() override {
        platform::RegisterNavigationTypes();
        platform::RegisterAnimationTypes();
        RegisterActorsTypes();
        a = products_test::AddDefinition(world, "A");
        b = products_test::AddDefinition(world, "B");
        c = products_test::AddDefinition(world, "C");
        shop = world.CreateObject("Shop");
        shop->AddComponent<Shop>();
    }

    static void Place(GameObject& object, glm::vec3 position) { object.GetTransform().SetPosition(position); }

    /// A worker: agent, animator, a stack of `capacity` and the deliverer mark, under `parent`.
    Actor* AddWorker(const std::string& name, glm::vec3 position, int capacity = 1,
                     GameObject* parent = nullptr) {
        GameObject* object = world.CreateObject(name, parent);
        // Inactive while it is assembled, so that no component wakes before the others it may look
        // for on the same object are there.
        object->SetActive(false);
        Place(*object, position);
        object->AddComponent<CarryProductSequencer>()->capactiy = capacity;
        object->AddComponent<ProductContainer>();
        object->AddComponent<platform::NavMeshAgent>();
        object->AddComponent<platform::Animator>();
        object->AddComponent<SupplierActor>();
        auto* actor = object->AddComponent<Actor>();
        object->SetActive(true);
        return actor;
    }

    /// A manager in the shop dealing in `kinds`, its wait queue at `queue` facing +z.
    ActorManager* AddManager(std::vector<ProductDefinitionBase*> kinds, glm::vec3 queue = {-8, 0, 0},
                             const char* name = "Crew") {
        GameObject* object = world.CreateObject(name, shop);
        object->SetActive(false);
        // Hire puts workers under this child, so they belong to the manager's own part of the
        // scene tree.
        GameObject* line = object->CreateChild("WaitLine");
        Place(*line, queue);
        auto* manager = object->AddComponent<ActorManager>();
        manager->actorWaitQueue = &line->GetTransform();
        for (ProductDefinitionBase* kind : kinds)
            manager->productDefinitions.emplace_back(kind);
        object->SetActive(true);
        return manager;
    }

    /// A worker of `manager` standing in its wait slot.
    Actor* Hire(ActorManager& manager, int capacity = 1) {
        // Both name and place come from the number of actors already listed: the first is Worker1
        // at the line's own position, the second Worker2 one unit further along its forward
        // direction. The actor must therefore be added to the list only after it has been placed.
        const std::string name = "Worker" + std::to_string(manager.actors.size() + 1);
        platform::Transform& line = *manager.actorWaitQueue;
        Actor* actor =
            AddWorker(name, line.Position() + line.Forward() * static_cast<float>(manager.actors.size()),
                      capacity, &line.GetGameObject());
        manager.actors.emplace_back(actor);
        return actor;
    }

    /// A facility in the shop: an allocator of `kinds`, a stock of `capacity` (none for 0) and the jobs
    /// asked for, each with a walk point 1.5 in front (towards the origin along z).
    ProductAllocater* AddFacility(const std::string& name, glm::vec3 position,
                                  std::vector<ProductDefinitionBase*> kinds, int capacity, bool demand,
                                  bool supply, bool demander = false) {
        GameObject* object = world.CreateObject(name, shop);
        object->SetActive(false);
        Place(*object, position);
        GameObject* walk = object->CreateChild("Walk");
        // A facility at (8, 0, -8) gets its walk point at (8, 0, -6.5), one at (-8, 0, 8) gets it
        // at (-8, 0, 6.5). A z of exactly 0 takes the +1.5 side.
        Place(*walk, position + glm::vec3(0, 0, position.z > 0 ? -1.5f : 1.5f));
        auto* allocater = object->AddComponent<ProductAllocater>();
        for (ProductDefinitionBase* kind : kinds)
            allocater->definitions.emplace_back(kind);
        // With capacity 0 neither the stack nor the container is added, and a supply job without a
        // container counts as always having goods.
        if (capacity > 0) {
            object->AddComponent<CarryProductSequencer>()->capactiy = capacity;
            object->AddComponent<ProductContainer>();
        }
        if (demand)
            object->AddComponent<ActorDemandJob>()->walkTransform = &walk->GetTransform();
        if (supply)
            object->AddComponent<ActorSupplyJob>()->walkTransform = &walk->GetTransform();
        // The demander makes the facility ask managers for goods on its own. Without it the jobs
        // just wait to be used.
        if (demander)
            object->AddComponent<SupplyDemander>();
        object->SetActive(true);
        return allocater;
    }

    // Only for a facility built with a capacity above 0, since the container is dereferenced here.
    static ProductContainerBase& Stock(ProductAllocater& facility) { return *facility.container; }
    // Gives null for a facility that was built without a demand job, so callers that dereference
    // the result must have asked for one.
    static ActorDemandJob* Demand(ProductAllocater& facility) {
        return facility.GetComponent<ActorDemandJob>();
    }
    // Distance in the ground plane; a difference in height does not count.
    static float Apart(const platform::Component& one, glm::vec3 point) {
        return VectorExtensions::DistanceXZ(one.GetTransform().Position(), point);
    }
    /// The place of wait slot `index` of `manager`.
    static glm::vec3 Slot(ActorManager& manager, int index) {
        // Has to use the same formula as Hire, or a worker standing correctly in its slot would
        // seem out of place.
        platform::Transform& line = *manager.actorWaitQueue;
        return line.Position() + line.Forward() * static_cast<float>(index);
    }
};

}  // namespace actors_test
