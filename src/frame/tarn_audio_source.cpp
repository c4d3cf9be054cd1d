/*
 * Forwards clips to the engine audio source found on the same object at creation.
 */
#include "frame/tarn_audio_source.h"

#include "platform/scene/game_object.h"

void TarnAudioSource::OnCreate() {
    audioSource = GetComponent<platform::AudioSource>();
}

void TarnAudioSource::PlayOneShot(std::string clip) {
    if (platform::AudioSource* source = audioSource.Get())
        source->PlayOneShot(std::move(clip));
}
