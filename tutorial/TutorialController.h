#pragma once
// TutorialController: guides a first game through the nine tutorial steps. For the step in
// progress it closes the square's barriers, points at the goal with the pointer arrow, may fly
// the camera over a spot and adds that step's watcher to the player's square gladiator; the
// watcher calls the advance method that completes the step in the tutorial record and starts
// the next one. The record is saved with the others, so a restart resumes at the first
// incomplete row (CheckTutorial, called by the gameplay manager once every controller is
// ready) and repeats that step's whole set-up.
//
// - Init creates the root "[PoolTutorial]", copies the camera tuning, finds the camera, level
//   and player controllers, registers as the tutorial record's client and creates the arrow
//   (not awaited); IsInit is true once the arrow exists. A missing arrow resource is logged,
//   the controller reports ready and the tutorial is off: no step is ever activated.
// - A fly-over never starts before the square has been shown (the gameplay manager's first
//   square completion), so the camera always flies back to the square's pose.
// - FinishTutorial ends the tutorial: the advance methods do nothing afterwards.

#include <memory>
#include <type_traits>

#include "common/Enumerators.h"
#include "core/roles/GameplayRoles.h"
#include "core/services/IController.h"
#include "data/assets/GameData.h"
#include "data/model/DataModel.h"
#include "data/records/TutorialData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"

namespace General {
class PointerArrow;
class PlayerGladiatorPresenter;
} // namespace General

namespace Managers::Controller {

class CameraController;
class LevelController;
class PlayerController;

class TutorialController final : public Interfaces::IController,
                                 public Interfaces::IDataClient,
                                 public Interfaces::ITutorialCheck {
public:
    // Delay before a single-point fly-over starts, and the extra delays of the colosseum
    // fly-over's barrier removal and arrow and of the gym barrier's removal (seconds).
    static constexpr float DemonstrationDelay = 1.0f;
    static constexpr float ForgeUnlockExtra = 0.1f;
    static constexpr float ColosseumArrowExtra = 0.1f;
    static constexpr float GymUnlockExtra = 0.7f;

    TutorialController();
    ~TutorialController() override;

    // IController.
    bool IsInit() const override { return _isInit; }
    void Init() override;
    void Dispose() override {}
    void ResetAll() override {}

    // IDataClient.
    std::shared_ptr<Interfaces::IData> GetData() override { return _tutorialData; }

    // ITutorialCheck: activates the first incomplete row's step; nothing when all are done.
    void CheckTutorial() override;

    // Advance methods: complete the step in progress, then activate the named step.
    void ShowStock();
    void DropMaterial();
    void MachineWork();
    void TakeSwords();
    void ShowRack();
    void TakeMoney();
    void ShowColosseum();
    void GreatLoss();
    // Completes the step in progress and hides the arrow; the tutorial is over.
    void FinishTutorial();
    // Shows (replaying its appearance) or hides the arrow.
    void SetActiveArrow(bool isActive);

    // Read-outs.
    Enumerators::TutorialStep CurrentStep() const noexcept { return _tutorialStep; }
    bool IsStepInProgress() const noexcept { return _isStepInProgress; }
    bool IsFinished() const noexcept { return _isFinished; }
    // False when the arrow could not be created: the tutorial then never runs.
    bool IsEnabled() const noexcept { return _isEnabled; }
    General::PointerArrow* Arrow() const noexcept { return _pointerArrow.Get(); }
    const std::shared_ptr<Data::TutorialData>& Record() const noexcept { return _tutorialData; }
    engine::Transform* PoolTutorial() const noexcept { return _poolTutorial.Get(); }

private:
    void Advance(Enumerators::TutorialStep next);
    void ActivationStepTutor(Enumerators::TutorialStep step);
    void StepCompleted(Enumerators::TutorialStep step);
    void ActivationArrow(int number);
    void Demonstrate(int number);
    void OpenAndShowColosseum();
    engine::task::Task<> DemonstrateAfterDelay(int number);
    engine::task::Task<> ShowColosseumWhenSquareShown();
    // Waits until the gameplay manager has shown the square and the state is InGameSquare.
    engine::task::Task<> WaitForSquare();
    engine::task::Task<> CreteArrow();
    General::PlayerGladiatorPresenter& Gladiator() const;
    template <class T>
    T& AddComponentPlayer();
    void Run(engine::task::Task<> task);

    bool _isInit = false;
    bool _isEnabled = true;
    bool _isStepInProgress = false;
    bool _isFinished = false;
    engine::Ref<engine::Transform> _poolTutorial;
    Data::CameraData _cameraData;
    CameraController* _cameraController = nullptr;
    PlayerController* _playerController = nullptr;
    LevelController* _levelController = nullptr;
    engine::Ref<General::PointerArrow> _pointerArrow;
    std::shared_ptr<Data::TutorialData> _tutorialData;
    Enumerators::TutorialStep _tutorialStep = Enumerators::TutorialStep::PurchaseOfAnAnvil;
};

} // namespace Managers::Controller
