/*
 * Counts and lists vibrations logged since construction, using a start index into the process-wide
 * haptics log instead of clearing that log, so several recorders can run side by side. Events()
 * copies the slice after that index and the other queries filter or format the copy. Both the
 * constructor and the queries need a current process.
 */
#include "platform/testing/haptics_recorder.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/scene/process.h"

namespace platform::testing {

namespace {

const std::vector<HapticEvent>& AllEvents() {
    return Process::Current()->Statics<HapticsLog>().Events();
}

}  // namespace

// Events already in the log stay out of view: if it holds 4, the next vibration has index 4 and is
// the first one reported.
HapticsRecorder::HapticsRecorder() : mStart(AllEvents().size()) {}

std::vector<HapticEvent> HapticsRecorder::Events() const {
    const std::vector<HapticEvent>& all = AllEvents();
    // The log may have been cleared since: then everything in it is new.
    const size_t start = std::min(mStart, all.size());
    return {all.begin() + static_cast<std::ptrdiff_t>(start), all.end()};
}

std::vector<HapticKind> HapticsRecorder::Kinds() const {
    std::vector<HapticKind> kinds;
    for (const HapticEvent& event : Events())
        kinds.push_back(event.kind);
    return kinds;
}

size_t HapticsRecorder::Count(HapticKind kind) const {
    const std::vector<HapticEvent> events = Events();
    return static_cast<size_t>(std::count_if(
        events.begin(), events.end(), [kind](const HapticEvent& event) { return event.kind == kind; }));
}

// A kind played twice in one frame yields that frame number twice, so the size of the result
// equals Count(kind).
std::vector<uint64_t> HapticsRecorder::FramesOf(HapticKind kind) const {
    std::vector<uint64_t> frames;
    for (const HapticEvent& event : Events()) {
        if (event.kind == kind)
            frames.push_back(event.frame);
    }
    return frames;
}

std::string HapticsRecorder::Describe() const {
    std::string text;
    for (const HapticEvent& event : Events()) {
        if (!text.empty())
            text += ", ";
        text += fmt::format("{}@{}", HapticKindName(event.kind), event.frame);
    }
    return text.empty() ? "(none)" : text;
}

}  // namespace platform::testing
