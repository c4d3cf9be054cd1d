#include "construction/payment_ticks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double SafeInterval(double seconds) {
    // A zero or negative interval would divide by zero or count ticks backwards, paying money out.
    if (!std::isfinite(seconds) || seconds < PaymentTicks::kShortestInterval)
        return PaymentTicks::kShortestInterval;
    return seconds;
}

}  // namespace

PaymentTicks::PaymentTicks(float tickDuration)
    : mStartInterval(SafeInterval(tickDuration)), mInterval(mStartInterval) {}

void PaymentTicks::Restart() {
    mInterval = mStartInterval;
}

void PaymentTicks::Advance(double deltaTime) {
    Bank(deltaTime);
    Shrink();
}

void PaymentTicks::Shrink() {
    mInterval = std::max(mInterval * 0.95, kShortestInterval);
}

void PaymentTicks::Bank(double deltaTime) {
    if (std::isfinite(deltaTime) && deltaTime > 0.0)
        mTimer += deltaTime;
}

int64_t PaymentTicks::TakeDueTicks() {
    if (mTimer < mInterval)
        return 0;
    const double due = std::floor(mTimer / mInterval);
    // A pathological frame could bank more ticks than any price needs; the cap keeps the product exact.
    constexpr double kMostTicks = static_cast<double>(std::numeric_limits<int32_t>::max());
    const int64_t ticks = static_cast<int64_t>(std::min(due, kMostTicks));
    mTimer -= mInterval * static_cast<double>(ticks);
    if (mTimer < 0.0)
        mTimer = 0.0;
    return ticks;
}

int32_t PaymentTicks::TickAmount(int32_t moneyForOneTick, int64_t ticks, int32_t requiredMoney) {
    if (ticks <= 0 || requiredMoney <= 0)
        return 0;
    const int64_t perTick = std::max<int64_t>(moneyForOneTick, 1);
    // Both factors are below 2^31, so the product fits in 64 bits.
    return static_cast<int32_t>(std::min<int64_t>(perTick * ticks, requiredMoney));
}

int32_t PaymentTicks::Payable(int32_t amount, int32_t balance, int32_t requiredMoney) {
    const int32_t pay = std::min(amount, balance);
    return std::clamp(pay, 0, std::max(requiredMoney, 0));
}
