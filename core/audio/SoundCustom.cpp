/*
 * Wraps an audio source as a named sound that scales its volume from a remembered start value.
 */
#include "core/audio/SoundCustom.h"

#include <utility>

namespace General {

SoundCustom::SoundCustom() : _soundCustom(std::make_unique<Managers::Controller::SoundController>()) {}

SoundCustom::SoundCustom(Enumerators::SoundType soundType, Enumerators::SoundName soundName,
                         engine::Ref<engine::AudioSource> audioSource)
    : _soundType(soundType), _soundName(soundName), _audioSource(std::move(audioSource)),
      _soundCustom(std::make_unique<Managers::Controller::SoundController>()) {}

void SoundCustom::Init() {
    // A later Init takes the volume as it is then, scaled or not, as the new start.
    _startVolume = _audioSource->volume();
    Registration();
    _isInit = true;
}

void SoundCustom::Registration() { _soundCustom->RegistrationInController(_soundType, *this); }

void SoundCustom::Play() { _audioSource->Play(); }

void SoundCustom::Stop() { _audioSource->Stop(); }

void SoundCustom::Pause() { _audioSource->Pause(); }

// Scaling from the start volume keeps repeated calls from compounding: with a start of 0.8,
// calling this twice with 0.5 gives 0.4 both times.
void SoundCustom::SetVolume(float volumePower) { _audioSource->SetVolume(_startVolume * volumePower); }

} // namespace General
