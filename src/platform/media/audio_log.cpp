/*
 * Answers counting queries by scanning the recorded events on each call, so a result covers
 * whatever has been recorded since the last Clear.
 */
#include "platform/media/audio_log.h"

#include <algorithm>

namespace platform {

size_t AudioLog::Count(AudioAction action, std::string_view clip) const {
    return static_cast<size_t>(std::count_if(mEvents.begin(), mEvents.end(), [&](const AudioEvent& event) {
        return event.action == action && (clip.empty() || event.clip == clip);
    }));
}

size_t AudioLog::HeardCount(std::string_view clip) const {
    return static_cast<size_t>(std::count_if(mEvents.begin(), mEvents.end(), [&](const AudioEvent& event) {
        // The muted flag is the one stored with the event, so muting the source later does not
        // change past counts. An empty clip is no wildcard here, unlike in Count.
        return event.action == AudioAction::OneShot && event.clip == clip && !event.muted;
    }));
}

std::string_view AudioActionName(AudioAction action) {
    switch (action) {
        case AudioAction::Play:
            return "play";
        case AudioAction::Stop:
            return "stop";
        case AudioAction::Pause:
            return "pause";
        case AudioAction::Resume:
            return "resume";
        case AudioAction::OneShot:
            return "one-shot";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

}  // namespace platform
