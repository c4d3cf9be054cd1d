#include "app/play_time.h"

#include <cmath>
#include <limits>

#include "platform/core/time.h"

namespace app {

uint64_t FramesOf(double seconds, int fps) {
    const double frames = platform::WholeFrames(seconds * fps);
    if (!(frames > 0))
        return 0;
    // 2^64 is exact as a double; converting anything at or past it would be undefined.
    constexpr double kBeyond = 18446744073709551616.0;
    return frames >= kBeyond ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(frames);
}

}  // namespace app
