#pragma once
// The arena level ("ArenaColiseum"): three places of the arena scene. The camera anchor is
// where the camera sits during a fight, the player spawn where the player's fighter stands,
// the NPC spawn where the opponent stands. The presenter hides the arena as soon as it is
// made; the level controller shows and hides it with the application state.

#include <memory>

#include "core/presenters/PrefabInfo.h"
#include "core/presenters/PresenterView.h"
#include "core/roles/LevelRoles.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"

namespace General {

class ArenaColiseumPresenterView;

class ArenaColiseumPresenter final : public SimplePresenter<ArenaColiseumPresenter, ArenaColiseumPresenterView>,
                                     public Managers::Interfaces::IArenaLevel {
public:
    // Binds the view (its Init does nothing), then hides the arena.
    explicit ArenaColiseumPresenter(ArenaColiseumPresenterView& view);

    void SetActive(bool active) override { SimplePresenter::SetActive(active); }
    void OnDestroy() override { SimplePresenter::OnDestroy(); }
    engine::Ref<engine::Transform> GetCameraAnchor() override;
    engine::Ref<engine::Transform> GetPosPlayerSpawn() override;
    engine::Ref<engine::Transform> GetPointSpawnFighter() override;

    // The factory the level controller creates the arena with (instantiates "ArenaColiseum"
    // under the parent; nothing when the resource is missing).
    static Managers::Interfaces::ArenaLevelFactory Factory();
};

class ArenaColiseumPresenterView final
    : public SimplePresenterView<ArenaColiseumPresenter, ArenaColiseumPresenterView> {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::ArenaColiseum};

    ArenaColiseumPresenterView() = default;
    ArenaColiseumPresenterView(engine::Ref<engine::Transform> cameraPos, engine::Ref<engine::Transform> posPlayerSpawn,
                               engine::Ref<engine::Transform> posNPCSpawn);

    void Init() override {}

    engine::Ref<engine::Transform> GetCameraAnchor() const { return _cameraPos; }
    engine::Ref<engine::Transform> GetPosPlayerSpawn() const { return _posPlayerSpawn; }
    engine::Ref<engine::Transform> GetPointSpawnFighter() const { return _posNPCSpawn; }

private:
    engine::Ref<engine::Transform> _cameraPos;
    engine::Ref<engine::Transform> _posPlayerSpawn;
    engine::Ref<engine::Transform> _posNPCSpawn;
};

} // namespace General
