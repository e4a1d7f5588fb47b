// The battle controller's rules on the shipped game: the draw of the opponent's next state,
// the repetition cap (a cap of 1 read as none), the 1-in-3 guard against the player's attacks,
// and what a second start or an end without a duel does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/base/Random.h"
#include "tests/arena/battle/DuelFixture.h"

namespace duel {
namespace {

struct DrawCase {
    const char* name;
    int cap;
    FighterState past;
    int pastCount;
    // Accepted results: the state and the count it must leave.
    FighterState first;
    int firstCount;
    FighterState second; // the other possible result
    int secondCount;
};

// Every result of the draw from that past state, over many seeds, is one of the two listed.
class GetStateTable : public DuelTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(GetStateTable, DrawsOnlyTheListedResults) {
    const DrawCase& c = GetParam();
    BattleData().RepetitionFighterStatesMax = c.cap;
    Battle().Init();
    bool sawFirst = false, sawSecond = false;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Source().Seed(seed);
        Battle().SetPastState(c.past, c.pastCount);
        const FighterState drawn = Battle().GetState();
        const int count = Battle().RepetitionFighterStates();
        const bool isFirst = drawn == c.first && count == c.firstCount;
        const bool isSecond = drawn == c.second && count == c.secondCount;
        ASSERT_TRUE(isFirst || isSecond) << c.name << ": " << Enumerators::ToString(drawn) << " counted " << count;
        EXPECT_EQ(Battle().PastState(), drawn);
        sawFirst |= isFirst;
        sawSecond |= isSecond;
    }
    EXPECT_TRUE(sawFirst) << c.name;
    EXPECT_TRUE(sawSecond) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Draws, GetStateTable,
    ::testing::Values(
        // Idle never follows Idle.
        DrawCase{"after idle", 3, FighterState::Idle, 1, FighterState::Attack, 1, FighterState::Attack, 1},
        // A run that would reach the cap is drawn once more: Attack then counts one more.
        DrawCase{"at the cap", 3, FighterState::Attack, 2, FighterState::Attack, 4, FighterState::Idle, 1},
        // Past the cap nothing is redrawn.
        DrawCase{"past the cap", 3, FighterState::Attack, 4, FighterState::Attack, 5, FighterState::Idle, 1},
        DrawCase{"below the cap", 3, FighterState::Attack, 1, FighterState::Attack, 2, FighterState::Idle, 1},
        // No cap.
        DrawCase{"cap 0", 0, FighterState::Attack, 7, FighterState::Attack, 8, FighterState::Idle, 1},
        DrawCase{"cap -2", -2, FighterState::Attack, 1, FighterState::Attack, 2, FighterState::Idle, 1},
        // A cap of 1 would refuse every draw and freeze the game: it is read as no cap.
        DrawCase{"cap 1", 1, FighterState::Attack, 0, FighterState::Attack, 1, FighterState::Idle, 1}),
    [](const ::testing::TestParamInfo<DrawCase>& param) {
        std::string name = param.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

TEST_F(DuelTest, ACapOfOneIsReadAsNoCapWithOneErrorLine) {
    BattleData().RepetitionFighterStatesMax = 1;
    ClearLog();
    Battle().Init();
    EXPECT_EQ(Battle().RepetitionCap(), 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("RepetitionFighterStatesMax"), std::string::npos);
    Battle().SetPastState(FighterState::Idle, 0);
    EXPECT_EQ(Battle().GetState(), FighterState::Attack);
    EXPECT_EQ(Errors().size(), 1u) << "logged when the data is read, not on every draw";
    BattleData().RepetitionFighterStatesMax = 3;
    Battle().Init();
    EXPECT_EQ(Battle().RepetitionCap(), 3);
}

TEST_F(DuelTest, OneAttackInThreeRaisesTheOpponentsGuardAndOtherActionsNever) {
    (void)ShownOpponent();
    int guards = 0;
    constexpr int Calls = 3000;
    for (int call = 0; call < Calls; ++call) {
        Opponent().OnStartBattle();
        Opponent().OnIdle();
        const bool odd = Battle().CheckAction(FighterState::Attack);
        const FighterState state = Opponent().CurrentState();
        ASSERT_EQ(state, odd ? FighterState::Idle : FighterState::Protection);
        guards += odd ? 0 : 1;
    }
    EXPECT_NEAR(static_cast<double>(guards) / Calls, 1.0 / 3.0, 0.03);
    for (FighterState other : {FighterState::Protection, FighterState::Dodge, FighterState::Idle})
        for (int call = 0; call < 30; ++call) {
            Opponent().OnIdle();
            (void)Battle().CheckAction(other);
            ASSERT_EQ(Opponent().CurrentState(), FighterState::Idle) << Enumerators::ToString(other);
        }
}

} // namespace
} // namespace duel
