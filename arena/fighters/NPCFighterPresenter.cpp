/*
 * Drives the arena opponent through one state machine: a request, from outside or from a timer,
 * goes through StateMachine, where CheckState accepts or drops it before the state changes. An
 * attack has two parts, EnterAttack starting the animation and Blow striking the player later, on
 * a sequence separate from that of the state so that it can outlast a change of state. Damage
 * takes the player's hits, shows them and raises Death when the health is used up. A new duel
 * needs SetHealth, which also clears the dead flag that makes Damage ignore hits.
 */
#include "arena/fighters/NPCFighterPresenter.h"

#include <fmt/format.h>

#include "core/anim/AnimatorCustom.h"
#include "core/audio/SimpleSoundView.h"
#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/InternalTools.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"

namespace General {

using Enumerators::FighterAnimations;
using Enumerators::FighterState;

NPCFighterPresenter::NPCFighterPresenter(NPCFighterPresenterView& view,
                                         Managers::Controller::NPCController* npcController)
    : SimplePresenter(view), _npcController(npcController) {
    _stateSeq = engine::tween::NewSequence();
    _colorsNpc =
        Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().GetDataScriptable<Data::ColorNPC>();
    auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    _playerController = gameplay.GetController<Managers::Controller::PlayerController>();
    // Despite the field's name, these are the modules on the opponent's own game object.
    _playerModule = view.gameObject().GetComponents<Managers::Interfaces::INPCModule>();
    _npcSound = GetModule<NpcSoundView>();
    _probabilityStrongBlow = Tools::InternalTools::GetProbability(StrongBlowRate);
    for (auto* module : _playerModule) module->Init();
    _poolController = gameplay.GetController<Managers::Controller::PoolController>();
    _npcAnimator = GetModule<FighterAnimatorModule>();
}

NPCFighterPresenter::~NPCFighterPresenter() {
    // The callbacks in both sequences capture this, so neither may fire once the presenter is
    // gone.
    _stateSeq.Kill();
    _attackSeq.Kill();
}

Managers::Controller::NPCController& NPCFighterPresenter::Controller() const {
    if (_npcController == nullptr) throw engine::NullReferenceException("The opponent has no NPC controller");
    return *_npcController;
}

// ---- requests ----------------------------------------------------------------------------

void NPCFighterPresenter::OnIdle() { StateMachine(FighterState::Idle); }
void NPCFighterPresenter::Attack() { StateMachine(FighterState::Attack); }
void NPCFighterPresenter::OnProtection() { StateMachine(FighterState::Protection); }
void NPCFighterPresenter::OnStartBattle() { StateMachine(FighterState::StartBattle); }
void NPCFighterPresenter::Win() { StateMachine(FighterState::Win); }

void NPCFighterPresenter::OnStunned(float time) {
    ResetTrigger(FighterAnimations::Idle);
    StateMachine(FighterState::Stunned, time);
}

void NPCFighterPresenter::OnDamage() {
    ResetTrigger(FighterAnimations::Idle);
    StateMachine(FighterState::Damage);
}

void NPCFighterPresenter::ReadinessForBattle() {
    StateMachine(FighterState::Idle);
    View().imageAlpha().Show(false);
}

void NPCFighterPresenter::SetHealth(float health) {
    // Only the numbers are reset here: the state stays, for example Lose, until a request such as
    // StartBattle changes it, and the health bar is not redrawn.
    _maxHP = health;
    _currentHP = health;
    _isDead = false;
}

// ---- the state machine -------------------------------------------------------------------

bool NPCFighterPresenter::CheckState(FighterState state) {
    // Once the duel is over, Idle and Attack are refused, which also keeps a late timer from
    // bringing a beaten opponent back to Idle.
    const bool over = _currentState == FighterState::Lose || _currentState == FighterState::Win;
    switch (state) {
    case FighterState::Idle:
        return !over;
    case FighterState::Attack:
        if (over || _currentHP == 0.0f) return false;
        // The check also has an effect: an Idle trigger still pending is cleared, so that it
        // cannot pull the animator out of the new state.
        ResetTrigger(FighterAnimations::Idle);
        return true;
    case FighterState::Protection:
        if (_currentState != FighterState::Idle) return false;
        ResetTrigger(FighterAnimations::Idle);
        return true;
    // These three are accepted from every state, which lets StartBattle take a fighter out of Lose
    // or Win for its next duel.
    case FighterState::Lose:
    case FighterState::Win:
    case FighterState::StartBattle:
        return true;
    case FighterState::Damage:
        return _currentState == FighterState::Idle;
    case FighterState::Stunned:
        return _currentState != FighterState::Attack && _currentState != FighterState::Protection &&
               _currentState != FighterState::Damage;
    case FighterState::Dodge:
        break;
    }
    throw engine::ArgumentOutOfRangeException("state");
}

void NPCFighterPresenter::StateMachine(FighterState state, float time) {
    if (!CheckState(state)) return;
    _currentState = state;
    // Killing the old sequence cancels Protection's timed return to Idle when another state comes
    // first. The blow in _attackSeq and the delayed returns of Damage and Stunned are not part of
    // it and run on.
    _stateSeq.Kill();
    _stateSeq = engine::tween::NewSequence();
    switch (state) {
    case FighterState::Idle:
        SetTrigger(FighterAnimations::Idle);
        break;
    case FighterState::Attack:
        EnterAttack();
        break;
    case FighterState::Protection:
        SetTrigger(FighterAnimations::Protection);
        _stateSeq.InsertCallback(Controller().FightNPCProtectionDuration(),
                                 [this] { StateMachine(FighterState::Idle); });
        break;
    case FighterState::Lose:
        DropAttack();
        SetTrigger(FighterAnimations::Lose);
        View().imageAlpha().Hide(false);
        break;
    case FighterState::Win:
        DropAttack();
        SetTrigger(FighterAnimations::Win);
        break;
    case FighterState::Damage:
        // The state is already Damage here. With a blow pending there is no reaction and no timer,
        // as Blow itself returns to Idle; with no health left, Damage() is about to go on to Lose.
        if (_attackHeld || _currentHP <= 0.0f) break;
        SetTrigger(FighterAnimations::Damage);
        Tools::InternalTools::ActionDelayed([this] { StateMachine(FighterState::Idle); }, DamageTime);
        break;
    case FighterState::StartBattle:
        SetTrigger(FighterAnimations::BattleStart);
        if (FighterAnimatorModule* animator = _npcAnimator.Get())
            animator->SetStartBattleType(engine::Random::Range(0, 2));
        break;
    case FighterState::Stunned:
        DropAttack();
        SetTrigger(FighterAnimations::Stunned);
        View().SetStateParticleStun(true);
        PlaySound(Enumerators::SoundName::Stun);
        Tools::InternalTools::ActionDelayed(
            [this] {
                // Idle may be refused, after a Lose for instance, but the stun particles are
                // switched off either way.
                StateMachine(FighterState::Idle);
                View().SetStateParticleStun(false);
            },
            time);
        break;
    case FighterState::Dodge:
        break;
    }
}

void NPCFighterPresenter::DropAttack() {
    // A blow that will never land is no longer pending: later hits in Idle show Damage.
    _attackSeq.Kill();
    _attackHeld = false;
}

void NPCFighterPresenter::EnterAttack() {
    DropAttack();
    int attackType = 0;
    // A strong blow is type 3 and is never followed directly by another: the flag left by the last
    // one is cleared here and an ordinary type, 0 to 2, is drawn.
    if (_superKick) {
        _superKick = false;
        attackType = engine::Random::Range(0, 3);
    } else {
        // The index runs from 0 to 99, so the table needs at least 100 entries. The flag stays set
        // until the next attack because Blow reads it.
        _superKick = _probabilityStrongBlow[static_cast<std::size_t>(engine::Random::Range(0, 100))];
        attackType = _superKick ? 3 : engine::Random::Range(0, 3);
    }
    if (FighterAnimatorModule* animator = _npcAnimator.Get()) animator->SetAttackType(attackType);
    SetTrigger(FighterAnimations::Attack);
    _attackHeld = true;
    _attackSeq = engine::tween::NewSequence();
    // The attack speed is used as a delay, so a larger value lands the blow later.
    _attackSeq.InsertCallback(Controller().FightNPCAttackSpeed(), [this] { Blow(); });
}

void NPCFighterPresenter::Blow() {
    StateMachine(FighterState::Idle);
    if (_playerController == nullptr) throw engine::NullReferenceException("There is no player controller");
    _playerController->AttackOnPlayerFighter(Controller().FightNPCAttack(), !_superKick);
    _attackHeld = false;
}

// ---- blows of the player -----------------------------------------------------------------

void NPCFighterPresenter::Damage(float damage) {
    // Blows still on their way once the opponent is beaten change nothing: Death is raised
    // once per duel.
    if (_isDead) return;
    const float hit = damage < 0.0f ? 0.0f : damage;
    // The guard does not lower the hit here, it only changes the sound and effect below; a
    // reduction has to be in the damage passed in.
    _currentHP -= hit;
    if (hit > 0.0f && _poolController != nullptr) {
        if (auto message = _poolController->GetPoolObj<QuickMessageItem>(Enumerators::NamePrefabAddressable::Message)) {
            message->transform().SetPositionAndRotation(View().PosMessage(), View().RotationMessage());
            message->Activation({});
            message->SetMessage(DamageText(hit));
        } else if (!_missingMessageLogged) {
            _missingMessageLogged = true;
            engine::Debug::LogWarning("NPCFighter: no free damage number, the hit is shown without it");
        }
    }
    if (_currentState == FighterState::Protection) {
        PlaySound(Enumerators::SoundName::Def);
        View().BlockEffect();
    } else if (hit > 0.0f) {
        PlaySound(Enumerators::SoundName::SuccessfulAttackPlayer);
        View().DamageEffect();
        OnDamage();
    }
    if (_currentHP <= 0.0f) {
        // The flag is set before Death is raised, so a hit arriving from inside a listener returns
        // at the top and Death is not raised again. The change of state also comes first, so
        // listeners find the opponent in Lose.
        _isDead = true;
        StateMachine(FighterState::Lose);
        if (Death.HasSubscribers()) Death.Invoke();
        View().SetHP(0.0f);
    } else {
        // With a maximum of 50, a hit of 5 at 20 leaves 15 and a bar of 0.3. A maximum of 0 gives
        // an empty bar instead of a division by zero.
        View().SetHP(_maxHP > 0.0f ? _currentHP / _maxHP : 0.0f);
    }
}

// Up to seven significant digits without trailing zeros: 10 gives "-10" and 12.5 gives "-12.5".
std::string NPCFighterPresenter::DamageText(float hit) { return "-" + fmt::format("{:.7g}", hit); }

// ---- showing and dressing ----------------------------------------------------------------

void NPCFighterPresenter::SetActive(bool active) {
    SimplePresenter::SetActive(active);
    if (NpcSoundView* sound = _npcSound.Get()) sound->StopAll();
    NPCFighterPresenterView& view = View();
    if (!active) {
        view.SetHP(1.0f);
        view.imageAlpha().Hide(true);
        return;
    }
    Managers::Controller::NPCController& controller = Controller();
    view.SetCurrentAvatar(controller.IdAvatar());
    view.SetSwordModel(controller.FightWeaponModel());
    view.SetShieldModel(controller.FightShieldModel());
    view.SetHelmetModel(controller.FightHelmetModel());
    view.SetName(controller.FightName());
    if (_colorsNpc) view.SetColor(_colorsNpc->GetColorById(controller.IdColor()));
    // The size is set for ordinary opponents too, or one following a boss in the same view would
    // keep the boss's scale.
    view.SetSize(controller.IsBoss() ? controller.BossSize() : 1.0f);
}

// ---- animator and sound ------------------------------------------------------------------

void NPCFighterPresenter::SetTrigger(FighterAnimations trigger) {
    // Without an animator module the trigger is skipped, while states, timers and blows go on.
    if (FighterAnimatorModule* animator = _npcAnimator.Get()) animator->SetAnimation(Enumerators::NameOf(trigger));
}

void NPCFighterPresenter::ResetTrigger(FighterAnimations trigger) {
    if (FighterAnimatorModule* animator = _npcAnimator.Get())
        animator->ResetTriggerAnimation(Enumerators::NameOf(trigger));
}

void NPCFighterPresenter::PlaySound(Enumerators::SoundName name) {
    if (NpcSoundView* sound = _npcSound.Get()) sound->PlaySound(name);
}

} // namespace General
