/*
 * Answers questions about the logged audio calls by filtering the events that the LogRecorder base
 * copies out anew for each question, so one recorder can be asked again after further steps.
 */
#include "platform/testing/audio_recorder.h"

#include <fmt/format.h>

namespace platform::testing {

std::vector<std::string> AudioRecorder::OneShotClips() const {
    std::vector<std::string> clips;
    for (const AudioEvent& event : Events()) {
        if (event.action == AudioAction::OneShot)
            clips.push_back(event.clip);
    }
    return clips;
}

size_t AudioRecorder::OneShots(std::string_view clip) const {
    return CountIf(
        [&](const AudioEvent& event) { return event.action == AudioAction::OneShot && event.clip == clip; });
}

size_t AudioRecorder::Heard(std::string_view clip) const {
    // Goes by the mute flag kept in the event, so muting or destroying the source afterwards does
    // not change the count.
    return CountIf([&](const AudioEvent& event) {
        return event.action == AudioAction::OneShot && event.clip == clip && !event.muted;
    });
}

size_t AudioRecorder::Count(AudioAction action, std::string_view sourceName) const {
    return CountIf(
        [&](const AudioEvent& event) { return event.action == action && event.source == sourceName; });
}

std::string AudioRecorder::Describe() const {
    return DescribeEach([](const AudioEvent& event) {
        return fmt::format("{} {} on {}@{}{}", AudioActionName(event.action), event.clip, event.source,
                           event.frame, event.muted ? " (muted)" : "");
    });
}

}  // namespace platform::testing
