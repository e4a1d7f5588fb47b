#pragma once
// A fixture for the square's places of work: the game scene with its entry component boots
// services of the game (the real data manager over the game's assets, the real UI manager
// with the mini game and gym popups) and a gameplay manager holding the real pool, level and
// player controllers. Its first state switch folds the black screen out, so scripted touches
// reach the popups through the real input and event system. Workbenches and apparatus are
// built by the tests with the fields they need; the fixture drives their late-frame step as
// the square level does (subscribed before any countdown starts).

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "content/GameScene.h"
#include "content/PoolTemplates.h"
#include "content/square/GymPopup.h"
#include "content/square/InteractiveMiniGamePopup.h"
#include "core/app/MainApp.h"
#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/services/UIManager.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/records/LevelData.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/Tasks.h"
#include "engine/ui/RectTransform.h"
#include "square/gym/GymPopupView.h"
#include "square/level/LevelController.h"
#include "square/player/PlayerController.h"
#include "square/production/InteractiveMiniGamePopup.h"
#include "support/EngineFixture.h"

namespace squaretest {

class WorkGameplay final : public Managers::Interfaces::IGameplayManager {
public:
    WorkGameplay() {
        _controllers.push_back(std::make_unique<Managers::Controller::PoolController>());
        _controllers.push_back(std::make_unique<Managers::Controller::LevelController>());
        _controllers.push_back(std::make_unique<Managers::Controller::PlayerController>());
    }

    engine::task::Task<> Init() override {
        for (auto& controller : _controllers) controller->Init();
        // Taken before the level is ready: once it is, GetData() rebuilds the storage rows
        // from the storage points registered so far (a save's work).
        levelRecord = std::static_pointer_cast<Data::LevelData>(
            GetController<Managers::Controller::LevelController>()->GetData());
        return engine::task::CompletedTask();
    }
    void Dispose() override {}
    Enumerators::AppState CurrentState() const override { return _state; }
    bool IsPause() const override { return false; }
    bool EndGame() const override { return false; }
    engine::task::Task<> StartGameplay() override { return engine::task::CompletedTask(); }
    void StopGameplay() override {}
    void RefreshGameplay() override {}
    // Records the state and folds the black screen out.
    void ChangeAppState(Enumerators::AppState stateTo) override {
        _state = stateTo;
        if (General::MainApp* app = General::MainApp::Instance()) (void)app->ActionsFoldingScreen(false, false, 0.0f);
    }
    std::shared_ptr<Data::LevelData> levelRecord;

    std::vector<Managers::Interfaces::IController*> Controllers() const override {
        std::vector<Managers::Interfaces::IController*> out;
        for (const auto& controller : _controllers) out.push_back(controller.get());
        return out;
    }

private:
    std::vector<std::unique_ptr<Managers::Interfaces::IController>> _controllers;
    Enumerators::AppState _state = Enumerators::AppState::Unknown;
};

class WorkClient final : public Managers::GameClient {
public:
    WorkClient() : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(std::make_shared<Managers::GameDataManager>());
        std::vector<Managers::UIRow> popups{
            Managers::UIRow::Popup<UIElements::Popup::InteractiveMiniGamePopup>(
                Enumerators::NamePrefabAddressable::InteractiveMiniGamePopup),
            Managers::UIRow::Popup<UIElements::Popup::GymPopupView>(Enumerators::NamePrefabAddressable::GymPopup),
        };
        AddService<Managers::Interfaces::IUIManager>(std::make_shared<Managers::UIManager>(std::move(popups), [] {
            return General::MainApp::Instance()->Canvas().Get();
        }));
        AddService<Managers::Interfaces::IGameplayManager>(std::make_shared<WorkGameplay>());
    }
};

// The game's assets, the pooled goods and the two popups of the places of work.
inline void RegisterWorkContent() {
    engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
    catalogue.SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
    Data::RegisterConfigurationAssets(catalogue);
    Content::RegisterPoolTemplates(catalogue);
    Content::RegisterInteractiveMiniGamePopup(catalogue);
    Content::RegisterGymPopup(catalogue);
}

class SquareWorkTest : public testsupport::EngineTest {
protected:
    void SetUp() override { Boot(); }

    // Registers the content the places of work need, installs the services and starts the
    // game scene; returns once the pools and the level controller are ready.
    void Boot() {
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);
        RegisterWorkContent();
        Managers::GameClient::Install(std::make_unique<WorkClient>());
        app = &Content::BuildMainApp(world());
        ASSERT_TRUE(RunUntil([this] {
            return Gameplay().CurrentState() == Enumerators::AppState::InGameSquare && Pool().IsInit() &&
                   Level().IsInit();
        }));
        RunFrames(2);
    }

    // A new engine over the same data directory, booted again (a restart of the game).
    void Restart() {
        ResetEngine();
        Boot();
    }

    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    static Managers::Interfaces::IUIManager& UI() {
        return Managers::GameClient::Get<Managers::Interfaces::IUIManager>();
    }
    static Managers::Controller::PoolController& Pool() {
        return *Gameplay().GetController<Managers::Controller::PoolController>();
    }
    static Managers::Controller::LevelController& Level() {
        return *Gameplay().GetController<Managers::Controller::LevelController>();
    }
    static Managers::Controller::PlayerController& Player() {
        return *Gameplay().GetController<Managers::Controller::PlayerController>();
    }
    static Data::LevelData& LevelRecord() { return *static_cast<WorkGameplay&>(Gameplay()).levelRecord; }
    static Data::BenchData& BenchRow(Enumerators::InteractiveObjectName name) {
        for (Data::BenchData& row : LevelRecord().Benches)
            if (row.name == name) return row;
        throw engine::MissingReferenceException("no bench row " + Enumerators::ToString(name));
    }
    static UIElements::Popup::InteractiveMiniGamePopup& MiniGame() {
        return *UI().GetPopup<UIElements::Popup::InteractiveMiniGamePopup>();
    }
    static UIElements::Popup::GymPopupView& GymPopup() { return *UI().GetPopup<UIElements::Popup::GymPopupView>(); }

    // The late-frame step of a spot, as the square level runs it.
    template <class Spot>
    void DriveEveryLateFrame(Spot& spot) {
        engine::Ref<Spot> held(&spot);
        app->LateUpdateEvent.Add(engine::Delegate<>([held] {
            if (Spot* s = held.Get()) s->UpdateCustom();
        }));
    }

    // A finger down and up on the centre of `element`, then `after` idle frames.
    void TapOn(engine::GameObject& element, int after = 1) {
        input->Tap(engine::RectTransform::Of(element).screenRect().center());
        RunFrames(2 + after);
    }
    void TapMiniGame(int after = 1) { TapOn(MiniGame().transform().Find("Bottom")->gameObject(), after); }

    // Frames until the predicate holds, counted (-1 when it never did within maxFrames).
    int FramesUntil(const std::function<bool()>& predicate, int maxFrames = 600) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (predicate()) return frame;
            RunFrames(1);
        }
        return -1;
    }

    std::shared_ptr<engine::ScriptedInputSource> input;
    General::MainApp* app = nullptr;
};

} // namespace squaretest
