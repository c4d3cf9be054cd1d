#pragma once

#include <cstdint>

/// The accelerating ticks in which a payment point moves money from the balance into its site: the tick
/// interval starts at the point's `tickDuration` and shrinks by 5 % every frame the player stays, down to a
/// floor, so paying speeds up geometrically. Shared by every kind of payment point; the point decides
/// when time counts (standing still, or always) and what a tick pays.
class PaymentTicks {
public:
    /// The shortest interval, seconds; also what a `tickDuration` of 0, below it or not finite becomes.
    static constexpr double kShortestInterval = 0.0001;

    /// Starts with no time banked and the interval at `tickDuration`.
    explicit PaymentTicks(float tickDuration);

    /// The player moved: the interval goes back to `tickDuration` and no time counts this frame.
    void Restart();
    /// The player stayed for `deltaTime` scaled seconds: the time counts and the interval shrinks.
    void Advance(double deltaTime);
    /// Only the interval shrinks (the product clock of a product-paid site keeps its own time).
    void Shrink();
    /// The whole ticks banked (floor of time / interval), taken out of the banked time; 0 while less
    /// than one interval is banked.
    int64_t TakeDueTicks();
    /// Banks `deltaTime` without shrinking, for a point that keeps its own order of steps.
    void Bank(double deltaTime);

    double Interval() const { return mInterval; }
    double Banked() const { return mTimer; }

    /// What `ticks` ticks of `moneyForOneTick` come to, at most `requiredMoney` and never below 0. A
    /// `moneyForOneTick` below 1 counts as 1, so a site can always be paid and never pays out.
    static int32_t TickAmount(int32_t moneyForOneTick, int64_t ticks, int32_t requiredMoney);
    /// What a tick of `amount` may take from `balance`: the smaller of the two, never below 0 (a balance in
    /// debt pays nothing) and never above `requiredMoney`.
    static int32_t Payable(int32_t amount, int32_t balance, int32_t requiredMoney);

private:
    double mStartInterval;
    double mInterval;
    double mTimer = 0.0;
};
