#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "platform/scene/world.h"

namespace bench {

/// Runs `warmUpFrames` frames unmeasured so that every buffer reaches its working size, then one frame
/// per benchmark iteration, and reports the heap allocations per measured frame as "allocs_per_frame".
inline void RunSteadyFrames(benchmark::State& state, platform::World& world, int warmUpFrames) {
    for (int i = 0; i < warmUpFrames; ++i)
        world.Tick();
    const size_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        world.Tick();
        ++frames;
    }
    const size_t allocations = AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0);
}

}  // namespace bench
