// The shipped demo, content/demo/first-game.rec, is the scripted first game's input. Replayed
// in a fresh game it must play the same game: the same milestones and the very same save
// files as the scripted player's run. When this fails after a change of the game, the
// recording is stale: write it again (see FirstGameTest.cpp).

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "e2e/FirstGameFixture.h"
#include "e2e/GameView.h"
#include "engine/input/InputRecording.h"

namespace e2e {
namespace {

constexpr const char* SaveFiles[] = {"PlayerDataJson", "NPCDataJson", "LevelDataJson", "TutorialDataJson"};

std::map<std::string, std::string> SavesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> saves;
    for (const char* name : SaveFiles) {
        std::ifstream file(folder / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        saves[name] = text.str();
    }
    return saves;
}

TEST_F(FirstGameTest, ShippedDemoReplaysTheScriptedFirstGame) {
    const std::filesystem::path demo = ContentDir() / "demo" / "first-game.rec";
    ASSERT_TRUE(std::filesystem::is_regular_file(demo)) << demo;

    StartGame();
    ASSERT_TRUE(script().ReachSquare()) << script().failure();
    PlayTutorialUpTo(9);
    PlayOnAfterTheTutorial();
    if (HasFatalFailure()) return;
    const long scriptedFrames = player().frames();
    const std::vector<std::string> scriptedMilestones = milestones().lines();
    QuitGame();
    const auto scriptedSaves = SavesIn(dataDir());
    for (const char* name : SaveFiles) std::filesystem::remove(dataDir() / name);
    std::filesystem::remove_all(dataDir());
    std::filesystem::create_directories(dataDir());

    auto recording = engine::RecordedInputSource::FromFile(demo);
    EXPECT_EQ(static_cast<long>(recording->frameCount()), scriptedFrames) << "the demo is as long as the scripted game";
    StartReplay(recording);
    while (!recording->finished()) Step();
    QuitGame();

    EXPECT_EQ(milestones().lines(), scriptedMilestones);
    const auto replayedSaves = SavesIn(dataDir());
    for (const char* name : SaveFiles) {
        EXPECT_FALSE(scriptedSaves.at(name).empty()) << name;
        EXPECT_EQ(replayedSaves.at(name), scriptedSaves.at(name)) << name;
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

} // namespace
} // namespace e2e
