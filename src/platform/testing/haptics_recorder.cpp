/*
 * Lists, counts and words the logged vibrations, working on a fresh copy of the events from the
 * LogRecorder base at each call.
 */
#include "platform/testing/haptics_recorder.h"

#include <fmt/format.h>

namespace platform::testing {

std::vector<HapticKind> HapticsRecorder::Kinds() const {
    std::vector<HapticKind> kinds;
    for (const HapticEvent& event : Events())
        kinds.push_back(event.kind);
    return kinds;
}

size_t HapticsRecorder::Count(HapticKind kind) const {
    return CountIf([kind](const HapticEvent& event) { return event.kind == kind; });
}

// A frame is listed once for each matching event, so two of the kind in frame 3 give 3 twice.
std::vector<uint64_t> HapticsRecorder::FramesOf(HapticKind kind) const {
    std::vector<uint64_t> frames;
    for (const HapticEvent& event : Events()) {
        if (event.kind == kind)
            frames.push_back(event.frame);
    }
    return frames;
}

std::string HapticsRecorder::Describe() const {
    return DescribeEach([](const HapticEvent& event) {
        return fmt::format("{}@{}", HapticKindName(event.kind), event.frame);
    });
}

}  // namespace platform::testing
