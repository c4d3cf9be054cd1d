// Thirty customers walking between the stations of a shop floor, as the actors do all session long; and
// thirty cars driven along a smoothed lane. Reports time and heap allocations per frame; in steady state
// neither should allocate.
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "frame_loop.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_backend.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/navigation_types.h"
#include "platform/navigation/spline_path.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace {

using namespace platform;

// Sets the number of walkers and also the number of cars in the spline benchmark.
constexpr int kAgents = 30;
const glm::vec3 kStations[] = {{0, 0, 0}, {12, 0, 3}, {6, 0, 14}, {-8, 0, 9}, {-5, 0, -7}, {9, 0, -10}};
constexpr int kStationCount = static_cast<int>(sizeof(kStations) / sizeof(kStations[0]));

// Goes on to the next station once within half a metre (judged in the plane, as the game does).
class Walker : public Component {
public:
    NavMeshAgent* agent = nullptr;
    // Index of the station being walked to. It must match the destination last given to the agent,
    // so whoever sets one sets the other.
    int station = 0;
    int walks = 0;

    void OnUpdate() override {
        const glm::vec3 here = GetTransform().Position();
        const glm::vec3 target = kStations[station];
        if (glm::distance(glm::vec2(here.x, here.z), glm::vec2(target.x, target.z)) > 0.5f)
            return;
        // After the last station, 5, the index wraps to 0. A new destination is asked for only in
        // this arrival frame, not in each update.
        station = (station + 1) % kStationCount;
        agent->SetDestination(kStations[station]);
        ++walks;
    }
};

// A harbour-sized floor, 120 x 140 m, with thirty 8 x 8 m buildings on a grid and a basin cut out of one
// edge: about the size and clutter of the default scene.
NavMeshSurface* BuildHarbour(World& world) {
    // Centred on z -40, the floor spans x -60 to 60 and z -110 to 30. Buildings 8 wide at steps of
    // 20 leave streets 12 wide, and the basin, x 40 to 60, just clears the last column, which ends
    // at x 39.
    auto* surface = world.CreateObject("Ground")->AddComponent<NavMeshSurface>();
    surface->GetTransform().SetPosition({0, 0, -40});
    surface->size = {120, 0, 140};
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 6; ++row) {
            GameObject* building = world.CreateObject("Building");
            building->GetTransform().SetPosition({-45.0f + 20.0f * column, 2.0f, -95.0f + 20.0f * row});
            building->AddComponent<BoxCollider>()->size = {8, 4, 8};
        }
    }
    GameObject* basin = world.CreateObject("Basin");
    basin->GetTransform().SetPosition({50, 0, 10});
    basin->AddComponent<NavMeshHole>()->size = {20, 0, 30};
    return surface;
}

// The street crossings between the buildings, where the walkers turn.
glm::vec3 Crossing(int index) {
    // Four columns by five rows, each point midway between building centres: -35 lies between -45
    // and -25. Index 7 is column 3, row 1, so (25, 0, -65). Changing the building grid means
    // changing these offsets too.
    return {-35.0f + 20.0f * static_cast<float>(index % 4), 0.0f,
            -85.0f + 20.0f * static_cast<float>(index / 4 % 5)};
}
// Must equal the four columns times five rows in Crossing; a larger index would repeat earlier
// points.
constexpr int kCrossings = 20;

// The harbour is made once outside the timed loop, so each iteration measures only a rebuild over
// the same colliders.
void BM_NavMeshBuild(benchmark::State& state) {
    MemoryStore store;
    Process process(store, FakeServices::Make);
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    World& world = process.GetWorld();
    NavMeshSurface* surface = BuildHarbour(world);
    for (auto _ : state) {
        if (!surface->Build())
            state.SkipWithError("the harbour's mesh did not build");
    }
    // The cast yields null if the module runs on another backend, and the counter then reads 0.
    const auto* mesh = dynamic_cast<const NavMeshBackend*>(&world.GetModule<Navigation>().Backend());
    state.counters["polygons"] = mesh ? mesh->PolygonCount() : 0;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// Thirty workers crossing the harbour between street crossings, each walk planned on the mesh.
class StreetWalker : public Component {
public:
    NavMeshAgent* agent = nullptr;
    int crossing = 0;
    int walks = 0;

    void OnUpdate() override {
        // Setup gives no destination, so a worker without a path plans its first walk here too.
        if (agent->HasPath())
            return;
        // A fixed step that needs no random source. It never picks the crossing the worker is at,
        // and distinct crossings lead to distinct ones. Routes are short loops: 0, 3, 4, 11 and
        // back to 0, while 2 and 17 alternate.
        crossing = (crossing * 7 + 3) % kCrossings;
        agent->SetDestination(Crossing(crossing));
        ++walks;
    }
};

// Thirty workers share twenty crossings, so workers 20 to 29 start where 0 to 9 do. Speeds repeat
// every five, so each such pair also has the same speed and the same route.
void BM_AgentsWalkingOnNavMesh(benchmark::State& state) {
    MemoryStore store;
    Process process(store, FakeServices::Make);
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    World& world = process.GetWorld();
    BuildHarbour(world);
    std::vector<StreetWalker*> walkers;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* worker = world.CreateObject("Worker");
        worker->GetTransform().SetPosition(Crossing(i % kCrossings));
        auto* agent = worker->AddComponent<NavMeshAgent>();
        agent->speed = 3.5f + 0.1f * static_cast<float>(i % 5);
        auto* walker = worker->AddComponent<StreetWalker>();
        walker->agent = agent;
        walker->crossing = i % kCrossings;
        walkers.push_back(walker);
    }
    bench::RunSteadyFrames(state, world, 600);
    // The walkers count from their first update, so this total includes walks begun during the 600
    // warm-up frames.
    int walks = 0;
    for (const StreetWalker* walker : walkers)
        walks += walker->walks;
    state.counters["agents"] = kAgents;
    state.counters["walks"] = walks;
}
BENCHMARK(BM_AgentsWalkingOnNavMesh)->Unit(benchmark::kMicrosecond);

// Advances along a lane and reads its pose from the path every frame, as the cars do.
class Car : public Component {
public:
    // Borrowed and shared by all cars; the path must outlive them.
    SplinePath* lane = nullptr;
    float distance = 0.0f;
    float speed = 6.0f;

    void OnUpdate() override {
        distance += speed * static_cast<float>(GetWorld()->GetClock().DeltaTime());
        // Checked before the pose is read, so the distance looked up is below the lane's length,
        // even for a car that was started past the end. The overshoot is dropped, not carried
        // over.
        if (distance >= lane->Length())
            distance = 0.0f;
        GetTransform().SetPositionAndRotation(lane->PointAtDistance(distance),
                                              lane->RotationAtDistance(distance));
    }
};

// Unlike the harbour benchmark, this one creates no surface, building or hole.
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
        // Matches the station set just above. Walker 0 starts on station 0 itself, so its first
        // update already sends it on to station 1.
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
        // Cars start 3.5 apart, the last at 101.5, so that they read different parts of the curve
        // in the same frame.
        car->distance = 3.5f * static_cast<float>(i);
    }
    bench::RunSteadyFrames(state, world, 240);
    state.counters["cars"] = kAgents;
}
BENCHMARK(BM_CarsOnSplinePath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
