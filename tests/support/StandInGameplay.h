#pragma once
// Services for tests and benchmarks that put together the controllers they need.
//
// StandInGameplay: a gameplay manager that owns the controllers it is given, initialises
// them in order, waits until every one is ready (so the entry component's first switch finds
// them all set up), and hands each state switch to the caller's handler after recording the
// state.
// StandInClient: the game's real data manager (over the catalogue's assets), a UI manager
// without pages or popups under the entry component's canvas, and the given gameplay
// manager.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/Enumerators.h"
#include "core/app/MainApp.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IController.h"
#include "core/services/IGameplayManager.h"
#include "core/services/UIManager.h"
#include "engine/task/Tasks.h"

namespace testsupport {

class StandInGameplay : public Managers::Interfaces::IGameplayManager {
public:
    using ControllerList = std::vector<std::unique_ptr<Managers::Interfaces::IController>>;
    using SwitchHandler = std::function<void(StandInGameplay& gameplay, Enumerators::AppState stateTo)>;

    StandInGameplay(ControllerList controllers, SwitchHandler onSwitch)
        : _controllers(std::move(controllers)), _onSwitch(std::move(onSwitch)) {}

    engine::task::Task<> Init() override {
        for (auto& controller : _controllers) controller->Init();
        std::function<bool()> ready = [this] {
            return std::all_of(_controllers.begin(), _controllers.end(), [](const auto& c) { return c->IsInit(); });
        };
        co_await engine::task::WaitUntil(ready);
    }
    void Dispose() override {}
    Enumerators::AppState CurrentState() const override { return _state; }
    bool IsPause() const override { return false; }
    bool EndGame() const override { return false; }
    engine::task::Task<> StartGameplay() override { co_return; }
    void StopGameplay() override {}
    void RefreshGameplay() override {}
    void ChangeAppState(Enumerators::AppState stateTo) override {
        _state = stateTo;
        if (_onSwitch) _onSwitch(*this, stateTo);
    }
    std::vector<Managers::Interfaces::IController*> Controllers() const override {
        std::vector<Managers::Interfaces::IController*> out;
        for (const auto& controller : _controllers) out.push_back(controller.get());
        return out;
    }

private:
    ControllerList _controllers;
    SwitchHandler _onSwitch;
    Enumerators::AppState _state = Enumerators::AppState::Unknown;
};

class StandInClient final : public Managers::GameClient {
public:
    explicit StandInClient(std::shared_ptr<Managers::Interfaces::IGameplayManager> gameplay)
        : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(std::make_shared<Managers::GameDataManager>());
        AddService<Managers::Interfaces::IUIManager>(
            std::make_shared<Managers::UIManager>(std::vector<Managers::UIRow>{},
                                                  [] { return General::MainApp::Instance()->Canvas().Get(); }));
        AddService<Managers::Interfaces::IGameplayManager>(std::move(gameplay));
    }
};

} // namespace testsupport
