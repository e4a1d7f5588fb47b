/*
 * Runs the player's side of a duel as a state machine driven by button presses, the opponent's
 * blows and delayed callbacks. A press asks StateMachine for a state; an accepted attack, guard or
 * dodge turns input off and schedules its own end, which returns to Idle and turns input on again.
 * _attackSeq holds the pending blow and _stateSeq the end of a guard or dodge, so both must be
 * killed when the duel ends or the fighter is hidden. Damage spends the protection pool before
 * health and reports a defeat through Death. The page may be missing at any time, so each use
 * tests for it.
 */
#include "arena/fighters/PlayerFighterGladiatorPresenter.h"

#include <algorithm>
#include "arena/battle/BattleController.h"
#include "arena/level/ArenaColiseumPresenterView.h"
#include "arena/ui/page/InGameArenaPagePresenter.h"
#include "arena/ui/page/TouchAction.h"
#include "core/anim/AnimatorCustom.h"
#include "core/app/MainApp.h"
#include "core/audio/SimpleSoundView.h"
#include "core/camera/CameraController.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "core/tools/InternalTools.h"
#include "engine/base/Errors.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"

namespace General {

using Enumerators::ClickArenaState;
using Enumerators::FighterAnimations;
using Enumerators::FighterState;
using Enumerators::SoundName;

namespace {
// Seconds of the damage screen's fade in on a hit or a loss, and of its fade out after a hit.
constexpr float DamageScreenIn = 0.4f;
constexpr float DamageScreenOut = 0.15f;
constexpr float ShakeTime = 0.4f;
// A dodge sets its "Idle" trigger this long before it ends.
constexpr float DodgeIdleLead = 0.5f;
} // namespace

PlayerFighterGladiatorPresenter::PlayerFighterGladiatorPresenter(
    PlayerFighterGladiatorPresenterView& view, Managers::Controller::PlayerController* playerController)
    : SimplePresenter(view), _playerController(playerController) {
    auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    _NPCController = gameplay.GetController<Managers::Controller::NPCController>();
    _battleController = gameplay.GetController<Managers::Controller::BattleController>();
    _cameraController = gameplay.GetController<Managers::Controller::CameraController>();
    // Only fills the cached pointer early; a null result is fine here, as later uses ask again.
    Page();
    _playerModule = view.gameObject().GetComponents<Managers::Interfaces::IPlayerModule>();
    for (Managers::Interfaces::IPlayerModule* module : _playerModule) module->Init(_playerController);
    _playerAnimator = GetModule<PlayerAnimatorView>();
    _playerSoundView = GetModule<General::PlayerSoundView>();
}

// The page may already be gone at shutdown: the handlers are left to it.
PlayerFighterGladiatorPresenter::~PlayerFighterGladiatorPresenter() { KillPending(); }

UIElements::Page::InGameArenaPagePresenter* PlayerFighterGladiatorPresenter::Page() {
    // The page may be made after the fighter: asked again until it is there.
    if (_inGameArenaPage == nullptr && Managers::GameClient::Exists())
        _inGameArenaPage = Managers::GameClient::Get<Managers::Interfaces::IUIManager>()
                               .GetPage<UIElements::Page::InGameArenaPagePresenter>();
    // Null until the page exists. Once found, the pointer is kept and not looked up again.
    return _inGameArenaPage;
}

glm::vec3 PlayerFighterGladiatorPresenter::PosGladiator() const { return View().transform().position(); }

void PlayerFighterGladiatorPresenter::SetActive(bool active) {
    SimplePresenter::SetActive(active);
    if (_playerSoundView != nullptr) _playerSoundView->StopAll();
    if (active) {
        StateMachine(FighterState::StartBattle);
        SubscribeButtons(true);
        // The models are set on each showing, which also covers a shield that BreakShield took off
        // in an earlier duel.
        if (_playerController != nullptr) {
            View().SetShieldModel(_playerController->IdModelShield());
            View().SetSwordModel(_playerController->IdModelSword());
        }
    } else {
        // Nothing of this duel is left to end later.
        KillPending();
        if (_playerAnimator != nullptr) _playerAnimator->Reset();
        // Entering Idle also turns input back on, which the sequences killed above can no longer
        // do if the fighter is hidden in the middle of an action.
        StateMachine(FighterState::Idle);
        SubscribeButtons(false);
        View().SetHP(1.0f);
    }
}

void PlayerFighterGladiatorPresenter::SubscribeButtons(bool subscribe) {
    // Keeps the handlers from being added twice when SetActive repeats the same value.
    if (subscribe == _subscribed) return;
    // Unsubscribing uses the cached page without a lookup, since that is where the handlers were
    // added. If no page is found, _subscribed stays as it was and a later call can try again.
    UIElements::Page::InGameArenaPagePresenter* page = subscribe ? Page() : _inGameArenaPage;
    if (page == nullptr) return;
    _subscribed = subscribe;
    struct Handler {
        ClickArenaState button;
        void (PlayerFighterGladiatorPresenter::*action)();
    };
    static constexpr Handler handlers[] = {
        {ClickArenaState::Attack, &PlayerFighterGladiatorPresenter::Attack},
        {ClickArenaState::Protection, &PlayerFighterGladiatorPresenter::Protection},
        {ClickArenaState::DodgeRight, &PlayerFighterGladiatorPresenter::DodgeRight},
        {ClickArenaState::DodgeLeft, &PlayerFighterGladiatorPresenter::DodgeLeft},
    };
    for (const Handler& handler : handlers) {
        auto& press = page->GetTouchAction(handler.button).onPointerDown;
        if (subscribe)
            press.Add(this, handler.action);
        else
            press.Remove(this, handler.action);
    }
}

void PlayerFighterGladiatorPresenter::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // Remembered so that ResetPos can bring the fighter back to the last pose it was given.
    _defaultPos = position;
    _defaultRot = rotation;
    SimplePresenter::SetPositionAndRotation(position, rotation);
}

