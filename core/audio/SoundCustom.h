#pragma once
// SoundCustom: one named sound of the game on an audio source of the scene.
//
// Each SoundCustom makes a SoundController of its own when it is constructed and registers
// with that one only (once per Init), so the gameplay manager's SoundController receives no
// registrations from it. Init takes the audio source's volume at that moment as the start
// volume that SetVolume scales; before any Init the start volume is 1.
//
// The own controller is made with room for the first registration: the first Init, which
// the win popup runs when it first shows in the middle of a game, allocates nothing. Each
// further Init still lists the sound once more.

#include <memory>

#include "common/Enumerators.h"
#include "core/audio/ISoundCustom.h"
#include "core/audio/SoundController.h"
#include "engine/base/Ref.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Component.h"

namespace General {

class SoundCustom : public engine::Component, public Managers::Interfaces::ISoundCustom {
public:
    SoundCustom();
    // The fields a template sets.
    SoundCustom(Enumerators::SoundType soundType, Enumerators::SoundName soundName,
                engine::Ref<engine::AudioSource> audioSource);

    Enumerators::SoundName SoundName() const noexcept { return _soundName; }
    bool IsInit() const noexcept { return _isInit; }

    // Takes the start volume, registers with the sound's own controller, then reads as set
    // up. The audio source must be there.
    void Init();

    // Start, stop or pause the audio source (a NullReferenceException without one).
    void Play() override;
    void Stop() override;
    void Pause() override;
    // The audio source's volume becomes the start volume times `volumePower`.
    void SetVolume(float volumePower) override;

    // The controller this sound registers with.
    const Managers::Controller::SoundController& Controller() const noexcept { return *_soundCustom; }

private:
    void Registration();

    Enumerators::SoundType _soundType = Enumerators::SoundType::Unknown;
    Enumerators::SoundName _soundName = Enumerators::SoundName::Unknown;
    bool _isInit = false;
    engine::Ref<engine::AudioSource> _audioSource;
    float _startVolume = 1.0f;
    std::unique_ptr<Managers::Controller::SoundController> _soundCustom;
};

} // namespace General
