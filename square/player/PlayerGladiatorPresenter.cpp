/*
 * Turns joystick touches and spot calls into gladiator states, and frame events into module ticks.
 * Each state change goes through StateMachine, which stores the state and the spot before it sets
 * animations, starts joystick movement or hands a spot to EnterInteraction. Walks onto a workplace
 * end in a tween completion, which compares the stored state and spot with its own before going
 * on. Build looks the modules up once, and each may be null, so a missing one drops its own effect
 * and the rest carries on.
 */
#include "square/player/PlayerGladiatorPresenter.h"

#include "core/anim/AnimatorCustom.h"
#include "core/app/MainApp.h"
#include "core/audio/SimpleSoundView.h"
#include "core/input/JoystickController.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerMoveView.h"
#include "square/player/PlayerStorekeeperView.h"
#include "square/spots/InteractiveObject.h"
#include "square/spots/WorkbenchPurchaseView.h"

namespace General {

using Enumerators::InteractiveObjectType;
using Enumerators::PlayerAnimations;
using Enumerators::PlayerStates;
using Enumerators::UpdateType;

namespace {
// The number of coins that fly to a purchase spot, whatever its price.
constexpr int PurchaseCoins = 10;
// The walk-in's length as passed to the movement module (which halves it).
constexpr float WalkInDuration = 0.5f;
} // namespace

// All three map keys exist from the start, and the relays are subscribed before a module is added,
// so a frame event in between invokes an empty list. The destructor of an object whose constructor
// throws does not run, which is why the catch has to undo the subscriptions itself.
PlayerGladiatorPresenter::PlayerGladiatorPresenter(PlayerGladiatorPresenterView& view)
    : SimplePresenter(view), _updates{{UpdateType::Update, {}},
                                      {UpdateType::FixedUpdate, {}},
                                      {UpdateType::LateUpdate, {}}} {
    Subscribe(true);
    try {
        Build(view);
    } catch (...) {
        // A presenter that fails to build leaves no subscription behind.
        Release();
        throw;
    }
}

// The order matters: GetModule searches _playerModule, so the list must be filled first, and the
// animator must be found before the first StateMachine call, or the idle animation would be
// skipped silently.
void PlayerGladiatorPresenter::Build(PlayerGladiatorPresenterView& view) {
    auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    _joystickController = gameplay.GetController<Managers::Controller::JoystickController>();
    _playerController = gameplay.GetController<Managers::Controller::PlayerController>();
    _levelController = gameplay.GetController<Managers::Controller::LevelController>();

    engine::GameObject& object = view.gameObject();
    _stateModule = object.GetComponents<Managers::Interfaces::IStateModule>();
    // Each delegate holds a bare module pointer, so the modules must live for as long as the
    // relays can still fire.
    for (Managers::Interfaces::IStateModule* module : _stateModule)
        _updates[module->UpdateType()].Add(engine::Delegate<>([module] { module->UpdateCustom(); }));
    _playerModule = object.GetComponents<Managers::Interfaces::IPlayerModule>();
    for (Managers::Interfaces::IPlayerModule* module : _playerModule) module->Init(_playerController);

    _playerAnimator = GetModule<PlayerAnimatorView>();
    _playerMoveView = GetModule<PlayerMoveView>();
    _playerSoundView = GetModule<General::PlayerSoundView>();
    _playerStorekeeper = GetModule<PlayerStorekeeperView>();

    if (_playerMoveView != nullptr) _playerMoveView->MoveEvent.Add(this, &PlayerGladiatorPresenter::SetMovementSpeed);
    StateMachine(PlayerStates::Inaction);
    SetMovementSpeed(0.0f);

    // Touches are connected last, so none can change the state before the modules are in place and
    // Inaction has been entered.
    if (_joystickController != nullptr) {
        _joystickController->BeganTouch.Add(this, &PlayerGladiatorPresenter::EnableMovementState);
        _joystickController->EndTouch.Add(this, &PlayerGladiatorPresenter::DisableMovementState);
    }
}

PlayerGladiatorPresenter::~PlayerGladiatorPresenter() = default;

// Release comes first because the movement module it unsubscribes from sits on the view's object,
// which the base call gives up.
void PlayerGladiatorPresenter::OnDestroy() {
    Release();
    SimplePresenter::OnDestroy();
}

// Serves both a failed construction and OnDestroy, so it may be asked to remove handlers that were
// not added yet. On a second call the relay flag and the cleared joystick pointer skip their
// parts; only the MoveEvent removal is repeated.
void PlayerGladiatorPresenter::Release() {
    Subscribe(false);
    if (_joystickController != nullptr) {
        _joystickController->BeganTouch.Remove(this, &PlayerGladiatorPresenter::EnableMovementState);
        _joystickController->EndTouch.Remove(this, &PlayerGladiatorPresenter::DisableMovementState);
        _joystickController = nullptr;
    }
    if (_playerMoveView != nullptr)
        _playerMoveView->MoveEvent.Remove(this, &PlayerGladiatorPresenter::SetMovementSpeed);
}

glm::vec3 PlayerGladiatorPresenter::PosGladiator() const { return View().transform().position(); }

// Only the frame relays follow visibility. The joystick handlers stay connected and the current
// state is kept.
void PlayerGladiatorPresenter::SetActive(bool active) {
    SimplePresenter::SetActive(active);
    if (_playerSoundView != nullptr) _playerSoundView->StopAll();
    Subscribe(active);
}

void PlayerGladiatorPresenter::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SimplePresenter::SetPositionAndRotation(position, rotation);
}