void PlayerFighterGladiatorPresenter::ResetPos() { SetPositionAndRotation(_defaultPos, _defaultRot); }

// Ends StartBattle. Until then a guard or dodge is refused, because both are accepted only from
// Idle.
void PlayerFighterGladiatorPresenter::OnReady() { StateMachine(FighterState::Idle); }

void PlayerFighterGladiatorPresenter::SetHealthAndProtection(float health, float protection) {
    // Both pools start full. The bars are not touched here; they change with the next blow that
    // reaches them.
    _maxHP = _currentHP = health;
    _maxProtection = _currentProtection = protection;
}

float PlayerFighterGladiatorPresenter::BarFill(float current, float max) noexcept {
    // A maximum of 0 gives an empty bar instead of a division by zero; 30 of 120 gives 0.25.
    return max > 0.0f ? current / max : 0.0f;
}

float PlayerFighterGladiatorPresenter::DodgeIdleDelay(float protectionTime) noexcept {
    // With a time of 1.2 s the trigger comes at 0.7 s; with 0.3 s the difference is negative and
    // it comes at once.
    return std::max(0.0f, protectionTime - DodgeIdleLead);
}

// ---- blows of the opponent ---------------------------------------------------------------

void PlayerFighterGladiatorPresenter::Damage(float damage, bool canDodge) {
    // An undodgeable blow falls through and, as the state is Dodge and not Protection, goes to
    // health in full.
    if (_currentState == FighterState::Dodge && canDodge) {
        PlaySound(SoundName::Dodge);
        return;
    }
    // A negative blow counts as 0, so it can neither heal nor refill the protection.
    float hit = damage > 0.0f ? damage : 0.0f;
    if (_currentState == FighterState::Protection) {
        // With 30 protection, a blow of 20 gives -10, so 10 is kept and health is untouched. A
        // blow of 50 leaves 20 for health and empties the pool. A blow of exactly 30 is still
        // blocked, with nothing kept.
        hit -= _currentProtection;
        if (hit <= 0.0f) {
            // The pool takes the whole blow; what is left of it stays.
            _currentProtection = -hit;
            PlaySound(SoundName::Def);
            View().BlockEffect();
            if (auto* page = Page()) page->SetProtection(BarFill(_currentProtection, _maxProtection));
            return;
        }
        // The guard itself goes on with an empty pool; the shield breaks only when EndProtection
        // runs.
        _currentProtection = 0.0f;
        if (auto* page = Page()) page->SetProtection(0.0f);
    }
    if (hit > 0.0f) DamageEffect();
    _currentHP -= hit;
    if (_currentHP <= 0.0f) {
        // Lose is entered before Death is raised, so subscribers find the state already changed
        // and no blow pending.
        StateMachine(FighterState::Lose);
        if (Death.HasSubscribers()) Death.Invoke();
        if (auto* page = Page()) page->SetHP(0.0f);
    } else if (auto* page = Page()) {
        page->SetHP(BarFill(_currentHP, _maxHP));
    }
}

