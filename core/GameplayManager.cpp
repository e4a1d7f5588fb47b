/*
 * Owns the gameplay controllers and switches the game between square and arena. Init fetches the
 * UI manager and the game data, creates the controllers from the table, initialises them and waits
 * until all are ready. ChangeAppState then folds the screen and leaves the actual swap to a
 * completion function that runs when the folding sequence ends. The completions reach the
 * controllers through their switch interfaces, so they need a finished Init.
 */
#include "core/GameplayManager.h"

#include "core/AnimatorController.h"
#include "core/GameClient.h"
#include "core/MainApp.h"
#include "core/PoolController.h"
#include "core/SoundController.h"
#include "core/TaskManager.h"
#include "core/camera/CameraController.h"
#include "core/input/JoystickController.h"
#include "arena/battle/BattleController.h"
#include "arena/fighters/NPCFighterFactory.h"
#include "arena/fighters/PlayerFighterFactory.h"
#include "arena/level/ArenaColiseumPresenterView.h"
#include "square/level/LevelController.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"
#include "tutorial/TutorialController.h"
#include "data/GameData.h"
#include "data/GameDataManager.h"
#include "engine/base/Math.h"
#include "engine/task/Tasks.h"
#include "engine/tween/TweenManager.h"

namespace Managers {

using Enumerators::AppState;

// The rows are factories: nothing is created before FillControllers calls them. Their order is
// also the order of Init and of ResetAll.
std::vector<ControllerFactory> GameplayManager::GameTable() {
    // In this order: tutorial, pool, level, player, NPC, camera, joystick, animator, sound,
    // battle. Rows join as their controllers are built.
    return {
        [] { return std::make_unique<Controller::TutorialController>(); },
        [] { return std::make_unique<Controller::PoolController>(); },
        [] { return std::make_unique<Controller::LevelController>(General::ArenaColiseumPresenter::Factory()); },
        [] { return std::make_unique<Controller::PlayerController>(Arena::PlayerFighterFactory()); },
        [] { return std::make_unique<Controller::NPCController>(Arena::NPCFighterFactory()); },
        [] { return std::make_unique<Controller::CameraController>(); },
        [] { return std::make_unique<Controller::JoystickController>(); },
        [] { return std::make_unique<Controller::AnimatorController>(); },
        [] { return std::make_unique<Controller::SoundController>(); },
        [] { return std::make_unique<Controller::BattleController>(); },
    };
}

GameplayManager::GameplayManager(std::vector<ControllerFactory> table) : _table(std::move(table)) {}

GameplayManager::~GameplayManager() = default;

// The UI and data services must already be registered with the game client. Missing game data is
// not reported here but at the first call of Game().
engine::task::Task<> GameplayManager::Init() {
    _uIManager = &GameClient::Get<Interfaces::IUIManager>();
    _gameData = GameClient::Get<Interfaces::IGameDataManager>().GetDataScriptable<Data::GameData>();
    co_await FillControllers();
}

engine::task::Task<> GameplayManager::FillControllers() {
    // The list is complete before any Init runs, so an Init can already find the others.
    std::vector<std::unique_ptr<Interfaces::IController>> controllers;
    controllers.reserve(_table.size());
    for (const ControllerFactory& create : _table) controllers.push_back(create());
    // The new list replaces the old one in a single step, so a factory that throws leaves the
    // previous list untouched.
    _controllers = std::move(controllers);
    for (auto& controller : _controllers) controller->Init();
    // A named local, so the condition lives in the coroutine's frame for as long as the wait
    // lasts.
    std::function<bool()> ready = [this] { return ControllerReadiness(); };
    // A controller that never reports ready keeps Init from completing, and the tutorial check
    // below from running.
    co_await Tools::TaskManager::WaitUntil(ready);
    Controller<Interfaces::ITutorialCheck>().CheckTutorial();
}

// With an empty table this is true at once, as no controller is left to wait for.
bool GameplayManager::ControllerReadiness() const {
    for (const auto& controller : _controllers)
        if (!controller->IsInit()) return false;
    return true;
}

// The pointers do not own anything; they are good only while this manager keeps its current list.
std::vector<Interfaces::IController*> GameplayManager::Controllers() const {
    std::vector<Interfaces::IController*> out;
    out.reserve(_controllers.size());
    for (const auto& controller : _controllers) out.push_back(controller.get());
    return out;
}

Interfaces::IUIManager& GameplayManager::UI() const {
    if (_uIManager == nullptr) throw engine::NullReferenceException("The gameplay manager has not been initialised");
    return *_uIManager;
}

const Data::GameData& GameplayManager::Game() const {
    if (!_gameData) throw engine::NullReferenceException("The GameData asset is missing");
    return *_gameData;
}

namespace {
// Looked up afresh on each call, so no pointer to the entry component is kept here.
General::MainApp& Main() {
    General::MainApp* main = General::MainApp::Instance();
    if (main == nullptr) throw engine::NullReferenceException("There is no MainApp");
    return *main;
}
} // namespace

void GameplayManager::ShowCurtain() {
    auto* curtain = UI().GetPopup<Interfaces::IArenaCurtainPopup>();
    if (curtain == nullptr) throw engine::NullReferenceException("There is no arena curtain popup");
    curtain->Show();
}

// Only the arena and the square go through a folding sequence; the other states are set at once.
// Coming to the square from Unknown needs neither fold nor curtain, from the arena both, and from
// AppStart the fold alone.
void GameplayManager::ChangeAppState(AppState stateTo) {
    engine::tween::Sequence folding;
    bool toArena = false;
    switch (stateTo) {
    case AppState::InGameArena:
        folding = Main().ActionsFoldingScreen(true, false, Game().DelayBeforeTransitionLevels());
        ShowCurtain();
        toArena = true;
        break;
    case AppState::InGameSquare:
        // There is no earlier scene to fold away on the first entry, but the empty sequence still
        // gives the completion something to hang on.
        if (_currentState == AppState::Unknown)
            folding = engine::tween::NewSequence();
        else
            folding = Main().ActionsFoldingScreen(true, false, Game().DelayBeforeTransitionLevels());
        // Has to read the state before it is overwritten at the end: it still names the place
        // being left.
        if (_currentState == AppState::InGameArena) ShowCurtain();
        break;
    case AppState::AppStart:
        UI().HideAllPopups();
        _currentState = AppState::AppStart;
        return;
    default:
        _currentState = stateTo;
        return;
    }
    // Each request completes for its own target state, when its own sequence ends.
    if (toArena)
        folding.OnComplete([this, stateTo] { ArenaCompletion(stateTo); });
    else
        folding.OnComplete([this, stateTo] { SquareCompletion(stateTo); });
    // Set when the request is made, not when the swap is done. A second request during the fold
    // therefore already sees the new state, although the old level may still be showing.
    _currentState = stateTo;
}

// Does the whole swap while the screen is folded, so unfolding has to stay the last visible step.
// Hiding the popups also takes away the curtain shown on leaving the arena.
void GameplayManager::SquareCompletion(AppState stateTo) {
    // The light is optional: without one the rotation is skipped and the swap goes on.
    if (auto light = Main().DirectionalLight()) light->SetRotation(engine::math::Euler({50.0f, 227.0f, 0.0f}));
    UI().HideAllPopups();
    UI().SetPage<Interfaces::ISquarePage>(false);
    Controller<Interfaces::IBattleSwitch>().EndBattle();
    Controller<Interfaces::ILevelSwitch>().ActivationLevelFor(AppState::InGameSquare);
    Controller<Interfaces::IPlayerSwitch>().ActivationGladiator(stateTo);
    auto& camera = Controller<Interfaces::ICameraSwitch>();
    camera.ActivationCameraTrack(false);
    camera.SetFieldOfView(Game().cameraData().CameraFileOfViewSquare);
    auto& npc = Controller<Interfaces::INPCSwitch>();
    npc.SetActionPassant(true);
    npc.SetActionFighter(false);
    Main().ActionsFoldingScreen(false, false, 0.0f);
    // Counted last, so a swap that throws on the way is not included.
    ++_squareCompletions;
}

// The counterpart of SquareCompletion with the same order of steps: camera tracking on, passers-by
// off, fighters on. It keeps no count.
void GameplayManager::ArenaCompletion(AppState stateTo) {
    // (36, 367, 0) is the same rotation as (36, 7, 0).
    if (auto light = Main().DirectionalLight()) light->SetRotation(engine::math::Euler({36.0f, 367.0f, 0.0f}));
    UI().HideAllPopups();
    UI().SetPage<Interfaces::IArenaPage>(false);
    Controller<Interfaces::IBattleSwitch>().StartBattle();
    Controller<Interfaces::ILevelSwitch>().ActivationLevelFor(AppState::InGameArena);
    Controller<Interfaces::IPlayerSwitch>().ActivationGladiator(stateTo);
    auto& camera = Controller<Interfaces::ICameraSwitch>();
    camera.ActivationCameraTrack(true);
    camera.SetFieldOfView(Game().cameraData().CameraFileOfViewArena);
    auto& npc = Controller<Interfaces::INPCSwitch>();
    npc.SetActionPassant(false);
    npc.SetActionFighter(true);
    Main().ActionsFoldingScreen(false, false, 0.0f);
}

// Only clears the two flags and returns a finished task; controllers are neither created nor
// initialised here.
engine::task::Task<> GameplayManager::StartGameplay() {
    _isPause = false;
    _endGame = false;
    return engine::task::CompletedTask();
}

// The controllers are reset in table order and stay in the list, so play can resume without
// another Init.
void GameplayManager::StopGameplay() {
    _isPause = true;
    _endGame = true;
    for (auto& controller : _controllers) controller->ResetAll();
    UI().ResetAll();
}

// Stopping sets both flags and starting clears them, so the order decides that the game ends up
// running. The start task is already complete, so there is nothing to await.
void GameplayManager::RefreshGameplay() {
    StopGameplay();
    UI().HideAllPopups();
    StartGameplay().Forget();
}

} // namespace Managers
