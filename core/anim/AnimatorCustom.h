#pragma once
// AnimatorCustom: the base of the animator wrappers. A wrapper drives one animator: it sets
// triggers by the member name of an animation enumeration (or by parameter id) and registers
// with the gameplay manager's AnimatorController under its AnimatorUserType group.
//
// The derived wrappers:
// - PlayerAnimatorView: the player's gladiator and arena fighter (a player module); plays the
//   sounds that the clips' animation events name through the character's PlayerSoundView.
// - PassantAnimator: a customer (an NPC module); NpcFighterAnimator: a fighter figure that
//   attacks at random by itself for as long as it exists.
// - FighterAnimator: one body of the arena opponent, chosen through FighterAnimatorModule.

#include <string_view>
#include <utility>
#include <vector>

#include "common/Enumerators.h"
#include "core/anim/AnimationAction.h"
#include "core/anim/AnimatorController.h"
#include "core/anim/IAnimatorCustom.h"
#include "core/audio/SimpleSoundView.h"
#include "core/roles/INPCModule.h"
#include "core/roles/IPlayerModule.h"
#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace General {

class AnimatorCustom : public engine::Component, public Managers::Interfaces::IAnimatorCustom {
public:
    AnimatorCustom() = default;
    // The fields a template sets.
    AnimatorCustom(engine::Ref<engine::Animator> animator, Enumerators::AnimatorUserType animatorUserType)
        : _animator(std::move(animator)), _animatorUserType(animatorUserType) {}

    void SetAnimation(int number) override;
    void SetAnimation(std::string_view name) override;
    Enumerators::AnimatorUserType AnimatorUserType() const override { return _animatorUserType; }
    // Registers the wrapper with the fetched controller under its group (a
    // NullReferenceException when no controller was fetched).
    virtual void Registration();

    // Clears the pending trigger `name`.
    void ResetTriggerAnimation(std::string_view name);

    // The animator driven (nullptr when missing).
    engine::Animator* GetAnimator() const noexcept { return _animator.Get(); }

protected:
    // Takes the AnimatorController from the gameplay manager of the service locator.
    void FetchController();
    // The animator driven; a NullReferenceException without one.
    engine::Animator& Driven() const { return *_animator; }

private:
    engine::Ref<engine::Animator> _animator;
    Enumerators::AnimatorUserType _animatorUserType = Enumerators::AnimatorUserType::Unknown;
    Managers::Controller::AnimatorController* _animatorController = nullptr;
};

class PlayerAnimatorView final : public AnimatorCustom, public Managers::Interfaces::IPlayerModule {
public:
    static constexpr int IsWorkId = engine::Animator::StringToHash("IsWork");
    static constexpr int MoveSpeedId = engine::Animator::StringToHash("MoveSpeed");
    static constexpr int InteractionTypeId = engine::Animator::StringToHash("InteractionType");

    PlayerAnimatorView() = default;
    PlayerAnimatorView(engine::Ref<engine::Animator> animator, Enumerators::AnimatorUserType animatorUserType,
                       engine::Ref<PlayerSoundView> playerSoundView)
        : AnimatorCustom(std::move(animator), animatorUserType), _playerSoundView(std::move(playerSoundView)) {}
    ~PlayerAnimatorView() override;

    // Fetches the controller, takes the PlayerSoundView of its own object when none was given,
    // has the AnimationAction of the animator's object (when there is one) play the sounds its
    // events name, then registers. `controller` is not used.
    void Init(Managers::Controller::PlayerController* controller) override;

    // Bool "IsWork", float "MoveSpeed", integer "InteractionType".
    void SetInteractive(bool isActive);
    void SetMovementSpeed(float speed);
    void SetInteractionType(int type);
    // Puts the animated body back to its local origin without rotation, then sets "Reset".
    void Reset();

private:
    void PlayAnimationSound(Enumerators::SoundName name);

    engine::Ref<PlayerSoundView> _playerSoundView;
    engine::Ref<AnimationAction> _animationAction;
    int _subscriptions = 0;
};

class PassantAnimator : public AnimatorCustom, public Managers::Interfaces::INPCModule {
public:
    static constexpr int AttackTypeId = engine::Animator::StringToHash("AttackType");
    static constexpr int BattleStartTypeId = engine::Animator::StringToHash("BattleStartType");

    using AnimatorCustom::AnimatorCustom;

    // Fetches the controller and registers.
    void Init() override;
    // Integer "AttackType" and "BattleStartType".
    void SetAttackType(int type);
    void SetStartBattleType(int type);
};

class NpcFighterAnimator final : public PassantAnimator {
public:
    using PassantAnimator::PassantAnimator;
    ~NpcFighterAnimator() override;

    // The endless attack loop (inactive before Start).
    const engine::tween::Sequence& Animations() const noexcept { return _seqAnimations; }

protected:
    // Init(), then the loop: each pass opens with a random attack type (0, 1 or 2) and the
    // "Attack" trigger and lasts an interval drawn once, between 2 and 4 seconds.
    void Start() override;
    void OnDestroy() override;

private:
    engine::tween::Sequence _seqAnimations;
};

class FighterAnimator final : public AnimatorCustom {
public:
    static constexpr int AttackTypeId = PassantAnimator::AttackTypeId;
    static constexpr int BattleStartTypeId = PassantAnimator::BattleStartTypeId;

    FighterAnimator() = default;
    FighterAnimator(engine::Ref<engine::Animator> animator, Enumerators::AnimatorUserType animatorUserType, int id)
        : AnimatorCustom(std::move(animator), animatorUserType), _id(id) {}

    int Id() const noexcept { return _id; }
    // Fetches the controller and registers.
    void Init();
    void SetAttackType(int type);
    void SetStartBattleType(int type);

private:
    int _id = 0;
};

// The fighter animators of the arena opponent's bodies; the one of the current body gets
// every call.
class FighterAnimatorModule final : public engine::Component, public Managers::Interfaces::INPCModule {
public:
    FighterAnimatorModule() = default;
    explicit FighterAnimatorModule(std::vector<engine::Ref<FighterAnimator>> fighterAnimators)
        : _fighterAnimators(std::move(fighterAnimators)) {}

    // Init() of each fighter animator, in order.
    void Init() override;
    // The current animator becomes the first one with that id, or the first of all when none
    // has it (an ArgumentOutOfRangeException "index" for an empty list).
    void SetAnimator(int id);

    // The same operations on the current animator (a NullReferenceException before
    // SetAnimator).
    void SetAnimation(std::string_view name);
    void ResetTriggerAnimation(std::string_view name);
    void SetAttackType(int type);
    void SetStartBattleType(int type);

    FighterAnimator* CurrentAnimator() const noexcept { return _currentAnimator.Get(); }

private:
    FighterAnimator& Current() const { return *_currentAnimator; }

    std::vector<engine::Ref<FighterAnimator>> _fighterAnimators;
    engine::Ref<FighterAnimator> _currentAnimator;
};

} // namespace General
