#pragma once

#include <array>
#include <cstdint>

namespace platform {

/// Seedable random numbers that come out the same on every compiler and standard library: xoshiro256**
/// seeded through splitmix64, with its own range code. Not thread-safe; give each user its own.
class Random {
public:
    /// Generator started from seed; any seed, 0 included, is fine.
    explicit Random(uint64_t seed = 1);

    /// Restarts the sequence as if newly made with seed.
    void Seed(uint64_t seed);
    /// Next raw 64 random bits.
    uint64_t NextU64();
    /// Uniform integer in [minInclusive, maxExclusive) without modulo bias; minInclusive when the range is
    /// empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float between the bounds with both ends reachable; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1], both ends included, on a grid of 2^24 - 1 steps.
    float Value();
    /// Uniform float in [0, 1): 1 is never drawn (a share of a turn, where 1 and 0 are one place).
    float Fraction();

private:
    std::array<uint64_t, 4> mState{};
};

}  // namespace platform
