#pragma once
// A fixture for the arena page and the fighter markers: the game scene with its entry
// component boots the real data manager over the game's assets (whose PoolData is replaced
// by one pool of `MarkerPoolSize` fighter markers), a UI manager whose only row is the real
// arena page, and a gameplay manager holding the real pool controller. The first state
// switch (once the pools are full) folds the black screen out, so scripted touches reach the page through the real
// input and event system.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "arena/markers/MarkerFighterItem.h"
#include "arena/ui/page/InGameArenaPagePresenter.h"
#include "arena/ui/page/InGameArenaPagePresenterView.h"
#include "arena/ui/page/TouchAction.h"
#include "content/GameScene.h"
#include "content/arena/InGameArenaPage.h"
#include "content/arena/MarkerFighter.h"
#include "core/app/MainApp.h"
#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/services/UIManager.h"
#include "data/assets/BattleData.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/assets/GameData.h"
#include "data/assets/PoolData.h"
#include "data/assets/UIData.h"
#include "engine/base/Errors.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Tasks.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/StandInGameplay.h"

namespace arenatest {

using Enumerators::ClickArenaState;
using UIElements::Page::InGameArenaPagePresenter;
using UIElements::Page::InGameArenaPagePresenterView;
using UIElements::Page::TouchAction;

inline constexpr int MarkerPoolSize = 8;

// The game's data manager with a pool table of fighter markers only.
class ArenaDataManager final : public Managers::Interfaces::IService, public Managers::Interfaces::IGameDataManager {
public:
    ArenaDataManager() {
        Data::PoolObj row;
        row.TypePoolItem = "General.MarkerFighterItem";
        row.NamePrefab = Enumerators::NamePrefabAddressable::MarkerFighter;
        row.Count = MarkerPoolSize;
        row.NameSection = "Markers";
        row.MinimalAmount = 0;
        row.CreateAdditional = 1;
        _poolData->PoolObjs.push_back(row);
    }

    engine::task::Task<> Init() override { return _game->Init(); }
    void Dispose() override {}
    void SaveDataClients() override {}

protected:
    std::shared_ptr<Data::ConfigurationAsset> FindDataScriptable(std::type_index, AssetTest isInstance) override {
        if (isInstance(*_poolData)) return _poolData;
        for (const std::shared_ptr<Data::ConfigurationAsset>& asset :
             {std::shared_ptr<Data::ConfigurationAsset>(_game->GetDataScriptable<Data::GameData>()),
              std::shared_ptr<Data::ConfigurationAsset>(_game->GetDataScriptable<Data::UIData>()),
              std::shared_ptr<Data::ConfigurationAsset>(_game->GetDataScriptable<Data::BattleData>())})
            if (asset && isInstance(*asset)) return asset;
        return nullptr;
    }
    std::shared_ptr<Managers::Interfaces::IData> RegisterRecord(Managers::Interfaces::IDataClient&,
                                                                const Managers::RecordType&) override {
        throw engine::InvalidOperationException("The arena page tests register no records.");
    }

private:
    std::shared_ptr<Managers::GameDataManager> _game = std::make_shared<Managers::GameDataManager>();
    std::shared_ptr<Data::PoolData> _poolData = std::make_shared<Data::PoolData>();
};

// The pool controller alone; each state switch folds the black screen out.
inline std::shared_ptr<testsupport::StandInGameplay> ArenaGameplay() {
    testsupport::StandInGameplay::ControllerList controllers;
    controllers.push_back(std::make_unique<Managers::Controller::PoolController>());
    return std::make_shared<testsupport::StandInGameplay>(std::move(controllers), [](auto&, Enumerators::AppState) {
        if (General::MainApp* app = General::MainApp::Instance()) (void)app->ActionsFoldingScreen(false, false, 0.0f);
    });
}

class ArenaClient final : public Managers::GameClient {
public:
    ArenaClient() : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(std::make_shared<ArenaDataManager>());
        std::vector<Managers::UIRow> pages{
            Managers::UIRow::Page<InGameArenaPagePresenter, InGameArenaPagePresenterView>()};
        AddService<Managers::Interfaces::IUIManager>(std::make_shared<Managers::UIManager>(std::move(pages), [] {
            return General::MainApp::Instance()->Canvas().Get();
        }));
        AddService<Managers::Interfaces::IGameplayManager>(ArenaGameplay());
    }
};

class ArenaPageTest : public testsupport::EngineTest {
protected:
    void SetUp() override { Boot(); }

    void Boot() {
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);
        engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
        catalogue.SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
        Data::RegisterConfigurationAssets(catalogue);
        Content::RegisterInGameArenaPage(catalogue);
        Content::RegisterMarkerFighter(catalogue);
        Managers::GameClient::Install(std::make_unique<ArenaClient>());
        app = &Content::BuildMainApp(world());
        ASSERT_TRUE(RunUntil([] { return Gameplay().CurrentState() == Enumerators::AppState::InGameSquare; }));
        RunFrames(2);
        view = UI().Canvas()->GetComponentInChildren<InGameArenaPagePresenterView>(true);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(UI().GetPage<InGameArenaPagePresenter>(), nullptr);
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
    static InGameArenaPagePresenter& Page() { return *UI().GetPage<InGameArenaPagePresenter>(); }
    static const Data::BattleData& Battle() {
        return *Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                    .GetDataScriptable<Data::BattleData>();
    }
    // A marker taken from its pool and activated.
    static std::shared_ptr<General::MarkerFighterItem> TakeMarker() {
        auto marker = Pool().GetPoolObj<General::MarkerFighterItem>(Enumerators::NamePrefabAddressable::MarkerFighter);
        if (!marker) throw engine::MissingReferenceException("no marker in the pool");
        marker->Activation({});
        return marker;
    }

    TouchAction& Button(ClickArenaState type) { return Page().GetTouchAction(type); }
    General::Timer& TimerOf(ClickArenaState type) { return *view->GetTimer(type); }

    // The arena page as the game shows it when the arena is entered.
    void ShowPage() {
        UI().SetPage<InGameArenaPagePresenter>(false);
        RunFrames(1);
    }

    // A finger down on the centre of the button (the press lands in this frame's UI stage)
    // and up in the next frame.
    void Press(ClickArenaState type) {
        input->Tap(engine::RectTransform::Of(Button(type).gameObject()).screenRect().center());
        RunFrames(2);
    }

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
    InGameArenaPagePresenterView* view = nullptr;
};

} // namespace arenatest
