/*
 * Wraps animators so that game code can set triggers and parameters on them, directly or through a
 * shared controller group. A wrapper has to fetch the AnimatorController before it registers, and
 * each Init here keeps that order. The player wrapper also ties clip events to sounds, the NPC
 * fighter runs an endless tween loop, and the module forwards its calls to one chosen fighter.
 */
#include "core/anim/AnimatorCustom.h"

#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace General {

// ---- AnimatorCustom -----------------------------------------------------------------------

void AnimatorCustom::SetAnimation(int number) { Driven().SetTrigger(number); }

void AnimatorCustom::SetAnimation(std::string_view name) { Driven().SetTrigger(name); }

void AnimatorCustom::ResetTriggerAnimation(std::string_view name) { Driven().ResetTrigger(name); }

void AnimatorCustom::Registration() {
    if (_animatorController == nullptr) throw engine::NullReferenceException();
    _animatorController->RegistrationInController(_animatorUserType, *this);
}

void AnimatorCustom::FetchController() {
    auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    _animatorController = gameplay.GetController<Managers::Controller::AnimatorController>();
}

// ---- PlayerAnimatorView -------------------------------------------------------------------

PlayerAnimatorView::~PlayerAnimatorView() {
    // Each Init that finds an AnimationAction adds one more subscription, so two calls on the same
    // action leave a count of 2 and the loop removes both. Otherwise the event would keep pointing
    // at a destroyed view. When the action is already gone there is nothing to remove.
    if (AnimationAction* action = _animationAction.Get())
        for (; _subscriptions > 0; --_subscriptions)
            action->animationEvent.Remove(this, &PlayerAnimatorView::PlayAnimationSound);
}

void PlayerAnimatorView::Init(Managers::Controller::PlayerController* /*controller*/) {
    FetchController();
    // A template that builds the sound view after this wrapper leaves the field empty: the
    // character's sounds are the PlayerSoundView of the wrapper's own object.
    if (!_playerSoundView) _playerSoundView = engine::Ref<PlayerSoundView>(GetComponent<PlayerSoundView>());
    // Clip events arrive at the object that carries the animator, which may not be the wrapper's
    // own, so the lookup goes through Driven(). Without an animator this throws before
    // Registration, and the wrapper does not join its group.
    if (auto* action = Driven().gameObject().GetComponent<AnimationAction>()) {
        action->animationEvent.Add(this, &PlayerAnimatorView::PlayAnimationSound);
        _animationAction = action;
        ++_subscriptions;
    }
    Registration();
}

void PlayerAnimatorView::PlayAnimationSound(Enumerators::SoundName name) { _playerSoundView->PlaySound(name); }

void PlayerAnimatorView::SetInteractive(bool isActive) { Driven().SetBool(IsWorkId, isActive); }

void PlayerAnimatorView::SetMovementSpeed(float speed) { Driven().SetFloat(MoveSpeedId, speed); }

void PlayerAnimatorView::SetInteractionType(int type) { Driven().SetInteger(InteractionTypeId, type); }

void PlayerAnimatorView::Reset() {
    engine::Transform& body = Driven().transform();
    // Moves the animator's object, not the wrapper's. The glm::quat constructor takes w first, so
    // 1, 0, 0, 0 means no rotation.
    body.SetLocalPosition(glm::vec3(0.0f));
    body.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Driven().SetTrigger(Enumerators::NameOf(Enumerators::FighterAnimations::Reset));
}

// ---- PassantAnimator and NpcFighterAnimator -----------------------------------------------

void PassantAnimator::Init() {
    FetchController();
    Registration();
}

void PassantAnimator::SetAttackType(int type) { Driven().SetInteger(AttackTypeId, type); }

void PassantAnimator::SetStartBattleType(int type) { Driven().SetInteger(BattleStartTypeId, type); }

// The loop's callback captures a raw this and repeats without end, so it has to be killed before
// the object is gone, here as well as in OnDestroy.
NpcFighterAnimator::~NpcFighterAnimator() { _seqAnimations.Kill(); }

void NpcFighterAnimator::Start() {
    Init();
    _seqAnimations = engine::tween::NewSequence();
    // The draw sits inside the callback, so every pass picks its attack type anew. The type is set
    // ahead of the trigger so that it is in place when the animator reacts to the trigger.
    _seqAnimations.InsertCallback(0.0f, [this] {
        SetAttackType(engine::Random::Range(0, 3));
        SetAnimation(Enumerators::NameOf(Enumerators::FighterAnimations::Attack));
    });
    // Gives the sequence its length, since the callback alone takes no time. It is evaluated while
    // the sequence is built: a draw of 2.5 starts passes at 0, 2.5 and 5 seconds.
    _seqAnimations.AppendInterval(engine::Random::Range(2.0f, 4.0f));
    _seqAnimations.SetLoops(-1);
}

void NpcFighterAnimator::OnDestroy() { _seqAnimations.Kill(); }

// ---- FighterAnimator and FighterAnimatorModule --------------------------------------------

void FighterAnimator::Init() {
    FetchController();
    Registration();
}

void FighterAnimator::SetAttackType(int type) { Driven().SetInteger(AttackTypeId, type); }

void FighterAnimator::SetStartBattleType(int type) { Driven().SetInteger(BattleStartTypeId, type); }

void FighterAnimatorModule::Init() {
    // Every body registers, not just the current one, so a trigger set through the controller can
    // reach bodies that the module's own calls leave alone.
    for (const auto& fighter : _fighterAnimators) fighter->Init();
}

void FighterAnimatorModule::SetAnimator(int id) {
    // Checked first because the fallback below calls front(), which needs at least one entry. On
    // the throw the current animator stays as it was.
    if (_fighterAnimators.empty())
        throw engine::ArgumentOutOfRangeException("index", "Index was outside the bounds of the array.");
    // With ids 1, 2, 2, asking for 2 selects the second entry, and asking for 5 falls through to
    // the first.
    for (const auto& fighter : _fighterAnimators) {
        if (fighter->Id() == id) {
            _currentAnimator = fighter;
            return;
        }
    }
    _currentAnimator = _fighterAnimators.front();
}

void FighterAnimatorModule::SetAnimation(std::string_view name) { Current().SetAnimation(name); }

void FighterAnimatorModule::ResetTriggerAnimation(std::string_view name) { Current().ResetTriggerAnimation(name); }

void FighterAnimatorModule::SetAttackType(int type) { Current().SetAttackType(type); }

void FighterAnimatorModule::SetStartBattleType(int type) { Current().SetStartBattleType(type); }

} // namespace General
