#pragma once
// PlayerFighterGladiatorPresenterView: the player's fighter in the arena (resource
// "PlayerFighterGladiator"), the view of PlayerFighterGladiatorPresenter. It carries the
// fighter's modules (animator, sound) on its own object, the shown sword and shield, its own
// health bar, the body that blinks on a hit, the point where hit and block effects appear and
// the shield arm that flies off when the shield breaks.

#include <string>
#include <tuple>

#include "core/appearance/AvatarSelection.h"
#include "core/appearance/ModelSelection.h"
#include "core/presenters/PrefabInfo.h"
#include "core/presenters/PresenterView.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace General {

class PlayerFighterGladiatorPresenter;

class PlayerFighterGladiatorPresenterView final
    : public SimplePresenterView<PlayerFighterGladiatorPresenter, PlayerFighterGladiatorPresenterView> {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::PlayerFighterGladiator};
    // Each half of a blink, seconds.
    static constexpr float TimeBlink = 0.3f;
    // Seconds a hit or block effect plays before it goes back to its pool.
    static constexpr float EffectTime = 1.0f;
    // Where the broken shield arm flies (local position) and how long it takes.
    static constexpr glm::vec3 BrokenArmPosition{-1.2f, 2.9f, 0.0f};
    static constexpr float BrokenArmTime = 3.0f;

    // The editor fields.
    struct Fields {
        engine::Ref<engine::Transform> camPos;          // where the arena's camera anchor is attached
        engine::Ref<engine::GameObject> handWithShield; // the arm that carries the shield
        engine::Ref<engine::Transform> posDamag;        // where hit and block effects appear
        engine::Ref<ModelSelection> swordModel;
        engine::Ref<ModelSelection> shieldModel;
        engine::Ref<engine::Image> hpBar;   // the fighter's own health bar
        engine::Ref<engine::Renderer> mesh; // the body that blinks on a hit
    };

    PlayerFighterGladiatorPresenterView() = default;
    explicit PlayerFighterGladiatorPresenterView(Fields fields) : _fields(std::move(fields)) {}
    ~PlayerFighterGladiatorPresenterView() override;

    // Attaches the arena level's camera anchor to the camera point, at its pose; fills the
    // health bar; gives the body its own material and remembers its colour.
    void Init() override;
    // Shows or hides the fighter; the shield arm is shown again and a broken-off copy goes.
    void SetActive(bool active) override;

    // Blink and a red effect at the damage point.
    void DamageEffect();
    // A blue effect at the damage point.
    void BlockEffect();
    // The shield arm breaks off: a copy of it flies away, the arm itself is hidden.
    void RemoveArmShield();

    void SetSwordModel(int id);
    void SetShieldModel(int id);
    void SetHP(float fill);

    const Fields& Parts() const noexcept { return _fields; }
    // The broken-off copy of the shield arm, none until the shield breaks.
    engine::GameObject* BrokenArm() const noexcept { return _hand.Get(); }
    const engine::Color& MainColor() const noexcept { return _mainColor; }

private:
    void BlinkMesh();
    void PlayEffect(Enumerators::ParticleType type);
    void DropBrokenArm();

    Fields _fields;
    engine::Ref<engine::GameObject> _hand;
    engine::Color _mainColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The body that blinks (no models of its own: the fighter's are in the fields).
    AvatarSelection::Avatar _body;
    bool _redMissingLogged = false;
    bool _blueMissingLogged = false;
};

} // namespace General
