// One frame of a busy scene: 1000 objects (or 250), two components each, 200 routines and 200 tweens.
// Reports time per frame, its median and 99th percentile, and heap allocations per frame; in steady state
// the frame should not allocate. The difference between the two sizes over 750 is the cost per object.
#include <cstdint>

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "frame_loop.h"
#include "platform/scene/process.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/services/fake_services.h"
#include "platform/store/memory_store.h"

namespace {

using namespace platform;

// Turns every frame, as wheels and spinners do, by Euler angles.
class Spinner : public Component {
public:
    void OnUpdate() override {
        GetTransform().Rotate({0.0f, 90.0f * static_cast<float>(GetWorld()->GetClock().DeltaTime()), 0.0f});
    }
};

// The same turn from a caller that holds its axis: the quaternion goes in as it is.
class AxisSpinner : public Component {
public:
    void OnUpdate() override {
        const float radians = glm::radians(90.0f) * static_cast<float>(GetWorld()->GetClock().DeltaTime());
        GetTransform().Rotate(glm::angleAxis(radians, glm::vec3(0.0f, 1.0f, 0.0f)));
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

template <class Turner>
void BM_BusyFrame(benchmark::State& state) {
    MemoryStore store;
    Process process(store, FakeServices::Make);
    World& world = process.GetWorld();
    int routines = 0;
    int tweens = 0;
    for (int64_t i = 0; i < state.range(0) / 2; ++i) {
        GameObject* root = world.CreateObject("Machine");
        GameObject* child = root->CreateChild("Part");
        for (GameObject* object : {root, child}) {
            object->AddComponent<Turner>();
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
BENCHMARK(BM_BusyFrame<Spinner>)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrame<AxisSpinner>)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
