/*
 * Playback goes straight to the audio source, while volume is worked out from the level captured
 * at Init, so repeated scaling does not compound.
 */
#include "core/audio/SoundCustom.h"

#include <utility>

namespace General {

namespace {

// The sound's own controller, with room for the registration of its first Init.
std::unique_ptr<Managers::Controller::SoundController> OwnController(Enumerators::SoundType type) {
    auto controller = std::make_unique<Managers::Controller::SoundController>();
    controller->Reserve(type, 1);
    return controller;
}

} // namespace

SoundCustom::SoundCustom() : _soundCustom(OwnController(_soundType)) {}

SoundCustom::SoundCustom(Enumerators::SoundType soundType, Enumerators::SoundName soundName,
                         engine::Ref<engine::AudioSource> audioSource)
    : _soundType(soundType), _soundName(soundName), _audioSource(std::move(audioSource)),
      _soundCustom(OwnController(soundType)) {}

void SoundCustom::Init() {
    // Running Init again after a scaling takes the scaled level as the new start volume.
    _startVolume = _audioSource->volume();
    Registration();
    _isInit = true;
}

void SoundCustom::Registration() { _soundCustom->RegistrationInController(_soundType, *this); }

void SoundCustom::Play() { _audioSource->Play(); }

void SoundCustom::Stop() { _audioSource->Stop(); }

void SoundCustom::Pause() { _audioSource->Pause(); }

// With a start volume of 0.8, a power of 0.5 gives 0.4 however often it is applied, and a power of
// 1 restores 0.8.
void SoundCustom::SetVolume(float volumePower) { _audioSource->SetVolume(_startVolume * volumePower); }

} // namespace General
