/*
 * Pins down the conventions of the math helpers: Euler and quaternion conversion in degrees,
 * headings, angle wrapping, blending, conversion to integers, saturating arithmetic and colours.
 * Most tests walk a table of inputs and hand-worked results, usually with a trace or message that
 * names the failing row. The rotation tests lean on each other: EulerToQuat is held against known
 * vectors, and then serves as the reference for QuatToEuler, Heading and LookRotation. Vectors,
 * rotations, angles and colours go through the AssertionResult helpers, each with its own idea of
 * what counts as equal.
 */
#include "platform/core/math.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace platform {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

::testing::AssertionResult VecNear(glm::vec3 expected, glm::vec3 actual, float tolerance = 1e-5f) {
    // The tolerance bounds the length of the whole difference, not each component. A NaN component
    // makes the comparison false and so ends in a failure.
    if (glm::length(expected - actual) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got (" << actual.x
           << ", " << actual.y << ", " << actual.z << ")";
}

// Two quaternions are the same rotation when they agree up to sign.
::testing::AssertionResult SameRotation(glm::quat expected, glm::quat actual) {
    // For unit quaternions this is the cosine of half the angle between the two rotations, so the
    // limit below lets through about 0.16 degrees. Both inputs must have unit length, or the dot
    // product says nothing about the angle.
    const float alignment = std::abs(glm::dot(expected, actual));
    if (alignment > 1.0f - 1e-6f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "rotations differ, |dot| = " << alignment;
}

::testing::AssertionResult AnglesNear(glm::vec3 expected, glm::vec3 actual, float tolerance = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // Measured round the circle, so 359.9999 and 0 count as close where a plain subtraction
        // would report almost 360.
        if (std::abs(DeltaAngle(expected[i], actual[i])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "angle " << i << ": expected " << expected[i] << " got " << actual[i];
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(EulerToQuat, TurnsEachAxisTheGameWay) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 input;
        glm::vec3 expected;
    };
    // Each row turns one unit axis and states where it must land. In {90, 90, 0}, pitch takes
    // forward to straight down and yaw then turns about the vertical, leaving (0, -1, 0); with yaw
    // first, forward would go to (1, 0, 0) and pitch would leave it there.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw swings forward to the right
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},  // and negative yaw to the left
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch tips forward down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll lifts right up
        {{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
        // Mixed angles only agree with roll-then-pitch-then-yaw.
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        EXPECT_TRUE(VecNear(c.expected, EulerToQuat(c.euler) * c.input));
    }
}

TEST(QuatToEuler, RoundTripsToWrappedAngles) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 expected;
    };
    // Expected angles are the inputs brought into one turn: -115 becomes 245 and -370 becomes 350.
    // Pitch stays within 90 degrees of level, because a steeper pitch describes the same rotation
    // as another triple and could come back as different numbers.
    const Case cases[] = {
        {{0, -50, 90}, {0, 310, 90}},     {{60, -115, 0}, {60, 245, 0}}, {{-30, 45, -10}, {330, 45, 350}},
        {{10, 370, -370}, {10, 10, 350}}, {{0, 0, 0}, {0, 0, 0}},        {{0, 180, 0}, {0, 180, 0}},
        {{45, 0, 0}, {45, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        const glm::vec3 decoded = QuatToEuler(EulerToQuat(c.euler));
        EXPECT_TRUE(AnglesNear(c.expected, decoded));
        // AnglesNear takes 360 and 0 for the same angle, so the half-open range needs a check of
        // its own.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(decoded[i], 0.0f);
            EXPECT_LT(decoded[i], 360.0f);
        }
    }
}

TEST(QuatToEuler, GivesZeroNotAFullTurnForTheIdentity) {
    const glm::vec3 decoded = QuatToEuler(EulerToQuat({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(decoded, glm::vec3(0.0f));
    // Angles this small must come out as exact zeros. Adding 360 to -1e-6 rounds to 360 in a
    // float, which is the full turn that must not appear here.
    const glm::vec3 nearlyIdentity = QuatToEuler(EulerToQuat({-1e-6f, 1e-6f, -1e-6f}));
    EXPECT_EQ(nearlyIdentity, glm::vec3(0.0f));
}

TEST(QuatToEuler, PutsTheWholeTurnInYawWhenLookingStraightUpOrDown) {
    // At a pitch of 90 or -90, yaw and roll turn about the same vertical axis, so only their
    // combination can be recovered. {90, 30, 20} is the same rotation as a yaw of 30 - 20 = 10
    // without roll, and {-90, 10, 50} the same as a yaw of 10 + 50 = 60.
    const glm::vec3 cases[] = {{90, 30, 20}, {-90, 10, 50}, {90, 0, -40}, {-90, 200, 0}};
    for (const glm::vec3& euler : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "euler (" << euler.x << ", " << euler.y << ", " << euler.z << ")");
        const glm::quat rotation = EulerToQuat(euler);
        const glm::vec3 decoded = QuatToEuler(rotation);
        // Angles are decoded into 0 to 360, so looking up gives about 270 and looking down about
        // 90. Their signed distances to 0 are 90 and -90, and the absolute value covers both.
        EXPECT_NEAR(std::abs(DeltaAngle(decoded.x, 0.0f)), 90.0f, 1e-2f);
        EXPECT_EQ(decoded.z, 0.0f);
        EXPECT_TRUE(SameRotation(rotation, EulerToQuat(decoded)));
    }
}

TEST(QuatToEuler, DecodesAnyRotationToAnglesThatRebuildIt) {
    for (float pitch = -170.0f; pitch <= 180.0f; pitch += 37.0f) {
        for (float yaw = -350.0f; yaw <= 360.0f; yaw += 53.0f) {
            for (float roll = -180.0f; roll <= 180.0f; roll += 41.0f) {
                const glm::quat rotation = EulerToQuat({pitch, yaw, roll});
                const glm::vec3 decoded = QuatToEuler(rotation);
                // Compares rotations, not angles, since this grid holds pitches beyond 90 degrees:
                // pitch 126 equals pitch 54 with yaw and roll each turned by 180. The assertion
                // stops the test at the first mismatch instead of reporting hundreds.
                ASSERT_TRUE(SameRotation(rotation, EulerToQuat(decoded)))
                    << "euler (" << pitch << ", " << yaw << ", " << roll << ")";
            }
        }
    }
}

TEST(Heading, PointsAlongYawOnTheGround) {
    struct Case {
        float yaw;
        glm::vec3 expected;
    };
    // The last two rows lie outside one turn, so callers need not wrap a yaw first: 450 points the
    // same way as 90.
    const Case cases[] = {
        {0, {0, 0, 1}},    {90, {1, 0, 0}},   {180, {0, 0, -1}},
        {270, {-1, 0, 0}}, {-90, {-1, 0, 0}}, {450, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        EXPECT_TRUE(VecNear(c.expected, Heading(c.yaw)));
        // Ties Heading to the yaw of EulerToQuat, so that a change of sign or axis in just one of
        // them is noticed.
        EXPECT_TRUE(VecNear(Heading(c.yaw), EulerToQuat({0.0f, c.yaw, 0.0f}) * glm::vec3(0, 0, 1)));
    }
}

TEST(YawOf, RecoversTheYawOfAHeading) {
    const float yaws[] = {0.0f, 30.0f, 90.0f, 179.0f, 181.0f, 270.0f, 359.5f, -45.0f, 725.0f};
    for (const float yaw : yaws) {
        SCOPED_TRACE(yaw);
        // Scaling by 3 and lifting by 7 must not matter: the yaw depends only on the direction of
        // the part along the ground.
        const float recovered = YawOf(Heading(yaw) * 3.0f + glm::vec3(0.0f, 7.0f, 0.0f));
        EXPECT_GE(recovered, 0.0f);
        EXPECT_LT(recovered, 360.0f);
        // The input is wrapped before comparing, so -45 stands for 315 and 725 for 5. DeltaAngle
        // also accepts a result just under 360 for a yaw of 0.
        EXPECT_NEAR(DeltaAngle(WrapAngle(yaw), recovered), 0.0f, 1e-3f);
    }
    // A zero or vertical vector has no direction along the ground; the agreed answer is 0.
    EXPECT_EQ(YawOf({0.0f, 0.0f, 0.0f}), 0.0f);
    EXPECT_EQ(YawOf({0.0f, -1.0f, 0.0f}), 0.0f);
}

TEST(LookRotation, TurnsForwardOntoTheDirection) {
    // Directions need not have unit length. The vertical ones are parallel to the up axis, where
    // up and forward alone cannot fix a right axis, and {0, -5, 0.001f} comes so close to that
    // case that rounding errors weigh heavily.
    const glm::vec3 directions[] = {
        {0, 0, 1},      {0, 0, -1}, {1, 0, 0}, {-1, 0, 0},      {3, 4, 5},
        {-2, -1, 0.5f}, {0, -1, 0}, {0, 1, 0}, {0, -5, 0.001f},
    };
    for (const glm::vec3& direction : directions) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << direction.x << ", " << direction.y << ", " << direction.z << ")");
        const glm::quat rotation = LookRotation(direction);
        EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
        EXPECT_TRUE(VecNear(glm::normalize(direction), rotation * glm::vec3(0, 0, 1), 1e-4f));
        // No roll: right stays level with the ground.
        EXPECT_NEAR((rotation * glm::vec3(1, 0, 0)).y, 0.0f, 1e-4f);
    }
}

TEST(LookRotation, KeepsUpOnTheUpSide) {
    // Vertical directions are left out, because the view's up axis then lies flat and its y is
    // about 0 rather than positive.
    const glm::vec3 directions[] = {{0, 0, 1}, {3, 4, 5}, {-2, -1, 0.5f}, {1, 0, -1}};
    for (const glm::vec3& direction : directions) {
        const glm::vec3 up = LookRotation(direction) * glm::vec3(0, 1, 0);
        EXPECT_GT(up.y, 0.0f);
        EXPECT_NEAR(glm::dot(up, glm::normalize(direction)), 0.0f, 1e-5f);
    }
    // A sideways up rolls the view onto its side.
    const glm::quat rolled = LookRotation({0, 0, 1}, {1, 0, 0});
    EXPECT_TRUE(VecNear({1, 0, 0}, rolled * glm::vec3(0, 1, 0)));
    // A roll of 90 lifts right to up, so tipping up over to the right takes the opposite sign,
    // -90.
    EXPECT_TRUE(SameRotation(EulerToQuat({0, 0, -90}), rolled));
}

TEST(LookRotation, MatchesYawAlongTheGround) {
    // The steps include both -180 and 180, the same half turn, whose quaternions may differ in
    // sign. SameRotation ignores that sign.
    for (float yaw = -180.0f; yaw < 360.0f; yaw += 45.0f) {
        SCOPED_TRACE(yaw);
        EXPECT_TRUE(SameRotation(EulerToQuat({0.0f, yaw, 0.0f}), LookRotation(Heading(yaw))));
    }
}

TEST(LookRotation, GivesIdentityForNoDirection) {
    const glm::vec3 bad[] = {{0, 0, 0}, {kNaN, 0, 1}, {kInf, 0, 0}};
    for (const glm::vec3& direction : bad) {
        // The glm constructor takes w first, so this is the identity. Zero, NaN and infinite
        // directions cannot be normalised, and without this rule they would spread NaN into the
        // rotation.
        EXPECT_TRUE(SameRotation(glm::quat(1, 0, 0, 0), LookRotation(direction)));
    }
}

TEST(WrapAngle, LandsInAFullTurnAndNeverOnIt) {
    struct Case {
        float in;
        float expected;
    };
    // Negative angles are lifted by whole turns: -725 + 3 × 360 = 355. NaN and the infinities give
    // 0, so a bad angle does not travel on.
    const Case cases[] = {
        {0, 0}, {-1, 359}, {360, 0}, {720.5f, 0.5f}, {-360, 0}, {-725, 355}, {kNaN, 0}, {kInf, 0}, {-kInf, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(c.expected, WrapAngle(c.in));
    }
    // A hair below zero rounds to 360 when wrapped naively.
    const float tiny = WrapAngle(-1e-6f);
    // Only the range is required, since both 0 and the largest float below 360 are fair answers
    // for such an input.
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LT(tiny, 360.0f);
}

TEST(Repeat, WrapsIntoTheLength) {
    struct Case {
        float t;
        float length;
        float expected;
    };
    // The result lies from 0 up to but not including the length: -0.5 over 2 is 1.5, and 4 over 2
    // is 0, not 2. A zero, negative or NaN length gives 0, as does a NaN t.
    const Case cases[] = {
        {2.5f, 2, 0.5f}, {-0.5f, 2, 1.5f}, {4, 2, 0},    {-4, 2, 0},
        {1, 0, 0},       {1, -2, 0},       {kNaN, 2, 0}, {1, kNaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.t << " over " << c.length);
        EXPECT_FLOAT_EQ(c.expected, Repeat(c.t, c.length));
    }
}

TEST(DeltaAngle, TakesTheShortWayAcrossZero) {
    struct Case {
        float current;
        float target;
        float expected;
    };
    // Results lie above -180 and up to 180, so a half turn is positive in both directions. From 0
    // to 190 the short way is 190 - 360 = -170.
    const Case cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, 180}, {0, -180, 180}, {0, 190, -170},
        {720, 10, 10}, {-10, 10, 20},  {90, 90, 0},   {359, 1, 2},   {1, 359, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " to " << c.target);
        EXPECT_FLOAT_EQ(c.expected, DeltaAngle(c.current, c.target));
    }
}

TEST(LerpAngle, BlendsAcrossZeroWithoutSpinningRound) {
    struct Case {
        float a;
        float b;
        float t;
        float expected;
    };
    // The blend starts from a and adds a share of the short way to b, without wrapping the result:
    // 350 to 10 is 20 degrees, so halfway is 360, and 0 to 270 is -90, so halfway is -45. t is
    // held to 0..1, which is why 2 gives 370 and -1 gives 350.
    const Case cases[] = {
        {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},    {0, 270, 0.5f, -45},
        {350, 10, 2.0f, 370}, {350, 10, -1.0f, 350}, {350, 10, 0.25f, 355},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " to " << c.b << " at " << c.t);
        EXPECT_FLOAT_EQ(c.expected, LerpAngle(c.a, c.b, c.t));
    }
}

TEST(Lerp, ClampsWhereItShouldAndOnlyThere) {
    EXPECT_FLOAT_EQ(20.0f, Lerp(10.0f, 20.0f, 1.5f));
    EXPECT_FLOAT_EQ(10.0f, Lerp(10.0f, 20.0f, -0.5f));
    EXPECT_FLOAT_EQ(25.0f, LerpUnclamped(10.0f, 20.0f, 1.5f));
    EXPECT_FLOAT_EQ(5.0f, LerpUnclamped(10.0f, 20.0f, -0.5f));
    // NaN fails every ordered comparison and could slip through a clamp made of plain comparisons,
    // so its result is fixed at 0.
    EXPECT_FLOAT_EQ(0.0f, Clamp01(kNaN));
    EXPECT_FLOAT_EQ(1.0f, Clamp01(kInf));
    // The span may run downwards: (17.5 - 20) / (10 - 20) = 0.25.
    EXPECT_FLOAT_EQ(0.25f, InverseLerp(20.0f, 10.0f, 17.5f));
    EXPECT_FLOAT_EQ(1.0f, InverseLerp(10.0f, 20.0f, 99.0f));
    EXPECT_FLOAT_EQ(0.0f, InverseLerp(5.0f, 5.0f, 5.0f));  // no span: no division by zero
}

TEST(MoveTowards, StepsWithoutOvershooting) {
    struct Case {
        float current;
        float target;
        float maxDelta;
        float expected;
    };
    // maxDelta is the size of the step, and the sign comes from where the target lies: 10 to 0 by
    // 3 gives 7. In the last row only 0.5 remains, less than the step of 1, so the result is the
    // target itself.
    const Case cases[] = {{0, 10, 3, 3},   {0, 10, 30, 10}, {10, 0, 3, 7},
                          {0, -10, 3, -3}, {5, 5, 1, 5},    {9.5f, 10, 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " to " << c.target << " by " << c.maxDelta);
        EXPECT_FLOAT_EQ(c.expected, MoveTowards(c.current, c.target, c.maxDelta));
    }
}

TEST(Atan2Deg, MeasuresFromPlusXTowardPlusY) {
    EXPECT_FLOAT_EQ(0.0f, Atan2Deg(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(90.0f, Atan2Deg(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(-90.0f, Atan2Deg(-1.0f, 0.0f));
    // y comes first, as in std::atan2. The signs of both arguments choose the quadrant; an
    // arctangent of the quotient -1 alone would give -45.
    EXPECT_FLOAT_EQ(135.0f, Atan2Deg(1.0f, -1.0f));
}

TEST(Approximately, ForgivesFloatNoiseButNotRealDifferences) {
    struct Case {
        float a;
        float b;
        bool expected;
    };
    // 0.1 has no exact binary form, so ten additions drift slightly away from 1.
    const float tenTenths = [] {
        float sum = 0.0f;
        for (int i = 0; i < 10; ++i) {
            sum += 0.1f;
        }
        return sum;
    }();
    // Without a real difference here, the first row below would pass for plain equality and prove
    // nothing.
    ASSERT_NE(tenTenths, 1.0f);
    // The allowed difference grows with the size of the values: 64 is a single float step near 1e9
    // and passes, while 0.0001 beside 1 does not. Infinity must equal itself although inf - inf is
    // NaN, so a test of the difference alone is not enough.
    const Case cases[] = {
        {tenTenths, 1.0f, true}, {1.0f, 1.0001f, false}, {1e9f, 1e9f + 64.0f, true}, {0.0f, 1e-3f, false},
        {kInf, kInf, true},      {kNaN, kNaN, false},    {-0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(c.expected, Approximately(c.a, c.b));
    }
}

TEST(CheckedConversion, RoundsClampsAndRefusesNaN) {
    struct Case {
        // A double holds every int32_t together with a half, which the rows at the limits need;
        // floats just below 2^31 are 128 apart.
        double in;
        int32_t floor;
        int32_t ceil;
        int32_t trunc;
        int32_t round;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Ties round to the even neighbour: 1.5 and 2.5 both give 2, and -2.5 gives -2. NaN gives 0,
    // and values out of range stop at the nearest limit. In the last row the tie lies between
    // 2147483646 and 2147483647, so rounding picks the even one while the ceiling still fits.
    const Case cases[] = {
        {0.5, 0, 1, 0, 0},
        {1.5, 1, 2, 1, 2},
        {2.5, 2, 3, 2, 2},
        {-0.5, -1, 0, 0, 0},
        {-1.5, -2, -1, -1, -2},
        {-2.5, -3, -2, -2, -2},
        {2.6, 2, 3, 2, 3},
        {-2.6, -3, -2, -2, -3},
        {0.49999999999999994, 0, 1, 0, 0},  // adding 0.5 then flooring would give 1
        {nan, 0, 0, 0, 0},
        {inf, kIntMax, kIntMax, kIntMax, kIntMax},
        {-inf, kIntMin, kIntMin, kIntMin, kIntMin},
        {1e20, kIntMax, kIntMax, kIntMax, kIntMax},
        {-1e20, kIntMin, kIntMin, kIntMin, kIntMin},
        {2147483647.5, kIntMax, kIntMax, kIntMax, kIntMax},
        {-2147483648.5, kIntMin, kIntMin, kIntMin, kIntMin},
        {2147483646.5, 2147483646, 2147483647, 2147483646, 2147483646},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.floor, FloorToInt(c.in));
        EXPECT_EQ(c.ceil, CeilToInt(c.in));
        EXPECT_EQ(c.trunc, TruncToInt(c.in));
        EXPECT_EQ(c.round, RoundToInt(c.in));
    }
    // Game floats widen on the way in.
    EXPECT_EQ(2, RoundToInt(2.5f));
    EXPECT_EQ(kIntMax, FloorToInt(kMaxFloat));
}

TEST(SaturatingMoney, SticksAtTheLimitsInsteadOfWrapping) {
    constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* what;
        // Already holds the result, because the calls run while the table is being built; the loop
        // only compares.
        int32_t actual;
        int32_t expected;
    };
    // The second operand of add and sub may be any 64-bit value, so even 64-bit arithmetic can
    // overflow: -1 + kLongMin does, and so does negating kLongMin, which rules out writing the
    // subtraction as adding the negative. In the products, 65536 × 65536 is 2^32, whose low 32
    // bits are 0, and kIntMin × -1 is one past the top.
    const Case cases[] = {
        {"add past the top", SaturatingAdd(2147483000, 1000), kIntMax},
        {"add below the bottom", SaturatingAdd(-2147483000, -1000), kIntMin},
        {"add an ordinary price", SaturatingAdd(5, -7), -2},
        {"add the largest long", SaturatingAdd(0, kLongMax), kIntMax},
        {"add the smallest long", SaturatingAdd(-1, kLongMin), kIntMin},
        {"add onto the top", SaturatingAdd(kIntMax, -1), kIntMax - 1},
        // From one limit across the whole range to the other: addends beyond 32 bits, sums within them.
        {"add from the top to the bottom", SaturatingAdd(kIntMax, -4294967295), kIntMin},
        {"add from the top to just above the bottom", SaturatingAdd(kIntMax, -4294967294), kIntMin + 1},
        {"add from the bottom to the top", SaturatingAdd(kIntMin, 4294967295), kIntMax},
        {"add from the bottom past the top", SaturatingAdd(kIntMin, 8589934592), kIntMax},
        {"sub from the top to the bottom", SaturatingSub(kIntMax, 4294967295), kIntMin},
        {"sub from the bottom to just below the top", SaturatingSub(kIntMin, -4294967294), kIntMax - 1},
        {"sub from the bottom past the top", SaturatingSub(kIntMin, -8589934592), kIntMax},
        {"sub an ordinary price", SaturatingSub(100, 30), 70},
        {"sub below the bottom", SaturatingSub(kIntMin, 1), kIntMin},
        {"sub the smallest long", SaturatingSub(0, kLongMin), kIntMax},
        {"sub the largest long", SaturatingSub(0, kLongMax), kIntMin},
        {"mul an ordinary price", SaturatingMul(1000, -3), -3000},
        {"mul past the top", SaturatingMul(65536, 65536), kIntMax},
        {"mul below the bottom", SaturatingMul(-65536, 65536), kIntMin},
        {"mul the bottom by minus one", SaturatingMul(kIntMin, -1), kIntMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.actual) << c.what;
    }
}

::testing::AssertionResult ColourNear(Colour expected, Colour actual, float tolerance = 1e-5f) {
    // Here the tolerance applies to each channel, alpha included, not to the distance between the
    // colours.
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
        std::abs(expected.b - actual.b) <= tolerance && std::abs(expected.a - actual.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a
           << ") got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ")";
}

constexpr Colour kRed{1, 0, 0, 1};
constexpr Colour kGreen{0, 1, 0, 1};
constexpr Colour kBlue{0, 0, 1, 1};
constexpr Colour kWhite{1, 1, 1, 1};

TEST(Colour, ConvertsToHsvAndBack) {
    struct Case {
        Colour colour;
        glm::vec3 hsv;
    };
    // Hue is a fraction of a full turn, so blue at 240 degrees is 2/3. For {1, 0, 0.5f} the hue
    // comes to -0.5 / 6 = -1/12 and wraps to 11/12. Greys have no hue and report 0; black also has
    // saturation 0, where dividing by the largest channel would fail.
    const Case cases[] = {
        {kRed, {0, 1, 1}},
        {kGreen, {1.0f / 3.0f, 1, 1}},
        {kBlue, {2.0f / 3.0f, 1, 1}},
        {{1, 1, 0, 1}, {1.0f / 6.0f, 1, 1}},
        {{1, 0, 0.5f, 1}, {11.0f / 12.0f, 1, 1}},
        {{0.5f, 0.25f, 0.25f, 1}, {0, 0.5f, 0.5f}},
        {kWhite, {0, 0, 1}},
        {{0, 0, 0, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.colour.r << ", " << c.colour.g << ", " << c.colour.b << ")");
        EXPECT_TRUE(VecNear(c.hsv, RgbToHsv(c.colour)));
        // Starts from the table's HSV rather than from the result above, so that matching mistakes
        // in the two conversions cannot cancel out.
        EXPECT_TRUE(ColourNear(c.colour, HsvToRgb(c.hsv.x, c.hsv.y, c.hsv.z, c.colour.a)));
    }
    EXPECT_TRUE(ColourNear(kRed, HsvToRgb(1.0f, 1.0f, 1.0f)));  // hue wraps
    EXPECT_TRUE(ColourNear(kRed, HsvToRgb(kNaN, 1.0f, 1.0f)));
}

TEST(Colour, BlendsThroughHsvTheShortWayRound) {
    struct Case {
        const char* what;
        Colour from;
        Colour to;
        float t;
        Colour expected;
    };
    // Hue takes the short way round: blue at 2/3 reaches red through 1, so halfway is 5/6,
    // magenta. White has no hue of its own and takes blue's; starting from its nominal 0 would
    // tint the halfway colour pink. Its saturation goes from 0 to 0.5, giving {0.5, 0.5, 1}.
    const Case cases[] = {
        {"red to green passes yellow", kRed, kGreen, 0.5f, {1, 1, 0, 1}},
        {"green to red passes yellow", kGreen, kRed, 0.5f, {1, 1, 0, 1}},
        {"blue to red passes magenta", kBlue, kRed, 0.5f, {1, 0, 1, 1}},
        {"red to blue passes magenta", kRed, kBlue, 0.5f, {1, 0, 1, 1}},
        {"white to blue keeps blue's hue", kWhite, kBlue, 0.5f, {0.5f, 0.5f, 1, 1}},
        {"alpha blends straight", {1, 0, 0, 0}, {1, 0, 0, 1}, 0.25f, {1, 0, 0, 0.25f}},
        {"t clamps high", kRed, kGreen, 3.0f, kGreen},
        {"t clamps low", kRed, kGreen, -3.0f, kRed},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ColourNear(c.expected, LerpHsv(c.from, c.to, c.t))) << c.what;
    }
    // Straight RGB blending goes through murky olive instead.
    EXPECT_TRUE(ColourNear({0.5f, 0.5f, 0, 1}, Lerp(kRed, kGreen, 0.5f)));
    // Exact equality: t is clamped to 1, and the end of the blend must be the target colour
    // without rounding noise.
    EXPECT_EQ(kGreen, Lerp(kRed, kGreen, 7.0f));
}

}  // namespace
}  // namespace platform
