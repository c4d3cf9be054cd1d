// The default scene as shipped: the navigation mesh built from its floor, holes and buildings, and frames of
// the harbour after the opening (hall, belt and first line bought), with the belt, arm, crane and ships at
// work. Reports time and heap allocations per frame.
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game_types.h"
#include "app/scene_loading.h"
#include "frame_loop.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

bool LoadDefault(World& world) {
    const std::filesystem::path assets = OILPORT_DEFAULT_ASSETS;
    std::vector<app::Problem> problems;
    return app::LoadScene(world, "default", SceneDocument::Read(app::ScenesFolder(assets) / "default.json"),
                          assets, problems);
}

void BM_DefaultSceneNavMeshBuild(benchmark::State& state) {
    app::RegisterGameTypes();
    MemoryStore store;
    Process process(store, FakeServices::Make);
    World& world = process.GetWorld();
    if (!LoadDefault(world)) {
        state.SkipWithError("the default scene does not load");
        return;
    }
    world.Tick(kFrame);
    NavMeshSurface* surface = world.FindObjectOfType<NavMeshSurface>(true);
    if (!surface) {
        state.SkipWithError("the default scene has no walking surface");
        return;
    }
    for (auto _ : state) {
        if (!surface->Build())
            state.SkipWithError("the default scene's mesh did not build");
    }
}
BENCHMARK(BM_DefaultSceneNavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_DefaultSceneFrameAfterTheOpening(benchmark::State& state) {
    app::RegisterGameTypes();
    MemoryStore store;
    // The three opening sites paid, as a player who spent the 400 leaves them.
    for (const char* key :
         {"HarbourBase_mirel_2_interactor_money", "HarbourBase_mirel_2_BarrelGenerator_interactor_money",
          "HarbourBase_mirel_2_ProductionLine1_interactor_money", "money"}) {
        store.SetInt(key, 0);
    }
    Process process(store, FakeServices::Make);
    World& world = process.GetWorld();
    if (!LoadDefault(world)) {
        state.SkipWithError("the default scene does not load");
        return;
    }
    // Warmed up past the start: the belt has filled the stack and the first ship is in.
    bench::RunSteadyFrames(state, world, 60 * 30);
}
BENCHMARK(BM_DefaultSceneFrameAfterTheOpening)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
