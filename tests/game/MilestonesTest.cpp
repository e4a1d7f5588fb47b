// The milestone lines of a run and the summary of its saves: what a replay of the first
// purchase reports, that watching changes nothing the game saves, the lines of a duel's end,
// the gym and a level up, the progress line of a long run, and the summary of save folders
// whole, missing and damaged.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ReplaySupport.h"
#include "arena/battle/BattleController.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/base/Log.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/Milestones.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The text of each line, without the time and frame in front.
std::vector<std::string> Texts(const std::vector<std::string>& lines) {
    std::vector<std::string> texts;
    // Cuts after the first "): ", so "0:06.2 (frame 377): bought" becomes "bought". Each line must
    // carry that prefix, as the position found is used unchecked.
    for (const std::string& line : lines) texts.push_back(line.substr(line.find("): ") + 3));
    return texts;
}

// Replays the recording of the first purchase in `dataDir`, watched after every frame.
std::vector<std::string> WatchedReplay(const std::filesystem::path& dataDir) {
    const auto frames = engine::InputRecording::Load(gametest::FirstPurchaseRecording);
    // Milestones works on a reference to the session, so the session is declared first and
    // destroyed last.
    Game::Session session(gametest::OptionsFor(dataDir), std::make_shared<engine::RecordedInputSource>(frames));
    Game::Milestones milestones(session);
    // Stops one step short of the number of recorded frames, then quits. The saves must match
    // those of gametest::Replay on the same recording, because a test below compares the two
    // folders.
    while (session.frames() + 1 < static_cast<int>(frames.size())) {
        session.Step();
        milestones.Observe();
    }
    session.Quit();
    // A last look after Quit, so that a change made while quitting would be reported too.
    milestones.Observe();
    return milestones.lines();
}

// Looks the manager up at each call instead of keeping it, because the tests of this program start
// several sessions one after another.
Managers::Interfaces::IGameplayManager& Gameplay() {
    return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
}
Managers::Controller::PlayerController& Player() {
    return *Gameplay().GetController<Managers::Controller::PlayerController>();
}

TEST(MilestonesTest, TheFirstPurchaseReportsTheSquareThePurchaseAndTheStep) {
    engine::ScopedLogCapture log;
    testsupport::TempDir data;
    const std::vector<std::string> lines = WatchedReplay(data.path());
    EXPECT_THAT(Texts(lines), ElementsAre("application state InGameSquare", "bought WorkbenchSword, 10 coins left",
                                          "tutorial step PurchaseOfAnAnvil completed"));
    // Pins the time and frame prefix that Texts removes from the other comparisons.
    EXPECT_THAT(lines.front(), ::testing::StartsWith("0:06.2 (frame 377): "));

    // A second run starts from what the first saved: nothing is bought or completed again.
    Game::Session session(gametest::OptionsFor(data.path()), nullptr);
    // A fresh observer has to take the loaded purchase and finished step as its starting point;
    // reporting them as news would add lines to the list below.
    Game::Milestones milestones(session);
    for (int i = 0; i < 600; ++i) {
        session.Step();
        milestones.Observe();
    }
    EXPECT_THAT(Texts(milestones.lines()), ElementsAre("application state InGameSquare"));
    // The streamed front() is evaluated only when the check fails, which is when there is an error
    // to show.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(MilestonesTest, WatchingChangesNothingTheGameSaves) {
    // Two folders, so that the second run does not load what the first one saved.
    testsupport::TempDir watched, unwatched;
    WatchedReplay(watched.path());
    gametest::Replay(unwatched.path(), engine::InputRecording::Load(gametest::FirstPurchaseRecording));
    // Compares file names as well as contents, so an extra or absent file fails the test too.
    EXPECT_EQ(gametest::FilesOf(watched.path()), gametest::FilesOf(unwatched.path()));
}

