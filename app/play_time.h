#pragma once

#include <cstdint>

namespace app {

/// The longest play a run or a script step may name: longer is a typo, and its frame count would not fit
/// the loop.
inline constexpr double kMaxPlaySeconds = 1e9;

/// Whole frames at `fps` covering `seconds` of play, rounded up with the engine's time slack (1.0 s at
/// 60 fps is 60 frames). Checked: NaN and negative times give 0, and nothing beyond the range of the
/// result is ever converted.
uint64_t FramesOf(double seconds, int fps);

}  // namespace app
