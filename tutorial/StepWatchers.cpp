/*
 * Watches the player's progress and moves the tutorial on when a step's goal is met. A watcher
 * stays idle until its Init stores what it needs and InitWatcher arms it. From then on it either
 * polls game state on physics steps or reacts to the colliders the gladiator enters. Both routes
 * end in Report, which takes the controller method to call as a member pointer, so a watcher names
 * the step that follows its own. The shared _isInit flag gates these checks, and clearing it
 * silences a watcher that still exists.
 */
#include "tutorial/StepWatchers.h"

#include <limits>

#include "core/app/MainApp.h"
#include "core/roles/GameplayRoles.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "core/tools/TaskManager.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/storage/StorekeeperView.h"
#include "tutorial/TutorialController.h"

namespace General {

using Enumerators::ReceptacleObjectType;
using Enumerators::StorekeeperType;
using Managers::Controller::TutorialController;

void StepWatcher::InitWatcher(TutorialController& tutorialController) {
    _tutorialController = &tutorialController;
    _isInit = true;
}

// The flags change before the controller is called, so a check that runs again during or after the
// advance finds the watcher already spent. A watcher that was never given a controller does
// nothing here and is not destroyed.
void StepWatcher::Report(void (TutorialController::*advance)()) {
    if (_isDone || _tutorialController == nullptr) return;
    _isDone = true;
    _isInit = false;
    engine::Destroy(this);
    (_tutorialController->*advance)();
}

bool StepWatcher::IsStorage(const engine::Collider& other, StorekeeperType kind, ReceptacleObjectType goods) {
    // Only the collider's own object is searched, so a collider without a storage component on
    // that object never matches.
    const StorekeeperView* storekeeper = other.gameObject().GetComponent<StorekeeperView>();
    return storekeeper != nullptr && storekeeper->StorekeeperType() == kind &&
           storekeeper->GetTypeReceptacle() == goods;
}

void PlayerPurchase::Init(TutorialController& tutorialController, WorkbenchPurchaseView& workbenchPurchase) {
    _workbenchPurchase = engine::Ref<WorkbenchPurchaseView>(&workbenchPurchase);
    InitWatcher(tutorialController);
}

void PlayerPurchase::FixedUpdate() {
    // An empty reference does not count as a purchase: the step keeps waiting.
    if (!_isInit || !_workbenchPurchase) return;
    if (!_workbenchPurchase->gameObject().activeSelf()) Report(&TutorialController::ShowStock);
}

void StorageEntryWatcher::OnTriggerEnter(engine::Collider& other) {
    if (!_isInit) return;
    if (IsStorage(other, _kind, _goods)) Report(_advance);
}

PlayerStock::PlayerStock()
    : StorageEntryWatcher(StorekeeperType::ToGive, ReceptacleObjectType::Material, &TutorialController::DropMaterial) {}
PlayerBench::PlayerBench()
    : StorageEntryWatcher(StorekeeperType::ToTake, ReceptacleObjectType::Material, &TutorialController::MachineWork) {}
PlayerTakeSwords::PlayerTakeSwords()
    : StorageEntryWatcher(StorekeeperType::ToGive, ReceptacleObjectType::Sword, &TutorialController::ShowRack) {}
PlayerShowRack::PlayerShowRack()
    : StorageEntryWatcher(StorekeeperType::ToTake, ReceptacleObjectType::Sword, &TutorialController::TakeMoney) {}

void PlayerMachineWork::Init(TutorialController& tutorialController,
                             Managers::Controller::PlayerController& playerController,
                             PlayerGladiatorPresenter& playerGladiatorPresenter) {
    _playerController = &playerController;
    _playerGladiatorPresenter = &playerGladiatorPresenter;
    InitWatcher(tutorialController);
}

// Acts on changes of state, not on the state itself: _isInteraction holds what the previous check
// saw. For false, true, true, false the arrow is hidden at the second check, the third does
// nothing, and the fourth looks at the sword.
void PlayerMachineWork::FixedUpdate() {
    if (!_isInit) return;
    const bool interaction = _playerGladiatorPresenter->CurrentState() == Enumerators::PlayerStates::Interaction;
    if (interaction && !_isInteraction) {
        _tutorialController->SetActiveArrow(false);
        _isInteraction = true;
    } else if (_isInteraction && !interaction) {
        // Cleared before the sword is checked, so leaving without one lets the next interaction
        // count as a new start and hide the arrow again.
        _isInteraction = false;
        if (_playerController->IdModelSword() != 0)
            Report(&TutorialController::TakeSwords);
        else
            _tutorialController->SetActiveArrow(true);
    }
}

void PlayerTakeMoney::Init(TutorialController& tutorialController, StorekeeperView* storekeeperView) {
    InitWatcher(tutorialController);
    _storekeeperView = engine::Ref<StorekeeperView>(storekeeperView);
    if (storekeeperView == nullptr) {
        engine::Debug::LogError(
            "[PlayerTakeMoney] The sword rack has no coin table to watch; any coin table ends the step");
        // Stands in for the coins that can't be observed: polling stops and OnTriggerEnter accepts
        // entries from now on.
        _isCoin = true;
        tutorialController.SetActiveArrow(true);
    }
}

void PlayerTakeMoney::FixedUpdate() {
    if (!_isInit || _isCoin || !_storekeeperView) return;
    if (_storekeeperView->GetAvailableNumberObjects() > 0.0f) {
        // Never reset, so the step stays open to an entry even if the table is emptied afterwards.
        _isCoin = true;
        _tutorialController->SetActiveArrow(true);
    }
}

void PlayerTakeMoney::OnTriggerEnter(engine::Collider& other) {
    // An entry made before coins were seen is dropped, not remembered.
    if (!_isInit || !_isCoin) return;
    if (!IsStorage(other, StorekeeperType::ToGive, ReceptacleObjectType::Coin)) return;
    // _isDone must stay false here, because the delayed Report would otherwise return without
    // advancing.
    _isInit = false; // both checks stop: one report only
    // The watcher may be destroyed during the delay; the callback then finds an empty reference
    // and does nothing.
    engine::Ref<PlayerTakeMoney> self(this);
    Tools::TaskManager::ExecuteAfterDelay(ReportDelay, [self] {
        if (self) self->Report(&TutorialController::ShowColosseum);
    });
}

void PlayerShowColosseum::Init(TutorialController& tutorialController) {
    auto& ui = Managers::GameClient::Get<Managers::Interfaces::IUIManager>();
    _screenArenaPopup = ui.GetPopup<Managers::Interfaces::IArenaCurtainPopup>();
    _gameplayManager = &Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    MainApp* main = MainApp::Instance();
    // Thrown before subscribing and arming, so a failed Init leaves no check on the event.
    if (main == nullptr) throw engine::NullReferenceException("There is no MainApp");
    main->FixedUpdateEvent.Add(CheckDelegate());
    _isSubscribed = true;
    InitWatcher(tutorialController);
}

void PlayerShowColosseum::Check() {
    if (!_isInit) return;
    const Enumerators::AppState state = _gameplayManager->CurrentState();
    if (!_isArena && state == Enumerators::AppState::InGameArena) {
        _isArena = true;
        // If the count is 1 on reaching the arena, it must be at least 2 before the return counts.
        _squareCompletionsAtArena = _gameplayManager->SquareCompletions();
        _tutorialController->SetActiveArrow(false);
    }
    if (!_isArena) return;
    // The state reads InGameSquare as soon as the way back is requested: wait until the
    // square has actually been set up again.
    if (state != Enumerators::AppState::InGameSquare) return;
    if (_gameplayManager->SquareCompletions() <= _squareCompletionsAtArena) return;
    if (_screenArenaPopup != nullptr && _screenArenaPopup->IsActive()) return;
    // The check leaves the event when the watcher is destroyed at the end of this frame
    // (OnDestroy), outside the event's raise; until then it returns at once.
    Report(&TutorialController::GreatLoss);
}

// Add and Remove each build their own delegate, so removal depends on both being made from the
// same object and method.
engine::Delegate<> PlayerShowColosseum::CheckDelegate() {
    // Guarded: a watcher destroyed before it woke (so without OnDestroy) is never called.
    return engine::Delegate<>::Guarded(this, &PlayerShowColosseum::Check);
}

void PlayerShowColosseum::Unsubscribe() {
    if (!_isSubscribed) return;
    _isSubscribed = false;
    if (MainApp* main = MainApp::Instance()) main->FixedUpdateEvent.Remove(CheckDelegate());
}

void PlayerShowColosseum::OnDestroy() { Unsubscribe(); }

void PlayerGreatLoss::Init(TutorialController& tutorialController,
                           Managers::Controller::PlayerController& playerController) {
    _playerController = &playerController;
    // The baseline is taken at Init, so earlier upgrades don't count: starting at 10, a value of
    // 10 keeps waiting and 11 finishes.
    _numberHeals = playerController.PlayerAddedHealth();
    InitWatcher(tutorialController);
}

void PlayerGreatLoss::FixedUpdate() {
    if (_isInit && _playerController->PlayerAddedHealth() > _numberHeals) Report(&TutorialController::FinishTutorial);
}

void PlayerEarnMoney::Init(TutorialController& tutorialController,
                           Managers::Controller::PlayerController& playerController) {
    _playerController = &playerController;
    InitWatcher(tutorialController);
}

void PlayerEarnMoney::FixedUpdate() {
    // Compares the total held, not coins earned since Init: 24 keeps waiting, 25 reports, and a
    // player who already has 25 passes at the first check.
    if (_isInit && _playerController->CurrentCoin() > CoinThreshold) Report(&TutorialController::ShowColosseum);
}

} // namespace General
