#pragma once
// PlayerFighterGladiatorPresenterView: the player's fighter in the arena (resource
// "PlayerFighterGladiator"), the view of PlayerFighterGladiatorPresenter. It carries the
// fighter's modules (animator, sound) on its own object and the shown sword and shield.

#include <tuple>

#include "core/appearance/ModelSelection.h"
#include "core/resources/PrefabInfo.h"
#include "core/presenters/PresenterView.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"

namespace General {

class PlayerFighterGladiatorPresenter;

class PlayerFighterGladiatorPresenterView final
    : public SimplePresenterView<PlayerFighterGladiatorPresenter, PlayerFighterGladiatorPresenterView> {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::PlayerFighterGladiator};

    // The editor fields.
    struct Fields {
        engine::Ref<engine::Transform> camPos;            // where the arena's camera anchor is attached
        engine::Ref<engine::GameObject> handWithShield;   // the arm that carries the shield
        engine::Ref<engine::Transform> posDamag;          // where hit and block effects appear
        engine::Ref<ModelSelection> swordModel;
        engine::Ref<ModelSelection> shieldModel;
    };

    PlayerFighterGladiatorPresenterView() = default;
    explicit PlayerFighterGladiatorPresenterView(Fields fields) : _fields(std::move(fields)) {}

    // Attaches the arena level's camera anchor to the camera point, at its pose.
    void Init() override;
    // Shows or hides the fighter; the shield arm is shown again.
    void SetActive(bool active) override;

    void SetSwordModel(int id);
    void SetShieldModel(int id);

    const Fields& Parts() const noexcept { return _fields; }

private:
    Fields _fields;
};

} // namespace General
