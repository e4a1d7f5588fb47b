/*
 * Passes play and stop requests on to a list of sounds, reached by a linear search on the name or
 * by a random index.
 */
#include "core/audio/SimpleSoundView.h"

#include "engine/base/Random.h"

namespace General {

void SimpleSoundView::Init() {
    for (const auto& sound : _soundCustoms) sound->Init();
}

SoundCustom* SimpleSoundView::Find(Enumerators::SoundName name) const {
    for (const auto& sound : _soundCustoms)
        if (sound->SoundName() == name) return sound.Get();
    return nullptr;
}

void SimpleSoundView::PlaySound(Enumerators::SoundName name) {
    if (SoundCustom* sound = Find(name)) sound->Play();
}

void SimpleSoundView::StopSound(Enumerators::SoundName name) {
    if (SoundCustom* sound = Find(name)) sound->Stop();
}

void SimpleSoundView::StopAll() {
    for (const auto& sound : _soundCustoms) sound->Stop();
}

void SimpleSoundView::PlayRandomSound() {
    StopAll();
    // Leaves before the draw, because an empty list has no valid index.
    if (_soundCustoms.empty()) return;
    // With 3 sounds the index must be 0, 1 or 2, so this relies on Range leaving out its upper
    // end.
    const int index = engine::Random::Range(0, static_cast<int>(_soundCustoms.size()));
    _soundCustoms[static_cast<std::size_t>(index)]->Play();
}

void PlayerSoundView::Init(Managers::Controller::PlayerController* /*controller*/) { SimpleSoundView::Init(); }

} // namespace General
