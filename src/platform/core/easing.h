#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// Shape of a tween over its normalised time.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease every tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// How far a back ease swings past its ends, in the usual units (about 10% overshoot).
inline constexpr float kBackOvershoot = 1.70158f;

/// Eased progress for t in [0, 1] (clamped; NaN counts as 0); exactly 0 at 0 and 1 at 1. Back and elastic
/// eases leave [0, 1] in between.
float Evaluate(Ease ease, float t);
/// Ease named in kebab case as data files write it ("linear", "in-sine", "in-out-back"); none if unknown.
std::optional<Ease> ParseEase(std::string_view name);
/// Kebab-case name of an ease, as ParseEase reads it; an out-of-range value reads "linear", as it moves.
std::string_view EaseName(Ease ease);

}  // namespace platform
