// Physics on a busy yard: 300 colliders (180 pillars, 60 trigger pads, 20 player capsules, 20 car boxes
// with 20 sensor triggers) and 40 bodies (20 dynamic walkers, 20 kinematic cars), all circling through
// pads and into pillars. Reports time and heap allocations per frame of one physics step, and the cost of
// the cars' look-ahead ray casts, on one yard and on ten side by side (3000 colliders).
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace {

// Shared by all yards and not reset between runs, so a benchmark has to take the difference from
// its own starting value.
size_t gCallbacks = 0;

}  // namespace

namespace {

using namespace platform;

// Passed to every Tick and also used by the movers to advance their phase, so a frame is meant to
// hold one physics step; steps_per_frame shows whether it does.
constexpr double kStep = Clock::kFixedDeltaTime;

// Steers its dynamic body round a circle by velocity, as the joystick steers the player.
class Walker : public Component {
public:
    glm::vec3 centre{0.0f};
    float radius = 8.0f;
    float phase = 0.0f;
    // Sets the velocity that would reach the target in exactly one step. The target moves on even
    // when a pillar holds the body back, so the gap and with it the speed grow until the body gets
    // free. In the open the pace is 0.4 rad/s x 8 = 3.2 units per second.
    void OnPhysicsStep() override {
        phase += 0.4f * static_cast<float>(kStep);
        const glm::vec3 target = centre + glm::vec3(std::cos(phase), 0.0f, std::sin(phase)) * radius;
        auto* body = GetComponent<Rigidbody>();
        if (!body) {
            return;
        }
        body->velocity = (target - body->Position()) / static_cast<float>(kStep);
        body->velocity.y = 0.0f;
    }
};

// Moves its kinematic body by its transform, as path-driven cars do.
class Driver : public Component {
public:
    glm::vec3 centre{0.0f};
    float radius = 10.0f;
    float phase = 0.0f;
    // Writes only the position, at 0.3 rad/s x 10 = 3 units per second. The rotation stays as it
    // was, so the car does not turn to face along its circle.
    void OnPhysicsStep() override {
        phase += 0.3f * static_cast<float>(kStep);
        GetTransform().SetPosition(centre + glm::vec3(std::cos(phase), 0.0f, std::sin(phase)) * radius);
    }
};

// Counts the callbacks its object receives.
class Counter : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++gCallbacks; }
    void OnTriggerExit(Collider&) override { ++gCallbacks; }
    void OnCollisionEnter(Collider&) override { ++gCallbacks; }
};

// One yard's width along x, with a road between yards.
constexpr float kYardPitch = 100.0f;

struct Yard {
    MemoryStore store;
    Process process{store, FakeServices::Make};
    World& world = process.GetWorld();
    std::vector<GameObject*> cars;

    explicit Yard(int yards = 1) {
        RegisterPhysicsTypes();
        for (int yard = 0; yard < yards; ++yard) {
            Build(glm::vec3(static_cast<float>(yard) * kYardPitch, 0.0f, 0.0f));
        }
        // Warm up: every list at its working size, a few laps of contacts made and broken.
        for (int i = 0; i < 2000; ++i) {
            world.Tick(kStep);
        }
    }

    void Build(glm::vec3 corner) {
        for (int i = 0; i < 15; ++i) {
            for (int j = 0; j < 12; ++j) {
                GameObject* pillar = world.CreateObject("Pillar");
                pillar->GetTransform().SetPosition(corner + glm::vec3(i * 6.0f, 0.0f, j * 6.0f));
                pillar->AddComponent<BoxCollider>()->size = {1.0f, 2.0f, 1.0f};
            }
        }
        for (int i = 0; i < 60; ++i) {
            GameObject* pad = world.CreateObject("Pad");
            pad->GetTransform().SetPosition(corner +
                                            glm::vec3(3.0f + (i % 12) * 6.0f, 0.0f, 3.0f + (i / 12) * 12.0f));
            auto* box = pad->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {2.0f, 1.0f, 2.0f};
            pad->AddComponent<Counter>();
        }
        for (int i = 0; i < 20; ++i) {
            const glm::vec3 centre =
                corner + glm::vec3(10.0f + (i % 5) * 14.0f, 0.0f, 10.0f + (i / 5) * 14.0f);
            GameObject* player = world.CreateObject("Player");
            player->GetTransform().SetPosition(centre + glm::vec3(8.0f, 0.0f, 0.0f));
            auto* body = player->AddComponent<Rigidbody>();
            body->constraints = kFreezePositionY | kFreezeRotation;
            auto* capsule = player->AddComponent<CapsuleCollider>();
            capsule->radius = 0.4f;
            capsule->height = 1.8f;
            auto* walker = player->AddComponent<Walker>();
            walker->centre = centre;
            walker->phase = 0.0f;
            player->AddComponent<Counter>();

            GameObject* car = world.CreateObject("Car");
            car->AddComponent<Rigidbody>()->isKinematic = true;
            car->AddComponent<BoxCollider>()->size = {2.0f, 1.0f, 1.0f};
            GameObject* sensor = world.CreateObject("Sensor", car);
            auto* trigger = sensor->AddComponent<BoxCollider>();
            trigger->isTrigger = true;
            trigger->center = {1.5f, 0.0f, 0.0f};
            auto* driver = car->AddComponent<Driver>();
            driver->centre = centre;
            driver->phase = 1.0f + 0.3f * static_cast<float>(i);
            car->AddComponent<Counter>();
            cars.push_back(car);
        }
    }
};

