/*
 * Keeps the playback state of a sound source and mirrors its changes into the process's AudioLog.
 * Play and PlayOneShot first pass through Accept, while Stop, Pause and UnPause check only the
 * playing and paused flags and return silently when there is nothing to change. State is updated
 * before Record appends the event with the current frame and mute flag. One-shots live in their
 * own list and leave the playing state alone.
 */
#include "platform/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"

namespace platform {

bool AudioSource::Accept(AudioAction action, const std::string& what) {
    if (GetWorld() && IsActiveAndEnabled())
        return true;
    // A source without a world is refused silently, because the log that would carry the warning
    // belongs to the world.
    if (World* world = GetWorld()) {
        world->GetLog().Warning(fmt::format("[AUDIO] source '{}' is not active: {} of '{}' refused",
                                            GetGameObject().Name(), AudioActionName(action), what));
    }
    return false;
}

void AudioSource::Record(AudioAction action, const std::string& recordedClip) {
    // A source outside any world (a template's) is heard by no one.
    if (!GetWorld())
        return;
    Process* process = GetProcess();
    if (!process)
        return;
    process->Statics<AudioLog>().Record({action, GetGameObject().Name(), GetHandle(), recordedClip,
                                         GetWorld()->GetClock().FrameCount(), mMute});
}

void AudioSource::Play() {
    if (!Accept(AudioAction::Play, clip))
        return;
    // There is no check for a clip already playing: a second Play counts and is recorded again,
    // and it also ends a pause.
    mPlaying = true;
    mPaused = false;
    ++mPlayCount;
    Record(AudioAction::Play, clip);
}

void AudioSource::Stop() {
    if (!mPlaying)
        return;
    mPlaying = false;
    mPaused = false;
    Record(AudioAction::Stop, clip);
}

void AudioSource::Pause() {
    if (!mPlaying || mPaused)
        return;
    mPaused = true;
    Record(AudioAction::Pause, clip);
}

void AudioSource::UnPause() {
    if (!mPlaying || !mPaused)
        return;
    mPaused = false;
    Record(AudioAction::Resume, clip);
}

void AudioSource::PlayOneShot(std::string oneShotClip, float volumeScale) {
    if (!Accept(AudioAction::OneShot, oneShotClip))
        return;
    mOneShots.push_back({oneShotClip, GetWorld()->GetClock().FrameCount(), mMute, volumeScale});
    Record(AudioAction::OneShot, oneShotClip);
}

void AudioSource::ReportBad(const char* what, float value) {
    if (World* world = GetWorld()) {
        // The text of `what` selects the kept value: exactly "volume" reports mVolume, anything
        // else reports mPitch.
        world->GetLog().Error(fmt::format("[AUDIO] source '{}': {} {} is not a number; kept {}",
                                          GetGameObject().Name(), what, value,
                                          std::string_view(what) == "volume" ? mVolume : mPitch));
    }
}

void AudioSource::SetVolume(float volume) {
    // NaN has to be caught before the clamp, since its comparisons are all false and std::clamp
    // would hand it through. Infinities need no such check; they land on a bound.
    if (std::isnan(volume)) {
        ReportBad("volume", volume);
        return;
    }
    mVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (std::isnan(pitch)) {
        ReportBad("pitch", pitch);
        return;
    }
    mPitch = std::clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::OnEnable() {
    // Play goes through Accept, so the component must already count as active and enabled when
    // this hook runs.
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

Tween TweenVolume(AudioSource& source, float to, double duration) {
    // Both lambdas hold the source by reference, so they may run only while it exists. Values pass
    // through SetVolume, so a target of 2 cannot lift the volume above 1.
    return TweenValue<float>(
        source, [&source] { return source.Volume(); }, [&source](float value) { source.SetVolume(value); },
        to, duration);
}

}  // namespace platform
