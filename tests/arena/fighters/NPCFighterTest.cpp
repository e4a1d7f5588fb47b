// The shipped arena opponent ("FighterGladiator" with the game's roster, pools and colours):
// its guard table, strong blows, the player's blows on it, its damage numbers and what it does
// when an effect or a number is not available.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/MainApp.h"
#include "core/pools/PoolParticle.h"
#include "tests/arena/battle/DuelFixture.h"

namespace duel {
namespace {

using General::NPCFighterPresenter;

// Puts the opponent into `state` through its own operations.
void Enter(NPCFighterPresenter& opponent, FighterState state) {
    // Health comes first: an opponent with none refuses to attack, and the single point taken for
    // Damage must not be lethal.
    opponent.SetHealth(100.0f);
    // OnStartBattle is the way out of Lose and Win, which both refuse OnIdle, so one opponent can
    // be prepared again and again.
    opponent.OnStartBattle();
    if (state == FighterState::StartBattle) return;
    // Protection is refused from StartBattle, so the remaining states are reached from Idle.
    opponent.OnIdle();
    switch (state) {
    case FighterState::Attack:
        opponent.Attack();
        break;
    case FighterState::Protection:
        opponent.OnProtection();
        break;
    case FighterState::Lose:
        // Far more than the 100 health set above, so the hit is lethal and ends in Lose; the 1
        // point used for Damage leaves 99.
        opponent.Damage(1000.0f);
        break;
    case FighterState::Win:
        opponent.Win();
        break;
    case FighterState::Damage:
        opponent.Damage(1.0f);
        break;
    case FighterState::Stunned:
        opponent.OnStunned(5.0f);
        break;
    default:
        // Idle needs no further step. A state without a case also stays in Idle, which the guard
        // table's check after Enter would report.
        break;
    }
}

// One row of the guard table: with `accepted` false the opponent must still be in `from` after the
// request.
struct GuardCase {
    FighterState from;
    FighterState request;
    bool accepted;
};

// Issues a single operation with no preparation, unlike Enter, so the opponent's own guard decides
// the result. Lose and Damage have no case because they come from hits. FAIL returns from the
// function, which therefore has to be void.
void Request(NPCFighterPresenter& opponent, FighterState state) {
    switch (state) {
    case FighterState::Idle:
        opponent.OnIdle();
        break;
    case FighterState::Attack:
        opponent.Attack();
        break;
    case FighterState::Protection:
        opponent.OnProtection();
        break;
    case FighterState::Win:
        opponent.Win();
        break;
    case FighterState::StartBattle:
        opponent.OnStartBattle();
        break;
    case FighterState::Stunned:
        opponent.OnStunned(1.0f);
        break;
    default:
        FAIL() << "no operation requests " << Enumerators::ToString(state);
    }
}

TEST_F(DuelTest, TheOpponentsGuardTable) {
    using S = FighterState;
    const std::vector<S> from{S::Idle, S::Attack, S::Protection,  S::Lose,
                              S::Win,  S::Damage, S::StartBattle, S::Stunned};
    // Accepted requests, by the state the opponent is in.
    const std::vector<GuardCase> table{{S::Idle, S::Idle, true},
                                       {S::Attack, S::Idle, true},
                                       {S::Lose, S::Idle, false},
                                       {S::Win, S::Idle, false},
                                       {S::Stunned, S::Idle, true},
                                       {S::Idle, S::Attack, true},
                                       {S::Attack, S::Attack, true},
                                       {S::Lose, S::Attack, false},
                                       {S::Win, S::Attack, false},
                                       {S::Idle, S::Protection, true},
                                       {S::Attack, S::Protection, false},
                                       {S::Damage, S::Protection, false},
                                       {S::StartBattle, S::Protection, false},
                                       {S::Lose, S::Win, true},
                                       {S::Lose, S::StartBattle, true},
                                       {S::Win, S::StartBattle, true},
                                       {S::Idle, S::Stunned, true},
                                       {S::Attack, S::Stunned, false},
                                       {S::Protection, S::Stunned, false},
                                       {S::Damage, S::Stunned, false},
                                       {S::StartBattle, S::Stunned, true},
                                       {S::Win, S::Stunned, true}};
    // One opponent serves all rows, and no frame runs between them, so no timed return to Idle can
    // change a state before it is compared. For example, Protection asked during Attack must leave
    // Attack.
    NPCFighterPresenter& opponent = ShownOpponent();
    for (const GuardCase& c : table) {
        Enter(opponent, c.from);
        ASSERT_EQ(opponent.CurrentState(), c.from);
        Request(opponent, c.request);
        EXPECT_EQ(opponent.CurrentState(), c.accepted ? c.request : c.from)
            << Enumerators::ToString(c.request) << " from " << Enumerators::ToString(c.from);
    }
    (void)from;
    Enter(opponent, S::Idle);
    // Sets the health without a hit, so the state stays Idle and only the missing health can
    // explain the refusal.
    opponent.SetHealth(0.0f);
    opponent.Attack();
    EXPECT_EQ(opponent.CurrentState(), S::Idle) << "an opponent with no health at all refuses to attack";
    // Six seconds outlast the longest stun started above, the 5 s one from Enter.
    RunFrames(Frames(6.0f)); // the stun returns of the table run out
}

// Attacks 2000 times without running frames. The memory of the last strong blow has to survive the
// OnStartBattle and OnIdle calls that Enter makes between attacks.
TEST_F(DuelTest, FifteenStrongBlowsInAHundredAndAStrongBlowIsFollowedByANormalOne) {
    NPCFighterPresenter& opponent = ShownOpponent();
    const auto& table = opponent.ProbabilityStrongBlow();
    EXPECT_EQ(std::count(table.begin(), table.end(), true), 15);
    int strong = 0;
    bool lastStrong = false;
    for (int attack = 0; attack < 2000; ++attack) {
        Enter(opponent, FighterState::Attack);
        const bool isStrong = opponent.SuperKick();
        if (lastStrong) {
            ASSERT_FALSE(isStrong) << "attack " << attack;
        }
        strong += isStrong ? 1 : 0;
        lastStrong = isStrong;
    }
    // With a chance of 15 in 100 after a normal blow and none after a strong one, the expected
    // share is 0.15 / 1.15, about 261 of 2000. The limits leave wide room on both sides.
    EXPECT_GT(strong, 150);
    EXPECT_LT(strong, 400);
}

// The text keeps at most seven significant digits and no trailing zeros: 1234567 still fits,
// 12345678 has eight digits and turns to exponent form, and 3/7 is cut to 0.4285714.
TEST_F(DuelTest, TheDamageNumbersText) {
    struct Case {
        float hit;
        const char* text;
    };
    for (const Case& c : {Case{10.0f, "-10"}, Case{12.5f, "-12.5"}, Case{0.1f, "-0.1"}, Case{1234567.0f, "-1234567"},
                          Case{12345678.0f, "-1.234568e+07"}, Case{3.0f / 7.0f, "-0.4285714"}})
        EXPECT_EQ(NPCFighterPresenter::DamageText(c.hit), c.text) << c.hit;
}

// The steps share one opponent and build on each other: 100 - 12.5 = 87.5, then 87.5 - 5 = 82.5 in
// protection, until Enter restores 100 for the attack. Keep their order when adding a step.
TEST_F(DuelTest, ThePlayersBlowsOnTheOpponent) {
    NPCFighterPresenter& opponent = ShownOpponent();
    // In Idle: health down, Damage, Idle again 0.8 s later.
    Enter(opponent, FighterState::Idle);
    opponent.Damage(12.5f);
    EXPECT_FLOAT_EQ(opponent.CurrentHP(), 87.5f);
    EXPECT_EQ(opponent.CurrentState(), FighterState::Damage);
    EXPECT_FLOAT_EQ(opponent.GetView().HPBar()->fillAmount(), 0.875f);
    // At 60 frames a second the return to Idle is due after 48 frames; this wait ends at 43 and
    // the next one at 56, so the two checks stand on either side of it.
    RunFrames(Frames(0.7f));
    EXPECT_EQ(opponent.CurrentState(), FighterState::Damage);
    RunFrames(Frames(0.2f));
    EXPECT_EQ(opponent.CurrentState(), FighterState::Idle);
    // Nothing, or less than nothing: no change.
    opponent.Damage(-4.0f);
    // Subtracting -4 unchecked would heal to 91.5, and a hit of 0 must not start the Damage state
    // either.
    opponent.Damage(0.0f);
    EXPECT_FLOAT_EQ(opponent.CurrentHP(), 87.5f);
    EXPECT_EQ(opponent.CurrentState(), FighterState::Idle);
    // In protection: health down, the guard holds.
    opponent.OnProtection();
    opponent.Damage(5.0f);
    EXPECT_FLOAT_EQ(opponent.CurrentHP(), 82.5f);
    EXPECT_EQ(opponent.CurrentState(), FighterState::Protection);
    // During its attack: it goes on.
    Enter(opponent, FighterState::Attack);
    opponent.Damage(5.0f);
    EXPECT_EQ(opponent.CurrentState(), FighterState::Attack);
    // A lethal hit: Lose, Death once, the bar empty; later blows change nothing.
    int deaths = 0;
    // A counter rather than a flag, so that a second Death from the later blow would show.
    engine::Delegate<> onDeath([&deaths] { ++deaths; });
    opponent.Death.Add(onDeath);
    // The attack entered above is still under way here, which gives the last check of this test a
    // blow that could land late.
    opponent.Damage(1000.0f);
    opponent.Damage(10.0f);
    // The delegate captures the local counter by reference, so it must leave the event before the
    // test returns.
    opponent.Death.Remove(onDeath);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(opponent.CurrentState(), FighterState::Lose);
    EXPECT_FLOAT_EQ(opponent.GetView().HPBar()->fillAmount(), 0.0f);
    // Waits past the moment the cut attack would have struck.
    RunFrames(Frames(Npc().FightNPCAttackSpeed() + 0.2f));
    EXPECT_EQ(opponent.CurrentState(), FighterState::Lose) << "the pending blow never lands";
}

// An attack cut off by Lose, Win or a stun leaves no blow pending: in the next duel a hit in
// Idle shows Damage and the opponent is idle again 0.8 s later.
TEST_F(DuelTest, AnAttackCutOffLeavesNoBlowPendingForTheNextDuel) {
    NPCFighterPresenter& opponent = ShownOpponent();
    // Lose and Win are the cuts tried; the guard table has a stun refused during an attack.
    for (FighterState cut : {FighterState::Lose, FighterState::Win}) {
        Enter(opponent, FighterState::Attack);
        // Without a blow pending beforehand, finding none after the cut would prove nothing.
        ASSERT_TRUE(opponent.AttackPending());
        if (cut == FighterState::Lose) {
            opponent.Damage(1000.0f);
        } else {
            opponent.Win();
        }
        EXPECT_FALSE(opponent.AttackPending()) << Enumerators::ToString(cut);
        // Starts the next duel through StartBattle with 100 health, so a leftover of the last one
        // would show in the states below.
        Enter(opponent, FighterState::Idle);
        opponent.Damage(1.0f);
        EXPECT_EQ(opponent.CurrentState(), FighterState::Damage);
        RunFrames(Frames(0.9f));
        EXPECT_EQ(opponent.CurrentState(), FighterState::Idle) << Enumerators::ToString(cut);
    }
}

TEST_F(DuelTest, AHitWithNoFreeEffectIsShownWithoutItAndLoggedOnce) {
    General::PoolParticle& pool = *General::MainApp::Instance()->PoolParticle;
    std::vector<engine::Ref<General::ParticleItem>> taken;
    // Drains the red effects until the pool hands out an empty reference, and keeps each one so
    // that it can be given back.
    for (auto effect = pool.GetPoolObj(Enumerators::ParticleType::Red); effect;
         effect = pool.GetPoolObj(Enumerators::ParticleType::Red))
        taken.push_back(effect);
    ASSERT_GE(taken.size(), 3u) << "the game's pool holds at least 3 red effects";
    NPCFighterPresenter& opponent = ShownOpponent();
    Enter(opponent, FighterState::Idle);
    // Drops whatever was logged before, so the count below covers the two hits alone.
    ClearLog();
    opponent.Damage(1.0f);
    // Lets the 0.8 s Damage state end, so the second hit also meets an idle opponent.
    RunFrames(Frames(0.9f));
    opponent.Damage(1.0f);
    // 100 - 1 - 1: both hits take health although neither finds an effect.
    EXPECT_FLOAT_EQ(opponent.CurrentHP(), 98.0f);
    const auto warnings = Warnings();
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) { return line.find("Red") != std::string::npos; }),
              1);
    // Hands the effects back so the pool is whole again after the test.
    for (auto& effect : taken) pool.AcceptIntoPool(*effect);
}

} // namespace
} // namespace duel
