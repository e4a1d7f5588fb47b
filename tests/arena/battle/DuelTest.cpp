// Duels of the shipped game played through the arena page's buttons and the popups' buttons:
// entering the arena, the presentation, the opponent's decisions, blows both ways, and the end
// of each duel back to the square with the player's buttons and input on again.

#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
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
        // Stops on the frame of the death, so the popup's delay counts from there.
        for (int frame = 0; frame < Frames(BattleData().CooldownAttack) && !won; ++frame) RunFrames(1);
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

// Presses Protection against every normal blow until the pool is spent: the shield breaks
// when that protection ends and the button stays off for the rest of the visit.
TEST_F(DuelTest, NormalBlowsBlockedUntilThePoolIsSpentBreakTheShieldForTheRestOfTheVisit) {
    EnterArenaAndConfirm();
    ASSERT_GT(Fighter().MaxProtection(), 0.0f);
    auto& protection = Page().GetTouchAction(ClickArenaState::Protection);
    bool broken = false;
    for (int frame = 0; frame < Frames(900.0f) && !broken; ++frame) {
        General::NPCFighterPresenter& opponent = Opponent();
        if (opponent.CurrentState() == FighterState::Attack && !opponent.SuperKick() &&
            Fighter().CurrentState() == FighterState::Idle && protection.IsClickTracking())
            Press(ClickArenaState::Protection);
        else
            RunFrames(1);
        broken = !Fighter().GetView().Parts().handWithShield->activeSelf();
        if (Fighter().CurrentHP() <= 0.0f) break;
    }
    ASSERT_TRUE(broken) << "blocked blows spend the pool";
    EXPECT_FLOAT_EQ(Fighter().CurrentProtection(), 0.0f);
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Idle) << "the shield breaks as the protection ends";
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(protection.IsClickTracking());
    RunFrames(Frames(BattleData().CooldownProtection + 0.2f));
    Press(ClickArenaState::Protection);
    EXPECT_NE(Fighter().CurrentState(), FighterState::Protection) << "the button no longer answers";
    EXPECT_TRUE(Battle().IsBattle()) << "the duel goes on without the shield";
    Gameplay().ChangeAppState(AppState::InGameSquare);
    ASSERT_TRUE(RunUntil([] { return Gameplay().CurrentState() == AppState::InGameSquare; }, 600));
    RunFrames(Frames(1.0f));
    EXPECT_TRUE(InputOn());
    EnterArenaAndConfirm();
    EXPECT_TRUE(Fighter().GetView().Parts().handWithShield->activeSelf()) << "a new shield for the next visit";
    EXPECT_TRUE(Page().GetTouchAction(ClickArenaState::Protection).IsClickTracking());
}

// Dodges whenever it can: the strong blows it cannot dodge wear the player down, often while
// a dodge is on; input is on at the death and stays on, the fighter stays down.
TEST_F(DuelTest, APlayerBeatenWhileDodgingStaysDownWithInputOn) {
    EnterArenaAndConfirm();
    bool lost = false;
    engine::Delegate<> onLose([&lost] { lost = true; });
    Player().AddListenerToDeathOfFighter(onLose);
    auto& dodge = Page().GetTouchAction(ClickArenaState::DodgeLeft);
    for (int frame = 0; frame < Frames(900.0f) && !lost; ++frame) {
        if (Fighter().CurrentState() == FighterState::Idle && dodge.IsClickTracking())
            Press(ClickArenaState::DodgeLeft);
        else
            RunFrames(1);
    }
    Player().RemoveListenerToDeathOfFighter(onLose);
    ASSERT_TRUE(lost);
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Lose);
    EXPECT_TRUE(InputOn());
    RunFrames(Frames(Player().FightPlayerProtectionTime() + 0.2f));
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Lose) << "no late end of a dodge gets the fighter up";
    EXPECT_TRUE(InputOn());
    EndPopupReturnsToSquare<ArenaPopupLoseView>();
}

TEST_F(DuelTest, ADuelEndedByLeavingTheArenaLeavesNoDecisionRunning) {
    EnterArenaAndConfirm();
    Press(ClickArenaState::Protection);
    ASSERT_EQ(Fighter().CurrentState(), FighterState::Protection);
    EXPECT_FALSE(InputOn()) << "no button while protecting";
    Gameplay().ChangeAppState(AppState::InGameSquare);
    ASSERT_TRUE(RunUntil([] { return !Battle().IsBattle(); }, 600));
    EXPECT_FALSE(Battle().IsBattleReady());
    const float timer = Battle().TimerBeforeAction();
    RunFrames(Frames(5.0f));
    EXPECT_EQ(Battle().TimerBeforeAction(), timer) << "the decision loop is off the frame event";
    EXPECT_TRUE(InputOn()) << "leaving in the middle of a protection turns input on";
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Idle);
    Battle().EndBattle(); // no duel: nothing
    EXPECT_FALSE(Battle().IsBattle());
}

// The opponent's name label and the characteristics popup show the opponent of each duel:
// the same one after a loss, the next one after a win.
TEST_F(DuelTest, TheNameLabelsShowTheOpponentOfEachDuel) {
    auto* popup = UI().GetPopup<UIElements::Popup::CharacteristicsFightersPopupView>();
    ASSERT_NE(popup, nullptr);
    auto* label = Opponent().GetView().gameObject().GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    for (bool win : {false, true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        EnterArenaAndConfirm();
        const std::string name = Npc().FightName();
        EXPECT_EQ(label->text(), name);
        EXPECT_EQ(popup->Parts().nameNpc->text(), name);
        if (win) {
            Opponent().Damage(Opponent().CurrentHP() + 1.0f);
            EndPopupReturnsToSquare<ArenaPopupWinView>();
            ASSERT_NE(Npc().FightName(), name);
        } else {
            Fighter().SetHealthAndProtection(1, 0);
            Fighter().Damage(5, false);
            EndPopupReturnsToSquare<ArenaPopupLoseView>();
            ASSERT_EQ(Npc().FightName(), name);
        }
    }
}

} // namespace
} // namespace duel
