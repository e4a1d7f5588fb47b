#pragma once
// BattleController: runs one arena duel at a time.
//
// - StartBattle (the switch to the arena has completed): the decision loop joins the frame
//   event, WinPlayer listens to the opponent's Death and LosePlayer to the player fighter's
//   Death (the first listeners of both), and the presentation starts: page display hidden and
//   buttons off at once, 0.1 s later the opponent's opening, 3 s later the characteristics
//   popup. Its OK makes the opponent ready, the player fighter ready, turns the buttons on,
//   fades the display in and lets the decision loop run.
// - Decision loop: while the timer is above 0 it counts the scaled frame time down; at or
//   below 0 it draws Attack or Idle from the table {Attack, Idle, Idle, Attack} (Idle never
//   after Idle; a run of one state that would reach the repetition cap is drawn once more),
//   commands the opponent and waits its duration of that state + 0.5 s. The timer starts at
//   the battle data's marker movement time only after start-up or a reset: later duels go on
//   with what the last one left.
// - CheckAction: one player attack in three makes the opponent raise its guard.
// - WinPlayer / LosePlayer: EndBattle, buttons off, display hidden; 3 s later the win popup
//   (and 0.1 s after it the reward of the beaten opponent, then the next opponent) or the
//   lose popup.
// - A repetition cap of 1 would refuse every draw; it is read as no cap (logged once when the
//   battle data is read), as is a cap of 0 or less.

#include <array>
#include <memory>

#include "common/Enumerators.h"
#include "core/app/FrameSubscription.h"
#include "core/roles/GameplayRoles.h"
#include "core/services/IController.h"
#include "data/assets/BattleData.h"
#include "engine/task/Task.h"

namespace UIElements::Page {
class InGameArenaPagePresenter;
}
namespace UIElements::Popup {
class CharacteristicsFightersPopupView;
}

namespace Managers::Controller {

class NPCController;
class PlayerController;

class BattleController final : public Interfaces::IController, public Interfaces::IBattleSwitch {
public:
    // Seconds added to the opponent's duration of a decided state before the next decision.
    static constexpr float DecisionPause = 0.5f;
    // Seconds from entering the arena to the opponent's opening, and from there to the popup.
    static constexpr float OpeningDelay = 0.1f;
    static constexpr float PopupDelay = 3.0f;
    // Seconds from a fighter's death to the win or lose popup, and from the win popup to the
    // reward.
    static constexpr float EndPopupDelay = 3.0f;
    static constexpr float RewardDelay = 0.1f;

    BattleController();
    ~BattleController() override;

    // IController.
    bool IsInit() const override { return _isInit; }
    void Init() override;
    void Dispose() override {}
    void ResetAll() override;

    // IBattleSwitch.
    void StartBattle() override;
    void EndBattle() override;

    // Called by the player fighter when it starts an action; for an Attack, one time in three
    // the opponent protects itself. True when the drawn number is odd.
    bool CheckAction(Enumerators::FighterState state);
    void ClearBattlefield();

    // Read-outs.
    bool IsBattle() const noexcept { return _isBattle; }
    bool IsBattleReady() const noexcept { return _isBattleReady; }
    float TimerBeforeAction() const noexcept { return _timerBeforeAction; }
    Enumerators::FighterState PastState() const noexcept { return _pastState; }
    int RepetitionFighterStates() const noexcept { return _repetitionFighterStates; }
    // The cap in use (0 when there is none).
    int RepetitionCap() const noexcept { return _repetitionCap; }

    // The draw of the next decision (exposed for its tests): redraws until a state is
    // accepted under the rules above.
    Enumerators::FighterState GetState();
    // Test hook: the state of the last draw and its count.
    void SetPastState(Enumerators::FighterState state, int repetitions) noexcept {
        _pastState = state;
        _repetitionFighterStates = repetitions;
    }

private:
    engine::task::Task<> PresentationFighters();
    void OnConfirmCharacteristics();
    void Update();
    void WinPlayer();
    void LosePlayer();
    void HideBattleControls();
    NPCController& Npc() const;
    PlayerController& Player() const;
    UIElements::Page::InGameArenaPagePresenter& Page() const;

    NPCController* _npcController = nullptr;
    PlayerController* _playerController = nullptr;
    UIElements::Page::InGameArenaPagePresenter* _arenaColiseumPresenter = nullptr;
    UIElements::Popup::CharacteristicsFightersPopupView* _characteristicsFightersPopup = nullptr;
    std::array<Enumerators::FighterState, 4> _fighterStates;
    Enumerators::FighterState _pastState = Enumerators::FighterState::Idle;
    int _repetitionFighterStates = 0;
    int _repetitionCap = 0;
    bool _isBattle = false;
    bool _isBattleReady = false;
    bool _isInit = false;
    std::shared_ptr<Data::BattleData> _battleData;
    float _timerBeforeAction = 0.0f;
    General::FrameSubscription _update;
};

} // namespace Managers::Controller
