#pragma once

#include <string>

#include "platform/media/audio_source.h"
#include "platform/scene/component.h"
#include "platform/core/handle.h"

/// A game sound source next to an engine audio source, marked as music or as effect. The game manager
/// registers one effect source as the shared one-shot source; gameplay plays clips on it. The sound layer
/// (switches, fades) builds on this class.
class TarnAudioSource : public platform::Component {
public:
    /// Music follows the music switch, everything else the effects switch.
    bool isMusic = false;
    /// The engine source on the same object, taken on creation; none when there is none.
    platform::Ref<platform::AudioSource> audioSource;

    void OnCreate() override;
    /// Plays `clip` once over whatever plays; does nothing without an engine source.
    void PlayOneShot(std::string clip);
};
