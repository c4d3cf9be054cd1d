#pragma once

#include <string>

#include "platform/core/handle.h"
#include "platform/media/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/tweens/tween.h"

namespace platform {
class Process;
}

/// A game sound source next to an engine audio source, marked as music or as effect; it follows the
/// stored sound switches (TarnSounds). The game manager registers one effect source as the shared one-shot
/// source; gameplay plays clips on it. It lives in the frame, below the presentation, because the game
/// manager registers it.
class TarnAudioSource : public platform::Component {
public:
    /// Music follows the music switch, everything else the effects switch.
    bool isMusic = false;
    /// The engine source on the same object, taken on creation; none when there is none.
    platform::Ref<platform::AudioSource> audioSource;

    void OnCreate() override;
    /// A source whose switch is off is muted; nothing is unmuted here.
    void OnEnable() override;

    void play();
    /// Plays `clip` once over whatever plays; does nothing without an engine source.
    void PlayOneShot(std::string clip);
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool mute() const;
    /// Muting first stops a running volume fade.
    void SetMute(bool muted);
    float pitch() const;
    void SetPitch(float value);
    std::string clip() const;
    void SetClip(std::string value);
    /// Unless muted: plays from silence, rising to full volume over `seconds`.
    void fadePlay(float seconds);
    /// Unless muted: falls to silence over `seconds`, then stops.
    void fadeStop(float seconds);

private:
    platform::Tween mFade;
};

/// The two stored sound switches and what they do to every game source of the process, those on inactive
/// objects included. Integer "fxState" and "musicState": 1 on, anything else off, absent on (and stored so).
class TarnSounds {
public:
    static constexpr const char* kFxStateKey = "fxState";
    static constexpr const char* kMusicStateKey = "musicState";

    static bool fxState(platform::Process& process);
    /// Mutes or unmutes every effect source, then stores the switch.
    static void SetFxState(platform::Process& process, bool on);
    static bool musicState(platform::Process& process);
    /// Mutes or unmutes every music source, then stores the switch.
    static void SetMusicState(platform::Process& process, bool on);
    /// Sets the mute of every source of that kind.
    static void mute(platform::Process& process, bool isMusic, bool value);
    /// Stops every source of that kind.
    static void stop(platform::Process& process, bool isMusic);
    static void pause(platform::Process& process);
    static void unPause(platform::Process& process);
};
