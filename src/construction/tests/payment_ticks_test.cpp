/*
 * Drives PaymentTicks frame by frame at 60 frames a second, with no world or player. Each frame
 * first banks its time with Advance, then collects whole ticks with TakeDueTicks; TickAmount turns
 * them into money within the price, and Payable limits that to the balance. The tests cover odd
 * settings, debt, the shrinking interval, a restart and very large amounts. The expected tick
 * pattern comes from payment_rate.h, which works it out independently.
 */
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "construction/payment_ticks.h"
#include "payment_rate.h"

namespace {

/// Pays a site of `price` from `balance` at 60 frames per second with the player standing still, as every
/// payment point does, for at most `seconds`. Fails the test as soon as money flows the wrong way.
struct Outcome {
    int32_t balance;
    int32_t required;
};

Outcome PayStandingStill(float tickDuration, int32_t moneyForOneTick, int32_t balance, int32_t price,
                         double seconds) {
    PaymentTicks ticks(tickDuration);
    int32_t required = price;
    // Ten seconds give at most 600 frames; the loop stops earlier once nothing is required.
    const int frames = static_cast<int>(seconds * 60.0);
    for (int frame = 0; frame < frames && required > 0; ++frame) {
        ticks.Advance(1.0 / 60.0);
        const int64_t due = ticks.TakeDueTicks();
        EXPECT_GE(due, 0);
        // The price limits the amount before the balance does, so neither a burst of ticks nor a
        // small balance can push either total below zero.
        const int32_t amount = PaymentTicks::TickAmount(moneyForOneTick, due, required);
        const int32_t pay = PaymentTicks::Payable(amount, balance, required);
        EXPECT_GE(pay, 0) << "a tick paid money out";
        EXPECT_LE(pay, required) << "a tick paid more than the price";
        balance -= pay;
        required -= pay;
    }
    return {balance, required};
}

TEST(PaymentTicks, EveryTickSettingPaysTheSiteAndNeverPaysOut) {
    const float durations[] = {-1.0f, 0.0f, 1e-9f, 0.1f};
    const int32_t perTick[] = {-5, 0, 1};
    for (float tickDuration : durations) {
        for (int32_t moneyForOneTick : perTick) {
            SCOPED_TRACE(testing::Message()
                         << "tickDuration " << tickDuration << ", moneyForOneTick " << moneyForOneTick);
            // The slowest setting, 0.1 s and 1 per tick, has 70 ticks due in its first 60 frames,
            // so a price of 100 fits well within ten seconds.
            const Outcome outcome = PayStandingStill(tickDuration, moneyForOneTick, 1000, 100, 10.0);
            EXPECT_EQ(outcome.required, 0) << "the site never completed";
            EXPECT_EQ(outcome.balance, 900);
        }
    }
}

TEST(PaymentTicks, ABalanceInDebtPaysNothingAndKeepsItsDebt) {
    const Outcome outcome = PayStandingStill(0.1f, 1, -50, 100, 3.0);
    EXPECT_EQ(outcome.balance, -50);
    EXPECT_EQ(outcome.required, 100);
}

TEST(PaymentTicks, ThePriceFallsSlowlyAtFirstThenInEverLargerBites) {
    PaymentTicks ticks(0.1f);
    int64_t firstHalfSecond = 0;
    int64_t secondHalfSecond = 0;
    std::vector<int32_t> eachFrame;
    for (int frame = 0; frame < 60; ++frame) {
        ticks.Advance(1.0 / 60.0);
        const int64_t due = ticks.TakeDueTicks();
        eachFrame.push_back(static_cast<int32_t>(due));
        (frame < 30 ? firstHalfSecond : secondHalfSecond) += due;
    }
    EXPECT_GT(firstHalfSecond, 0);
    // The table gives 12 ticks in the first 30 frames and 58 in the next 30, above the bound of
    // 48.
    EXPECT_GT(secondHalfSecond, 4 * firstHalfSecond);
    EXPECT_EQ(eachFrame, std::vector<int32_t>(payment_rate::kTicksEachFrame.begin(),
                                              payment_rate::kTicksEachFrame.end()));
    // The start is 0.1f widened to double. Starting from the double 0.1 would end about 7e-11
    // lower, which this tolerance rejects.
    EXPECT_NEAR(ticks.Interval(), payment_rate::kIntervalAfterASecond, 1e-12);
}

TEST(PaymentTicks, WalkingRestartsTheSpeedUpAndBanksNothing) {
    PaymentTicks ticks(0.1f);
    for (int frame = 0; frame < 30; ++frame)
        ticks.Advance(1.0 / 60.0);
    // Whole ticks are taken out first, so the remainder is less than one interval and cannot make
    // a tick once Restart lengthens the interval again.
    ticks.TakeDueTicks();
    const double banked = ticks.Banked();
    ticks.Restart();
    EXPECT_DOUBLE_EQ(ticks.Interval(), static_cast<double>(0.1f));
    EXPECT_DOUBLE_EQ(ticks.Banked(), banked);
    EXPECT_EQ(ticks.TakeDueTicks(), 0);
}

TEST(PaymentTicks, TickAmountsStayWithinThePriceWhateverTheirSize) {
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    struct Case {
        // Values below 1 count as 1 per tick: -5 with three ticks gives 3. A required sum of zero
        // or less gives 0.
        int32_t moneyForOneTick;
        int64_t ticks;
        int32_t required;
        int32_t amount;
    } const cases[] = {
        {10'000'000, 30'000, 500, 500},  // a huge designer value on a slow frame
        {kMost, kMost, kMost, kMost},    // the product would overflow 32 bits
        {1, 3, 100, 3},
        {-5, 3, 100, 3},
        {1, 0, 100, 0},
        {1, 5, 0, 0},
        {1, 5, -7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moneyForOneTick << " x " << c.ticks << " of " << c.required);
        EXPECT_EQ(PaymentTicks::TickAmount(c.moneyForOneTick, c.ticks, c.required), c.amount);
    }
}

}  // namespace