void PlayerFighterGladiatorPresenter::DamageEffect() {
    PlaySound(SoundName::SuccessfulAttackNPC);
    if (_cameraController != nullptr) _cameraController->DOShake(ShakeTime);
    if (auto* page = Page()) {
        // The page is asked for again when the fade in completes, instead of relying on the
        // pointer from the time of the hit.
        page->ShowDamageScreen(DamageScreenIn).OnComplete([this] {
            if (auto* shown = Page()) shown->HideDamageScreen(DamageScreenOut);
        });
    }
    View().DamageEffect();
}

void PlayerFighterGladiatorPresenter::Parry() {
    // Sound and effect only: health, protection and state stay as they are.
    PlaySound(SoundName::Def);
    View().BlockEffect();
}

void PlayerFighterGladiatorPresenter::Win() { StateMachine(FighterState::Win); }

// ---- the buttons -------------------------------------------------------------------------

void PlayerFighterGladiatorPresenter::Attack() {
    // Clears a leftover Idle trigger, such as the one a dodge sets before its end, so that it does
    // not cut into the attack animation.
    ResetTrigger(FighterAnimations::Idle);
    StateMachine(FighterState::Attack);
}

void PlayerFighterGladiatorPresenter::Protection() { StateMachine(FighterState::Protection); }
void PlayerFighterGladiatorPresenter::DodgeRight() { StateMachine(FighterState::Dodge, true); }
void PlayerFighterGladiatorPresenter::DodgeLeft() { StateMachine(FighterState::Dodge, false); }

// ---- the state machine -------------------------------------------------------------------

void PlayerFighterGladiatorPresenter::StateMachine(FighterState state, bool right) {
    // The first switch is the guard and the second the entry. A refused request returns before
    // _currentState changes, so it leaves the running action and its sequence alone.
    switch (state) {
    case FighterState::Protection:
        if (_currentState != FighterState::Idle) return;
        ResetTrigger(FighterAnimations::Idle);
        break;
    case FighterState::Dodge:
        if (_currentState != FighterState::Idle) return;
        break;
    case FighterState::Damage:
    case FighterState::Stunned:
        throw engine::ArgumentOutOfRangeException("state");
    default:
        if (!Enumerators::IsDefined(state)) throw engine::ArgumentOutOfRangeException("state");
        break;
    }
    // Set before the entry code, so whatever that code calls already sees the new state.
    _currentState = state;
    switch (state) {
    case FighterState::Idle:
        // Idle kills no sequence: Blow, EndProtection and the dodge's last callback request it
        // from inside their own.
        SetTrigger(FighterAnimations::Idle);
        SetInput(true);
        break;
    case FighterState::Attack:
        EnterAttack();
        break;
    case FighterState::Protection:
        EnterProtection();
        break;
    case FighterState::Dodge:
        EnterDodge(right);
        break;
    case FighterState::Lose:
        // Without this, a pending blow or the end of a guard would put the fighter back to Idle
        // after the loss. Those callbacks would also have turned input on, so the next line does
        // it.
        KillPending();
        SetInput(true);
        if (auto* page = Page()) page->ShowDamageScreen(DamageScreenIn);
        SetTrigger(FighterAnimations::Lose);
        break;
    case FighterState::Win:
        KillPending();
        SetInput(true);
        PlaySound(SoundName::Audience);
        SetTrigger(FighterAnimations::Win);
        break;
    case FighterState::StartBattle:
        SetTrigger(FighterAnimations::BattleStart);
        PlaySound(SoundName::Audience);
        break;
    case FighterState::Damage:
    case FighterState::Stunned:
        break;
    }
}

