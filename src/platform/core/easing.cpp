/*
 * Turns normalised time into eased progress and maps eases to and from their text names. Evaluate
 * settles the ends and NaN, then passes times strictly between 0 and 1 to Shape, which picks the
 * formula and leans on OutBounce for the bounce family. One constant table serves both name
 * lookups: ParseEase searches it and EaseName indexes it, so its order must match the enum.
 * Nothing here keeps state between calls.
 */
#include "platform/core/easing.h"

#include <array>
#include <cmath>
#include <utility>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct EaseEntry {
    Ease ease;
    std::string_view name;
};

// Kept in enum order so EaseName can index straight in; the easing tests check that every entry lines up.
constexpr std::array<EaseEntry, 31> kEases{{
    {Ease::Linear, "linear"},
    {Ease::InSine, "in-sine"},
    {Ease::OutSine, "out-sine"},
    {Ease::InOutSine, "in-out-sine"},
    {Ease::InQuad, "in-quad"},
    {Ease::OutQuad, "out-quad"},
    {Ease::InOutQuad, "in-out-quad"},
    {Ease::InCubic, "in-cubic"},
    {Ease::OutCubic, "out-cubic"},
    {Ease::InOutCubic, "in-out-cubic"},
    {Ease::InQuart, "in-quart"},
    {Ease::OutQuart, "out-quart"},
    {Ease::InOutQuart, "in-out-quart"},
    {Ease::InQuint, "in-quint"},
    {Ease::OutQuint, "out-quint"},
    {Ease::InOutQuint, "in-out-quint"},
    {Ease::InExpo, "in-expo"},
    {Ease::OutExpo, "out-expo"},
    {Ease::InOutExpo, "in-out-expo"},
    {Ease::InCirc, "in-circ"},
    {Ease::OutCirc, "out-circ"},
    {Ease::InOutCirc, "in-out-circ"},
    {Ease::InBack, "in-back"},
    {Ease::OutBack, "out-back"},
    {Ease::InOutBack, "in-out-back"},
    {Ease::InElastic, "in-elastic"},
    {Ease::OutElastic, "out-elastic"},
    {Ease::InOutElastic, "in-out-elastic"},
    {Ease::InBounce, "in-bounce"},
    {Ease::OutBounce, "out-bounce"},
    {Ease::InOutBounce, "in-out-bounce"},
}};

// Runs at compile time, so a swapped row stops the build. A dropped row does too: it leaves a
// zeroed last entry, which reads as Linear at index 30. A new Ease needs both a row and a larger
// array size.
constexpr bool EntriesInEnumOrder() {
    for (std::size_t i = 0; i < kEases.size(); ++i) {
        if (static_cast<std::size_t>(kEases[i].ease) != i) {
            return false;
        }
    }
    return true;
}
static_assert(EntriesInEnumOrder(), "kEases must list every Ease in declaration order");

// Four parabolas of equal curvature, each reaching 1 where it meets the next. kScale is kSpan
// squared, so the first arc hits exactly 1 at t = 1 / 2.75. Changing one constant alone opens a
// jump between arcs.
double OutBounce(double t) {
    constexpr double kScale = 7.5625;
    constexpr double kSpan = 2.75;
    if (t < 1.0 / kSpan) {
        return kScale * t * t;
    }
    if (t < 2.0 / kSpan) {
        // Recentres t on the arc's lowest point, whose height is the constant added below. For t =
        // 0.5 the offset is -0.125 / 2.75, giving 0.015625 + 0.75 = 0.765625.
        t -= 1.5 / kSpan;
        return kScale * t * t + 0.75;
    }
    if (t < 2.5 / kSpan) {
        t -= 2.25 / kSpan;
        return kScale * t * t + 0.9375;
    }
    t -= 2.625 / kSpan;
    return kScale * t * t + 0.984375;
}

