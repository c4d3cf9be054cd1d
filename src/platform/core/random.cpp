#include "platform/core/random.h"

#include <algorithm>

namespace platform {
namespace {

uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t SplitMix64(uint64_t& state) {
    state += 0x9e3779b97f4a7c15ULL;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// 24 bits is all a float mantissa holds; dividing by 2^24 - 1 rather than 2^24 lets 1 itself come out.
constexpr uint32_t kValueSteps = (1u << 24) - 1u;

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    // splitmix64 never yields four zero words in a row, the one state xoshiro cannot leave.
    uint64_t mix = seed;
    for (uint64_t& word : mState) {
        word = SplitMix64(mix);
    }
}

uint64_t Random::NextU64() {
    const uint64_t result = RotateLeft(mState[1] * 5, 7) * 9;
    const uint64_t t = mState[1] << 17;
    mState[2] ^= mState[0];
    mState[3] ^= mState[1];
    mState[1] ^= mState[2];
    mState[0] ^= mState[3];
    mState[2] ^= t;
    mState[3] = RotateLeft(mState[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The widest span, INT_MIN to INT_MAX, still fits 32 bits unsigned.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-and-shift maps 32 random bits onto the span; redrawing the few low products below
    // 2^32 mod span removes the bias a plain modulo would have.
    const uint32_t threshold = (0u - span) % span;
    uint64_t product = 0;
    do {
        product = (NextU64() >> 32) * uint64_t{span};
    } while (static_cast<uint32_t>(product) < threshold);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float v = Value();
    // Weighted sum rather than a + (b - a) * v: exact at both ends and no overflow for huge spans.
    const float result = minInclusive * (1.0f - v) + maxInclusive * v;
    return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Fraction() {
    // 24 bits fill a float's mantissa exactly, so the quotient stays below 1.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>(1u << 24);
}

float Random::Value() {
    const auto steps = static_cast<uint32_t>(NextU64() >> 40);
    return static_cast<float>(steps) / static_cast<float>(kValueSteps);
}

}  // namespace platform
