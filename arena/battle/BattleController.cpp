/*
 * Runs a duel as a chain of events rather than one routine. StartBattle subscribes to both deaths
 * and the frame update and launches the presentation, whose popup confirmation sets
 * _isBattleReady; until then Update decides nothing. From there Update draws the opponent's next
 * state with GetState whenever the timer has run out. A death leads to WinPlayer or LosePlayer,
 * which undo the subscriptions through EndBattle and show the outcome after a delay. Init has to
 * come first, since it fetches the controllers and the page that the accessors throw without.
 */
#include "arena/battle/BattleController.h"

#include <functional>

#include "arena/ui/page/InGameArenaPagePresenter.h"
#include "arena/ui/popups/ArenaPopupLoseView.h"
#include "arena/ui/popups/ArenaPopupWinView.h"
#include "arena/ui/popups/CharacteristicsFightersPopupView.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "core/tools/InternalTools.h"
#include "core/tools/TaskManager.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/loop/Time.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"

namespace Managers::Controller {

using Enumerators::FighterState;

// The table's entries are the odds of a draw: two Attacks and two Idles are equally likely until
// GetState refuses one.
BattleController::BattleController()
    : _fighterStates{FighterState::Attack, FighterState::Idle, FighterState::Idle, FighterState::Attack},
      _update(&General::MainApp::UpdateEvent, engine::Delegate<>(this, &BattleController::Update)) {}

BattleController::~BattleController() = default;

void BattleController::Init() {
    _pastState = FighterState::Idle;
    _battleData = GameClient::Get<Interfaces::IGameDataManager>().GetDataScriptable<Data::BattleData>();
    if (!_battleData) throw engine::NullReferenceException("There is no battle data");
    _repetitionCap = _battleData->RepetitionFighterStatesMax;
    if (_repetitionCap == 1) {
        // A cap of 1 would refuse every state, so the decision loop would never end.
        engine::Debug::LogError("BattleData: RepetitionFighterStatesMax 1 would refuse every decision; no cap is used");
        _repetitionCap = 0;
    }
    auto& gameplay = GameClient::Get<Interfaces::IGameplayManager>();
    _npcController = gameplay.GetController<NPCController>();
    _playerController = gameplay.GetController<PlayerController>();
    auto& ui = GameClient::Get<Interfaces::IUIManager>();
    _arenaColiseumPresenter = ui.GetPage<UIElements::Page::InGameArenaPagePresenter>();
    _characteristicsFightersPopup = ui.GetPopup<UIElements::Popup::CharacteristicsFightersPopupView>();
    _timerBeforeAction = _battleData->MarkerMovementTime;
    _isBattle = false;
    _isBattleReady = false;
    _isInit = true;
}

void BattleController::ResetAll() {
    if (_battleData) _timerBeforeAction = _battleData->MarkerMovementTime;
    _update.Set(false);
}

NPCController& BattleController::Npc() const {
    if (_npcController == nullptr) throw engine::NullReferenceException("The battle has no NPC controller");
    return *_npcController;
}

PlayerController& BattleController::Player() const {
    if (_playerController == nullptr) throw engine::NullReferenceException("The battle has no player controller");
    return *_playerController;
}

UIElements::Page::InGameArenaPagePresenter& BattleController::Page() const {
    if (_arenaColiseumPresenter == nullptr) throw engine::NullReferenceException("The battle has no arena page");
    return *_arenaColiseumPresenter;
}

// ---- start and end -----------------------------------------------------------------------

void BattleController::StartBattle() {
    // A second call during a duel would add the death listeners twice, and one death would then
    // run its handler twice.
    if (_isBattle) return;
    _isBattle = true;
    _update.Set(true);
    if (Interfaces::IOpponentFighter* opponent = Npc().Opponent())
        opponent->DeathEvent().Add(this, &BattleController::WinPlayer);
    Player().AddListenerToDeathOfFighter(engine::Delegate<>(this, &BattleController::LosePlayer));
    // Forget lets the presentation go on by itself, so StartBattle returns while its delays are
    // still running.
    PresentationFighters().Forget();
}

void BattleController::EndBattle() {
    if (!_isBattle) return;
    _isBattle = false;
    _isBattleReady = false;
    Page().ClearAllMarker();
    _update.Set(false);
    // These removals mirror the additions in StartBattle; a listener left behind would be called
    // again in a later duel.
    if (Interfaces::IOpponentFighter* opponent = Npc().Opponent())
        opponent->DeathEvent().Remove(this, &BattleController::WinPlayer);
    Player().RemoveListenerToDeathOfFighter(engine::Delegate<>(this, &BattleController::LosePlayer));
}

void BattleController::ClearBattlefield() { Page().ClearAllMarker(); }

engine::task::Task<> BattleController::PresentationFighters() {
    Page().SetActiveDisplayFast(false);
    Page().SetActionClicks(false);
    co_await Tools::TaskManager::WaitUntilDelay(OpeningDelay);
    Npc().SetStateFighter(FighterState::StartBattle);
    co_await Tools::TaskManager::WaitUntilDelay(PopupDelay);
    if (_characteristicsFightersPopup == nullptr)
        throw engine::NullReferenceException("The battle has no characteristics popup");
    std::function<void()> confirm = [this] { OnConfirmCharacteristics(); };
    _characteristicsFightersPopup->Show(std::move(confirm));
}

void BattleController::OnConfirmCharacteristics() {
    Npc().ReadinessForBattle();
    Player().ReadyBattle();
    // This flag is what releases Update, so both fighters are made ready before the first decision
    // can be taken.
    _isBattleReady = true;
    Page().SetActionClicks(true);
    Page().SetActiveDisplay(true);
}

// ---- the opponent's decisions ------------------------------------------------------------

void BattleController::Update() {
    if (!_isBattleReady) return;
    // The frame that brings the timer to 0 or below still returns; the decision falls on the next
    // one.
    if (_timerBeforeAction > 0.0f) {
        _timerBeforeAction -= engine::Time::deltaTime();
        return;
    }
    const FighterState state = GetState();
    NPCController& npc = Npc();
    npc.SetStateFighter(state);
    const float duration = state == FighterState::Attack ? npc.FightNPCAttackDuration() : npc.FightNPCIdleDuration();
    // With a duration of 1.2 s the next wait is 1.7 s. The timer is assigned, not added to, so an
    // overshoot such as -0.01 is dropped.
    _timerBeforeAction = duration + DecisionPause;
}

// Draws an index from 0 to 3 until the state passes. After Idle only Attack can pass, after Attack
// both can, so only Attacks form runs.
FighterState BattleController::GetState() {
    const int last = static_cast<int>(_fighterStates.size()) - 1;
    for (;;) {
        const FighterState drawn = _fighterStates[static_cast<std::size_t>(engine::Random::Range(0, last + 1))];
        int count = 1;
        if (drawn == _pastState) {
            if (drawn == FighterState::Idle) continue;
            count = _repetitionFighterStates + 1;
        }
        // The count is stored before the cap is tested, so a refused draw counts too. With a cap
        // of 3 and two Attacks behind it, a third Attack counts 3 and is redrawn; if Attack comes
        // up again it counts 4 and passes, while Idle starts again at 1.
        _repetitionFighterStates = count;
        if (_repetitionCap > 0 && count == _repetitionCap) continue;
        _pastState = drawn;
        return drawn;
    }
}

bool BattleController::CheckAction(FighterState state) {
    // The draw gives 1, 2 or 3: 1 and 3 return true, 2 returns false and, for an Attack, raises
    // the guard. Other states use up a random number here as well.
    const int number = engine::Random::Range(1, 4);
    if (state == FighterState::Attack && number % 2 == 0) Npc().SetStateFighter(FighterState::Protection);
    return number % 2 == 1;
}

// ---- the end of a duel -------------------------------------------------------------------

void BattleController::HideBattleControls() {
    Page().SetActionClicks(false);
    Page().SetActiveDisplayFast(false);
}

void BattleController::WinPlayer() {
    // EndBattle comes first, so the decision loop is already stopped while the popup's delay runs.
    EndBattle();
    HideBattleControls();
    Tools::InternalTools::ActionDelayed(
        [this] {
            GameClient::Get<Interfaces::IUIManager>().DrawPopup<UIElements::Popup::ArenaPopupWinView>();
            Tools::InternalTools::ActionDelayed(
                [this] {
                    NPCController& npc = Npc();
                    // Both values are read before NextOpponent moves on, so the reward is that of
                    // the opponent just beaten.
                    const int exp = npc.FightExp();
                    const int money = npc.FightMoney();
                    npc.NextOpponent();
                    Player().AddLevel(exp);
                    Player().AddCoin(money);
                },
                RewardDelay);
        },
        EndPopupDelay);
}

void BattleController::LosePlayer() {
    EndBattle();
    HideBattleControls();
    Tools::InternalTools::ActionDelayed(
        [] { GameClient::Get<Interfaces::IUIManager>().DrawPopup<UIElements::Popup::ArenaPopupLoseView>(); },
        EndPopupDelay);
}

} // namespace Managers::Controller
