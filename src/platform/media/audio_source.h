#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/audio_log.h"
#include "platform/scene/component.h"
#include "platform/scene/tweens/tween.h"

namespace platform {

/// One one-shot played on a source.
struct OneShot {
    std::string clip;
    uint64_t frame = 0;
    /// Recorded although nothing was heard.
    bool muted = false;
    float volumeScale = 1.0f;
};

/// A sound source as recorded state; nothing is heard headless. Play and one-shots on a source that is not
/// active and enabled are refused with a warning, as a real device refuses them. Every accepted call that
/// changes something is also written to the process's AudioLog. Disabling or deactivating the source stops it
/// (unrecorded); `playOnAwake` starts it again each time it becomes active and enabled.
class AudioSource : public Component {
public:
    static constexpr ComponentCategory kCategory = ComponentCategory::Other;

    /// The clip Play starts.
    std::string clip;
    bool playOnAwake = false;
    bool loop = false;

    /// Starts the clip from its beginning (also from a pause).
    void Play();
    void Stop();
    /// Holds a playing clip where it is.
    void Pause();
    /// Carries on after a pause.
    void UnPause();
    /// Playing and not paused.
    bool IsPlaying() const { return mPlaying && !mPaused; }
    bool IsPaused() const { return mPlaying && mPaused; }
    /// Plays a clip once over whatever plays; recorded even when muted.
    void PlayOneShot(std::string oneShotClip, float volumeScale = 1.0f);
    const std::vector<OneShot>& OneShots() const { return mOneShots; }
    /// Times Play was accepted.
    int PlayCount() const { return mPlayCount; }

    bool Muted() const { return mMute; }
    /// Silences without stopping: a muted source keeps playing and recording.
    void SetMuted(bool muted) { mMute = muted; }
    /// In [0, 1].
    float Volume() const { return mVolume; }
    /// Clamped to [0, 1]; a value that is not a number is reported and ignored.
    void SetVolume(float volume);
    /// In [-3, 3]; 1 is normal speed.
    float Pitch() const { return mPitch; }
    /// Clamped to [-3, 3]; a value that is not a number is reported and ignored.
    void SetPitch(float pitch);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterMediaTypes();

    bool Accept(AudioAction action, const std::string& what);
    void Record(AudioAction action, const std::string& recordedClip);
    void ReportBad(const char* what, float value);

    float mVolume = 1.0f;
    float mPitch = 1.0f;
    bool mMute = false;
    bool mPlaying = false;
    bool mPaused = false;
    int mPlayCount = 0;
    std::vector<OneShot> mOneShots;
};

/// Fades a source's volume (a fade belongs to the source: KillTweens on it stops the fade).
Tween TweenVolume(AudioSource& source, float to, double duration);

}  // namespace platform
