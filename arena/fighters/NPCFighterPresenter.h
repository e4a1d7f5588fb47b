#pragma once
// NPCFighterPresenter: the arena opponent. It carries out the battle's commands (idle,
// attack, protection, start), strikes the player with normal and, 15 times in 100 after a
// normal one, strong blows, is stunned by a parried strong blow, takes the player's blows
// with floating damage numbers and effects, and raises Death when its health is used up. Its
// looks and values are those of the NPC controller's current opponent, taken each time it is
// shown.
//
// States (FighterState), each entered only when its guard accepts it; an accepted state
// kills the sequence of the state before:
// - Idle: unless Lose or Win.
// - Attack: unless Lose or Win or health exactly 0; the blow lands FightNPCAttackSpeed
//   seconds later (then Idle, then the blow on the player, undodgeable when strong).
// - Protection: only from Idle; back to Idle after FightNPCProtectionDuration seconds.
// - Lose, Win: always; a pending blow is dropped. Lose fades the name plate out.
// - Damage: only from Idle; with no blow pending and health left, the "Damage" trigger and
//   Idle again 0.8 s later.
// - StartBattle: always; one of two openings at random.
// - Stunned: unless Attack, Protection or Damage; the stun effect for the given time, then
//   Idle.
// - Dodge or a value beyond the enumeration: an ArgumentOutOfRangeException("state").
// Showing and hiding does not change the state; the next duel's StartBattle does.

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "arena/fighters/NPCFighterPresenterView.h"
#include "common/Enumerators.h"
#include "core/roles/INPCModule.h"
#include "core/roles/NPCRoles.h"
#include "data/assets/ColorNPC.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/tween/Tween.h"

namespace Managers::Controller {
class NPCController;
class PlayerController;
class PoolController;
} // namespace Managers::Controller

namespace General {

class FighterAnimatorModule;
class NpcSoundView;

class NPCFighterPresenter final : public SimplePresenter<NPCFighterPresenter, NPCFighterPresenterView>,
                                  public Managers::Interfaces::IOpponentFighter {
public:
    using ConstructorArgs = std::tuple<Managers::Controller::NPCController*>;

    // Seconds of a hit's "Damage" reaction before the opponent is idle again.
    static constexpr float DamageTime = 0.8f;
    // Chances in 100 that an attack after a normal one is a strong blow.
    static constexpr int StrongBlowRate = 15;

    NPCFighterPresenter(NPCFighterPresenterView& view, Managers::Controller::NPCController* npcController);
    ~NPCFighterPresenter() override;

    // IOpponentFighter.
    Enumerators::FighterState CurrentState() const override { return _currentState; }
    engine::Event<>& DeathEvent() override { return Death; }
    void SetActive(bool active) override;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) override {
        SimplePresenter::SetPositionAndRotation(position, rotation);
    }
    void SetHealth(float health) override;
    void OnIdle() override;
    void Attack() override;
    void OnProtection() override;
    void OnStartBattle() override;
    void OnStunned(float time) override;
    void Win() override;
    void ReadinessForBattle() override;
    void Damage(float damage) override;

    engine::Event<> Death;

    // The first module of the view that is a T, or nullptr.
    template <class T>
    T* GetModule() const {
        for (auto* module : _playerModule)
            if (T* typed = dynamic_cast<T*>(module)) return typed;
        return nullptr;
    }

    float MaxHP() const noexcept { return _maxHP; }
    float CurrentHP() const noexcept { return _currentHP; }
    bool SuperKick() const noexcept { return _superKick; }
    bool AttackPending() const noexcept { return _attackHeld; }
    const std::array<bool, 100>& ProbabilityStrongBlow() const noexcept { return _probabilityStrongBlow; }
    NPCFighterPresenterView& GetView() const { return View(); }

    // The floating number of a hit: "-" and the hit in the general single-precision format
    // (at most 7 significant digits, no trailing zeros).
    static std::string DamageText(float hit);

private:
    // A request for a state: the guard, then the entry (`time` is the stun's length).
    void StateMachine(Enumerators::FighterState state, float time = 0.0f);
    bool CheckState(Enumerators::FighterState state);
    void EnterAttack();
    void DropAttack();
    void Blow();
    void OnDamage();
    void SetTrigger(Enumerators::FighterAnimations trigger);
    void ResetTrigger(Enumerators::FighterAnimations trigger);
    void PlaySound(Enumerators::SoundName name);
    Managers::Controller::NPCController& Controller() const;

    std::vector<Managers::Interfaces::INPCModule*> _playerModule;
    Managers::Controller::NPCController* _npcController = nullptr;
    Managers::Controller::PlayerController* _playerController = nullptr;
    Managers::Controller::PoolController* _poolController = nullptr;
    std::shared_ptr<Data::ColorNPC> _colorsNpc;
    engine::Ref<FighterAnimatorModule> _npcAnimator;
    engine::Ref<NpcSoundView> _npcSound;
    std::array<bool, 100> _probabilityStrongBlow{};
    engine::tween::Sequence _stateSeq;
    engine::tween::Sequence _attackSeq;
    // The blow of an attack is pending (cleared only when a blow lands).
    bool _attackHeld = false;
    float _maxHP = 0.0f;
    float _currentHP = 0.0f;
    bool _superKick = false;
    // Death was raised in this duel (cleared by SetHealth).
    bool _isDead = false;
    bool _missingMessageLogged = false;
    Enumerators::FighterState _currentState = Enumerators::FighterState::Idle;
};

} // namespace General
