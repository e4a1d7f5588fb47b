// A game run set up as the executable sets it up: it starts up into the square with the
// tutorial at its first step, its quit saves the four save files, and a second run on the
// same data folder reads them back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/storage/Storage.h"
#include "game/Session.h"
#include "support/EngineFixture.h"

namespace {

const std::vector<std::string> SaveFiles = {"PlayerDataJson", "NPCDataJson", "LevelDataJson", "TutorialDataJson"};

Game::SessionOptions OptionsFor(const std::filesystem::path& dataDir) {
    Game::SessionOptions options;
    options.dataDir = dataDir;
    options.contentDir = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content";
    return options;
}

// Looks before each step, so it runs at most maxFrames frames and a square reached by the very
// last step still counts as false. State() is an empty optional until there is a gameplay manager;
// an empty optional never equals InGameSquare, so the early frames simply keep stepping.
bool RunUntilSquare(Game::Session& session, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (session.State() == Enumerators::AppState::InGameSquare && !session.TutorialStatus().empty()) return true;
        session.Step();
    }
    return false;
}

TEST(SessionTest, StartsUpIntoTheSquareAndSavesOnQuit) {
    engine::ScopedLogCapture log;
    testsupport::TempDir data;
    Game::Session session(OptionsFor(data.path()),
                          std::make_shared<engine::RecordedInputSource>(std::vector<engine::InputFrame>{}));
    EXPECT_EQ(session.State(), std::nullopt) << "no gameplay manager before the game scene";
    EXPECT_EQ(session.TutorialStatus(), "");
    EXPECT_EQ(session.engine().scenes().activeScene(), 0) << "the boot scene";

    ASSERT_TRUE(RunUntilSquare(session, 1200));
    EXPECT_EQ(session.TutorialStatus(), "at step PurchaseOfAnAnvil");
    // None of the files may exist yet: with no step between here and Quit(), finding them
    // afterwards shows that the quit wrote them.
    for (const std::string& file : SaveFiles) EXPECT_FALSE(engine::File::Exists(data.path() / file)) << file;

    // Taken before the quit as the base of both counts below: frames + 1 after Quit(), and still
    // frames + 1 after another Step() and Quit().
    const int frames = session.frames();
    session.Quit();
    EXPECT_TRUE(session.hasQuit());
    EXPECT_EQ(session.frames(), frames + 1) << "the quit takes one frame";
    for (const std::string& file : SaveFiles) EXPECT_TRUE(engine::File::Exists(data.path() / file)) << file;

    session.Step();
    session.Quit();
    EXPECT_EQ(session.frames(), frames + 1) << "nothing runs once the game has quit";
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(SessionTest, ASecondRunReadsTheFirstRunsSaves) {
    engine::ScopedLogCapture log;
    testsupport::TempDir data;
    {
        // The inner scope destroys the first session before the second is built on the same
        // folder, so the two never overlap.
        Game::Session first(OptionsFor(data.path()), nullptr);
        ASSERT_TRUE(RunUntilSquare(first, 1200));
        first.Quit();
    }
    // Read before the second session starts, so the comparison after its quit is against the first
    // run's bytes.
    const std::string saved = engine::File::ReadAllText(data.path() / "PlayerDataJson");
    Game::Session second(OptionsFor(data.path()), nullptr);
    ASSERT_TRUE(RunUntilSquare(second, 1200));
    EXPECT_EQ(second.TutorialStatus(), "at step PurchaseOfAnAnvil");
    second.Quit();
    EXPECT_EQ(engine::File::ReadAllText(data.path() / "PlayerDataJson"), saved);
    // Finds the mark anywhere in a name: "PlayerDataJson.corrupt" would give 14 instead of npos.
    // Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

} // namespace
