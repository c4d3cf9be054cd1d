#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "platform/core/log.h"
#include "platform/scene/process.h"
#include "platform/scene/world.h"
#include "platform/services/service_event.h"

namespace bench {

/// Sets the process up as the program runs it: log lines and service events stream out rather than pile
/// up in memory over the run.
inline void StreamOutputs(platform::Process& process) {
    process.GetLog().SetRetainLines(false);
    process.ServiceEvents().SetRetainEvents(false);
}

/// Runs `warmUpFrames` frames unmeasured so that every buffer reaches its working size, then one frame
/// per benchmark iteration, and reports the heap allocations per measured frame as "allocs_per_frame" and
/// the median and 99th percentile of the measured frames' times as "p50_us" and "p99_us" (a frame budget
/// is about the slow frames, which a mean hides).
inline void RunSteadyFrames(benchmark::State& state, platform::World& world, int warmUpFrames) {
    for (int i = 0; i < warmUpFrames; ++i)
        world.Tick();
    // Reserved before counting, so that the times kept are not counted as the frames' allocations.
    std::vector<double> micros;
    micros.reserve(1u << 20);
    const size_t before = AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.Tick();
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    const size_t allocations = AllocationCount() - before;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / frames : 0.0);
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double share) {
        return micros[std::min(micros.size() - 1,
                               static_cast<size_t>(share * static_cast<double>(micros.size())))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

}  // namespace bench
