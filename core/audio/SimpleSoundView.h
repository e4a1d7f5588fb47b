#pragma once
// SimpleSoundView: the sounds of a character or an object, played and stopped by SoundName.
// Look-ups by name take the first sound of the list with that name; a name that no sound
// carries does nothing. Sounds are set up only when the owner calls Init.
//
// PlayerSoundView and NpcSoundView are the same view as a module of the player's and of an
// NPC's views.

#include <utility>
#include <vector>

#include "common/Enumerators.h"
#include "core/audio/SoundCustom.h"
#include "core/roles/INPCModule.h"
#include "core/roles/IPlayerModule.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace General {

class SimpleSoundView : public engine::Component {
public:
    SimpleSoundView() = default;
    explicit SimpleSoundView(std::vector<engine::Ref<SoundCustom>> soundCustoms)
        : _soundCustoms(std::move(soundCustoms)) {}

    // Init() of each sound, in list order.
    virtual void Init();

    void PlaySound(Enumerators::SoundName name);
    void StopSound(Enumerators::SoundName name);
    void StopAll();
    // StopAll(), then plays one sound of the list drawn uniformly at random; an empty list
    // plays nothing.
    void PlayRandomSound();

    const std::vector<engine::Ref<SoundCustom>>& Sounds() const noexcept { return _soundCustoms; }

private:
    SoundCustom* Find(Enumerators::SoundName name) const;

    std::vector<engine::Ref<SoundCustom>> _soundCustoms;
};

class PlayerSoundView final : public SimpleSoundView, public Managers::Interfaces::IPlayerModule {
public:
    using SimpleSoundView::Init;
    using SimpleSoundView::SimpleSoundView;
    // The same as Init(); the controller is not used.
    void Init(Managers::Controller::PlayerController* controller) override;
};

class NpcSoundView final : public SimpleSoundView, public Managers::Interfaces::INPCModule {
public:
    using SimpleSoundView::SimpleSoundView;
    void Init() override { SimpleSoundView::Init(); }
};

} // namespace General
