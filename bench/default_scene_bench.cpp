// The default scene as shipped: the navigation mesh built from its floor, holes and buildings, and frames of
// the harbour after the opening (hall, belt and first line bought), with the belt, arm, crane and ships at
// work. Reports time and heap allocations per frame. The late game is played by the program's own run, on
// a store from late in the game (bench/perf/late-game-store.sh makes it at build time).
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/command_line.h"
#include "app/environment.h"
#include "app/game_types.h"
#include "app/program_context.h"
#include "app/run_command.h"
#include "app/scene_loading.h"
#include "frame_loop.h"
#include "frame_times.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"
#include "scratch_dir.h"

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

// Ten minutes of the late game (every line, the pumps, the workers and the factories at work) as
// `oilport run --store-sync end` plays them on a copy of the late-game store, each frame timed. The long
// balance runs play like this, so the speed asked of it is in game time: x_real_time is game seconds per
// wall second of the whole run, start-up and the final commit included.
void BM_DefaultSceneLateGame(benchmark::State& state) {
    constexpr double kSeconds = 600.0;
    const bench::ScratchDir dir("late-game");
    const std::filesystem::path store = dir / "prefs.sqlite3";
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(kSeconds * 60.0) + 1);
    for (auto _ : state) {
        std::filesystem::copy_file(OILPORT_LATE_GAME_STORE, store,
                                   std::filesystem::copy_options::overwrite_existing);
        app::RunOptions options;
        options.store = store;
        options.seconds = kSeconds;
        options.storeSync = app::StoreSync::End;
        options.quiet = true;
        std::ostringstream out;
        std::ostringstream err;
        app::ProgramContext context{out, err, app::Environment::FromProcess()};
        std::chrono::steady_clock::time_point frameStart;
        app::RunHooks hooks;
        hooks.frameStarting = [&](Process&) {
            frameStart = std::chrono::steady_clock::now();
            return true;
        };
        hooks.frameDone = [&](Process&) { micros.push_back(bench::MicrosSince(frameStart)); };
        const auto runStart = std::chrono::steady_clock::now();
        if (app::RunGame(options, context, hooks) != 0) {
            state.SkipWithError(("the late-game run failed: " + err.str()).c_str());
            return;
        }
        state.counters["x_real_time"] = kSeconds * 1e6 / bench::MicrosSince(runStart);
    }
    bench::ReportFrameTimes(state, micros);
}
BENCHMARK(BM_DefaultSceneLateGame)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
