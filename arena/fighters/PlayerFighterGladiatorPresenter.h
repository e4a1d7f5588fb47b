#pragma once
// PlayerFighterGladiatorPresenter: the player's character in a duel. The player controller
// creates it once at start-up (passing itself), hides it, places it at the arena's player
// spawn (its default pose) and shows it for every arena visit with the duel's health and
// protection pool. It keeps its FighterState, takes the opponent's blows (a dodge negates a
// dodgeable blow, the protection pool absorbs blows while it protects itself and passes on
// what exceeds it) and raises Death when its health is used up. The arena page's four buttons
// drive it while it is shown; the page's bars show its health and protection pool.
//
// The pending end of an attack, of a protection and of a dodge each live in a sequence that
// Lose, Win and hiding kill: after a duel no late end puts the fighter back into Idle, turns
// input on, lands a blow or breaks the shield.

#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "arena/fighters/PlayerFighterGladiatorPresenterView.h"
#include "common/Enumerators.h"
#include "core/roles/IPlayerModule.h"
#include "core/roles/PlayerRoles.h"
#include "engine/base/Event.h"
#include "engine/tween/Tween.h"

namespace Managers::Controller {
class BattleController;
class CameraController;
class NPCController;
class PlayerController;
} // namespace Managers::Controller

namespace UIElements::Page {
class InGameArenaPagePresenter;
}

namespace General {

class PlayerAnimatorView;
class PlayerSoundView;

class PlayerFighterGladiatorPresenter final
    : public SimplePresenter<PlayerFighterGladiatorPresenter, PlayerFighterGladiatorPresenterView>,
      public Managers::Interfaces::IPlayerFighter {
public:
    using ConstructorArgs = std::tuple<Managers::Controller::PlayerController*>;

    PlayerFighterGladiatorPresenter(PlayerFighterGladiatorPresenterView& view,
                                    Managers::Controller::PlayerController* playerController);
    ~PlayerFighterGladiatorPresenter() override;

    // Raised when health reaches 0 or below.
    engine::Event<> Death;

    // IPlayerPresenter.
    glm::vec3 PosGladiator() const override;
    void SetActive(bool active) override;
    // Remembers the pose as the default pose, then places the view.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) override;
    void ResetPos() override;

    // IPlayerFighter.
    Enumerators::FighterState CurrentState() const override { return _currentState; }
    engine::Event<>& DeathEvent() override { return Death; }
    void OnReady() override;
    void SetHealthAndProtection(float health, float protection) override;
    void Damage(float damage, bool canDodge) override;
    void Parry() override;
    void Win() override;

    PlayerFighterGladiatorPresenterView& GetView() const { return View(); }
    // A pending end of protection or dodge (killed on Lose, Win and hiding).
    bool IsStateEndPending() const noexcept { return _stateSeq.IsActive(); }
    bool IsAttackPending() const noexcept { return _attackSeq.IsActive(); }
    float CurrentHP() const noexcept { return _currentHP; }
    float MaxHP() const noexcept { return _maxHP; }
    float CurrentProtection() const noexcept { return _currentProtection; }
    float MaxProtection() const noexcept { return _maxProtection; }

    // The first module of the view that is a T, or nullptr.
    template <class T>
    T* GetModule() const {
        for (auto* module : _playerModule)
            if (T* typed = dynamic_cast<T*>(module)) return typed;
        return nullptr;
    }

    // Requests a state: Protection and Dodge only from Idle (refused silently otherwise);
    // Damage, Stunned and values outside the enum are ArgumentOutOfRange("state"). `right`
    // picks the dodge's side.
    void StateMachine(Enumerators::FighterState state, bool right = false);

    // Seconds before a dodge sets its "Idle" trigger: protection time - 0.5 s, never below 0.
    static float DodgeIdleDelay(float protectionTime) noexcept;
    // A bar's fill: current / max, empty when the maximum is 0 or less.
    static float BarFill(float current, float max) noexcept;

private:
    // The four button handlers.
    void Attack();
    void Protection();
    void DodgeRight();
    void DodgeLeft();
    void SubscribeButtons(bool subscribe);

    float ProtectionTime() const;
    void EnterAttack();
    void EnterProtection();
    void EnterDodge(bool right);
    void Blow();
    void EndProtection();
    void BreakShield();
    void DamageEffect();
    void KillPending();
    void SetInput(bool on);
    UIElements::Page::InGameArenaPagePresenter* Page();

    void SetTrigger(Enumerators::FighterAnimations animation);
    void ResetTrigger(Enumerators::FighterAnimations animation);
    void PlaySound(Enumerators::SoundName sound);

    std::vector<Managers::Interfaces::IPlayerModule*> _playerModule;
    PlayerAnimatorView* _playerAnimator = nullptr;
    General::PlayerSoundView* _playerSoundView = nullptr;
    Managers::Controller::PlayerController* _playerController = nullptr;
    Managers::Controller::NPCController* _NPCController = nullptr;
    Managers::Controller::BattleController* _battleController = nullptr;
    Managers::Controller::CameraController* _cameraController = nullptr;
    UIElements::Page::InGameArenaPagePresenter* _inGameArenaPage = nullptr;
    bool _subscribed = false;
    engine::tween::Sequence _attackSeq;
    engine::tween::Sequence _stateSeq;
    glm::vec3 _defaultPos{0.0f};
    glm::quat _defaultRot{1.0f, 0.0f, 0.0f, 0.0f};
    float _maxHP = 0.0f;
    float _currentHP = 0.0f;
    float _maxProtection = 0.0f;
    float _currentProtection = 0.0f;
    Enumerators::FighterState _currentState = Enumerators::FighterState::Idle;
};

} // namespace General
