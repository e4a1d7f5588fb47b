// A whole first game played through the touch screen by the scripted player: from the boot
// scene through the nine tutorial steps, then trading at both workbenches with the customers
// for a few game minutes and a duel won; the save files must tell the same story.
//
// The same game, recorded, is the shipped demo (content/demo/first-game.rec). To write it
// again after a change of the game:
//
//     GLADIATOR_WRITE_DEMO=1 build/debug/tests/gladiator_tests --gtest_filter=FirstGameTest.WholeFirstGame
//
// (any build of the tests; the recording is the same in all of them). It also writes the save
// files of that game to content/demo/first-game-saves/, which the replay must reproduce.

#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "content/square/SquareLevel.h"
#include "e2e/FirstGameFixture.h"
#include "e2e/GameView.h"

namespace e2e {
namespace {

using Enumerators::InteractiveObjectName;
namespace ids = Content::SquareStorageIds;

// What the storage points hold, by id, as the player sees them (the goods shown there); the
// endless supply shows none.
std::map<std::string, std::vector<int>> GoodsOnTheSquare() {
    std::map<std::string, std::vector<int>> goods;
    for (const auto& storage : view::Level()->Storekeepers()) {
        if (!storage || storage->GetAvailableNumberObjects() == std::numeric_limits<float>::infinity()) continue;
        std::vector<int> models;
        for (const auto& object : storage->GetReceptacle().StorageObjects())
            models.push_back(object->GetCurrentIdMod());
        if (!models.empty()) goods[storage->GetId()] = models;
    }
    return goods;
}

std::map<std::string, std::vector<int>> SavedStorage(const nlohmann::json& level) {
    std::map<std::string, std::vector<int>> rows;
    for (const auto& row : level.at("ReceptacleData"))
        if (!row.at("idMod").empty()) rows[row.at("id").get<std::string>()] = row.at("idMod").get<std::vector<int>>();
    return rows;
}

TEST_F(FirstGameTest, WholeFirstGame) {
    const bool writeDemo = std::getenv("GLADIATOR_WRITE_DEMO") != nullptr;
    StartGame(/*record=*/writeDemo);
    ASSERT_TRUE(script().ReachSquare()) << script().failure();
    PlayTutorialUpTo(9);
    ASSERT_TRUE(view::Tutorial()->IsFinished());

    PlayOnAfterTheTutorial();
    if (HasFatalFailure()) return;

    const auto goodsShown = GoodsOnTheSquare();
    const int coins = view::Player()->CurrentCoin();
    const MilestoneLog log = milestones();
    // The recording ends before the quit's frame: a replay runs its frames, then quits.
    if (writeDemo) recorder()->Save(ContentDir() / "demo" / "first-game.rec");
    QuitGame();
    if (writeDemo) {
        std::filesystem::create_directories(DemoSavesDir());
        for (const char* name : SaveFiles)
            std::filesystem::copy_file(dataDir() / name, DemoSavesDir() / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    EXPECT_EQ(Story(log), FirstGameStory());
    EXPECT_EQ(log.Matching("equipped "), (std::vector<std::string>{"equipped sword 2", "equipped shield 2"}));

    // The save files.
    const nlohmann::json tutorial = ReadSave("TutorialDataJson");
    ASSERT_TRUE(tutorial.is_object());
    ASSERT_EQ(tutorial.at("Steps").size(), 9u);
    for (const auto& row : tutorial.at("Steps")) EXPECT_TRUE(row.at("completed").get<bool>()) << row.dump();

    const nlohmann::json saved = ReadSave("PlayerDataJson");
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.at("PlayerCurrentCoin").get<int>(), coins);
    // Every coin is accounted for: the start, what customers paid (collected or still on a
    // table), the duels' prizes (two beaten opponents: 25 and 30), less the benches (20, 60)
    // and the training (10).
    const auto level = ReadSave("LevelDataJson");
    ASSERT_TRUE(level.is_object());
    const auto stored = SavedStorage(level);
    int coinsOnTables = 0;
    for (std::string_view table : {ids::SwordTable, ids::ShieldTable})
        if (auto it = stored.find(std::string(table)); it != stored.end())
            coinsOnTables += static_cast<int>(it->second.size());
    EXPECT_EQ(log.coinsWon(), 25 + 30);
    EXPECT_EQ(log.coinsSpent(), 20 + 60 + 10);
    EXPECT_GT(log.coinsPaid(), 60) << "customers bought swords and shields";
    EXPECT_EQ(coins + coinsOnTables, 30 + log.coinsPaid() + log.coinsWon() - log.coinsSpent());
    // Two wins of one experience each: the second fills the first fame level's need of 2.
    EXPECT_EQ(saved.at("FameLevel").get<int>(), 2);
    EXPECT_EQ(saved.at("NumberNextFameLevel").get<int>(), 0);
    EXPECT_EQ(saved.at("AddedHealth").get<int>(), 10);
    EXPECT_EQ(saved.at("IdModelSword").get<int>(), 2);
    EXPECT_EQ(saved.at("IdModelShield").get<int>(), 2);

    EXPECT_EQ(stored, goodsShown) << "the level rows hold exactly the goods on the square";
    for (const auto& bench : level.at("BenchData")) {
        const bool workbench = bench.at("idName").get<int>() <= 2;
        EXPECT_TRUE(!workbench || bench.at("isActivation").get<bool>()) << bench.dump();
    }

    EXPECT_EQ(ReadSave("NPCDataJson").at("IdNPC").get<int>(), 2) << "two opponents beaten";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

} // namespace
} // namespace e2e