// Runs a new game in an empty folder, observed after each frame, and brings it to the square
// before the test body starts. Tests then change the game directly through its controllers and
// compare the lines reported since a count they took earlier.
class WatchedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<Game::Session>(gametest::OptionsFor(data.path()), input);
        milestones = std::make_unique<Game::Milestones>(*session);
        // A fatal failure in SetUp skips the test body, so no test runs on a game that did not
        // reach the square within 1200 frames.
        ASSERT_TRUE(Run([this] { return gametest::OnTheSquare(*session); }, 1200));
    }
    void TearDown() override {
        // The observer refers to the session and has to go first.
        milestones.reset();
        session.reset();
    }
    // Steps and watches until the predicate holds (at most maxFrames).
    bool Run(const std::function<bool()>& predicate, int maxFrames) {
        // The predicate is tested before each step, so a condition that already holds costs no
        // frame. It is called again for the result, which covers a condition met by the very last
        // step, so it should have no side effects.
        for (int i = 0; i < maxFrames && !predicate(); ++i) {
            session->Step();
            milestones->Observe();
        }
        return predicate();
    }
    void Frames(int frames) {
        // A predicate that never holds makes Run use up the whole count.
        Run([] { return false; }, frames);
    }
    // `first` is the number of lines before the action under test, and must not exceed the present
    // number.
    std::vector<std::string> Since(std::size_t first) const {
        const auto& all = milestones->lines();
        return Texts(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(first), all.end()));
    }
    static Managers::Controller::BattleController& Battle() {
        return *Gameplay().GetController<Managers::Controller::BattleController>();
    }
    static Managers::Controller::NPCController& Npc() {
        return *Gameplay().GetController<Managers::Controller::NPCController>();
    }
    // Enters the arena; the duel is under way once the switch has completed.
    void EnterArena() {
        Gameplay().ChangeAppState(Enumerators::AppState::InGameArena);
        ASSERT_TRUE(Run([] { return Battle().IsBattle(); }, 600));
    }

    // Members are destroyed in reverse order, so the log capture, the folder and the fixture's
    // hold on the input outlast the session.
    engine::ScopedLogCapture log;
    testsupport::TempDir data;
    std::shared_ptr<engine::ScriptedInputSource> input = std::make_shared<engine::ScriptedInputSource>();
    std::unique_ptr<Game::Session> session;
    std::unique_ptr<Game::Milestones> milestones;
};

TEST_F(WatchedGameTest, ADuelWonReportsTheOpponentThenItsReward) {
    // Read before the duel, because the reward brings in the next opponent and FightName would
    // then refer to that one. The milestone likewise has to name opponent 0 although the id is 1
    // by the end.
    const std::string opponent = Npc().FightName();
    const std::size_t first = milestones->lines().size();
    EnterArena();
    Npc().AttackOnNPCFighter(1.0e6f);
    // Leaves 300 frames for the end of the duel and its reward to come through.
    Frames(60 * 5);
    std::vector<std::string> expected = {"application state InGameArena",
                                         "duel won against " + opponent + " (opponent 0)"};
    // The reward's experience may or may not be enough for a level.
    if (Player().FameLevel() > 1) expected.push_back("level up: level " + std::to_string(Player().FameLevel()));
    EXPECT_EQ(Since(first), expected);
    EXPECT_EQ(Npc().FightIdNPC(), 1) << "the next opponent came with the reward";
}

TEST_F(WatchedGameTest, ADuelLostReportsTheOpponent) {
    const std::string opponent = Npc().FightName();
    const std::size_t first = milestones->lines().size();
    EnterArena();
    Player().AttackOnPlayerFighter(1.0e6f, false);
    Frames(60 * 5);
    // The match is exact, so a defeat must not produce a level up or another line.
    EXPECT_THAT(Since(first),
                ElementsAre("application state InGameArena", "duel lost against " + opponent + " (opponent 0)"));
}

TEST_F(WatchedGameTest, UpgradesAndLevelUpsReportTheNewValue) {
    const std::size_t first = milestones->lines().size();
    Player().AddAttack(2);
    Frames(1);
    // Both changes fall between the same two observations and must still give two lines, defense
    // before health.
    Player().AddDefense(1);
    Player().AddHealth(5);
    Frames(1);
    // The argument is not a number of levels: 1000 takes the player from level 1 to level 2, which
    // is a single line.
    Player().AddLevel(1000);
    Frames(1);
    Data::ProductCharacteristics forged;
    forged.idMod = 1;
    Player().CheckAmmunition(Enumerators::ReceptacleObjectType::Shield, forged);
    Frames(1);
    // The totals are read after the last frame. This works because each value changes only once,
    // so it still equals what its line reported; the number in brackets is the change alone.
    EXPECT_THAT(Since(first),
                ElementsAre("gym upgrade: attack " + std::to_string(Player().PlayerAttack()) + " (+2)",
                            "gym upgrade: defense " + std::to_string(Player().PlayerDefense()) + " (+1)",
                            "gym upgrade: health " + std::to_string(Player().PlayerAddedHealth()) + " (+5)",
                            "level up: level 2", "new shield: model 1"));
}

