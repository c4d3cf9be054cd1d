/*
 * Wraps an engine audio source so that it obeys two stored switches, one for music and one for
 * effects. A source reads its switch when it is enabled and mutes itself if that is off; a later
 * change of a switch goes out through TarnSounds::mute to the sources of that kind. Calls on a
 * source without an engine source do nothing or return a neutral value. Fades share one tween, so
 * a new fade or a mute ends the running one.
 */
#include "frame/tarn_audio_source.h"

#include <functional>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/process.h"
#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// Reading has a side effect: an absent key is stored as 1. Any stored value but 1, such as 2,
// reads as off.
bool ReadSwitch(Process& process, const char* key) {
    PreferencesStore& prefs = process.Prefs();
    if (!prefs.HasKey(key))
        prefs.SetInt(key, 1);
    return prefs.GetInt(key, 1) == 1;
}

void ForEachSource(Process& process, const std::function<void(TarnAudioSource&)>& apply) {
    for (TarnAudioSource* source : process.GetWorld().FindObjectsOfType<TarnAudioSource>(true))
        apply(*source);
}

/// The source's volume eased to `to` over `seconds`; it dies with the source.
Tween FadeVolume(AudioSource& source, float to, float seconds) {
    AudioSource* target = &source;
    return TweenValue<float>(
        source, [target] { return target->Volume(); }, [target](float volume) { target->SetVolume(volume); },
        to, seconds);
}

}  // namespace

void TarnAudioSource::OnCreate() {
    audioSource = GetComponent<AudioSource>();
}

// Leaving a source unmuted here is enough when its switch is on, because SetFxState and
// SetMusicState also reach sources on inactive objects.
void TarnAudioSource::OnEnable() {
    Process* process = GetProcess();
    if (!process)
        return;
    const bool on = isMusic ? TarnSounds::musicState(*process) : TarnSounds::fxState(*process);
    if (!on)
        SetMute(true);
}

void TarnAudioSource::play() {
    if (AudioSource* source = audioSource.Get())
        source->Play();
}

void TarnAudioSource::PlayOneShot(std::string clip) {
    if (AudioSource* source = audioSource.Get())
        source->PlayOneShot(std::move(clip));
}

void TarnAudioSource::stop() {
    if (AudioSource* source = audioSource.Get())
        source->Stop();
}

void TarnAudioSource::pause() {
    if (AudioSource* source = audioSource.Get())
        source->Pause();
}

void TarnAudioSource::unPause() {
    if (AudioSource* source = audioSource.Get())
        source->UnPause();
}

bool TarnAudioSource::isPlaying() const {
    const AudioSource* source = audioSource.Get();
    return source && source->IsPlaying();
}

bool TarnAudioSource::mute() const {
    const AudioSource* source = audioSource.Get();
    return source && source->Muted();
}

void TarnAudioSource::SetMute(bool muted) {
    if (muted)
        mFade.Kill();
    if (AudioSource* source = audioSource.Get())
        source->SetMuted(muted);
}

float TarnAudioSource::pitch() const {
    const AudioSource* source = audioSource.Get();
    return source ? source->Pitch() : 1.0f;
}

void TarnAudioSource::SetPitch(float value) {
    if (AudioSource* source = audioSource.Get())
        source->SetPitch(value);
}

std::string TarnAudioSource::clip() const {
    const AudioSource* source = audioSource.Get();
    return source ? source->clip : std::string();
}

void TarnAudioSource::SetClip(std::string value) {
    if (AudioSource* source = audioSource.Get())
        source->clip = std::move(value);
}

// A muted source is not even started, so unmuting it later does not bring in this sound.
void TarnAudioSource::fadePlay(float seconds) {
    AudioSource* source = audioSource.Get();
    if (!source || source->Muted())
        return;
    source->Play();
    // Silence is set before the fade is built, so the rise goes from 0 to 1 whatever volume the
    // source had.
    source->SetVolume(0.0f);
    // Ends an earlier fade first; a running fadeStop would pull the volume down against this one.
    mFade.Kill();
    mFade = FadeVolume(*source, 1.0f, seconds);
}

void TarnAudioSource::fadeStop(float seconds) {
    AudioSource* source = audioSource.Get();
    if (!source || source->Muted())
        return;
    mFade.Kill();
    // The completion runs up to `seconds` later, so it holds a Ref and checks it again instead of
    // keeping the bare pointer. The volume stays at 0 after the stop, and play() does not raise
    // it; fadePlay does.
    const Ref<AudioSource> held = source;
    mFade = FadeVolume(*source, 0.0f, seconds).OnComplete([held] {
        if (AudioSource* live = held.Get())
            live->Stop();
    });
}

bool TarnSounds::fxState(Process& process) {
    return ReadSwitch(process, kFxStateKey);
}

void TarnSounds::SetFxState(Process& process, bool on) {
    // The second argument picks the kind: false is effects, true is music. The mute is the inverse
    // of the switch.
    mute(process, false, !on);
    process.Prefs().SetInt(kFxStateKey, on ? 1 : 0);
}

bool TarnSounds::musicState(Process& process) {
    return ReadSwitch(process, kMusicStateKey);
}

void TarnSounds::SetMusicState(Process& process, bool on) {
    mute(process, true, !on);
    process.Prefs().SetInt(kMusicStateKey, on ? 1 : 0);
}

void TarnSounds::mute(Process& process, bool isMusic, bool value) {
    ForEachSource(process, [isMusic, value](TarnAudioSource& source) {
        if (source.isMusic == isMusic)
            source.SetMute(value);
    });
}

void TarnSounds::stop(Process& process, bool isMusic) {
    ForEachSource(process, [isMusic](TarnAudioSource& source) {
        if (source.isMusic == isMusic)
            source.stop();
    });
}

void TarnSounds::pause(Process& process) {
    ForEachSource(process, [](TarnAudioSource& source) { source.pause(); });
}

void TarnSounds::unPause(Process& process) {
    ForEachSource(process, [](TarnAudioSource& source) { source.unPause(); });
}