void BM_PhysicsFrame(benchmark::State& state) {
    Yard yard;
    PhysicsWorld& physics = yard.world.GetModule<PhysicsWorld>();
    // Read after the yard is built, so that neither its objects nor the warm-up count towards the
    // frames.
    const size_t allocationsBefore = bench::AllocationCount();
    const size_t callbacksBefore = gCallbacks;
    const uint64_t stepsBefore = physics.StepCount();
    int64_t frames = 0;
    for (auto _ : state) {
        yard.world.Tick(kStep);
        ++frames;
    }
    // Turns totals into averages, for example 500 allocations in 1000 frames into 0.5, and gives 0
    // rather than dividing by zero if no frame ran.
    const double perFrame = frames ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) * perFrame;
    state.counters["callbacks_per_frame"] = static_cast<double>(gCallbacks - callbacksBefore) * perFrame;
    state.counters["steps_per_frame"] = static_cast<double>(physics.StepCount() - stepsBefore) * perFrame;
    // This and the two values below are taken once, after the last frame; they are not averages.
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
    state.counters["pairs"] = static_cast<double>(physics.ContactCount());
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

void BM_CarLookAheadRays(benchmark::State& state) {
    Yard yard;
    PhysicsWorld& physics = yard.world.GetModule<PhysicsWorld>();
    const size_t allocationsBefore = bench::AllocationCount();
    size_t hits = 0;
    int64_t rays = 0;
    for (auto _ : state) {
        for (GameObject* car : yard.cars) {
            const Transform& transform = car->GetTransform();
            hits += physics.RaycastAll(transform.Position(), transform.Right(), 3.5f).size();
            ++rays;
        }
    }
    const double perRay = rays ? 1.0 / static_cast<double>(rays) : 0.0;
    state.counters["rays"] = benchmark::Counter(static_cast<double>(rays), benchmark::Counter::kIsRate);
    state.counters["allocs_per_ray"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) * perRay;
    state.counters["hits_per_ray"] = static_cast<double>(hits) * perRay;
}
BENCHMARK(BM_CarLookAheadRays)->Unit(benchmark::kMicrosecond);

// As the cars cast in a frame: after a step that moved every body, each car casts into its own buffer.
void BM_CarLookAheadRaysIntoBuffer(benchmark::State& state) {
    Yard yard;
    PhysicsWorld& physics = yard.world.GetModule<PhysicsWorld>();
    std::vector<RaycastHit> buffer;
    size_t hits = 0;
    int64_t rays = 0;
    yard.world.Tick(kStep);
    // One round first: the buffer grows, and the rays' grid is laid out, once.
    for (GameObject* car : yard.cars) {
        const Transform& transform = car->GetTransform();
        physics.RaycastAll(transform.Position(), transform.Right(), 3.5f, buffer);
    }
    const size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        state.PauseTiming();
        yard.world.Tick(kStep);
        state.ResumeTiming();
        for (GameObject* car : yard.cars) {
            const Transform& transform = car->GetTransform();
            physics.RaycastAll(transform.Position(), transform.Right(), 3.5f, buffer);
            hits += buffer.size();
            ++rays;
        }
    }
    const double perRay = rays ? 1.0 / static_cast<double>(rays) : 0.0;
    state.counters["us_per_ray"] = benchmark::Counter(
        static_cast<double>(rays), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_ray"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) * perRay;
    state.counters["hits_per_ray"] = static_cast<double>(hits) * perRay;
}
BENCHMARK(BM_CarLookAheadRaysIntoBuffer)->Unit(benchmark::kMicrosecond);

// As customer cars drive between two steps: each car moves on, then looks 4 units ahead of itself, so
// every ray finds the colliders as the moves before it left them. Per-ray time and allocations, on one
// yard (300 colliders) and on ten (3000).
void BM_CarsLookAheadWhileDriving(benchmark::State& state) {
    Yard yard(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = yard.world.GetModule<PhysicsWorld>();
    std::vector<RaycastHit> buffer;
    std::vector<Driver*> drivers;
    for (GameObject* car : yard.cars) {
        drivers.push_back(car->GetComponent<Driver>());
    }
    // One lap first, so that every cell a car passes has grown to what it holds.
    const auto drive = [&] {
        size_t seen = 0;
        for (Driver* driver : drivers) {
            driver->OnPhysicsStep();
            const Transform& transform = driver->GetTransform();
            physics.RaycastAll(transform.Position(), transform.Forward(), 4.0f, buffer);
            seen += buffer.size();
        }
        return seen;
    };
    for (int i = 0; i < 1500; ++i) {
        drive();
    }
    size_t hits = 0;
    int64_t rays = 0;
    const size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        hits += drive();
        rays += static_cast<int64_t>(drivers.size());
    }
    // Counted before the counters are set: the first of them allocates.
    const size_t allocations = bench::AllocationCount() - allocationsBefore;
    const double perRay = rays ? 1.0 / static_cast<double>(rays) : 0.0;
    state.counters["us_per_ray"] = benchmark::Counter(
        static_cast<double>(rays), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_ray"] = static_cast<double>(allocations) * perRay;
    state.counters["hits_per_ray"] = static_cast<double>(hits) * perRay;
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
}
BENCHMARK(BM_CarsLookAheadWhileDriving)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
