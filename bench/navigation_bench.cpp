// Thirty customers walking between the stations of a shop floor, as the actors do all session long; and
// thirty cars driven along a smoothed lane. Reports time and heap allocations per frame; in steady state
// neither should allocate.
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "frame_loop.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_types.h"
#include "platform/navigation/spline_path.h"
#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace {

using namespace platform;

constexpr int kAgents = 30;
const glm::vec3 kStations[] = {{0, 0, 0}, {12, 0, 3}, {6, 0, 14}, {-8, 0, 9}, {-5, 0, -7}, {9, 0, -10}};
constexpr int kStationCount = static_cast<int>(sizeof(kStations) / sizeof(kStations[0]));

// Goes on to the next station once within half a metre (judged in the plane, as the game does).
class Walker : public Component {
public:
    NavMeshAgent* agent = nullptr;
    int station = 0;
    int walks = 0;

    void OnUpdate() override {
        const glm::vec3 here = GetTransform().Position();
        const glm::vec3 target = kStations[station];
        if (glm::distance(glm::vec2(here.x, here.z), glm::vec2(target.x, target.z)) > 0.5f)
            return;
        station = (station + 1) % kStationCount;
        agent->SetDestination(kStations[station]);
        ++walks;
    }
};

// Advances along a lane and reads its pose from the path every frame, as the cars do.
class Car : public Component {
public:
    SplinePath* lane = nullptr;
    float distance = 0.0f;
    float speed = 6.0f;

    void OnUpdate() override {
        distance += speed * static_cast<float>(GetWorld()->GetClock().DeltaTime());
        if (distance >= lane->Length())
            distance = 0.0f;
        GetTransform().SetPositionAndRotation(lane->PointAtDistance(distance),
                                              lane->RotationAtDistance(distance));
    }
};

void BM_AgentsWalking(benchmark::State& state) {
    MemoryStore store;
    Process process(store, FakeServices::Make);
    RegisterNavigationTypes();
    World& world = process.GetWorld();
    std::vector<Walker*> walkers;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* customer = world.CreateObject("Customer");
        customer->GetTransform().SetPosition(
            {0.3f * static_cast<float>(i), 0.0f, -0.2f * static_cast<float>(i)});
        auto* agent = customer->AddComponent<NavMeshAgent>();
        agent->speed = 3.5f + 0.1f * static_cast<float>(i % 5);
        auto* walker = customer->AddComponent<Walker>();
        walker->agent = agent;
        walker->station = i % kStationCount;
        agent->SetDestination(kStations[walker->station]);
        walkers.push_back(walker);
    }
    bench::RunSteadyFrames(state, world, 240);
    int walks = 0;
    for (const Walker* walker : walkers)
        walks += walker->walks;
    state.counters["agents"] = kAgents;
    state.counters["walks"] = walks;
}
BENCHMARK(BM_AgentsWalking)->Unit(benchmark::kMicrosecond);

void BM_CarsOnSplinePath(benchmark::State& state) {
    MemoryStore store;
    Process process(store, FakeServices::Make);
    RegisterNavigationTypes();
    World& world = process.GetWorld();
    auto* lane = world.CreateObject("EntryPath")->AddComponent<SplinePath>();
    lane->controlPoints = {{0, 0, 0}, {20, 0, 0}, {30, 0, 10}, {30, 0, 30}, {10, 0, 40}, {-10, 0, 30}};
    lane->smooth = true;
    lane->samplesPerSegment = 16;
    for (int i = 0; i < kAgents; ++i) {
        auto* car = world.CreateObject("Car")->AddComponent<Car>();
        car->lane = lane;
        car->distance = 3.5f * static_cast<float>(i);
    }
    bench::RunSteadyFrames(state, world, 240);
    state.counters["cars"] = kAgents;
}
BENCHMARK(BM_CarsOnSplinePath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