// Formulas for t strictly inside (0, 1); Evaluate pins the ends, which several curves only approach.
double Shape(Ease ease, double t) {
    constexpr double kBack = kBackOvershoot;
    // Each half of an in-out curve is scaled by one half, which would also shrink the overshoot.
    // The larger constant swings about 0.2 before halving, so roughly 10% remains.
    constexpr double kBackInOut = kBack * 1.525;
    // One wobble spans 3 units of 10t, or 0.3 of the tween; the in-out version below spans 4.5
    // units of 20t, or 0.225.
    constexpr double kElastic = 2.0 * kPi / 3.0;
    constexpr double kElasticInOut = 2.0 * kPi / 4.5;
    // Time left. An out curve is its in curve turned about the centre: 1 - in(u).
    const double u = 1.0 - t;
    const bool firstHalf = t < 0.5;
    const double rise = 2.0 * t;        // 0..1 over the first half
    const double fall = 2.0 - 2.0 * t;  // 1..0 over the second half
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return (1.0 - std::cos(kPi * t)) / 2.0;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0 - u * u;
        case Ease::InOutQuad:
            // The halves meet at 0.5: t = 0.25 gives rise 0.5 and 0.125, while t = 0.75 gives fall
            // 0.5 and 0.875.
            return firstHalf ? rise * rise / 2.0 : 1.0 - fall * fall / 2.0;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0 - u * u * u;
        case Ease::InOutCubic:
            return firstHalf ? std::pow(rise, 3) / 2.0 : 1.0 - std::pow(fall, 3) / 2.0;
        case Ease::InQuart:
            return std::pow(t, 4);
        case Ease::OutQuart:
            return 1.0 - std::pow(u, 4);
        case Ease::InOutQuart:
            return firstHalf ? std::pow(rise, 4) / 2.0 : 1.0 - std::pow(fall, 4) / 2.0;
        case Ease::InQuint:
            return std::pow(t, 5);
        case Ease::OutQuint:
            return 1.0 - std::pow(u, 5);
        case Ease::InOutQuint:
            return firstHalf ? std::pow(rise, 5) / 2.0 : 1.0 - std::pow(fall, 5) / 2.0;
        case Ease::InExpo:
            // Near t = 0 this tends to 2^-10, about 0.001, not 0, so it relies on Evaluate for an
            // exact start.
            return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return firstHalf ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                             : (2.0 - std::pow(2.0, 10.0 - 20.0 * t)) / 2.0;
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - u * u);
        case Ease::InOutCirc:
            return firstHalf ? (1.0 - std::sqrt(1.0 - rise * rise)) / 2.0
                             : (1.0 + std::sqrt(1.0 - fall * fall)) / 2.0;
        case Ease::InBack:
            // Negative until t passes kBack / (kBack + 1), about 0.63; the lowest point, near t =
            // 0.42, is about -0.1.
            return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0 - ((kBack + 1.0) * u * u * u - kBack * u * u);
        case Ease::InOutBack:
            return firstHalf ? rise * rise * ((kBackInOut + 1.0) * rise - kBackInOut) / 2.0
                             : 1.0 - fall * fall * ((kBackInOut + 1.0) * fall - kBackInOut) / 2.0;
        case Ease::InElastic:
            // The 10.75 shift puts the sine at -1 when t reaches 1, so the curve arrives at
            // exactly 1 on a crest.
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * kElastic);
        case Ease::OutElastic:
            return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * kElastic) + 1.0;
        case Ease::InOutElastic:
            return firstHalf
                       ? -std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut) / 2.0
                       : std::pow(2.0, 10.0 - 20.0 * t) * std::sin((20.0 * t - 11.125) * kElasticInOut) /
                                 2.0 +
                             1.0;
        case Ease::InBounce:
            return 1.0 - OutBounce(u);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Plays the mirrored bounce in the lower half and the plain one in the upper; both
            // give 0.5 at the middle, where OutBounce receives 0.
            return firstHalf ? (1.0 - OutBounce(1.0 - rise)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // An out-of-range enum value from bad data moves like linear rather than freezing the tween.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Written as a negated test so that NaN, which fails every comparison, also lands here.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return static_cast<float>(Shape(ease, static_cast<double>(t)));
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (const EaseEntry& entry : kEases) {
        // Exact match, case included: "In-Sine" finds nothing.
        if (entry.name == name) {
            return entry.ease;
        }
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    // A negative enum value becomes a huge unsigned index, so the single upper-bound test below
    // covers both directions. The returned view points at a string literal and stays valid for the
    // whole run.
    const auto index = static_cast<std::size_t>(ease);
    return index < kEases.size() ? kEases[index].name : std::string_view("linear");
}

}  // namespace platform