TEST_F(WatchedGameTest, ALongRunReportsProgressEveryMinute) {
    // The 42 coins expected below are these 12 on top of the 30 a new game starts with.
    Player().AddCoin(12);
    // Ends just past the second minute, well before a third line is due; the frame limit allows
    // 130 seconds at 60 frames a second.
    Run([this] { return session->engine().timeState().unscaledTime >= 121.0; }, 60 * 130);
    std::vector<std::string> progress;
    for (const std::string& text : Since(0))
        if (text.rfind("progress: ", 0) == 0) progress.push_back(text);
    EXPECT_THAT(progress, ElementsAre("progress: 1:00.0 played, 42 coins, level 1",
                                      "progress: 2:00.0 played, 42 coins, level 1"));
}

TEST(FormatPlayTimeTest, MinutesSecondsAndTenths) {
    // Tenths are cut, not rounded: 59.99 gives 0:59.9 and not 1:00.0. Minutes run on past an hour,
    // as 3725.5 = 62 * 60 + 5.5, and a negative time shows as zero.
    const std::pair<double, std::string> cases[] = {
        {0.0, "0:00.0"}, {6.25, "0:06.2"}, {59.99, "0:59.9"}, {60.0, "1:00.0"}, {3725.5, "62:05.5"}, {-3.0, "0:00.0"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Game::FormatPlayTime(seconds), text) << seconds;
}

// Needs no running game: the summary is made from files written here by hand.
class SaveSummaryTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the summary reads it.
        std::ofstream(data.path() / name, std::ios::binary) << text;
    }
    testsupport::TempDir data;
};

TEST_F(SaveSummaryTest, DescribesEverySaveFile) {
    Write("TutorialDataJson",
          R"({"Steps":[{"name":0,"completed":true},{"name":1,"completed":true},{"name":2,"completed":false}]})");
    Write("PlayerDataJson", R"({"PlayerCurrentCoin":47,"FameLevel":3,"NumberNextFameLevel":5,"Attack":2,)"
                            R"("Defense":1,"AddedHealth":10,"IdModelShield":0,"IdModelSword":2})");
    Write("NPCDataJson", R"({"IdNPC":2,"Name":"Brutus"})");
    // Only the bench with isActivation true counts as bought. Stock is the number of idMod entries
    // whatever their values, so [1,1,2] gives 3 and an empty list 0.
    Write("LevelDataJson", R"({"BenchData":[{"idName":1,"isActivation":true,"idProduct":0},)"
                           R"({"idName":2,"isActivation":false,"idProduct":0}],)"
                           R"("ReceptacleData":[{"id":"a","idMod":[1,1,2]},{"id":"b","idMod":[]}]})");
    // The map gives receptacle "a" a readable name; "b" has no entry and appears under its own id.
    EXPECT_THAT(Game::SummariseSaves(data.path(), {{"a", "sword rack"}}),
                ElementsAre("save: tutorial 2 of 3 steps completed: PurchaseOfAnAnvil, ShowStock",
                            "save: 47 coins, level 3 (5 experience towards the next)",
                            "save: sword model 2, shield model 0; attack +2, defense +1, health +10",
                            "save: next opponent Brutus (opponent 2)", "save: bought WorkbenchSword",
                            "save: stock sword rack: 3", "save: stock b: 0"));
}

TEST_F(SaveSummaryTest, NamesMissingAndDamagedFiles) {
    // The text breaks off before the value, so it is not valid JSON; the other three files are
    // never written.
    Write("PlayerDataJson", "{\"PlayerCurrentCoin\":");
    const std::vector<std::string> lines = Game::SummariseSaves(data.path(), {});
    EXPECT_THAT(lines, Contains("save TutorialDataJson: none"));
    // Only the start is matched, which leaves the wording of the reason after it open.
    EXPECT_THAT(lines, Contains(HasSubstr("save PlayerDataJson: unreadable: ")));
    EXPECT_THAT(lines, Contains("save NPCDataJson: none"));
    EXPECT_THAT(lines, Contains("save LevelDataJson: none"));
    // A damaged file must yield no figures, not even a line of default values.
    EXPECT_THAT(lines, Not(Contains(HasSubstr("coins"))));
}

} // namespace
