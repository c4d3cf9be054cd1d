#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "frame/current_game.h"
#include "platform/testing/test_world.h"

namespace payment_rate {

/// Ticks due in each of the first 60 frames a player stands on a pad whose ticks start 0.1 s apart, at 60
/// frames a second, from the frame they step on. Worked out from the rule alone (each frame banks 1/60 s,
/// then the interval shrinks by 5 %; a tick is due per whole interval banked), apart from the game's code.
inline constexpr std::array<int32_t, 60> kTicksEachFrame = {
    0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 1, 0,
    1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 2, 1, 2, 2, 1, 2, 3, 2, 2, 2, 3, 3, 3, 2, 4, 3, 3, 4,
};

/// The interval after those 60 frames, seconds: 0.1 × 0.95^60.
inline constexpr double kIntervalAfterASecond = 0.0046069799673445445;

/// The rule's first `frames` ticks.
inline std::vector<int32_t> RuleTicks(size_t frames) {
    return {kTicksEachFrame.begin(), kTicksEachFrame.begin() + static_cast<std::ptrdiff_t>(frames)};
}

/// The money paid in each of the next `frames` frames.
inline std::vector<int32_t> PaidEachFrame(platform::testing::TestWorld& test, int frames) {
    std::vector<int32_t> paid;
    for (int frame = 0; frame < frames; ++frame) {
        const int32_t before = CurrentGame(test.GetProcess()).money;
        test.RunFrames(1);
        paid.push_back(before - CurrentGame(test.GetProcess()).money);
    }
    return paid;
}

/// Runs until `onThePad` holds (the player's arrival noticed) and returns the money paid from then on in
/// the first `frames` frames, the frame of arrival first.
inline std::vector<int32_t> PaidFromArrival(platform::testing::TestWorld& test,
                                            const std::function<bool()>& onThePad, int frames) {
    const int32_t before = CurrentGame(test.GetProcess()).money;
    EXPECT_TRUE(test.RunUntil(onThePad, 1.0)) << "the player never stood on the pad";
    std::vector<int32_t> paid{before - CurrentGame(test.GetProcess()).money};
    const std::vector<int32_t> rest = PaidEachFrame(test, frames - 1);
    paid.insert(paid.end(), rest.begin(), rest.end());
    return paid;
}

/// Checks that `paid`, frame by frame after the player stops walking, is a fresh start: the rule's ticks
/// from the first, give or take the one tick that the time banked before walking (less than one interval
/// by then, and so less than any interval of the half second that follows) may bring forward.
inline void ExpectAFreshStart(const std::vector<int32_t>& paid) {
    ASSERT_LE(paid.size(), 30u) << "a second's shrinking would make the banked time worth a tick again";
    int32_t sum = 0;
    int32_t rule = 0;
    for (size_t frame = 0; frame < paid.size(); ++frame) {
        sum += paid[frame];
        rule += kTicksEachFrame[frame];
        EXPECT_GE(sum, rule) << "frame " << frame << ": " << testing::PrintToString(paid);
        EXPECT_LE(sum, rule + 1) << "frame " << frame << ": " << testing::PrintToString(paid);
    }
}

/// The player stands on the pad for a second (paying the rule's ticks from the first), walks on it for three
/// frames (paying nothing) and stands again (a fresh start). `onThePad` holds while the pad counts them on.
inline void StandWalkAndStandAgain(platform::testing::TestWorld& test, const std::function<bool()>& onThePad) {
    EXPECT_EQ(PaidFromArrival(test, onThePad, 60), RuleTicks(60)) << "standing for a second";
    test.SetJoystick(0.0f, 1.0f);
    EXPECT_EQ(PaidEachFrame(test, 3), (std::vector<int32_t>{0, 0, 0})) << "walking";
    test.SetJoystick(0.0f, 0.0f);
    ASSERT_TRUE(onThePad()) << "a few steps keep the player on the pad";
    ExpectAFreshStart(PaidEachFrame(test, 30));
}

}  // namespace payment_rate
