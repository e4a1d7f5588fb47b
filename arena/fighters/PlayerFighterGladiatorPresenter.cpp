#include "arena/fighters/PlayerFighterGladiatorPresenter.h"

#include "arena/level/ArenaColiseumPresenterView.h"
#include "core/anim/AnimatorCustom.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/audio/SimpleSoundView.h"
#include "engine/base/Errors.h"
#include "square/level/LevelController.h"
#include "square/player/PlayerController.h"

namespace General {

using Enumerators::FighterAnimations;
using Enumerators::FighterState;
using Enumerators::SoundName;

void PlayerFighterGladiatorPresenterView::Init() {
    // The arena's camera anchor rides on the fighter's camera point.
    auto* levels = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                       .GetController<Managers::Controller::LevelController>();
    ArenaColiseumPresenter* arena = levels != nullptr ? levels->GetLevel<ArenaColiseumPresenter>() : nullptr;
    engine::Transform* camPos = _fields.camPos.Get();
    if (arena == nullptr || camPos == nullptr) return;
    if (engine::Ref<engine::Transform> anchor = arena->GetCameraAnchor()) {
        anchor->SetParent(camPos, true);
        anchor->SetPositionAndRotation(camPos->position(), camPos->rotation());
    }
}

void PlayerFighterGladiatorPresenterView::SetActive(bool active) {
    SimplePresenterView::SetActive(active);
    if (engine::GameObject* arm = _fields.handWithShield.Get()) arm->SetActive(true);
}

void PlayerFighterGladiatorPresenterView::SetSwordModel(int id) {
    if (ModelSelection* models = _fields.swordModel.Get()) models->SetModel(id);
}

void PlayerFighterGladiatorPresenterView::SetShieldModel(int id) {
    if (ModelSelection* models = _fields.shieldModel.Get()) models->SetModel(id);
}

PlayerFighterGladiatorPresenter::PlayerFighterGladiatorPresenter(PlayerFighterGladiatorPresenterView& view,
                                                                 Managers::Controller::PlayerController* playerController)
    : SimplePresenter(view), _playerController(playerController) {
    _playerModule = view.gameObject().GetComponents<Managers::Interfaces::IPlayerModule>();
    for (Managers::Interfaces::IPlayerModule* module : _playerModule) module->Init(_playerController);
    _playerAnimator = GetModule<PlayerAnimatorView>();
    _playerSoundView = GetModule<General::PlayerSoundView>();
}

PlayerFighterGladiatorPresenter::~PlayerFighterGladiatorPresenter() = default;

glm::vec3 PlayerFighterGladiatorPresenter::PosGladiator() const { return View().transform().position(); }

void PlayerFighterGladiatorPresenter::SetActive(bool active) {
    SimplePresenter::SetActive(active);
    if (_playerSoundView != nullptr) _playerSoundView->StopAll();
    if (active) {
        StateMachine(FighterState::StartBattle);
        if (_playerController != nullptr) {
            View().SetShieldModel(_playerController->IdModelShield());
            View().SetSwordModel(_playerController->IdModelSword());
        }
    } else {
        if (_playerAnimator != nullptr) _playerAnimator->Reset();
        StateMachine(FighterState::Idle);
    }
}

void PlayerFighterGladiatorPresenter::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    _defaultPos = position;
    _defaultRot = rotation;
    SimplePresenter::SetPositionAndRotation(position, rotation);
}

void PlayerFighterGladiatorPresenter::ResetPos() { SetPositionAndRotation(_defaultPos, _defaultRot); }

void PlayerFighterGladiatorPresenter::OnReady() { StateMachine(FighterState::Idle); }

void PlayerFighterGladiatorPresenter::SetHealthAndProtection(float health, float protection) {
    _maxHP = _currentHP = health;
    _maxProtection = _currentProtection = protection;
}

void PlayerFighterGladiatorPresenter::Damage(float damage, bool canDodge) {
    if (_currentState == FighterState::Dodge && canDodge) {
        PlaySound(SoundName::Dodge);
        return;
    }
    float hit = damage > 0.0f ? damage : 0.0f;
    if (_currentState == FighterState::Protection) {
        hit -= _currentProtection;
        if (hit <= 0.0f) {
            _currentProtection = -hit;
            PlaySound(SoundName::Def);
            return;
        }
        _currentProtection = 0.0f;
    }
    if (hit > 0.0f) PlaySound(SoundName::SuccessfulAttackNPC);
    _currentHP -= hit;
    if (_currentHP <= 0.0f) {
        StateMachine(FighterState::Lose);
        Death.Invoke();
    }
}

void PlayerFighterGladiatorPresenter::Parry() { PlaySound(SoundName::Def); }

void PlayerFighterGladiatorPresenter::Win() { StateMachine(FighterState::Win); }

void PlayerFighterGladiatorPresenter::StateMachine(FighterState state) {
    switch (state) {
    case FighterState::Protection:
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
    _currentState = state;
    switch (state) {
    case FighterState::Idle:
        SetTrigger(FighterAnimations::Idle);
        break;
    case FighterState::Lose:
        SetTrigger(FighterAnimations::Lose);
        break;
    case FighterState::Win:
        PlaySound(SoundName::Audience);
        SetTrigger(FighterAnimations::Win);
        break;
    case FighterState::StartBattle:
        SetTrigger(FighterAnimations::BattleStart);
        PlaySound(SoundName::Audience);
        break;
    default:
        break;
    }
}

void PlayerFighterGladiatorPresenter::SetTrigger(FighterAnimations animation) {
    if (_playerAnimator != nullptr) _playerAnimator->SetAnimation(Enumerators::NameOf(animation));
}

void PlayerFighterGladiatorPresenter::PlaySound(SoundName sound) {
    if (_playerSoundView != nullptr) _playerSoundView->PlaySound(sound);
}

} // namespace General
