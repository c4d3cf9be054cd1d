// One shop built in code: a manager with 50 workers shuttling between 5 sources and 5 demanding facilities
// (each with a supply demander; a full one is emptied every 5 s), and a straight queue of 50 customers
// whose head is pulled and added back every 2 s. Reports the cost and heap allocations of frames, the mean
// over a minute of play, and the allocations of one dispatch and of one re-sort of the queue.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "actors/actor.h"
#include "actors/actor_demand_job.h"
#include "actors/actor_manager.h"
#include "actors/actor_queue.h"
#include "actors/actor_supply_job.h"
#include "actors/actors_types.h"
#include "actors/shop.h"
#include "actors/supplier_actor.h"
#include "actors/supply_demander.h"
#include "allocation_counter.h"
#include "frame_loop.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_types.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"
#include "product_definitions/product_definition_base.h"
#include "products/carry_product_sequencer.h"
#include "products/product_allocater_base.h"
#include "products/product_container.h"

namespace {

using namespace platform;

constexpr int kWorkers = 50;
constexpr int kCustomers = 50;
constexpr int kFacilities = 5;

/// Empties every full facility every 5 s and moves the queue's head to its end every 2 s.
class Conductor : public Component {
public:
    std::vector<ProductContainer*> facilities;
    ActorQueue* queue = nullptr;
    double untilEmptying = 5.0;
    double untilCycling = 2.0;

    void OnUpdate() override {
        const double dt = GetWorld()->GetClock().DeltaTime();
        untilEmptying -= dt;
        untilCycling -= dt;
        if (untilEmptying <= 0.0) {
            untilEmptying += 5.0;
            for (ProductContainer* stock : facilities) {
                if (!stock->Available())
                    stock->DestroyAllProducts();
            }
        }
        if (untilCycling <= 0.0 && queue) {
            untilCycling += 2.0;
            if (ActorBase* head = queue->Pull())
                queue->Add(head);
        }
    }
};

struct ShopFloor {
    MemoryStore store;
    Process process{store, FakeServices::Make};
    World& world = process.GetWorld();
    ProductDefinition* barrel = nullptr;
    ActorManager* manager = nullptr;
    ActorQueue* queue = nullptr;
    Conductor* conductor = nullptr;
    std::vector<ProductContainer*> facilities;

    static Actor* AddCharacter(World& world, const std::string& name, GameObject* parent, glm::vec3 at,
                               bool carries) {
        GameObject* object = world.CreateObject(name, parent);
        object->SetActive(false);
        object->GetTransform().SetPosition(at);
        if (carries) {
            object->AddComponent<CarryProductSequencer>()->capactiy = 1;
            object->AddComponent<ProductContainer>();
            object->AddComponent<SupplierActor>();
        }
        object->AddComponent<NavMeshAgent>();
        object->AddComponent<Animator>();
        auto* actor = object->AddComponent<Actor>();
        object->SetActive(true);
        return actor;
    }

    ShopFloor(bool withWorkers, bool withQueue) {
        RegisterNavigationTypes();
        RegisterAnimationTypes();
        RegisterActorsTypes();
        GameObject* item =
            world.Assets().AddTemplate("Templates/Barrel", GameObject::CreateTemplate("Barrel"));
        barrel = world.Assets().AddAsset("Products/Barrel", std::make_unique<ProductDefinition>());
        barrel->productItemTemplate = item;
        GameObject* shop = world.CreateObject("Shop");
        shop->AddComponent<Shop>();

        GameObject* crew = world.CreateObject("Crew", shop);
        crew->SetActive(false);
        GameObject* line = crew->CreateChild("WaitLine");
        line->GetTransform().SetPosition({-20, 0, 0});
        manager = crew->AddComponent<ActorManager>();
        manager->actorWaitQueue = &line->GetTransform();
        manager->productDefinitions.emplace_back(barrel);
        crew->SetActive(true);
        if (withWorkers) {
            for (int i = 0; i < kWorkers; ++i)
                manager->actors.emplace_back(
                    AddCharacter(world, "Worker", line, {-20, 0, static_cast<float>(i)}, true));
            for (int i = 0; i < kFacilities; ++i) {
                const float z = 12.0f * static_cast<float>(i) - 24.0f;
                AddFacility(shop, "Source", {-30, 0, z}, 0, true);
                AddFacility(shop, "Input", {30, 0, z}, 10, false);
            }
        }
        if (withQueue) {
            GameObject* holder = world.CreateObject("Queue", shop);
            queue = holder->AddComponent<ActorQueue>();
            queue->capacity = -1;
            queue->arangeOffset = {0, 0, 1};
            for (int i = 0; i < kCustomers; ++i)
                queue->Add(
                    AddCharacter(world, "Customer", nullptr, {10, 0, static_cast<float>(i) * 0.7f}, false));
        }
        conductor = world.CreateObject("Conductor")->AddComponent<Conductor>();
        conductor->facilities = facilities;
        conductor->queue = queue;
    }

