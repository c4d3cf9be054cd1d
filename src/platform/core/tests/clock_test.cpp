#include <gtest/gtest.h>

#include "platform/core/clock.h"

namespace {

using platform::Clock;

TEST(ClockTest, TheWallClockIsItsStartPlusTheUnscaledTimeWithoutDrift) {
    Clock clock;
    clock.SetTimeScale(0.0f);
    for (int i = 0; i < 600; ++i)
        clock.BeginFrame(1.0 / 60.0);
    // Each frame added to a 1.77e9 sum would lose about 1e-6 s per 10 s.
    EXPECT_EQ(clock.WallNow() - Clock::kDefaultWallClockStart, 10.0);
    EXPECT_EQ(clock.Time(), 0.0);
}

TEST(ClockTest, AJumpMovesTheWallClockAndTimeGoesOnFromThere) {
    Clock clock;
    clock.BeginFrame(0.5);
    clock.SetWallNow(1000.0);
    EXPECT_EQ(clock.WallNow(), 1000.0);
    clock.BeginFrame(0.25);
    EXPECT_EQ(clock.WallNow(), 1000.25);
    clock.SetWallNow(10.0);
    EXPECT_EQ(clock.WallNow(), 10.0);
}

}  // namespace
