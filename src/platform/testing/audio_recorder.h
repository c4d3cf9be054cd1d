#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/audio_log.h"
#include "platform/testing/detail/log_recorder.h"

namespace platform::testing {

/// The audio calls of the running process from the recorder's creation on, scene-wide, including those of
/// sources destroyed since.
class AudioRecorder : public detail::LogRecorder<AudioLog, AudioEvent> {
public:
    /// Clips of the one-shots, in order, muted ones included.
    std::vector<std::string> OneShotClips() const;
    /// One-shots of the clip, muted ones included.
    size_t OneShots(std::string_view clip) const;
    /// One-shots of the clip from sources that were not muted.
    size_t Heard(std::string_view clip) const;
    /// Calls of one action on sources with this object name.
    size_t Count(AudioAction action, std::string_view sourceName) const;
    /// "one-shot pop on Sfx@4 (muted), play music on Music@1", for failure messages.
    std::string Describe() const;
};

}  // namespace platform::testing
