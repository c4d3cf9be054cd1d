/*
 * Gives tests a window onto the process-wide audio log. The constructor remembers how long the log
 * already was, and later queries read on from that position. Events() cuts out that slice as a
 * copy, and the filters, counters and text form are built on it, so they share one starting point.
 * The log is looked up through the current process on every call, so a process must be current at
 * construction and at each query.
 */
#include "platform/testing/audio_recorder.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/scene/process.h"

namespace platform::testing {

namespace {

const std::vector<AudioEvent>& AllEvents() {
    return Process::Current()->Statics<AudioLog>().Events();
}

}  // namespace

AudioRecorder::AudioRecorder() : mStart(AllEvents().size()) {}

// With mStart at 5 and 8 events logged, this returns the last 3. They are copies, so the result is
// unaffected by later audio calls.
std::vector<AudioEvent> AudioRecorder::Events() const {
    const std::vector<AudioEvent>& all = AllEvents();
    // The log may have been cleared since: then everything in it is new.
    const size_t start = std::min(mStart, all.size());
    return {all.begin() + static_cast<std::ptrdiff_t>(start), all.end()};
}

std::vector<std::string> AudioRecorder::OneShotClips() const {
    std::vector<std::string> clips;
    for (const AudioEvent& event : Events()) {
        if (event.action == AudioAction::OneShot)
            clips.push_back(event.clip);
    }
    return clips;
}

size_t AudioRecorder::OneShots(std::string_view clip) const {
    // Kept in a local because begin() and end() must come from the same vector; two Events() calls
    // would give two unrelated copies.
    const std::vector<AudioEvent> events = Events();
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const AudioEvent& event) {
        return event.action == AudioAction::OneShot && event.clip == clip;
    }));
}

size_t AudioRecorder::Heard(std::string_view clip) const {
    const std::vector<AudioEvent> events = Events();
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const AudioEvent& event) {
        return event.action == AudioAction::OneShot && event.clip == clip && !event.muted;
    }));
}

size_t AudioRecorder::Count(AudioAction action, std::string_view sourceName) const {
    const std::vector<AudioEvent> events = Events();
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const AudioEvent& event) {
        return event.action == action && event.source == sourceName;
    }));
}

std::string AudioRecorder::Describe() const {
    std::string text;
    for (const AudioEvent& event : Events()) {
        if (!text.empty())
            text += ", ";
        text += fmt::format("{} {} on {}@{}{}", AudioActionName(event.action), event.clip, event.source,
                            event.frame, event.muted ? " (muted)" : "");
    }
    return text.empty() ? "(none)" : text;
}

}  // namespace platform::testing
