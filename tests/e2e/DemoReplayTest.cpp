// The shipped demo, content/demo/first-game.rec, is the scripted first game's input. Replayed
// in a fresh game it must play the same game: the first game's milestones and the very save
// files the scripted player's run wrote when it was recorded (content/demo/first-game-saves/).
// When this fails after a change of the game, the recording is stale: write it again (see
// FirstGameTest.cpp).

#include <filesystem>

#include <gtest/gtest.h>

#include "e2e/FirstGameFixture.h"
#include "e2e/GameView.h"
#include "engine/input/InputRecording.h"

namespace e2e {
namespace {

TEST_F(FirstGameTest, ShippedDemoReplaysTheScriptedFirstGame) {
    const std::filesystem::path demo = ContentDir() / "demo" / "first-game.rec";
    ASSERT_TRUE(std::filesystem::is_regular_file(demo)) << demo;
    const auto scriptedSaves = SavesIn(DemoSavesDir());

    auto recording = engine::RecordedInputSource::FromFile(demo);
    StartReplay(recording);
    while (!recording->finished()) Step();
    const std::vector<std::string> story = Story(milestones());
    QuitGame();

    EXPECT_EQ(story, FirstGameStory());
    const auto replayedSaves = SavesIn(dataDir());
    for (const char* name : SaveFiles) {
        EXPECT_FALSE(scriptedSaves.at(name).empty()) << name;
        EXPECT_EQ(replayedSaves.at(name), scriptedSaves.at(name)) << name << ": the demo is stale, write it again";
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

} // namespace
} // namespace e2e
