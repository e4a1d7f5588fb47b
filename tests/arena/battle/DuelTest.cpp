// Duels of the shipped game played through the arena page's buttons and the popups' buttons:
// entering the arena, the presentation, the opponent's decisions, blows both ways, and the end
// of each duel back to the square with the player's buttons and input on again.

#include <gtest/gtest.h>

#include "tests/arena/battle/DuelFixture.h"

namespace duel {
namespace {

using UIElements::Popup::ArenaPopupLoseView;
using UIElements::Popup::ArenaPopupWinView;

TEST_F(DuelTest, TheFirstDecisionIsAnAttackOneFrameAfterTheMarkerTimeAndAnIdleWaitsItsDurationAndAHalf) {
    EnterArenaAndConfirm();
    const float marker = BattleData().MarkerMovementTime;
    ASSERT_GT(marker, 0.0f);
    // Counted down while the frames pass; the opponent waits until it is used up.
    RunFrames(Frames(marker) - 3);
    EXPECT_EQ(Opponent().CurrentState(), FighterState::Idle);
    EXPECT_GT(Battle().TimerBeforeAction(), 0.0f);
    ASSERT_TRUE(RunUntil([] { return Opponent().CurrentState() == FighterState::Attack; }, 6));
    EXPECT_EQ(Battle().PastState(), FighterState::Attack) << "the first decision after start-up";
    EXPECT_NEAR(Battle().TimerBeforeAction(), Npc().FightNPCAttackDuration() + 0.5f, 1e-4f);
}

TEST_F(DuelTest, AnOpponentLeftAloneBeatsThePlayerAndTheLosePopupLeadsBackToTheSquare) {
    const int coins = Player().CurrentCoin();
    const auto opponentName = Npc().FightName();
    EnterArenaAndConfirm();
    bool lost = false;
    engine::Delegate<> onLose([&lost] { lost = true; });
    Player().AddListenerToDeathOfFighter(onLose);
    ASSERT_TRUE(RunUntil([&lost] { return lost; }, Frames(600.0f))) << "the opponent's blows wear the player down";
    Player().RemoveListenerToDeathOfFighter(onLose);
    EXPECT_FALSE(Battle().IsBattle());
    EXPECT_EQ(Opponent().CurrentState(), FighterState::Win);
    RunFrames(Frames(2.8f));
    EXPECT_EQ(Shown<ArenaPopupLoseView>(), nullptr) << "3 s after the death";
    EndPopupReturnsToSquare<ArenaPopupLoseView>();
    EXPECT_EQ(Player().CurrentCoin(), coins) << "no reward for a loss";
    EXPECT_EQ(Npc().FightName(), opponentName) << "the same opponent waits";
}

// Presses Attack whenever the button is free until the opponent is beaten.
TEST_F(DuelTest, ThePlayersAttacksBeatTheOpponentAndTheRewardIsPaidThenTheNextOpponentComes) {
    const int coins = Player().CurrentCoin();
    const int money = Npc().FightMoney();
    const auto firstName = Npc().FightName();
    EnterArenaAndConfirm();
    bool won = false;
    engine::Delegate<> onWin([&won] { won = true; });
    Opponent().Death.Add(onWin);
    for (int press = 0; press < 400 && !won; ++press) {
        Press(ClickArenaState::Attack);
        RunFrames(Frames(BattleData().CooldownAttack));
    }
    Opponent().Death.Remove(onWin);
    ASSERT_TRUE(won) << "the player's blows reach the opponent";
    EXPECT_LE(Opponent().CurrentHP(), 0.0f);
    EXPECT_EQ(Opponent().CurrentState(), FighterState::Lose);
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Win) << "the player controller's listener still ran";
    EXPECT_FALSE(Battle().IsBattle());
    RunFrames(Frames(2.8f));
    EXPECT_EQ(Shown<ArenaPopupWinView>(), nullptr);
    ASSERT_TRUE(RunUntil([] { return Shown<ArenaPopupWinView>() != nullptr; }, Frames(0.4f)));
    EXPECT_EQ(Player().CurrentCoin(), coins) << "the reward follows the popup";
    RunFrames(Frames(0.2f));
    EXPECT_EQ(Player().CurrentCoin(), coins + money);
    EXPECT_NE(Npc().FightName(), firstName) << "the next opponent of the roster";
    EndPopupReturnsToSquare<ArenaPopupWinView>();
    EXPECT_EQ(Player().CurrentCoin(), coins + money) << "paid once";
}

TEST_F(DuelTest, AStrongBlowMetInProtectionStunsTheOpponent) {
    EnterArenaAndConfirm();
    bool stunned = false;
    for (int frame = 0; frame < Frames(900.0f) && !stunned; ++frame) {
        General::NPCFighterPresenter& opponent = Opponent();
        // Raise the guard while a strong blow is on its way.
        if (opponent.CurrentState() == FighterState::Attack && opponent.SuperKick() &&
            Fighter().CurrentState() == FighterState::Idle)
            Press(ClickArenaState::Protection);
        else
            RunFrames(1);
        stunned = Opponent().CurrentState() == FighterState::Stunned;
        if (Fighter().CurrentHP() <= 0.0f) break;
    }
    ASSERT_TRUE(stunned) << "a parried strong blow";
    // Commands are ignored while stunned; the stun ends after the player's stun time.
    RunFrames(Frames(Player().NPCStunTime() - 0.2f));
    EXPECT_EQ(Opponent().CurrentState(), FighterState::Stunned);
    ASSERT_TRUE(RunUntil([] { return Opponent().CurrentState() != FighterState::Stunned; }, Frames(0.4f)));
}

TEST_F(DuelTest, ADuelEndedByLeavingTheArenaLeavesNoDecisionRunning) {
    EnterArenaAndConfirm();
    Gameplay().ChangeAppState(AppState::InGameSquare);
    ASSERT_TRUE(RunUntil([] { return !Battle().IsBattle(); }, 600));
    EXPECT_FALSE(Battle().IsBattleReady());
    const float timer = Battle().TimerBeforeAction();
    RunFrames(Frames(5.0f));
    EXPECT_EQ(Battle().TimerBeforeAction(), timer) << "the decision loop is off the frame event";
    Battle().EndBattle(); // no duel: nothing
    EXPECT_FALSE(Battle().IsBattle());
}

} // namespace
} // namespace duel
