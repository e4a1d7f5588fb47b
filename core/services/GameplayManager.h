#pragma once
// GameplayManager: the service that owns the gameplay controllers and switches the
// application between its states. At start-up it creates the controllers from one ordered
// table, initialises them, waits until every one reports ready and lets the tutorial check
// its step. A switch to the square or the arena runs behind the folding screen (and the
// arena's curtain) and reconfigures light, popups, page, battle, level, player, camera and
// NPCs in a fixed order when the folding sequence ends.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "core/roles/GameplayRoles.h"
#include "core/services/IController.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "engine/base/Errors.h"
#include "engine/base/TypeName.h"
#include "engine/task/Task.h"

namespace Data {
class GameData;
}

namespace Managers {

using ControllerFactory = std::function<std::unique_ptr<Interfaces::IController>()>;

class GameplayManager final : public Interfaces::IGameplayManager {
public:
    // `table` makes the controllers, in creation order (the game's own is
    // Game::Controllers in game/).
    explicit GameplayManager(std::vector<ControllerFactory> table);
    ~GameplayManager() override;

    engine::task::Task<> Init() override;
    void Dispose() override {}

    Enumerators::AppState CurrentState() const override { return _currentState; }
    bool IsPause() const override { return _isPause; }
    bool EndGame() const override { return _endGame; }
    engine::task::Task<> StartGameplay() override;
    void StopGameplay() override;
    void RefreshGameplay() override;
    void ChangeAppState(Enumerators::AppState stateTo) override;
    int SquareCompletions() const override { return _squareCompletions; }
    std::vector<Interfaces::IController*> Controllers() const override;
    Interfaces::IController* FindController(bool (*matches)(Interfaces::IController*)) const override;

private:
    engine::task::Task<> FillControllers();
    bool ControllerReadiness() const;
    // Reconfigures the game for the square or the arena once the folding sequence ended.
    void SwitchCompletion(Enumerators::AppState stateTo, bool toArena);
    void ShowCurtain();

    Interfaces::IUIManager& UI() const;
    const Data::GameData& Game() const;

    std::vector<ControllerFactory> _table;
    Interfaces::IUIManager* _uIManager = nullptr;
    std::vector<std::unique_ptr<Interfaces::IController>> _controllers;
    Enumerators::AppState _currentState = Enumerators::AppState::Unknown;
    bool _isPause = false;
    bool _endGame = false;
    int _squareCompletions = 0;
    std::shared_ptr<Data::GameData> _gameData;
};

} // namespace Managers