    ProductAllocater* AddFacility(GameObject* shop, const char* name, glm::vec3 at, int capacity,
                                  bool supply) {
        GameObject* object = world.CreateObject(name, shop);
        object->SetActive(false);
        object->GetTransform().SetPosition(at);
        auto* allocater = object->AddComponent<ProductAllocater>();
        allocater->definitions.emplace_back(barrel);
        if (supply) {
            object->AddComponent<ActorSupplyJob>()->walkTransform = &object->GetTransform();
        } else {
            object->AddComponent<CarryProductSequencer>()->capactiy = capacity;
            auto* stock = object->AddComponent<ProductContainer>();
            object->AddComponent<ActorDemandJob>()->walkTransform = &object->GetTransform();
            object->AddComponent<SupplyDemander>();
            facilities.push_back(stock);
        }
        object->SetActive(true);
        return allocater;
    }
};

// A minute of play, frame by frame. Frames that allocate nothing are the steady ones (every routine start,
// creation and destruction allocates or frees), so their mean is reported apart.
void BM_ShopPlayPerFrame(benchmark::State& state) {
    ShopFloor floor(true, true);
    for (int i = 0; i < 600; ++i)
        floor.world.Tick();
    double total = 0.0;
    double quiet = 0.0;
    int64_t frames = 0;
    int64_t quietFrames = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        floor.world.Tick();
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        const size_t made = bench::AllocationCount() - before;
        allocations += made;
        total += micros;
        ++frames;
        if (made == 0) {
            quiet += micros;
            ++quietFrames;
        }
    }
    state.counters["mean_us"] = total / static_cast<double>(frames);
    state.counters["steady_mean_us"] = quietFrames ? quiet / static_cast<double>(quietFrames) : 0.0;
    state.counters["steady_share"] = static_cast<double>(quietFrames) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_ShopPlayPerFrame)->Iterations(3600)->Unit(benchmark::kMicrosecond);

// Everyone busy with nothing new starting: the workers on long walks, the queue settled, no request.
void BM_SteadyFrames(benchmark::State& state) {
    ShopFloor floor(true, true);
    floor.conductor->queue = nullptr;
    floor.conductor->facilities.clear();
    for (int i = 0; i < 600; ++i)
        floor.world.Tick();
    // Stop the demanders and the requests, then send everybody far away.
    for (ProductContainer* stock : floor.facilities)
        stock->GetComponent<SupplyDemander>()->StopAllRoutines();
    for (const Ref<ActorBase>& worker : floor.manager->actors) {
        worker->demandJob = {};
        worker->Walk({-1.0e6f, 0, worker->GetTransform().Position().z}, "Walk", "Idle", true);
    }
    floor.manager->demandJobsPool.clear();
    for (int i = 0; i < 120; ++i)
        floor.world.Tick();
    bench::RunSteadyFrames(state, floor.world, 1);
}
BENCHMARK(BM_SteadyFrames)->Unit(benchmark::kMicrosecond);

// One dispatch: a free worker is given a queued demand and its cycle starts.
void BM_Dispatch(benchmark::State& state) {
    ShopFloor floor(true, false);
    for (ProductContainer* stock : floor.facilities)
        stock->GetComponent<SupplyDemander>()->StopAllRoutines();
    for (int i = 0; i < 120; ++i)
        floor.world.Tick();
    size_t allocations = 0;
    int64_t dispatches = 0;
    GameObject& input = floor.facilities.front()->GetGameObject();
    for (auto _ : state) {
        floor.manager->Request(&input);
        // Tick until a worker holds it; only the frame of the dispatch counts.
        bool dispatched = false;
        while (!dispatched) {
            const size_t before = bench::AllocationCount();
            floor.world.Tick();
            dispatched = !floor.manager->HoldsDemandJob(*input.GetComponent<ActorDemandJobBase>());
            if (dispatched)
                allocations += bench::AllocationCount() - before;
        }
        ++dispatches;
        state.PauseTiming();
        floor.manager->Remove(&input);
        state.ResumeTiming();
    }
    state.counters["allocs_per_dispatch"] =
        static_cast<double>(allocations) / static_cast<double>(dispatches);
}
BENCHMARK(BM_Dispatch)->Iterations(20)->Unit(benchmark::kMicrosecond);

// One re-sort of 50 settled customers: the head pulled and added back, up to the start of the moves.
void BM_QueueResort(benchmark::State& state) {
    ShopFloor floor(false, true);
    floor.conductor->queue = nullptr;
    for (int i = 0; i < 1200; ++i)
        floor.world.Tick();
    size_t allocations = 0;
    int64_t resorts = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        if (ActorBase* head = floor.queue->Pull())
            floor.queue->Add(head);
        // The re-sort sends one newcomer per frame, then ranks and starts the moves.
        while (floor.queue->reorderRoutine.IsRunning())
            floor.world.Tick();
        allocations += bench::AllocationCount() - before;
        ++resorts;
        state.PauseTiming();
        for (int i = 0; i < 600; ++i)
            floor.world.Tick();
        state.ResumeTiming();
    }
    state.counters["allocs_per_resort"] = static_cast<double>(allocations) / static_cast<double>(resorts);
    state.counters["queued"] = kCustomers;
}
BENCHMARK(BM_QueueResort)->Iterations(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
