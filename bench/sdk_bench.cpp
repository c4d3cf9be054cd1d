// Start-up of the SDK core with many modules: 200 in one chain, each finishing inside its start so the
// next starts at once, and 200 with no dependencies. The figure runs from the core's creation to the end
// of the first frame, by which every module has finished. The log is kept in memory, as in a real run.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"
#include "sdk/scripted_initializer.h"
#include "sdk/sdk_types.h"
#include "sdk/tarn_core.h"

namespace {

using namespace platform;

constexpr int kModules = 200;
// Keys past the named ones, so that no two modules share a key.
constexpr int32_t kFirstKey = 100;

void AddModules(World& world, bool chained) {
    for (int i = 0; i < kModules; ++i) {
        const std::string name = "M" + std::to_string(1000 + i);
        GameObject* root =
            world.Assets().AddTemplate("Initializers/" + name, GameObject::CreateTemplate(name));
        auto* module = root->AddComponent<ScriptedInitializer>();
        module->moduleKey = static_cast<TarnModuleKey>(kFirstKey + i);
        if (chained && i > 0)
            module->dependencies = {static_cast<TarnModuleKey>(kFirstKey + i - 1)};
    }
}

void BM_SdkStartUp(benchmark::State& state) {
    RegisterSdkTypes();
    const bool chained = state.range(0) != 0;
    int64_t finished = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MemoryStore store;
        auto process = std::make_unique<Process>(store, FakeServices::Make);
        World& world = process->GetWorld();
        AddModules(world, chained);
        state.ResumeTiming();

        world.CreateObject("TarnCore")->AddComponent<TarnCore>();
        world.Tick();

        state.PauseTiming();
        for (const LogLine& line : process->GetLog().Lines())
            finished += line.text.find("All modules are initialized") != std::string::npos ? 1 : 0;
        process.reset();
        state.ResumeTiming();
    }
    // Every iteration must have finished all its modules in that frame, or the figure means nothing.
    state.counters["all_finished"] =
        benchmark::Counter(static_cast<double>(finished) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SdkStartUp)->Arg(1)->ArgName("chained")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdkStartUp)->Arg(0)->ArgName("chained")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
