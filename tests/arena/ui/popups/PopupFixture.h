#pragma once
// Fixtures for the arena's popups. The game scene with its entry component boots the real
// data manager over the game's assets and a UI manager with the game's rows of the five arena
// popups (their shipped templates) beside two stand-in pages. Two gameplay managers:
// - RewardGameplay holds the real player and NPC controllers (with their saved records) and a
//   level controller that is never set up, so nothing of the square or arena is built; state
//   switches are recorded and fold the black screen out.
// - The real GameplayManager with one stand-in controller for the rest of the game, so a
//   state switch runs the real folding sequence and the real curtain.
// Scripted touches reach the popups through the real input and event system.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "content/Content.h"
#include "content/GameScene.h"
#include "content/GameTables.h"
#include "core/app/MainApp.h"
#include "core/presenters/PresenterView.h"
#include "core/roles/GameplayRoles.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/GameplayManager.h"
#include "core/services/IController.h"
#include "core/services/IGameplayManager.h"
#include "core/services/UIManager.h"
#include "data/records/NPCData.h"
#include "data/records/PlayerData.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "square/level/LevelController.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"
#include "support/EngineFixture.h"

namespace popuptest {

using Enumerators::AppState;

// Pages that only show and hide themselves, in the page role `Role`.
template <class Role>
class StandInPagePresenter;
template <class Role>
class StandInPageView final : public General::SimpleUIPresenterView<StandInPagePresenter<Role>, StandInPageView<Role>> {
public:
    static constexpr Tools::PrefabInfo Prefab{
        std::is_same_v<Role, Managers::Interfaces::IArenaPage> ? "PopupTestArenaPage" : "PopupTestSquarePage"};
};
template <class Role>
class StandInPagePresenter final : public General::SimpleUIPresenter<StandInPagePresenter<Role>, StandInPageView<Role>>,
                                   public Role {
public:
    explicit StandInPagePresenter(StandInPageView<Role>& view)
        : General::SimpleUIPresenter<StandInPagePresenter<Role>, StandInPageView<Role>>(view) {}
    void Show() override { this->SetActive(true); }
    void Hide() override { this->SetActive(false); }
    void Reset() override {}
};
using ArenaPageView = StandInPageView<Managers::Interfaces::IArenaPage>;
using ArenaPagePresenter = StandInPagePresenter<Managers::Interfaces::IArenaPage>;
using SquarePageView = StandInPageView<Managers::Interfaces::ISquarePage>;
using SquarePagePresenter = StandInPagePresenter<Managers::Interfaces::ISquarePage>;

// The game's UI rows of the arena popups, in the game's order, after the two pages.
inline std::vector<Managers::UIRow> PopupRows() {
    const std::set<std::string> arena{"ArenaPopup", "ArenaPopupLose", "ColiseumPopup", "FoldingScreenArena",
                                      "CharacteristicsFightersPopup"};
    std::vector<Managers::UIRow> rows{Managers::UIRow::Page<ArenaPagePresenter, ArenaPageView>(),
                                      Managers::UIRow::Page<SquarePagePresenter, SquarePageView>()};
    for (Managers::UIRow& row : Game::UIRows())
        if (arena.count(row.key) != 0) rows.push_back(std::move(row));
    return rows;
}

// The real player and NPC controllers, on their records only.
class RewardGameplay final : public Managers::Interfaces::IGameplayManager {
public:
    RewardGameplay() {
        _controllers.push_back(std::make_unique<Managers::Controller::LevelController>());
        _controllers.push_back(std::make_unique<Managers::Controller::PlayerController>());
        _controllers.push_back(std::make_unique<Managers::Controller::NPCController>());
    }
    engine::task::Task<> Init() override {
        // The level is never set up: the characters wait for it and stay unbuilt.
        for (std::size_t i = 1; i < _controllers.size(); ++i) _controllers[i]->Init();
        return engine::task::CompletedTask();
    }
    void Dispose() override {}
    AppState CurrentState() const override { return state; }
    bool IsPause() const override { return false; }
    bool EndGame() const override { return false; }
    engine::task::Task<> StartGameplay() override { return engine::task::CompletedTask(); }
    void StopGameplay() override {}
    void RefreshGameplay() override {}
    void ChangeAppState(AppState stateTo) override {
        requests.push_back(stateTo);
        state = stateTo;
        if (General::MainApp* app = General::MainApp::Instance()) (void)app->ActionsFoldingScreen(false, false, 0.0f);
    }
    std::vector<Managers::Interfaces::IController*> Controllers() const override {
        std::vector<Managers::Interfaces::IController*> out;
        for (const auto& controller : _controllers) out.push_back(controller.get());
        return out;
    }

