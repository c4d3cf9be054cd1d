#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

/// Microseconds of wall time since `start`.
inline double MicrosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// Reports the distribution of per-frame times, in microseconds: mean, p50, p99, p99.9 and max. The tail
/// is the point: one checkpoint in a thousand frames hides in the mean.
inline void ReportFrameTimes(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) {
        return;
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double fraction) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(fraction * micros.size()))];
    };
    state.counters["mean_us"] = std::accumulate(micros.begin(), micros.end(), 0.0) / micros.size();
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    // Frames a player would see stall: a 60 Hz frame has 16.7 ms for everything.
    state.counters["over_1ms"] = static_cast<double>(
        micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}

}  // namespace bench
