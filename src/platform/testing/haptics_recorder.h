#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/haptics.h"
#include "platform/testing/detail/log_recorder.h"

namespace platform::testing {

/// The vibrations of the running process from the recorder's creation on, so a test sees only what its
/// own steps caused.
class HapticsRecorder : public detail::LogRecorder<HapticsLog, HapticEvent> {
public:
    std::vector<HapticKind> Kinds() const;
    size_t Count(HapticKind kind) const;
    /// Frames in which the kind was played, in order.
    std::vector<uint64_t> FramesOf(HapticKind kind) const;
    /// "light@3, success@9", for failure messages.
    std::string Describe() const;
};

}  // namespace platform::testing
