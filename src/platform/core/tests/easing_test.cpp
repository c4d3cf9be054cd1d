/*
 * Checks the easing curves through Evaluate and their text names through EaseName and ParseEase.
 * AllEases supplies the whole set for properties shared by every curve, such as pinned ends and
 * unique names, while kFamilies groups the in, out and in-out variants so that one can be checked
 * against another. A table of sample values then fixes the formulas themselves, which end points
 * and symmetry alone would leave open. The tests share only constant data, so their order does not
 * matter.
 */
#include "platform/core/easing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Counts through the enum's integer values, so it relies on them running from 0 without gaps and
// on InOutBounce being the last. An ease added after InOutBounce would be left out of the tests
// that use this list until the bound is moved.
std::vector<Ease> AllEases() {
    std::vector<Ease> eases;
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        eases.push_back(static_cast<Ease>(i));
    }
    return eases;
}

struct Family {
    const char* name;
    Ease in;
    Ease out;
    Ease inOut;
};

// Linear has no row because it has no separate in, out and in-out forms.
const Family kFamilies[] = {
    {"sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {"bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

TEST(Ease, StartsAtZeroAndEndsAtOneExactly) {
    for (const Ease ease : AllEases()) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(0.0f, Evaluate(ease, 0.0f));
        EXPECT_EQ(1.0f, Evaluate(ease, 1.0f));
        EXPECT_EQ(0.0f, Evaluate(ease, -0.5f));
        EXPECT_EQ(1.0f, Evaluate(ease, 1.5f));
        // NaN fails every ordered comparison, so a plain clamp could let it through; it has to
        // come out as the start of the curve.
        EXPECT_EQ(0.0f, Evaluate(ease, std::numeric_limits<float>::quiet_NaN()));
    }
}

TEST(Ease, MovesSmoothlyNextToTheEnds) {
    // No visible jump where the ends are pinned: curves that only approach 0 or 1 (expo stops 2^-10
    // short) must already be close.
    for (const Ease ease : AllEases()) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        // The tolerance has to cover more than expo's gap of about 0.00098. OutCirc leaves zero
        // steeply: at t = 1e-6 it is already near sqrt(2e-6), about 0.0014.
        EXPECT_NEAR(0.0f, Evaluate(ease, 1e-6f), 2e-3f);
        EXPECT_NEAR(1.0f, Evaluate(ease, 1.0f - 1e-6f), 2e-3f);
    }
}

TEST(Ease, OutIsInPlayedBackwards) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            // For quad at t = 0.5, in gives 0.25 and out gives 0.75, and 1 - 0.75 is 0.25 again.
            EXPECT_NEAR(Evaluate(family.in, t), 1.0f - Evaluate(family.out, 1.0f - t), 1e-5f) << "t " << t;
        }
    }
}

TEST(Ease, InOutIsHalfwayAtHalfTimeAndSymmetric) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        EXPECT_NEAR(0.5f, Evaluate(family.inOut, 0.5f), 1e-6f);
        // Stopping at one half is enough, since each step also evaluates the mirrored point 1 - t.
        for (float t = 0.05f; t < 0.5f; t += 0.05f) {
            EXPECT_NEAR(Evaluate(family.inOut, t), 1.0f - Evaluate(family.inOut, 1.0f - t), 1e-5f)
                << "t " << t;
        }
    }
}

TEST(Ease, HitsKnownValuesMidway) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutBounce is sampled at 0.2, 0.5 and 0.9 because these fall on different arcs of its
    // piecewise curve. InBounce at 0.5 follows from the mirror rule: 1 - 0.765625 = 0.234375.
    // InQuint and InExpo happen to meet at 0.5, both giving 2^-5.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},     {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InCirc, 0.5f, 0.13397460f},   {Ease::InBack, 0.5f, -0.08769750f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},    {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, Evaluate(c.ease, c.t), 1e-6f) << EaseName(c.ease) << " at " << c.t;
    }
}

TEST(Ease, OutBackOvershootsByAboutATenthBeforeSettling) {
    // Finds the peak by sampling at steps of 0.001, so the height is compared with a tolerance and
    // the position is only required to lie in the second half.
    float peak = 0.0f;
    float peakAt = 0.0f;
    for (int i = 1; i < 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        const float value = Evaluate(Ease::OutBack, t);
        if (value > peak) {
            peak = value;
            peakAt = t;
        }
    }
    EXPECT_NEAR(1.0998f, peak, 1e-3f);
    EXPECT_GT(peakAt, 0.5f);
    EXPECT_LT(peakAt, 1.0f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
}

TEST(Ease, NeverTurnsBackForTheSteadyCurves) {
    // Back, elastic and bounce are left out because they reverse direction by design.
    const Ease steady[] = {
        Ease::Linear,     Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,  Ease::OutQuad,
        Ease::InOutQuad,  Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart, Ease::OutQuart,
        Ease::InOutQuart, Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,  Ease::OutExpo,
        Ease::InOutExpo,  Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc};
    for (const Ease ease : steady) {
        float previous = 0.0f;
        for (int i = 1; i <= 200; ++i) {
            const float value = Evaluate(ease, static_cast<float>(i) / 200.0f);
            // Starting previous at 0 also rules out a dip below zero on the first step. ASSERT
            // stops at the first bad step instead of reporting up to 200 of them.
            ASSERT_GE(value, previous) << EaseName(ease) << " at step " << i;
            ASSERT_LE(value, 1.0f) << EaseName(ease) << " at step " << i;
            previous = value;
        }
    }
}

TEST(EaseName, RoundTripsThroughParseForEveryEase) {
    std::set<std::string> seen;
    for (const Ease ease : AllEases()) {
        const std::string_view name = EaseName(ease);
        // insert reports false for a name already present; two eases sharing a name could not both
        // survive the trip back through ParseEase.
        EXPECT_TRUE(seen.insert(std::string(name)).second) << "duplicate name " << name;
        EXPECT_EQ(ease, ParseEase(name)) << name;
    }
}

TEST(ParseEase, ReadsKebabNamesAndRejectsTheRest) {
    struct Case {
        const char* name;
        std::optional<Ease> expected;
    };
    // Matching is exact: other casing, an underscore, a trailing space and the bare prefix of a
    // valid name must each give nullopt rather than a nearest guess.
    const Case cases[] = {
        {"linear", Ease::Linear},
        {"in-sine", Ease::InSine},
        {"in-out-sine", Ease::InOutSine},
        {"out-back", Ease::OutBack},
        {"in-out-bounce", Ease::InOutBounce},
        {"", std::nullopt},
        {"InSine", std::nullopt},
        {"in_sine", std::nullopt},
        {"out-back ", std::nullopt},
        {"in-out", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ParseEase(c.name)) << "'" << c.name << "'";
    }
}

}  // namespace
}  // namespace platform
