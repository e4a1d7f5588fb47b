/*
 * Builds the gameplay controllers during Init, then drives their resets and the application's
 * state changes. Init has to run first, because it fetches the UI manager and game data that later
 * methods reach through UI() and Game(). A move to the square or arena has two halves:
 * ChangeAppState prepares a sequence and records the new state, and SwitchCompletion rearranges
 * the scene when that sequence completes, looking up each controller by interface.
 */
#include "core/services/GameplayManager.h"

#include "core/roles/AppRoles.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/tools/TaskManager.h"
#include "data/assets/GameData.h"
#include "engine/base/Math.h"
#include "engine/task/Tasks.h"
#include "engine/tween/TweenManager.h"

namespace Managers {

using Enumerators::AppState;

GameplayManager::GameplayManager(std::vector<ControllerFactory> table) : _table(std::move(table)) {}

GameplayManager::~GameplayManager() = default;

engine::task::Task<> GameplayManager::Init() {
    // Both fields are filled before FillControllers, so a controller's Init that calls back into
    // this manager finds them set.
    _uIManager = &GameClient::Get<Interfaces::IUIManager>();
    _gameData = GameClient::Get<Interfaces::IGameDataManager>().GetDataScriptable<Data::GameData>();
    co_await FillControllers();
}

engine::task::Task<> GameplayManager::FillControllers() {
    // The list is complete before any Init runs, so an Init can already find the others.
    std::vector<std::unique_ptr<Interfaces::IController>> controllers;
    controllers.reserve(_table.size());
    for (const ControllerFactory& create : _table) controllers.push_back(create());
    _controllers = std::move(controllers);
    for (auto& controller : _controllers) controller->Init();
    // A named local stays in the coroutine frame until the wait ends. With an empty table the
    // condition holds at once, and the tutorial lookup then throws because nothing matches.
    std::function<bool()> ready = [this] { return ControllerReadiness(); };
    co_await Tools::TaskManager::WaitUntil(ready);
    Controller<Interfaces::ITutorialCheck>().CheckTutorial();
}

bool GameplayManager::ControllerReadiness() const {
    for (const auto& controller : _controllers)
        if (!controller->IsInit()) return false;
    return true;
}

std::vector<Interfaces::IController*> GameplayManager::Controllers() const {
    std::vector<Interfaces::IController*> out;
    out.reserve(_controllers.size());
    for (const auto& controller : _controllers) out.push_back(controller.get());
    return out;
}

Interfaces::IController* GameplayManager::FindController(bool (*matches)(Interfaces::IController*)) const {
    for (const auto& controller : _controllers)
        if (matches(controller.get())) return controller.get();
    return nullptr;
}

Interfaces::IUIManager& GameplayManager::UI() const {
    if (_uIManager == nullptr) throw engine::NullReferenceException("The gameplay manager has not been initialised");
    return *_uIManager;
}

const Data::GameData& GameplayManager::Game() const {
    // Init stores the asset without checking it, so a missing one surfaces here, at first use.
    if (!_gameData) throw engine::NullReferenceException("The GameData asset is missing");
    return *_gameData;
}

namespace {
General::IEntryApp& Main() {
    General::IEntryApp* main = General::IEntryApp::Current();
    if (main == nullptr) throw engine::NullReferenceException("There is no MainApp");
    return *main;
}
} // namespace

void GameplayManager::ShowCurtain() {
    auto* curtain = UI().GetPopup<Interfaces::IArenaCurtainPopup>();
    if (curtain == nullptr) throw engine::NullReferenceException("There is no arena curtain popup");
    curtain->Show();
}

void GameplayManager::ChangeAppState(AppState stateTo) {
    engine::tween::Sequence folding;
    bool toArena = false;
    // _currentState still holds the state being left, and the square case depends on that: from
    // Unknown it gets an empty sequence without a fold, from InGameArena a fold plus the curtain,
    // from any other state a fold alone.
    switch (stateTo) {
    case AppState::InGameArena:
        folding = Main().ActionsFoldingScreen(true, false, Game().DelayBeforeTransitionLevels());
        ShowCurtain();
        toArena = true;
        break;
    case AppState::InGameSquare:
        if (_currentState == AppState::Unknown)
            folding = engine::tween::NewSequence();
        else
            folding = Main().ActionsFoldingScreen(true, false, Game().DelayBeforeTransitionLevels());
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
    folding.OnComplete([this, stateTo, toArena] { SwitchCompletion(stateTo, toArena); });
    // Recorded without waiting for the sequence, so CurrentState() can name the target while the
    // old scene is still set up.
    _currentState = stateTo;
}

// Works from the captured stateTo, not _currentState, which a later request may already have
// changed.
void GameplayManager::SwitchCompletion(AppState stateTo, bool toArena) {
    // (36, 367, 0) is the same rotation as (36, 7, 0).
    const engine::math::vec3 light =
        toArena ? engine::math::vec3{36.0f, 367.0f, 0.0f} : engine::math::vec3{50.0f, 227.0f, 0.0f};
    if (auto directional = Main().DirectionalLight()) directional->SetRotation(engine::math::Euler(light));
    // Also hides the curtain that ChangeAppState may have shown, since it is one of the popups.
    UI().HideAllPopups();
    if (toArena)
        UI().SetPage<Interfaces::IArenaPage>(false);
    else
        UI().SetPage<Interfaces::ISquarePage>(false);
    auto& battle = Controller<Interfaces::IBattleSwitch>();
    if (toArena)
        battle.StartBattle();
    else
        battle.EndBattle();
    Controller<Interfaces::ILevelSwitch>().ActivationLevelFor(toArena ? AppState::InGameArena : AppState::InGameSquare);
    Controller<Interfaces::IPlayerSwitch>().ActivationGladiator(stateTo);
    auto& camera = Controller<Interfaces::ICameraSwitch>();
    camera.ActivationCameraTrack(toArena);
    const auto& cameraData = Game().cameraData();
    camera.SetFieldOfView(toArena ? cameraData.CameraFileOfViewArena : cameraData.CameraFileOfViewSquare);
    auto& npc = Controller<Interfaces::INPCSwitch>();
    npc.SetActionPassant(!toArena);
    npc.SetActionFighter(toArena);
    Main().ActionsFoldingScreen(false, false, 0.0f);
    // Counted last, so a step that throws leaves the number unchanged.
    if (!toArena) ++_squareCompletions;
}

// Not a coroutine: both flags are cleared before it returns, so RefreshGameplay can drop the task.
engine::task::Task<> GameplayManager::StartGameplay() {
    _isPause = false;
    _endGame = false;
    return engine::task::CompletedTask();
}

void GameplayManager::StopGameplay() {
    // The flags are raised before the resets, so a controller that asks during ResetAll already
    // sees the game ended.
    _isPause = true;
    _endGame = true;
    for (auto& controller : _controllers) controller->ResetAll();
    UI().ResetAll();
}

void GameplayManager::RefreshGameplay() {
    StopGameplay();
    UI().HideAllPopups();
    StartGameplay().Forget();
}

} // namespace Managers