    AppState state = AppState::Unknown;
    std::vector<AppState> requests; // every ChangeAppState, in order

private:
    std::vector<std::unique_ptr<Managers::Interfaces::IController>> _controllers;
};

// Everything of the game but the popups, for the real gameplay manager's state switches.
class Stage final : public Managers::Interfaces::IController,
                    public Managers::Interfaces::ITutorialCheck,
                    public Managers::Interfaces::IBattleSwitch,
                    public Managers::Interfaces::ILevelSwitch,
                    public Managers::Interfaces::IPlayerSwitch,
                    public Managers::Interfaces::ICameraSwitch,
                    public Managers::Interfaces::INPCSwitch {
public:
    bool IsInit() const override { return true; }
    void Init() override {}
    void Dispose() override {}
    void ResetAll() override {}
    void CheckTutorial() override {}
    void StartBattle() override { ++battles; }
    void EndBattle() override {}
    void ActivationLevelFor(AppState) override {}
    void ActivationGladiator(AppState) override {}
    void ActivationCameraTrack(bool) override {}
    void SetFieldOfView(float) override {}
    void SetActionPassant(bool) override {}
    void SetActionFighter(bool) override {}

    int battles = 0;
};

class PopupClient final : public Managers::GameClient {
public:
    explicit PopupClient(std::shared_ptr<Managers::Interfaces::IGameplayManager> gameplay)
        : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(std::make_shared<Managers::GameDataManager>());
        AddService<Managers::Interfaces::IUIManager>(std::make_shared<Managers::UIManager>(PopupRows(), [] {
            return General::MainApp::Instance()->Canvas().Get();
        }));
        AddService<Managers::Interfaces::IGameplayManager>(std::move(gameplay));
    }
};

template <class View>
engine::GameObject& BuildPage(engine::World& world, engine::Transform* parent) {
    engine::GameObject& page = engine::CreateUIObject(world, "page", parent);
    page.AddComponent<View>();
    return page;
}

class PopupTest : public testsupport::EngineTest {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    // Boots with the reward gameplay (the default) or with the real gameplay manager.
    void Boot(bool realGameplay = false) {
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);
        engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
        catalogue.SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
        Content::RegisterAll(engine());
        catalogue.RegisterPrefab(std::string(SquarePageView::Prefab.Location()), &BuildPage<SquarePageView>);
        catalogue.RegisterPrefab(std::string(ArenaPageView::Prefab.Location()), &BuildPage<ArenaPageView>);
        std::shared_ptr<Managers::Interfaces::IGameplayManager> gameplay;
        if (realGameplay) {
            gameplay = std::make_shared<Managers::GameplayManager>(std::vector<Managers::ControllerFactory>{[this] {
                auto made = std::make_unique<Stage>();
                stage = made.get();
                return made;
            }});
        } else {
            auto made = std::make_shared<RewardGameplay>();
            reward = made.get();
            gameplay = made;
        }
        Managers::GameClient::Install(std::make_unique<PopupClient>(std::move(gameplay)));
        Content::BuildMainApp(world());
        ASSERT_TRUE(RunUntil([] { return Gameplay().CurrentState() == AppState::InGameSquare; }));
        RunFrames(2);
    }

    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    static Managers::Interfaces::IUIManager& UI() {
        return Managers::GameClient::Get<Managers::Interfaces::IUIManager>();
    }
    template <class T>
    static T& Popup() {
        T* popup = UI().GetPopup<T>();
        if (popup == nullptr) throw engine::MissingReferenceException("no such popup");
        return *popup;
    }
    static Managers::Controller::PlayerController& Player() {
        return *Gameplay().GetController<Managers::Controller::PlayerController>();
    }
    static Managers::Controller::NPCController& NPC() {
        return *Gameplay().GetController<Managers::Controller::NPCController>();
    }
    static Data::PlayerData& PlayerRecord() { return *std::static_pointer_cast<Data::PlayerData>(Player().GetData()); }
    static Data::NPCData& NPCRecord() { return *std::static_pointer_cast<Data::NPCData>(NPC().GetData()); }

    // A finger down and up on the centre of the button (the click lands in the second frame).
    void Tap(const engine::Button& button) {
        input->Tap(engine::RectTransform::Of(button.gameObject()).screenRect().center());
        RunFrames(2);
    }
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Frames until the predicate holds (-1 when it never did within maxFrames).
    int FramesUntil(const std::function<bool()>& predicate, int maxFrames = 1200) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (predicate()) return frame;
            RunFrames(1);
        }
        return -1;
    }

    std::shared_ptr<engine::ScriptedInputSource> input;
    RewardGameplay* reward = nullptr;
    Stage* stage = nullptr;
};

} // namespace popuptest
