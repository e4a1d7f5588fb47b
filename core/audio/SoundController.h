#pragma once
// SoundController: a registry of sounds by SoundType that can scale the volume of every
// registered sound. Registrations are kept in order and never checked for duplicates: a
// sound registered twice is listed twice. Entries whose component has been destroyed are
// skipped.

#include <cstddef>
#include <map>
#include <vector>

#include "common/Enumerators.h"
#include "core/audio/ISoundCustom.h"
#include "core/services/IController.h"
#include "core/tools/InterfaceRef.h"

namespace Managers::Controller {

class SoundController final : public Interfaces::IController {
public:
    bool IsInit() const override { return _isInit; }
    void Init() override { _isInit = true; }
    void Dispose() override {}
    // Empties the registry.
    void ResetAll() override { _sounds.clear(); }

    // Appends `sound` to the list of `type`, creating the list when there is none.
    void RegistrationInController(Enumerators::SoundType type, Interfaces::ISoundCustom& sound);
    // Creates the list of `type` when there is none and gives it room for `count`
    // registrations, so that they allocate nothing. An empty list registers no sound: the
    // read-outs and SetVolume are as without it.
    void Reserve(Enumerators::SoundType type, std::size_t count);
    // SetVolume(volumePower) on every registered sound: type by type in the order of the
    // types, within a type in registration order.
    void SetVolume(float volumePower);

    // The live sounds registered under `type`, in registration order (repeats included).
    std::vector<Interfaces::ISoundCustom*> Sounds(Enumerators::SoundType type) const;

private:
    bool _isInit = false;
    std::map<Enumerators::SoundType, std::vector<General::InterfaceRef<Interfaces::ISoundCustom>>> _sounds;
};

} // namespace Managers::Controller
