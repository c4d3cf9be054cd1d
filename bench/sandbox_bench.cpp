// Frames of the sandbox scene: the player standing idle, and the player standing on a payment point
// whose ticks have reached their floor, so some 166 ticks fall due every frame. Reports time and heap
// allocations per frame; paying should cost about as much as standing, whatever the tick count.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "app/game_types.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

// A price and a balance far beyond what a benchmark run can pay, so the point never builds.
constexpr int32_t kEndlessPrice = 2'000'000'000;

void RunSandbox(benchmark::State& state, bool onThePad) {
    app::RegisterGameTypes();
    MemoryStore store;
    store.SetInt("money", kEndlessPrice);
    store.SetInt("Sandbox_A_interactor_money", kEndlessPrice);
    Process process(store, FakeServices::Make);
    World& world = process.GetWorld();
    const SceneFileResult loaded = LoadSceneFile(OILPORT_SANDBOX_SCENE, world);
    if (!loaded.ok) {
        state.SkipWithError("the sandbox scene does not load");
        return;
    }
    world.Tick(kFrame);
    GameObject* player = world.FindWithTag("Player");
    if (!player) {
        state.SkipWithError("the sandbox has no player");
        return;
    }
    if (onThePad)
        player->GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
    // Long enough for the tick interval to reach its floor.
    for (int i = 0; i < 600; ++i)
        world.Tick(kFrame);

    const size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state)
        world.Tick(kFrame);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["paid"] = static_cast<double>(kEndlessPrice - store.GetInt("Sandbox_A_interactor_money"));
}

void BM_SandboxIdleFrame(benchmark::State& state) {
    RunSandbox(state, false);
}
void BM_SandboxPayingFrame(benchmark::State& state) {
    RunSandbox(state, true);
}

}  // namespace

BENCHMARK(BM_SandboxIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxPayingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