void PlayerGladiatorPresenter::ResetPos() {
    if (_levelController == nullptr)
        throw engine::NullReferenceException("[PlayerGladiator] There is no level controller");
    engine::Ref<engine::Transform> spawn = _levelController->GetPosPlayerSpawn<SquareLevelPresent>();
    if (!spawn) throw engine::MissingReferenceException("[PlayerGladiator] The square has no player spawn");
    View().transform().SetPositionAndRotation(spawn->position(), spawn->rotation());
}

void PlayerGladiatorPresenter::EnableInteractionState(InteractiveObject& spot, InteractionCallback callback) {
    StateMachine(PlayerStates::Interaction, &spot, std::move(callback));
}

// The state leaves Interaction before the view is told, so a nested call to this method from there
// would return at the guard.
void PlayerGladiatorPresenter::DisableInteractionState() {
    if (_currentState != PlayerStates::Interaction) return;
    if (_playerAnimator != nullptr) _playerAnimator->SetInteractive(false);
    StateMachine(PlayerStates::Inaction);
    View().EndInteraction();
}

void PlayerGladiatorPresenter::EndMovePlayer() {
    if (_playerMoveView != nullptr) _playerMoveView->EndMovement();
}

// Movement is entered last, so it is the state that stands whatever ending the view's interaction
// sets off.
void PlayerGladiatorPresenter::EnableMovementState() {
    if (_currentState == PlayerStates::Interaction) View().EndInteraction();
    StateMachine(PlayerStates::Movement);
}

// The guard matters when a finger is lifted after a spot has already started an interaction: the
// release must not push the gladiator back to Inaction.
void PlayerGladiatorPresenter::DisableMovementState() {
    if (_currentState != PlayerStates::Movement) return;
    SetMovementSpeed(0.0f);
    EndMovePlayer();
    StateMachine(PlayerStates::Inaction);
}

void PlayerGladiatorPresenter::SetMovementSpeed(float speed) {
    if (_playerAnimator != nullptr) _playerAnimator->SetMovementSpeed(speed);
}

void PlayerGladiatorPresenter::SetAnimation(PlayerAnimations animation) {
    if (_playerAnimator != nullptr) _playerAnimator->SetAnimation(Enumerators::NameOf(animation));
}

// Entering any state but Interaction clears the stored spot, which is what makes a pending walk-in
// fail its check. Entering the same state again repeats its entry actions.
void PlayerGladiatorPresenter::StateMachine(PlayerStates state, InteractiveObject* spot, InteractionCallback callback) {
    _currentState = state;
    _interactionSpot = state == PlayerStates::Interaction ? engine::Ref<InteractiveObject>(spot) : nullptr;
    switch (state) {
    case PlayerStates::Inaction:
        SetAnimation(PlayerAnimations::Idle);
        break;
    case PlayerStates::Movement:
        // A movement already running is not started a second time; only the run animation is set
        // again.
        if (_playerMoveView != nullptr && !_playerMoveView->IsMoveJoystick()) _playerMoveView->StartMovement();
        SetAnimation(PlayerAnimations::Run);
        break;
    case PlayerStates::Interaction:
        if (spot == nullptr) throw engine::ArgumentNullException("spot");
        EnterInteraction(*spot, std::move(callback));
        break;
    default:
        break;
    }
}

