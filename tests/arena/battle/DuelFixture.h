#pragma once
// The whole game, headless: the real content registered as the executable registers it, the
// game scene with its real services, controllers, pages and popups, a seeded random source and
// scripted touches through the real input. Helpers enter the arena, confirm the
// characteristics popup and press the arena page's buttons and the popups' buttons as a player
// does.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "arena/battle/BattleController.h"
#include "arena/fighters/NPCFighterPresenter.h"
#include "arena/fighters/PlayerFighterGladiatorPresenter.h"
#include "arena/ui/page/InGameArenaPagePresenter.h"
#include "arena/ui/page/TouchAction.h"
#include "arena/ui/popups/ArenaPopupLoseView.h"
#include "arena/ui/popups/ArenaPopupWinView.h"
#include "arena/ui/popups/CharacteristicsFightersPopupView.h"
#include "content/Content.h"
#include "content/GameScene.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "data/assets/BattleData.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"
#include "support/EngineFixture.h"

namespace duel {

using Enumerators::AppState;
using Enumerators::ClickArenaState;
using Enumerators::FighterState;

inline constexpr std::uint64_t Seed = 20261227;

class DuelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);
        engine::ResourceCatalogue::Current().SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" /
                                                          "assets");
        Content::RegisterAll(engine());
        engine::Random::Source().Seed(Seed);
        engine().scenes().ActivateNow(Content::GameSceneIndex);
        ASSERT_TRUE(RunUntil(
            [] {
                if (!Managers::GameClient::Exists()) return false;
                auto& gameplay = Gameplay();
                auto* battle = gameplay.GetController<Managers::Controller::BattleController>();
                return gameplay.CurrentState() == AppState::InGameSquare && battle != nullptr && battle->IsInit() &&
                       Player().IsInit() && Npc().IsInit();
            },
            1200));
        RunFrames(30);
    }

    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    static Managers::Interfaces::IUIManager& UI() {
        return Managers::GameClient::Get<Managers::Interfaces::IUIManager>();
    }
    static Managers::Controller::BattleController& Battle() {
        return *Gameplay().GetController<Managers::Controller::BattleController>();
    }
    static Managers::Controller::PlayerController& Player() {
        return *Gameplay().GetController<Managers::Controller::PlayerController>();
    }
    static Managers::Controller::NPCController& Npc() {
        return *Gameplay().GetController<Managers::Controller::NPCController>();
    }
    static General::NPCFighterPresenter& Opponent() {
        return dynamic_cast<General::NPCFighterPresenter&>(*Npc().Opponent());
    }
    // The opponent shown and dressed as the NPC controller does on entering the arena (its
    // body, and with it its animator, is chosen then), for tests that command it directly.
    static General::NPCFighterPresenter& ShownOpponent() {
        General::NPCFighterPresenter& opponent = Opponent();
        opponent.SetActive(true);
        return opponent;
    }
    static General::PlayerFighterGladiatorPresenter& Fighter() {
        return *Player().GetPresenter<General::PlayerFighterGladiatorPresenter>();
    }
    static UIElements::Page::InGameArenaPagePresenter& Page() {
        return *UI().GetPage<UIElements::Page::InGameArenaPagePresenter>();
    }
    static Data::BattleData& BattleData() {
        return *Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                    .GetDataScriptable<Data::BattleData>();
    }

    // All UI input on (the fighter turns it off while it attacks, protects or dodges).
    static bool InputOn() {
        engine::EventSystem* events = engine::EventSystem::current();
        return events != nullptr && events->isActiveAndEnabled();
    }

    // Seconds of game time as frames of the engine's fixed frame rate (rounded up).
    static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f) + 1; }

    // A tap on the centre of a UI object (down in this frame, up in the next).
    void TapOn(engine::GameObject& object) {
        input->Tap(engine::RectTransform::Of(object).screenRect().center());
        RunFrames(2);
    }
    void Press(ClickArenaState type) { TapOn(Page().GetTouchAction(type).gameObject()); }

    template <class Popup>
    static Popup* Shown() {
        Popup* popup = UI().GetPopup<Popup>();
        return popup != nullptr && popup->gameObject().activeInHierarchy() ? popup : nullptr;
    }
    // The popup's only button, tapped.
    template <class Popup>
    void TapButtonOf(Popup& popup) {
        engine::Button* button = popup.gameObject().template GetComponentInChildren<engine::Button>();
        ASSERT_NE(button, nullptr);
        TapOn(button->gameObject());
    }

    // Enters the arena and runs the presentation up to the characteristics popup, whose OK is
    // tapped once it is armed.
    void EnterArenaAndConfirm() {
        Gameplay().ChangeAppState(AppState::InGameArena);
        ASSERT_TRUE(RunUntil([] { return Battle().IsBattle(); }, 600)) << "the switch to the arena completes";
        EXPECT_FALSE(Battle().IsBattleReady());
        ASSERT_TRUE(RunUntil([] { return Opponent().CurrentState() == FighterState::StartBattle; }, Frames(0.2f)));
        RunFrames(Frames(2.9f));
        EXPECT_EQ(Shown<UIElements::Popup::CharacteristicsFightersPopupView>(), nullptr) << "3 s after the opening";
        ASSERT_TRUE(RunUntil([] { return Shown<UIElements::Popup::CharacteristicsFightersPopupView>() != nullptr; },
                             Frames(0.3f)));
        RunFrames(Frames(0.5f)); // its slide, then OK is armed
        EXPECT_FALSE(Battle().IsBattleReady()) << "no decision before the popup is confirmed";
        TapButtonOf(*Shown<UIElements::Popup::CharacteristicsFightersPopupView>());
        ASSERT_TRUE(Battle().IsBattleReady());
        EXPECT_EQ(Opponent().CurrentState(), FighterState::Idle);
    }

    // Waits for the popup of the duel's end, lets its sequence arm Yes and taps it; back on
    // the square afterwards.
    template <class Popup>
    void EndPopupReturnsToSquare() {
        ASSERT_TRUE(RunUntil([] { return Shown<Popup>() != nullptr; }, Frames(3.2f)));
        RunFrames(Frames(6.0f)); // slide and counts
        TapButtonOf(*Shown<Popup>());
        ASSERT_TRUE(
            RunUntil([] { return Gameplay().CurrentState() == AppState::InGameSquare && !Battle().IsBattle(); }, 600));
        RunFrames(Frames(1.0f));
        EXPECT_TRUE(InputOn()) << "the player's input is on back on the square";
    }

    std::shared_ptr<engine::ScriptedInputSource> input;
};

} // namespace duel