void PlayerFighterGladiatorPresenter::KillPending() {
    _attackSeq.Kill();
    _stateSeq.Kill();
}

void PlayerFighterGladiatorPresenter::EnterAttack() {
    // A new attack replaces a pending one, so the earlier blow never lands and the wait starts
    // over.
    _attackSeq.Kill();
    SetInput(false);
    SetTrigger(FighterAnimations::Attack);
    // Told at the start of the swing, before the delay, not when the blow lands.
    if (_battleController != nullptr) _battleController->CheckAction(FighterState::Attack);
    // Used as the delay in seconds, so a larger value means a slower blow.
    const float time = _playerController != nullptr ? _playerController->FightPlayerAttackSpeed() : 0.0f;
    _attackSeq = Tools::InternalTools::ActionDelayed([this] { Blow(); }, time);
}

void PlayerFighterGladiatorPresenter::Blow() {
    // Idle comes before the strike, so a state that the strike leads to, such as Win, is not
    // overwritten. It also turns input on before the check below can throw.
    StateMachine(FighterState::Idle);
    if (_NPCController == nullptr || _playerController == nullptr)
        throw engine::NullReferenceException("[PlayerFighter] There is no opponent to strike");
    _NPCController->AttackOnNPCFighter(_playerController->FightPlayerDamage());
}

float PlayerFighterGladiatorPresenter::ProtectionTime() const {
    return _playerController != nullptr ? _playerController->FightPlayerProtectionTime() : 0.0f;
}

void PlayerFighterGladiatorPresenter::EnterProtection() {
    SetInput(false);
    SetTrigger(FighterAnimations::Protection);
    // Guard and dodge share _stateSeq, so an older end must not fire into the new action.
    _stateSeq.Kill();
    _stateSeq = Tools::InternalTools::ActionDelayed([this] { EndProtection(); }, ProtectionTime());
}

void PlayerFighterGladiatorPresenter::EndProtection() {
    StateMachine(FighterState::Idle);
    // The pool is judged when the guard ends, not when it empties. A fighter who starts with no
    // protection loses the shield after the first completed guard.
    if (_currentProtection <= 0.0f) BreakShield();
}

void PlayerFighterGladiatorPresenter::BreakShield() {
    View().RemoveArmShield();
    if (auto* page = Page()) page->SetActionBottom(ClickArenaState::Protection, false);
}

void PlayerFighterGladiatorPresenter::EnterDodge(bool right) {
    SetInput(false);
    SetTrigger(right ? FighterAnimations::DodgeRight : FighterAnimations::DodgeLeft);
    // A dodge lasts as long as a guard, as both take their length from the same controller value.
    const float time = ProtectionTime();
    _stateSeq.Kill();
    _stateSeq = engine::tween::NewSequence();
    _stateSeq.InsertCallback(DodgeIdleDelay(time), [this] { SetTrigger(FighterAnimations::Idle); });
    _stateSeq.InsertCallback(std::max(0.0f, time), [this] {
        StateMachine(FighterState::Idle);
        // Entering Idle has just set the trigger a second time, though the first callback already
        // gave it to the animator. It is cleared after that call, so it is not left over for the
        // next animation.
        ResetTrigger(FighterAnimations::Idle);
    });
}

// ---- input, animator and sound -----------------------------------------------------------

void PlayerFighterGladiatorPresenter::SetInput(bool on) {
    if (MainApp* main = MainApp::Instance()) main->LockClick(on);
}

void PlayerFighterGladiatorPresenter::SetTrigger(FighterAnimations animation) {
    // The enumerator's name is the trigger's name in the animator, so renaming one means renaming
    // the other.
    if (_playerAnimator != nullptr) _playerAnimator->SetAnimation(Enumerators::NameOf(animation));
}

void PlayerFighterGladiatorPresenter::ResetTrigger(FighterAnimations animation) {
    if (_playerAnimator != nullptr) _playerAnimator->ResetTriggerAnimation(Enumerators::NameOf(animation));
}

void PlayerFighterGladiatorPresenter::PlaySound(SoundName sound) {
    if (_playerSoundView != nullptr) _playerSoundView->PlaySound(sound);
}

} // namespace General
