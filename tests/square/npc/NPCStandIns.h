#pragma once
// The pieces the customers' tests and benchmark share: a stand-in for the player controller,
// the controllers of the square's NPCs (the real pool, level, NPC with the arena's opponent,
// camera, animator and sound controllers, and the stand-in player), and state switches that
// run at once, in the order the real gameplay manager's completions use for what the NPCs
// see: level, camera, then customers and opponent.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "arena/fighters/NPCFighterFactory.h"
#include "arena/level/ArenaColiseumPresenterView.h"
#include "common/Enumerators.h"
#include "core/anim/AnimatorController.h"
#include "core/app/MainApp.h"
#include "core/audio/SoundController.h"
#include "core/camera/CameraController.h"
#include "core/pools/PoolController.h"
#include "core/roles/CameraRoles.h"
#include "core/roles/NPCRoles.h"
#include "engine/base/Event.h"
#include "square/level/LevelController.h"
#include "square/npc/NPCController.h"
#include "tests/support/StandInGameplay.h" // also included by the benchmarks

namespace npctest {

// The player controller as the NPC controller sees it; readiness is the caller's to set.
class TestPlayer final : public Managers::Interfaces::IController,
                         public Managers::Interfaces::IPlayerOfOpponent,
                         public Managers::Interfaces::IPlayerPosition {
public:
    bool IsInit() const override { return ready; }
    void Init() override {}
    void Dispose() override {}
    void ResetAll() override {}
    void AddListenerToDeathOfFighter(const engine::Delegate<>& callback) override {
        calls.push_back("add");
        death.Add(callback);
    }
    void RemoveListenerToDeathOfFighter(const engine::Delegate<>& callback) override {
        calls.push_back(ready ? "remove" : "remove before ready");
        death.Remove(callback);
    }
    float NPCStunTime() const override { return 2.0f; }
    glm::vec3 PosPlayer() const override { return glm::vec3(0.0f); }

    bool ready = true;
    engine::Event<> death;
    std::vector<std::string> calls;
};

inline std::shared_ptr<testsupport::StandInGameplay> NPCGameplay(bool playerReady) {
    testsupport::StandInGameplay::ControllerList controllers;
    controllers.push_back(std::make_unique<Managers::Controller::PoolController>());
    controllers.push_back(
        std::make_unique<Managers::Controller::LevelController>(General::ArenaColiseumPresenter::Factory()));
    auto player = std::make_unique<TestPlayer>();
    player->ready = playerReady;
    controllers.push_back(std::move(player));
    controllers.push_back(std::make_unique<Managers::Controller::NPCController>(Arena::NPCFighterFactory()));
    controllers.push_back(std::make_unique<Managers::Controller::CameraController>());
    controllers.push_back(std::make_unique<Managers::Controller::AnimatorController>());
    controllers.push_back(std::make_unique<Managers::Controller::SoundController>());
    auto onSwitch = [](testsupport::StandInGameplay& gameplay, Enumerators::AppState stateTo) {
        using Enumerators::AppState;
        if (stateTo != AppState::InGameSquare && stateTo != AppState::InGameArena) return;
        const bool arena = stateTo == AppState::InGameArena;
        gameplay.GetController<Managers::Controller::LevelController>()->ActivationLevelFor(stateTo);
        gameplay.GetController<Managers::Controller::CameraController>()->ActivationCameraTrack(arena);
        auto* npc = gameplay.GetController<Managers::Controller::NPCController>();
        npc->SetActionPassant(!arena);
        npc->SetActionFighter(arena);
        if (General::MainApp* app = General::MainApp::Instance()) (void)app->ActionsFoldingScreen(false, false, 0.0f);
    };
    return std::make_shared<testsupport::StandInGameplay>(std::move(controllers), onSwitch);
}

} // namespace npctest
