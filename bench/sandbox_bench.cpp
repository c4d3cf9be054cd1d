// Frames of the sandbox scene: the player standing idle, and the player standing on a payment point
// whose ticks have reached their floor, so some 166 ticks fall due every frame. Reports time and heap
// allocations per frame (SQLite's included); paying should cost about as much as standing, whatever the
// tick count. Each runs on the in-memory store and on the real SQLite file in a temporary folder: the
// commit is most of a paying frame's cost, so only the file shows it. The hour-long run plays an hour of
// game time paying on the file and reports the tail of the frame times, where a checkpoint would show.
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "app/game_types.h"
#include "frame_times.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "scratch_dir.h"

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerHour = 60 * 60 * 60;

// A price and a balance far beyond what a benchmark run can pay, so the point never builds.
constexpr int32_t kEndlessPrice = 2'000'000'000;

enum class Backing { Memory, File };

/// The store a benchmark plays on.
class BenchStore {
public:
    explicit BenchStore(Backing backing) {
        if (backing == Backing::File) {
            mDir = std::make_unique<bench::ScratchDir>("sandbox");
            mFile = SqliteStore::Open(*mDir / "prefs.sqlite3");
        }
    }
    BatchingStore& Get() { return mFile ? static_cast<BatchingStore&>(*mFile) : mMemory; }

private:
    std::unique_ptr<bench::ScratchDir> mDir;
    MemoryStore mMemory;
    std::unique_ptr<SqliteStore> mFile;
};

/// Loads the sandbox, puts the player where `onThePad` says, warms it up, then hands the world to
/// `measure`.
template <typename Measure>
void PlaySandbox(benchmark::State& state, Backing backing, bool onThePad, Measure measure) {
    app::RegisterGameTypes();
    BenchStore backingStore(backing);
    BatchingStore& store = backingStore.Get();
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
    const int64_t frames = measure(world);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocationsBefore) / static_cast<double>(frames));
    state.counters["paid"] = static_cast<double>(kEndlessPrice - store.GetInt("Sandbox_A_interactor_money"));
}

void SteadyFrames(benchmark::State& state, Backing backing, bool onThePad) {
    PlaySandbox(state, backing, onThePad, [&](World& world) {
        int64_t frames = 0;
        for (auto _ : state) {
            world.Tick(kFrame);
            ++frames;
        }
        return frames;
    });
}

void BM_SandboxIdleFrame(benchmark::State& state) {
    SteadyFrames(state, Backing::Memory, false);
}
void BM_SandboxPayingFrame(benchmark::State& state) {
    SteadyFrames(state, Backing::Memory, true);
}
void BM_SandboxIdleFrameOnFile(benchmark::State& state) {
    SteadyFrames(state, Backing::File, false);
}
void BM_SandboxPayingFrameOnFile(benchmark::State& state) {
    SteadyFrames(state, Backing::File, true);
}

// An hour of game time paying on the file store, each frame timed: the mean is the cost, the max is
// whether any frame waited for the disk.
void BM_SandboxPayingHourOnFile(benchmark::State& state) {
    PlaySandbox(state, Backing::File, true, [&](World& world) {
        std::vector<double> micros;
        micros.reserve(kFramesPerHour);
        int64_t frames = 0;
        for (auto _ : state) {
            const auto runStart = std::chrono::steady_clock::now();
            for (int i = 0; i < kFramesPerHour; ++i) {
                const auto start = std::chrono::steady_clock::now();
                world.Tick(kFrame);
                micros.push_back(bench::MicrosSince(start));
            }
            state.counters["x_real_time"] = 3600.0 * 1e6 / bench::MicrosSince(runStart);
            frames += kFramesPerHour;
        }
        bench::ReportFrameTimes(state, micros);
        return frames;
    });
}

}  // namespace

BENCHMARK(BM_SandboxIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxPayingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxIdleFrameOnFile)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxPayingFrameOnFile)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxPayingHourOnFile)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
