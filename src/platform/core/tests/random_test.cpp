/*
 * Checks that a seeded generator repeats its draws exactly, keeps to its bounds and spreads its
 * values evenly. Integer ranges leave out their maximum, while float ranges can reach both ends
 * and accept them in either order. Each test builds its own generators from fixed seeds, so even
 * the statistical checks come out the same on every run of the same code.
 */
#include "platform/core/random.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace platform {
namespace {

TEST(Random, GivesTheSameNumbersOnEveryMachine) {
    // Golden values: saved games and replays depend on these; change them only on purpose.
    Random random(12345);
    // These are successive outputs of one generator, so their order is part of what is fixed.
    EXPECT_EQ(0xbe6a36374160d49bULL, random.NextU64());
    EXPECT_EQ(0x214aaa0637a688c6ULL, random.NextU64());
    EXPECT_EQ(0xf69d16de9954d388ULL, random.NextU64());
    EXPECT_EQ(0x0c60048c4e96e033ULL, random.NextU64());
}

TEST(Random, RepeatsASequenceForTheSameSeed) {
    Random first(77);
    Random second(5);
    // Reseeding must replace everything the first seed set up, or the sequences below would
    // differ.
    second.Seed(77);
    for (int i = 0; i < 1000; ++i) {
        // Mixing three kinds of draw also shows that each call moves both generators on by the
        // same amount; a mismatch would upset the draws after it.
        ASSERT_EQ(first.NextU64(), second.NextU64()) << "draw " << i;
        ASSERT_EQ(first.Range(-5, 9), second.Range(-5, 9)) << "draw " << i;
        ASSERT_EQ(first.Range(-2.0f, 3.0f), second.Range(-2.0f, 3.0f)) << "draw " << i;
    }
}

TEST(Random, GivesDifferentSequencesForNeighbouringSeeds) {
    // Seed 0 matters because some generators give nothing but zeros from an all-zero state.
    const uint64_t seeds[] = {0, 1, 2, std::numeric_limits<uint64_t>::max()};
    std::vector<uint64_t> firsts;
    for (const uint64_t seed : seeds) {
        Random random(seed);
        const uint64_t value = random.NextU64();
        EXPECT_NE(0u, value) << "seed " << seed;
        for (const uint64_t other : firsts) {
            EXPECT_NE(other, value) << "seed " << seed;
        }
        firsts.push_back(value);
    }
}

TEST(RandomRange, StaysInsideIntegerBounds) {
    struct Case {
        int min;
        int max;
    };
    // The maximum is excluded, so {0, 1} can only give 0. Over the full int range, max - min is
    // 2^32 - 1, which overflows a signed 32-bit subtraction.
    const Case cases[] = {
        {0, 1},
        {-3, 4},
        {0, 1000000},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::max() - 2, std::numeric_limits<int>::max()},
    };
    Random random(3);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min) << c.min << ".." << c.max;
            ASSERT_LT(value, c.max) << c.min << ".." << c.max;
        }
    }
}

TEST(RandomRange, ReturnsTheMinimumForAnEmptyRange) {
    Random random(3);
    EXPECT_EQ(5, random.Range(5, 5));
    // Reversed integer bounds are not swapped but count as empty, unlike those of the float
    // overload.
    EXPECT_EQ(5, random.Range(5, 3));
    EXPECT_EQ(std::numeric_limits<int>::max(), random.Range(std::numeric_limits<int>::max(), 0));
}

TEST(RandomRange, HitsEveryValueOfASmallRangeAboutEqually) {
    constexpr int kDraws = 120000;
    std::array<int, 12> counts{};
    Random random(2024);
    for (int i = 0; i < kDraws; ++i) {
        const int value = random.Range(-4, 8);
        ASSERT_GE(value, -4);
        ASSERT_LT(value, 8);
        ++counts[static_cast<std::size_t>(value + 4)];
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Each value is expected 10000 times and may be off by 500, about five standard
        // deviations, so an even generator has ample room.
        EXPECT_NEAR(kDraws / 12, counts[i], kDraws / 12 / 20) << "value " << static_cast<int>(i) - 4;
    }
}

TEST(RandomRange, HasNoModuloBiasOnAWideSpan) {
    // With 3 * 2^29 values, taking 32 random bits modulo the span lands below 2^30 three times in four;
    // an even draw does so two times in three.
    constexpr int kSpan = 3 << 29;
    constexpr int kDraws = 60000;
    Random random(99);
    int low = 0;
    for (int i = 0; i < kDraws; ++i) {
        if (random.Range(0, kSpan) < (1 << 30)) {
            ++low;
        }
    }
    // The biased method would give 0.75, far outside this tolerance.
    EXPECT_NEAR(2.0 / 3.0, static_cast<double>(low) / kDraws, 0.01);
}

TEST(RandomRange, ReachesBothFloatEnds) {
    // Seeds whose first draw sits exactly on the bottom and the top of the grid.
    constexpr uint64_t kFirstDrawZero = 15115159;
    constexpr uint64_t kFirstDrawOne = 8280086;
    EXPECT_EQ(0.0f, Random(kFirstDrawZero).Value());
    EXPECT_EQ(1.0f, Random(kFirstDrawOne).Value());
    EXPECT_EQ(-3.5f, Random(kFirstDrawZero).Range(-3.5f, 7.25f));
    EXPECT_EQ(7.25f, Random(kFirstDrawOne).Range(-3.5f, 7.25f));
    // Swapped bounds still land on the given ends.
    EXPECT_EQ(7.25f, Random(kFirstDrawZero).Range(7.25f, -3.5f));
    EXPECT_EQ(-3.5f, Random(kFirstDrawOne).Range(7.25f, -3.5f));
    // The span is twice kMaxFloat, so a result worked out from max - min in float could become
    // infinite.
    EXPECT_EQ(kMaxFloat, Random(kFirstDrawOne).Range(-kMaxFloat, kMaxFloat));
}

TEST(RandomFraction, ReachesZeroButNeverOne) {
    // The same seeds as above: the top of the grid is the last step below 1.
    EXPECT_EQ(0.0f, Random(15115159).Fraction());
    const float top = Random(8280086).Fraction();
    EXPECT_LT(top, 1.0f);
    EXPECT_GT(top, 0.9999f);
    Random random(3);
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const float value = random.Fraction();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(0.5, sum / 10000, 0.01);
}

TEST(RandomRange, SpreadsFloatsEvenlyWithinEitherBoundOrder) {
    constexpr int kDraws = 100000;
    Random random(8);
    std::array<int, 10> buckets{};
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Range(20.0f, 10.0f);
        ASSERT_GE(value, 10.0f);
        ASSERT_LE(value, 20.0f);
        sum += value;
        // A draw of exactly 20 is allowed and would give index 10, so it is counted in the last
        // bucket.
        ++buckets[std::min<std::size_t>(9, static_cast<std::size_t>(value - 10.0f))];
    }
    EXPECT_NEAR(15.0, sum / kDraws, 0.05);
    for (const int count : buckets) {
        EXPECT_NEAR(kDraws / 10, count, kDraws / 10 / 20);
    }
    Random wide(8);
    for (int i = 0; i < 1000; ++i) {
        const float value = wide.Range(-kMaxFloat, kMaxFloat);
        ASSERT_TRUE(std::isfinite(value));
    }
}

}  // namespace
}  // namespace platform
