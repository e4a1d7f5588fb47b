#pragma once
// PlayerGladiatorPresenterView: the player's gladiator on the square, the view of
// PlayerGladiatorPresenter (resource "PlayerGladiator"). It carries the player's modules
// (movement, carrying, animator, sound) on its own object, turns trigger volumes into
// interactions with the square's spots, the fighter zone's switch to the arena and the
// characteristics panel, shows the tool prop of the spot being worked at, and ends an
// interaction when its spot reports finished work (checked on every physics step).
//
// The fighter zone is remembered only while the gladiator is inside it: entering another
// trigger volume inside the zone keeps it, and leaving the zone stops its fill, so a zone
// the player walked out of never sends the player to the arena.

#include <vector>

#include "core/presenters/PrefabInfo.h"
#include "core/presenters/PresenterView.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace General {
class InteractiveObject;
class FighterZone;
class PlayerGladiatorPresenter;
} // namespace General

namespace UIElements::Page {
class InGameSquarePagePresenter;
}

namespace General {

class PlayerGladiatorPresenterView final
    : public SimplePresenterView<PlayerGladiatorPresenter, PlayerGladiatorPresenterView> {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::PlayerGladiator};

    PlayerGladiatorPresenterView() = default;
    // The three tool props of the model: the hammer (sword workbench), the barbell and the
    // shield (makiwara).
    PlayerGladiatorPresenterView(engine::Ref<engine::GameObject> hummer, engine::Ref<engine::GameObject> barbell,
                                 engine::Ref<engine::GameObject> shield);
    ~PlayerGladiatorPresenterView() override;

    // Subscribes the finished-work check to the physics step for good, takes the square
    // page and hides the tool props.
    void Init() override;

    // When a spot is remembered: hides the props, ends the spot's interaction and forgets it.
    void EndInteraction();

    // The spot and the fighter zone remembered now (empty when none).
    InteractiveObject* Interactive() const noexcept { return _interactive.Get(); }
    FighterZone* RememberedFighterZone() const noexcept { return _fighterZone.Get(); }

    engine::GameObject* Hummer() const noexcept { return _hummer.Get(); }
    engine::GameObject* Barbell() const noexcept { return _barbell.Get(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void OnDestroy() override;

private:
    void FixedUpdateCheck();
    void StartSpotFill(InteractiveObject& spot);
    void StartFighterZoneFill(FighterZone& zone);
    void ShowToolProp(InteractiveObject& spot);
    void HideToolProps();
    UIElements::Page::InGameSquarePagePresenter* SquarePage() const;

    engine::Ref<InteractiveObject> _interactive;
    engine::Ref<FighterZone> _fighterZone;
    engine::Ref<engine::GameObject> _hummer;
    engine::Ref<engine::GameObject> _barbell;
    engine::Ref<engine::GameObject> _shield;
    UIElements::Page::InGameSquarePagePresenter* _inGameSquarePage = nullptr;
    bool _subscribed = false;
};

} // namespace General
