// Loading a scene file of 2000 objects, each with one component whose fields include a reference to the
// previous object: parse, check, build dormant, wire, then bring to life in a fresh world.
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/scene/process.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace {

using namespace platform;

// BM_LoadScene registers these fields by member pointer, under the names MakeScene writes as keys,
// so a new or renamed field has to change in all three places.
class BenchPump : public Component {
public:
    int capacity = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec3 exit{0.0f};
    Ref<BenchPump> previous;
};

std::string MakeScene(int objects) {
    std::string text = R"({"version": 1, "objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i > 0)
            text += ",\n";
        // Object 0 has no predecessor and writes null; object 1 names "Pump 0". References go by
        // name, so the names must stay unique.
        const std::string previous = i > 0 ? fmt::format(R"({{"object": "Pump {}"}})", i - 1) : "null";
        // Doubled braces come out as single ones. Object 123 gets capacity 123, x 23, z 2 and
        // rotation 861 % 360 = 141.
        text += fmt::format(
            R"({{"name": "Pump {0}", "position": {{"x": {1}, "y": 0, "z": {2}}}, "rotation": {{"y": {3}}},
  "components": [{{"type": "BenchPump", "fields": {{"capacity": {0}, "speed": 1.5, "label": "pump {0}",
    "exit": {{"x": 1, "y": 0, "z": -1}}, "previous": {4}}}}}]}})",
            i, i % 50, i / 50, (i * 7) % 360, previous);
    }
    text += "]}";
    return text;
}

void BM_LoadScene(benchmark::State& state) {
    Register<BenchPump>("BenchPump")
        .Field("capacity", &BenchPump::capacity)
        .Field("speed", &BenchPump::speed)
        .Field("label", &BenchPump::label)
        .Field("exit", &BenchPump::exit)
        .Field("previous", &BenchPump::previous);
    const int objects = static_cast<int>(state.range(0));
    const std::string text = MakeScene(objects);
    MemoryStore store;
    for (auto _ : state) {
        // Creating and destroying the process stays off the clock. Each pass gets a new world, so
        // objects from earlier loads do not pile up.
        state.PauseTiming();
        auto process = std::make_unique<Process>(store, FakeServices::Make);
        state.ResumeTiming();
        const SceneFileResult result = LoadSceneText(text, "bench.json", process->GetWorld());
        benchmark::DoNotOptimize(result.roots.data());
        state.PauseTiming();
        // No object is nested in another, so each must come back as a root.
        if (!result.ok || static_cast<int>(result.roots.size()) != objects)
            state.SkipWithError("the scene did not load");
        process.reset();
        state.ResumeTiming();
    }
    // Totals over all passes, which the library turns into rates: 10 passes of 2000 objects count
    // as 20000 items.
    state.SetItemsProcessed(state.iterations() * objects);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadScene)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
