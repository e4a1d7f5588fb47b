// Quitting in the middle of a first game and starting again: the game resumes at the step of
// the tutorial the player had reached, with the same goods on the square, coins, fame and
// equipment, and the player carries on from there.

#include <map>

#include <gtest/gtest.h>

#include "e2e/FirstGameFixture.h"
#include "e2e/GameView.h"
#include "square/spots/WorkbenchPurchaseView.h"

namespace e2e {
namespace {

using Enumerators::TutorialStep;

// What a player would check after coming back.
struct Progress {
    int coins = 0;
    int fameLevel = 0;
    int experience = 0;
    int addedHealth = 0;
    int sword = 0;
    int shield = 0;
    std::vector<bool> benches;
    std::map<std::string, std::vector<int>> goods; // storage id -> models of the goods shown
    bool operator==(const Progress&) const = default;
};

void PrintTo(const Progress& p, std::ostream* out) {
    *out << "coins " << p.coins << ", fame " << p.fameLevel << "/" << p.experience << ", health +" << p.addedHealth
         << ", sword " << p.sword << ", shield " << p.shield << ", goods:";
    for (const auto& [id, models] : p.goods) *out << " " << id.substr(0, 8) << "x" << models.size();
}

Progress Now() {
    Progress progress;
    const auto& player = *view::Player();
    progress.coins = player.CurrentCoin();
    progress.fameLevel = player.FameLevel();
    progress.experience = player.CurrentXP();
    progress.addedHealth = player.PlayerAddedHealth();
    progress.sword = player.IdModelSword();
    progress.shield = player.IdModelShield();
    for (const auto& bench : view::Level()->LevelRecord()->Benches) progress.benches.push_back(bench.isActivation);
    for (const auto& storage : view::Level()->Storekeepers()) {
        if (!storage) continue;
        std::vector<int> models;
        for (const auto& object : storage->GetReceptacle().StorageObjects())
            models.push_back(object->GetCurrentIdMod());
        if (!models.empty()) progress.goods[storage->GetId()] = models;
    }
    return progress;
}

bool Restored() {
    for (const auto& storage : view::Level()->Storekeepers())
        if (storage && storage->IsRestoring()) return false;
    return true;
}

struct RestartCase {
    const char* name;
    int completedRows;      // played before the quit
    TutorialStep resumesAt; // the step in progress after the restart
};

class RestartTest : public FirstGameTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartTest, ResumesWithTheSameProgress) {
    const RestartCase& restart = GetParam();
    StartGame();
    ASSERT_TRUE(script().ReachSquare()) << script().failure();
    PlayTutorialUpTo(restart.completedRows);
    const Progress before = Now();
    QuitGame();

    StartGame();
    ASSERT_TRUE(script().ReachSquare()) << script().failure();
    ASSERT_TRUE(player().WaitUntil(Restored, 600));
    EXPECT_EQ(milestones().lines().front(), "started at tutorial row " + std::to_string(restart.completedRows));
    ASSERT_TRUE(view::Tutorial()->IsStepInProgress());
    EXPECT_EQ(view::Tutorial()->CurrentStep(), restart.resumesAt);
    EXPECT_EQ(Now(), before);

    // The player goes on from there to the end of the tutorial.
    PlayTutorialUpTo(9);
    EXPECT_TRUE(view::Tutorial()->IsFinished());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(FirstGame, RestartTest,
                         ::testing::Values(RestartCase{"AfterTheMachineWork", 4, TutorialStep::TakeSwords},
                                           RestartCase{"AfterTheFirstDuel", 8, TutorialStep::GreatLoss}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace e2e

namespace e2e {
namespace {

// A quit in the very moment after paying for a workbench (its coins still fly to the spot)
// keeps the purchase: the money is gone and the workbench is the player's.
TEST_F(FirstGameTest, AQuitWhileAPurchaseIsPaidKeepsTheWorkbench) {
    using Enumerators::InteractiveObjectName;
    StartGame();
    ASSERT_TRUE(script().ReachSquare()) << script().failure();
    General::WorkbenchPurchaseView* spot = view::Purchase(InteractiveObjectName::WorkbenchSword);
    ASSERT_NE(spot, nullptr);
    const int coins = view::Player()->CurrentCoin();
    ASSERT_TRUE(player().WalkTo(view::Ground(spot->transform().position())));
    ASSERT_TRUE(player().WaitUntil([coins] { return view::Player()->CurrentCoin() < coins; }, 120));
    const int paid = coins - view::Player()->CurrentCoin();
    ASSERT_TRUE(spot->gameObject().activeSelf()) << "the coins are still on their way";
    QuitGame();

    StartGame();
    ASSERT_TRUE(script().ReachSquare()) << script().failure();
    EXPECT_EQ(view::Player()->CurrentCoin(), coins - paid);
    EXPECT_TRUE(view::Level()->BenchIsActivation(InteractiveObjectName::WorkbenchSword));
    EXPECT_FALSE(view::Purchase(InteractiveObjectName::WorkbenchSword)->gameObject().activeSelf());
    EXPECT_TRUE(player().WaitUntil([] { return view::Tutorial()->CurrentStep() == TutorialStep::ShowStock; }, 60))
        << "the tutorial sees the workbench bought and goes on";
}

} // namespace
} // namespace e2e
