#pragma once
// PlayerGladiatorPresenter: the player's gladiator on the square. It hosts the player's
// modules (collected from its view's object), relays the three frame events to the state
// modules while the gladiator is shown, runs the PlayerStates machine that the joystick and
// the square's spots drive, walks the gladiator onto a spot's workplace and pays for a
// workbench purchase.
//
// A walk-in that completes after its interaction was cancelled (the joystick touched, the
// spot left or finished) starts nothing: the completion acts only while the state is still
// Interaction with that same spot.

#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/Enumerators.h"
#include "core/roles/IPlayerModule.h"
#include "core/roles/PlayerRoles.h"
#include "engine/base/Event.h"
#include "engine/base/InlineFunction.h"
#include "engine/base/Ref.h"
#include "square/player/IStateModule.h"
#include "square/player/PlayerGladiatorPresenterView.h"

namespace Managers::Controller {
class JoystickController;
class PlayerController;
class LevelController;
} // namespace Managers::Controller

namespace General {

class PlayerAnimatorView;
class PlayerSoundView;
class PlayerMoveView;
class PlayerStorekeeperView;

class PlayerGladiatorPresenter final : public SimplePresenter<PlayerGladiatorPresenter, PlayerGladiatorPresenterView>,
                                       public Managers::Interfaces::IPlayerPresenter {
public:
    explicit PlayerGladiatorPresenter(PlayerGladiatorPresenterView& view);
    ~PlayerGladiatorPresenter() override;

    // IPlayerPresenter.
    glm::vec3 PosGladiator() const override;
    // Shows or hides the view, stops the gladiator's sounds and (un)subscribes the relays.
    void SetActive(bool active) override;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) override;
    // Back to the square level's player spawn.
    void ResetPos() override;
    // Drops the joystick and frame subscriptions, then releases the view's instance.
    void OnDestroy() override;

    Enumerators::PlayerStates CurrentState() const noexcept { return _currentState; }
    PlayerGladiatorPresenterView& GetView() const { return View(); }
    General::PlayerSoundView* PlayerSoundView() const noexcept { return _playerSoundView; }

    // What an interaction starts once the gladiator is in place: a callable of a few handles,
    // kept inline so that starting an interaction allocates nothing.
    using InteractionCallback = engine::InlineFunction<void()>;

    // A spot's zone fill has completed: enter Interaction with the spot and its start.
    void EnableInteractionState(InteractiveObject& spot, InteractionCallback callback);
    // The held spot reports finished work.
    void DisableInteractionState();
    // Stops joystick movement.
    void EndMovePlayer();

    // The first module of the view that is a T, or nullptr.
    template <class T>
    T* GetModule() const {
        for (auto* module : _playerModule)
            if (T* typed = dynamic_cast<T*>(module)) return typed;
        return nullptr;
    }
    // Adds a component of type T to the view's object.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        return View().gameObject().template AddComponent<T>(std::forward<A>(args)...);
    }

private:
    // Construction steps after the relays' subscription.
    void Build(PlayerGladiatorPresenterView& view);
    // Drops the joystick, movement and frame subscriptions.
    void Release();
    void StateMachine(Enumerators::PlayerStates state, InteractiveObject* spot = nullptr,
                      InteractionCallback callback = {});
    void EnterInteraction(InteractiveObject& spot, InteractionCallback callback);
    void EnableMovementState();
    void DisableMovementState();
    void SetMovementSpeed(float speed);
    void SetAnimation(Enumerators::PlayerAnimations animation);
    void Subscribe(bool subscribe);
    void RelayUpdate();
    void RelayLateUpdate();
    void RelayFixedUpdate();
    // Whether the interaction with `spot` is still the one in progress.
    bool StillInteractingWith(const engine::Ref<InteractiveObject>& spot) const;
    // `atPlace` holds the presenter and an interaction callback inline.
    void WalkIn(InteractiveObject& spot, engine::InlineFunction<void(), 80> atPlace);

    Managers::Controller::JoystickController* _joystickController = nullptr;
    PlayerAnimatorView* _playerAnimator = nullptr;
    PlayerMoveView* _playerMoveView = nullptr;
    Managers::Controller::PlayerController* _playerController = nullptr;
    Managers::Controller::LevelController* _levelController = nullptr;
    std::map<Enumerators::UpdateType, engine::Event<>> _updates;
    std::vector<Managers::Interfaces::IPlayerModule*> _playerModule;
    std::vector<Managers::Interfaces::IStateModule*> _stateModule;
    Enumerators::PlayerStates _currentState = Enumerators::PlayerStates::Inaction;
    General::PlayerSoundView* _playerSoundView = nullptr;
    PlayerStorekeeperView* _playerStorekeeper = nullptr;
    engine::Ref<InteractiveObject> _interactionSpot;
    bool _relaysSubscribed = false;
};

} // namespace General
