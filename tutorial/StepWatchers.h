#pragma once
// The tutorial's step watchers: scene components that the tutorial controller adds to the
// player's square gladiator, one per step. Each waits for its step's goal (trigger contacts of
// the gladiator or a value polled on each physics step), calls the controller's advance method
// that starts the next step and removes itself. Nothing happens before Init, and a watcher
// reports its goal once: its component is destroyed only at the end of the frame, so later
// checks of the same frame must not report again.

#include <functional>

#include "common/Enumerators.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace Managers::Controller {
class TutorialController;
class PlayerController;
} // namespace Managers::Controller

namespace Managers::Interfaces {
class IGameplayManager;
class IUIPopup;
} // namespace Managers::Interfaces

namespace General {

class PlayerGladiatorPresenter;
class StorekeeperView;
class WorkbenchPurchaseView;

class StepWatcher : public engine::Component {
public:
    bool IsInit() const noexcept { return _isInit; }

protected:
    void InitWatcher(Managers::Controller::TutorialController& tutorialController);
    // Removes the watcher and calls `advance` on the controller, the first time only.
    void Report(void (Managers::Controller::TutorialController::*advance)());
    // Whether the collider's object is a storage of that kind holding those goods.
    static bool IsStorage(const engine::Collider& other, Enumerators::StorekeeperType kind,
                          Enumerators::ReceptacleObjectType goods);

    bool _isInit = false;
    Managers::Controller::TutorialController* _tutorialController = nullptr;

private:
    bool _isDone = false;
};

// The sword workbench's purchase spot has hidden itself (it was bought).
class PlayerPurchase final : public StepWatcher {
public:
    void Init(Managers::Controller::TutorialController& tutorialController, WorkbenchPurchaseView& workbenchPurchase);
    void FixedUpdate() override;

private:
    engine::Ref<WorkbenchPurchaseView> _workbenchPurchase;
};

// Trigger watchers: the gladiator walks into any storage of the kind holding the goods.
class StorageEntryWatcher : public StepWatcher {
public:
    void Init(Managers::Controller::TutorialController& tutorialController) { InitWatcher(tutorialController); }
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    StorageEntryWatcher(Enumerators::StorekeeperType kind, Enumerators::ReceptacleObjectType goods,
                        void (Managers::Controller::TutorialController::*advance)())
        : _kind(kind), _goods(goods), _advance(advance) {}

private:
    Enumerators::StorekeeperType _kind;
    Enumerators::ReceptacleObjectType _goods;
    void (Managers::Controller::TutorialController::*_advance)();
};

// A storage that gives material: DropMaterial().
class PlayerStock final : public StorageEntryWatcher {
public:
    PlayerStock();
};

// A storage that takes material: MachineWork().
class PlayerBench final : public StorageEntryWatcher {
public:
    PlayerBench();
};

// A storage that gives swords: ShowRack().
class PlayerTakeSwords final : public StorageEntryWatcher {
public:
    PlayerTakeSwords();
};

// A storage that takes swords: TakeMoney().
class PlayerShowRack final : public StorageEntryWatcher {
public:
    PlayerShowRack();
};

// The player ends an interaction with a forged sword equipped: TakeSwords(). Entering the
// interaction hides the arrow; leaving it without a forged sword shows the arrow again.
class PlayerMachineWork final : public StepWatcher {
public:
    void Init(Managers::Controller::TutorialController& tutorialController,
              Managers::Controller::PlayerController& playerController,
              PlayerGladiatorPresenter& playerGladiatorPresenter);
    void FixedUpdate() override;

private:
    bool _isInteraction = false;
    Managers::Controller::PlayerController* _playerController = nullptr;
    PlayerGladiatorPresenter* _playerGladiatorPresenter = nullptr;
};

// Coins lie on the watched coin table (the arrow then shows), then the player walks into any
// coin table: ShowColosseum() half a second later. Without a table to watch, the arrow shows
// at once and any coin table completes the step.
class PlayerTakeMoney final : public StepWatcher {
public:
    static constexpr float ReportDelay = 0.5f;

    void Init(Managers::Controller::TutorialController& tutorialController, StorekeeperView* storekeeperView);
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    bool IsCoin() const noexcept { return _isCoin; }

private:
    bool _isCoin = false;
    engine::Ref<StorekeeperView> _storekeeperView;
};

// The player has been to the arena and is back on the square: GreatLoss(). It checks on the
// entry component's physics-step event, so it also runs while the gladiator is hidden in the
// arena. Back means: the state is InGameSquare, a switch to the square has completed since the
// arena was seen, and the curtain is not closed. The check leaves the event in OnDestroy, at
// the end of the frame of the report: leaving it during the event's raise would make the
// event copy its list.
class PlayerShowColosseum final : public StepWatcher {
public:
    void Init(Managers::Controller::TutorialController& tutorialController);
    void OnDestroy() override;
    bool IsArena() const noexcept { return _isArena; }

private:
    void Check();
    void Unsubscribe();
    engine::Delegate<> CheckDelegate();

    bool _isArena = false;
    bool _isSubscribed = false;
    int _squareCompletionsAtArena = 0;
    Managers::Interfaces::IUIPopup* _screenArenaPopup = nullptr;
    Managers::Interfaces::IGameplayManager* _gameplayManager = nullptr;
};

// The player's added health has grown since the step began: FinishTutorial().
class PlayerGreatLoss final : public StepWatcher {
public:
    void Init(Managers::Controller::TutorialController& tutorialController,
              Managers::Controller::PlayerController& playerController);
    void FixedUpdate() override;

private:
    int _numberHeals = 0;
    Managers::Controller::PlayerController* _playerController = nullptr;
};

// The player holds more than 24 coins: ShowColosseum(). No step attaches it today.
class PlayerEarnMoney final : public StepWatcher {
public:
    static constexpr int CoinThreshold = 24;

    void Init(Managers::Controller::TutorialController& tutorialController,
              Managers::Controller::PlayerController& playerController);
    void FixedUpdate() override;

private:
    Managers::Controller::PlayerController* _playerController = nullptr;
};

} // namespace General