void PlayerGladiatorPresenter::EnterInteraction(InteractiveObject& spot, InteractionCallback callback) {
    if (_playerAnimator != nullptr) _playerAnimator->SetInteractive(true);
    const int interactionType = static_cast<int>(spot.InteractiveName());
    switch (spot.InteractiveObjectType()) {
    case InteractiveObjectType::Crafts: {
        EndMovePlayer();
        SetAnimation(PlayerAnimations::Run);
        if (_playerAnimator != nullptr) _playerAnimator->SetInteractionType(interactionType);
        WalkIn(spot, [this, callback] {
            SetAnimation(PlayerAnimations::Interaction);
            if (callback) callback();
        });
        break;
    }
    case InteractiveObjectType::ToBuy: {
        auto& purchase = dynamic_cast<WorkbenchPurchaseView&>(spot);
        // Payment both checks and takes the price: with 200 coins held, a cost of 250 takes
        // nothing and ends the interaction here, while a cost of 200 is accepted.
        if (_playerController == nullptr || !_playerController->Payment(purchase.Cost)) {
            purchase.EndInteraction();
            break;
        }
        // No second charge while the coins fly, and the workbench is bought in the record now.
        purchase.PaymentAccepted();
        engine::Transform* workplace = purchase.Workplace();
        // The price is already taken at this point, so without a coin flight to wait for the
        // callback runs at once.
        if (_playerStorekeeper == nullptr || workplace == nullptr) {
            if (callback) callback();
            break;
        }
        purchase.AwaitCoinFlight(_playerStorekeeper->GiveMoney(PurchaseCoins, *workplace), std::move(callback));
        if (_playerSoundView != nullptr) _playerSoundView->PlaySound(Enumerators::SoundName::CraftingZone);
        break;
    }
    case InteractiveObjectType::Exercise: {
        // Unlike the other two kinds, the callback runs before any walk; the walk-in starts only
        // when the apparatus invokes what it is given below.
        if (callback) callback();
        auto* apparatus = dynamic_cast<IExerciseSpot*>(&spot);
        if (apparatus == nullptr) break;
        // The apparatus keeps the walk-in and runs it itself, so the spot lives whenever it
        // runs; holding just the two pointers keeps it inside the std::function's own room.
        apparatus->SetCallbackInteractive([this, held = &spot] {
            if (_playerSoundView != nullptr) _playerSoundView->PlaySound(Enumerators::SoundName::CraftingZone);
            WalkIn(*held, [this, interactionType = static_cast<int>(held->InteractiveName())] {
                if (_playerAnimator != nullptr) _playerAnimator->SetInteractionType(interactionType);
                SetAnimation(PlayerAnimations::Interaction);
            });
        });
        break;
    }
    default:
        break;
    }
}

// When there is no workplace, no movement module or no active tween, it returns without running
// atPlace, so whatever the caller put there does not happen.
void PlayerGladiatorPresenter::WalkIn(InteractiveObject& spot, engine::InlineFunction<void(), 80> atPlace) {
    engine::Transform* workplace = spot.Workplace();
    if (workplace == nullptr || _playerMoveView == nullptr) return;
    engine::tween::Tween walk = _playerMoveView->MovingAPlace(*workplace, WalkInDuration);
    if (!walk.IsActive()) return;
    engine::Ref<InteractiveObject> held(&spot);
    walk.OnComplete([this, held, atPlace] {
        // A walk-in whose interaction was cancelled meanwhile starts nothing.
        if (!StillInteractingWith(held)) return;
        // A touch begun during the walk would already have switched the state to Movement, so a
        // finger found down here was down before. No new BeganTouch will come for it, hence the
        // direct query; movement wins and atPlace is dropped.
        if (_joystickController != nullptr && _joystickController->IsTouch()) {
            EnableMovementState();
            return;
        }
        atPlace();
    });
}

// The state alone is not enough: if the player leaves spot A and starts at spot B during the walk,
// the state is Interaction again, but the stored spot is B and A's completion is refused.
bool PlayerGladiatorPresenter::StillInteractingWith(const engine::Ref<InteractiveObject>& spot) const {
    if (!spot || _currentState != PlayerStates::Interaction) return false;
    return _interactionSpot.Get() == spot.Get() && View().Interactive() == spot.Get();
}

// The flag makes repeated calls harmless: showing a gladiator that is already shown adds no second
// handler, which would tick the modules twice a frame. Without a MainApp the flag stays as it was,
// so a later call can still subscribe.
void PlayerGladiatorPresenter::Subscribe(bool subscribe) {
    MainApp* main = MainApp::Instance();
    if (subscribe == _relaysSubscribed || main == nullptr) return;
    _relaysSubscribed = subscribe;
    if (subscribe) {
        main->UpdateEvent.Add(this, &PlayerGladiatorPresenter::RelayUpdate);
        main->LateUpdateEvent.Add(this, &PlayerGladiatorPresenter::RelayLateUpdate);
        main->FixedUpdateEvent.Add(this, &PlayerGladiatorPresenter::RelayFixedUpdate);
    } else {
        main->UpdateEvent.Remove(this, &PlayerGladiatorPresenter::RelayUpdate);
        main->LateUpdateEvent.Remove(this, &PlayerGladiatorPresenter::RelayLateUpdate);
        main->FixedUpdateEvent.Remove(this, &PlayerGladiatorPresenter::RelayFixedUpdate);
    }
}

void PlayerGladiatorPresenter::RelayUpdate() { _updates[UpdateType::Update].Invoke(); }
void PlayerGladiatorPresenter::RelayLateUpdate() { _updates[UpdateType::LateUpdate].Invoke(); }
void PlayerGladiatorPresenter::RelayFixedUpdate() { _updates[UpdateType::FixedUpdate].Invoke(); }

} // namespace General
