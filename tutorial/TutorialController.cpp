/*
 * Drives a chain of guided steps in which one value, _tutorialStep, says which step is current,
 * and moving on marks that step's row done before the next is set up. Init has to run first, since
 * the later methods use the controller pointers, record and pool root it stores.
 * ActivationStepTutor is the hub: it sets barriers, arrow, camera flight and a watcher component
 * for a step, and both CheckTutorial and Advance end there. Waiting work runs in coroutines
 * started through Run and in tween callbacks, so it may finish after the method that began it has
 * returned.
 */
#include "tutorial/TutorialController.h"

#include <array>
#include <functional>
#include <span>
#include <string>

#include "core/app/MainApp.h"
#include "core/camera/CameraController.h"
#include "core/resources/ResourceLoader.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/TaskManager.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tween.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "square/storage/NPCInteractiveObject.h"
#include "tutorial/PointerArrow.h"
#include "tutorial/StepWatchers.h"

namespace Managers::Controller {

using Enumerators::InteractiveObjectName;
using Enumerators::LockLocation;
using Enumerators::PlaceInterestType;
using Enumerators::TutorialStep;

namespace {

Interfaces::IGameplayManager& Gameplay() { return GameClient::Get<Interfaces::IGameplayManager>(); }

template <class T>
T& Find() {
    return Gameplay().Controller<T>();
}

// True blocks input for a camera flight and false gives it back. Without a MainApp instance the
// call does nothing.
void LockTouch(bool isActive) {
    if (General::MainApp* main = General::MainApp::Instance()) main->LockTouch(isActive);
}

} // namespace

// Both are defaulted here rather than in the header, which only forward-declares PointerArrow;
// this file includes its full definition.
TutorialController::TutorialController() = default;
TutorialController::~TutorialController() = default;

void TutorialController::Init() {
    // The root comes first because Run binds tasks to its object and CreteArrow uses its transform
    // as the arrow's parent.
    _poolTutorial = &engine::Engine::Current().world().CreateGameObject("[PoolTutorial]").transform();
    auto& data = GameClient::Get<Interfaces::IGameDataManager>();
    // If the asset is missing, _cameraData keeps its default-constructed values and start-up
    // continues.
    if (auto gameData = data.GetDataScriptable<Data::GameData>())
        _cameraData = gameData->cameraData();
    else
        engine::Debug::LogError("[TutorialController] The GameData asset is missing; demonstrations have no duration");
    _cameraController = &Find<CameraController>();
    _levelController = &Find<LevelController>();
    _playerController = &Find<PlayerController>();
    _tutorialData = data.Registration<Data::TutorialData>(*this);
    Run(CreteArrow());
}

// Starts a task nobody awaits, so the caller continues without its result. The task is bound to
// the pool root's object before Forget gives up the handle.
void TutorialController::Run(engine::task::Task<> task) {
    if (_poolTutorial) engine::task::Bind(_poolTutorial->gameObject(), task);
    task.Forget();
}

engine::task::Task<> TutorialController::CreteArrow() {
    const std::string key(Enumerators::NameOf(Enumerators::NamePrefabAddressable::PointerArrow));
    engine::Ref<General::PointerArrow> arrow =
        co_await Tools::ResourceLoader::Instantiate<General::PointerArrow>(key, _poolTutorial);
    if (!arrow) {
        // Start-up goes on without the tutorial rather than waiting for ever.
        engine::Debug::LogError("[TutorialController] No arrow resource \"" + key + "\": the tutorial is off");
        // Cleared before _isInit is set, so code that sees the controller ready also sees that the
        // tutorial is off.
        _isEnabled = false;
        _isInit = true;
        co_return;
    }
    _pointerArrow = arrow;
    _pointerArrow->SetActive(false);
    // Set last, so readiness is reported only once the arrow is stored and hidden.
    _isInit = true;
}

// Rows are tried in record order, so that order decides where play resumes. With rows 0 and 1
// completed and row 2 not, row 2's step is activated and the later rows are not looked at.
void TutorialController::CheckTutorial() {
    if (!_isEnabled || !_tutorialData) return;
    for (const Data::StepTutorial& row : _tutorialData->Steps) {
        if (!row.completed) {
            ActivationStepTutor(row.name);
            return;
        }
    }
}

// These methods name the step to start, not the one that ends. Calling DropMaterial() while
// ShowStock is current completes the ShowStock row and then sets up DropMaterial.
void TutorialController::ShowStock() { Advance(TutorialStep::ShowStock); }
void TutorialController::DropMaterial() { Advance(TutorialStep::DropMaterial); }
void TutorialController::MachineWork() { Advance(TutorialStep::MachineWork); }
void TutorialController::TakeSwords() { Advance(TutorialStep::TakeSwords); }
void TutorialController::ShowRack() { Advance(TutorialStep::ShowRack); }
void TutorialController::TakeMoney() { Advance(TutorialStep::TakeMoney); }
void TutorialController::ShowColosseum() { Advance(TutorialStep::ShowColosseum); }
void TutorialController::GreatLoss() { Advance(TutorialStep::GreatLoss); }

void TutorialController::Advance(TutorialStep next) {
    if (!_isEnabled || _isFinished) return;
    // Must precede the activation, which overwrites _tutorialStep; in the other order the new step
    // would be marked completed before the player had done it.
    StepCompleted(_tutorialStep);
    ActivationStepTutor(next);
}

void TutorialController::FinishTutorial() {
    if (!_isEnabled || _isFinished) return;
    StepCompleted(_tutorialStep);
    // From here on Advance returns at once, and a colosseum arrow callback still pending does
    // nothing. _tutorialStep keeps the last step's value.
    _isFinished = true;
    _isStepInProgress = false;
    SetActiveArrow(false);
}

// Does not move the arrow: when shown again, it uses the placement it already has. Without an
// arrow the call is ignored.
void TutorialController::SetActiveArrow(bool isActive) {
    if (!_pointerArrow) return;
    _pointerArrow->SetActive(isActive);
    if (isActive) _pointerArrow->Appearance();
}

// Marks the first row with this name and stops. If there is none, a completed row is appended, so
// CheckTutorial will skip that step on a later start.
void TutorialController::StepCompleted(TutorialStep step) {
    for (Data::StepTutorial& row : _tutorialData->Steps) {
        if (row.name == step) {
            row.completed = true;
            return;
        }
    }
    engine::Debug::LogWarning("[TutorialController] The tutorial record had no row " +
                              std::string(Enumerators::NameOf(step)) + "; it is added as completed");
    _tutorialData->Steps.push_back({step, true});
}

// Throws when the player has no such presenter, so callers can use the reference without a null
// test.
General::PlayerGladiatorPresenter& TutorialController::Gladiator() const {
    auto* gladiator = _playerController->GetPresenter<General::PlayerGladiatorPresenter>();
    if (gladiator == nullptr) throw engine::NullReferenceException("The player has no square gladiator");
    return *gladiator;
}

// The template body can live in this file because the method is private and used only here. The
// component is returned uninitialised; each step calls Init on it straight away.
template <class T>
T& TutorialController::AddComponentPlayer() {
    return Gladiator().AddComponent<T>();
}

void TutorialController::ActivationStepTutor(TutorialStep step) {
    // Rejects an undefined value before any state changes, so the previous step stays current
    // after the throw.
    if (!Enumerators::IsDefined(step)) throw engine::ArgumentOutOfRangeException("tutorialStep", "Not a tutorial step");
    if (_pointerArrow) _pointerArrow->Reset();
    // Stored before the set-up below, because Advance, FinishTutorial and the delayed arrow
    // callback all read the current step from here.
    _tutorialStep = step;
    _isStepInProgress = true;
    LevelController& level = *_levelController;
    switch (step) {
    case TutorialStep::PurchaseOfAnAnvil:
        level.LockLocation(LockLocation::All, true);
        // Switches off the shield workbench's purchase so that the sword workbench is the one the
        // watcher is given; ShowStock switches it on again unless that bench is already active.
        level.ActivationPurchase(InteractiveObjectName::WorkbenchShield, false);
        ActivationArrow(0);
        AddComponentPlayer<General::PlayerPurchase>().Init(*this,
                                                           level.GetPurchase(InteractiveObjectName::WorkbenchSword));
        return;
    case TutorialStep::ShowStock:
        level.LockLocation(LockLocation::All, true);
        // A shield workbench bought already keeps its spot hidden.
        if (!level.BenchIsActivation(InteractiveObjectName::WorkbenchShield))
            level.ActivationPurchase(InteractiveObjectName::WorkbenchShield, true);
        // Only starts a background task, so the arrow and the watcher are in place without waiting
        // for the camera.
        Demonstrate(0);
        ActivationArrow(1);
        AddComponentPlayer<General::PlayerStock>().Init(*this);
        return;
    case TutorialStep::DropMaterial:
        level.LockLocation(LockLocation::All, true);
        ActivationArrow(2);
        AddComponentPlayer<General::PlayerBench>().Init(*this);
        return;
    case TutorialStep::MachineWork:
        level.LockLocation(LockLocation::All, true);
        ActivationArrow(3);
        AddComponentPlayer<General::PlayerMachineWork>().Init(*this, *_playerController, Gladiator());
        return;
    case TutorialStep::TakeSwords:
        level.LockLocation(LockLocation::All, true);
        ActivationArrow(4);
        AddComponentPlayer<General::PlayerTakeSwords>().Init(*this);
        return;
    case TutorialStep::ShowRack:
        level.LockLocation(LockLocation::All, true);
        ActivationArrow(5);
        AddComponentPlayer<General::PlayerShowRack>().Init(*this);
        return;
    case TutorialStep::TakeMoney: {
        level.LockLocation(LockLocation::All, true);
        ActivationArrow(6);
        // The call above has already placed the arrow at point 6, so hiding it here keeps that
        // position for a later SetActiveArrow(true).
        SetActiveArrow(false);
        // Stays null if the square level or the sword rack is not found; the watcher's Init is
        // called either way.
        General::StorekeeperView* table = nullptr;
        if (auto* square = level.GetLevel<General::SquareLevelPresent>())
            if (auto* rack = square->GetRack(InteractiveObjectName::WorkbenchSword)) table = rack->GetTable();
        AddComponentPlayer<General::PlayerTakeMoney>().Init(*this, table);
        return;
    }
    case TutorialStep::ShowColosseum:
        level.LockLocation(LockLocation::All, true);
        OpenAndShowColosseum();
        return;
    case TutorialStep::GreatLoss: {
        // Closes the gym alone, where the other steps close all locations.
        level.LockLocation(LockLocation::Gym, true);
        LevelController* levelController = _levelController;
        // TutorMoveSpeed is used as a time in seconds. With a value of 2.0 the gym opens 2.7
        // seconds into this sequence, which starts at activation and does not wait for the
        // fly-over.
        engine::tween::NewSequence().InsertCallback(_cameraData.TutorMoveSpeed + GymUnlockExtra, [levelController] {
            levelController->LockLocation(LockLocation::Gym, false);
        });
        ActivationArrow(8);
        Demonstrate(3);
        AddComponentPlayer<General::PlayerGreatLoss>().Init(*this, *_playerController);
        return;
    }
    }
    // Each case above returns, so this is reached only by a defined step that has no case, such as
    // one newly added to the enum.
    throw engine::ArgumentOutOfRangeException("tutorialStep", "Not a tutorial step");
}

// Arrow points follow the step order: 0 for PurchaseOfAnAnvil up to 8 for GreatLoss, with 7 used
// from the delayed colosseum callback. A missing point is logged and the arrow is not activated.
void TutorialController::ActivationArrow(int number) {
    if (!_pointerArrow) return;
    engine::Ref<engine::Transform> point = _levelController->GetPlaceInterest(PlaceInterestType::TutorArrow, number);
    if (!point) {
        engine::Debug::LogError("[TutorialController] No arrow point " + std::to_string(number));
        return;
    }
    _pointerArrow->SetActive(true);
    // Placed before Appearance, so the animation plays at the new point.
    _pointerArrow->SetPositionAndRotation(point->position(), point->rotation());
    _pointerArrow->Appearance();
}

engine::task::Task<> TutorialController::WaitForSquare() {
    // Held in a local so that the predicate lives in this coroutine's frame for the whole wait.
    // Both conditions are needed: the square may have been shown once while the game is now in
    // another state.
    std::function<bool()> shown = [] {
        auto& gameplay = Gameplay();
        return gameplay.SquareCompletions() > 0 && gameplay.CurrentState() == Enumerators::AppState::InGameSquare;
    };
    co_await Tools::TaskManager::WaitUntil(shown);
}

void TutorialController::Demonstrate(int number) { Run(DemonstrateAfterDelay(number)); }

engine::task::Task<> TutorialController::DemonstrateAfterDelay(int number) {
    co_await Tools::TaskManager::WaitUntilDelay(DemonstrationDelay);
    co_await WaitForSquare();
    engine::Ref<engine::Transform> point = _levelController->GetPlaceInterest(PlaceInterestType::TutorCamera, number);
    if (!point) {
        engine::Debug::LogError("[TutorialController] No camera point " + std::to_string(number));
        co_return;
    }
    // Input is locked only after the waits and the point check, so the early return above leaves
    // it untouched. The callback passed to Demonstrate unlocks it.
    LockTouch(true);
    const std::array<engine::Ref<engine::Transform>, 1> targets{point};
    _cameraController->Demonstrate(targets, [] { LockTouch(false); });
}

void TutorialController::OpenAndShowColosseum() {
    // Locked at once, unlike in DemonstrateAfterDelay, so the player cannot act while the task is
    // still waiting for the square.
    LockTouch(true);
    Run(ShowColosseumWhenSquareShown());
    AddComponentPlayer<General::PlayerShowColosseum>().Init(*this);
}

engine::task::Task<> TutorialController::ShowColosseumWhenSquareShown() {
    co_await WaitForSquare();
    // The two points of the fly-over, the missing ones left out.
    std::array<engine::Ref<engine::Transform>, 2> points;
    std::size_t count = 0;
    for (int number : {1, 2}) {
        engine::Ref<engine::Transform> point =
            _levelController->GetPlaceInterest(PlaceInterestType::TutorCamera, number);
        if (!point) {
            engine::Debug::LogError("[TutorialController] No camera point " + std::to_string(number));
            continue;
        }
        // Packs the found points at the front, and the span below covers just those. If point 1 is
        // missing, point 2 lands in slot 0 and count is 1.
        points[count++] = std::move(point);
    }
    _cameraController->Demonstrate(std::span(points.data(), count), [] { LockTouch(false); });
    // Measured from the fly-over's start, on the tween clock.
    const float move = _cameraData.TutorMoveSpeed;
    // The callback holds a plain pointer, so the level controller must outlive the sequence.
    LevelController* level = _levelController;
    // With a move time of 2.0 and a pause of 1.0, the forge opens at 2.1 seconds and the arrow is
    // due at 5.1. These times do not shrink when a camera point is left out.
    engine::tween::NewSequence()
        .InsertCallback(move + ForgeUnlockExtra, [level] { level->LockLocation(LockLocation::Forge, false); })
        .InsertCallback(2.0f * move + _cameraData.TutorPause + ColosseumArrowExtra, [this] {
            // The player may have moved on by the time this fires; without the test the arrow
            // would be pulled from the next step's goal back to point 7.
            if (_tutorialStep == TutorialStep::ShowColosseum && !_isFinished) ActivationArrow(7);
        });
}

} // namespace Managers::Controller
