// Rendered frames of the sandbox and the default scene in a 1280 x 720 window on SDL's offscreen driver
// (the software rasteriser here): a whole frame (input, one fixed step, drawing the world and the HUD,
// showing it), and the fixed step alone inside such frames, to set beside the same step run headless.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game_types.h"
#include "app/scene_loading.h"
#include "frontend/desktop/desktop_window.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;
// Past the scene's first moments (building from the store, the first camera cut).
constexpr int kWarmUpFrames = 120;

enum class Mode { WholeFrame, StepInWindow, StepHeadless };

void RunScene(benchmark::State& state, const std::string& scene, Mode mode) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::RegisterGameTypes();
    std::unique_ptr<frontend::DesktopWindow> window;
    if (mode != Mode::StepHeadless) {
        std::string error;
        window = frontend::DesktopWindow::Open({1280, 720, "bench", "offscreen"}, error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    MemoryStore store;
    Process process(store, FakeServices::Make);
    World& world = process.GetWorld();
    const std::filesystem::path assets = std::filesystem::path(OILPORT_DEFAULT_ASSETS);
    std::vector<app::Problem> problems;
    if (!app::LoadScene(world, scene,
                        platform::SceneDocument::Read(app::ScenesFolder(assets) / (scene + ".json")), assets,
                        problems)) {
        state.SkipWithError("the scene does not load");
        return;
    }
    const auto frame = [&] {
        if (window)
            window->Poll(world);
        const auto start = std::chrono::steady_clock::now();
        world.Tick(kFrame);
        const double step = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (window) {
            window->Draw(world);
            window->Present();
        }
        return step;
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double step = frame();
        if (mode != Mode::WholeFrame)
            state.SetIterationTime(step);
        else
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (window && window->Scene())
        state.counters["draws"] = window->Scene()->LastDrawCount();
}

void BM_SandboxRenderedFrame(benchmark::State& state) {
    RunScene(state, "sandbox", Mode::WholeFrame);
}
void BM_SandboxStepInWindow(benchmark::State& state) {
    RunScene(state, "sandbox", Mode::StepInWindow);
}
void BM_SandboxStepHeadless(benchmark::State& state) {
    RunScene(state, "sandbox", Mode::StepHeadless);
}
void BM_DefaultRenderedFrame(benchmark::State& state) {
    RunScene(state, "default", Mode::WholeFrame);
}
void BM_DefaultStepInWindow(benchmark::State& state) {
    RunScene(state, "default", Mode::StepInWindow);
}
void BM_DefaultStepHeadless(benchmark::State& state) {
    RunScene(state, "default", Mode::StepHeadless);
}

}  // namespace

// Manual times of the step alone are a sliver of each frame: a time budget would draw thousands of frames
// to fill it, so every case runs a fixed ten seconds of play.
constexpr int kFrames = 600;
BENCHMARK(BM_SandboxRenderedFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxStepInWindow)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxStepHeadless)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultRenderedFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultStepInWindow)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultStepHeadless)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
