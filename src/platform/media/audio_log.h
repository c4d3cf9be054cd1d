#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"

namespace platform {

/// What an audio source was told to do.
enum class AudioAction : int32_t { Play, Stop, Pause, Resume, OneShot };

/// One recorded audio call.
struct AudioEvent {
    AudioAction action = AudioAction::Play;
    /// The source's object name and handle (the handle reads none once the source is gone).
    std::string source;
    Handle sourceHandle;
    std::string clip;
    uint64_t frame = 0;
    /// Muted sources are recorded too; nothing is heard from them.
    bool muted = false;
};

/// Every audio call of the process, scene-wide and in call order, surviving the sources that made them.
/// Reach it through the process's statics: `process.Statics<AudioLog>()`.
class AudioLog {
public:
    void Record(AudioEvent event) { mEvents.push_back(std::move(event)); }
    const std::vector<AudioEvent>& Events() const { return mEvents; }
    /// Calls of one action, of one clip unless `clip` is empty.
    size_t Count(AudioAction action, std::string_view clip = {}) const;
    /// One-shots of the clip that could be heard (the source was not muted).
    size_t HeardCount(std::string_view clip) const;
    void Clear() { mEvents.clear(); }

private:
    std::vector<AudioEvent> mEvents;
};

/// Lower-case name of an action, for messages.
std::string_view AudioActionName(AudioAction action);

}  // namespace platform
