/*
 * Registered sounds are held by reference and looked up again on each use, so one that has gone is
 * passed over, not called.
 */
#include "core/audio/SoundController.h"

namespace Managers::Controller {

void SoundController::RegistrationInController(Enumerators::SoundType type, Interfaces::ISoundCustom& sound) {
    _sounds[type].emplace_back(sound);
}

void SoundController::Reserve(Enumerators::SoundType type, std::size_t count) { _sounds[type].reserve(count); }

void SoundController::SetVolume(float volumePower) {
    // Only the inner list is copied: inserting a new type into a std::map leaves this walk valid.
    for (const auto& [type, sounds] : _sounds) {
        // A sound may register more sounds while it is scaled; walk a copy.
        const auto snapshot = sounds;
        for (const auto& entry : snapshot)
            if (Interfaces::ISoundCustom* sound = entry.Get()) sound->SetVolume(volumePower);
    }
}

std::vector<Interfaces::ISoundCustom*> SoundController::Sounds(Enumerators::SoundType type) const {
    return General::LiveEntries(_sounds, type);
}

} // namespace Managers::Controller
