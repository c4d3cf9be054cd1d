// One frame of a busy scene: 1000 objects, 2000 components, 200 routines and 200 tweens.
// Reports time per frame and heap allocations per frame; in steady state the frame should not allocate.
#include <benchmark/benchmark.h>

#include "frame_loop.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace {

using namespace platform;

// Turns every frame, as wheels and spinners do.
class Spinner : public Component {
public:
    void OnUpdate() override {
        GetTransform().Rotate({0.0f, 90.0f * static_cast<float>(GetWorld()->GetClock().DeltaTime()), 0.0f});
    }
};

// Hook-less data, as most components of a facility are.
class Marker : public Component {
public:
    int value = 0;
};

// A timed cycle, as machines and workers run.
class Cycler : public Component {
public:
    int cycles = 0;
    Routine CycleCR(double period) {
        for (;;) {
            co_await wait::Seconds{period};
            ++cycles;
            co_await wait::NextFrame{};
        }
    }
};

void BM_BusyFrame(benchmark::State& state) {
    MemoryStore store;
    Process process(store, FakeServices::Make);
    World& world = process.GetWorld();
    int routines = 0;
    int tweens = 0;
    for (int i = 0; i < 500; ++i) {
        GameObject* root = world.CreateObject("Machine");
        GameObject* child = root->CreateChild("Part");
        for (GameObject* object : {root, child}) {
            object->AddComponent<Spinner>();
            auto* cycler = object->AddComponent<Cycler>();
            if (routines < 200) {
                cycler->StartRoutine(cycler->CycleCR(0.1 + 0.01 * (routines % 7)));
                ++routines;
            }
            if (tweens < 200) {
                // Long enough never to complete during the run: steady state, no new tweens.
                TweenLocalMove(object->GetTransform(), {0.0f, 0.0f, 100.0f}, 1e6);
                ++tweens;
            }
        }
    }
    bench::RunSteadyFrames(state, world, 120);
    state.counters["components"] = static_cast<double>(world.AllComponents().size());
    state.counters["routines"] = static_cast<double>(world.Routines().RunningCount());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
