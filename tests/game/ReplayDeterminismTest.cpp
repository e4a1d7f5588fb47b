// A run is the same for a seed and its input: two runs of one input give byte-identical save
// files, and input recorded from a live run replays to the live run's saves. The committed
// recording of the first purchase still buys the sword bench (scripts/test.sh replays it with
// the debug and the release executables and compares their saves).
//
// To write the committed recording again (after a change to the content or the rules that
// changes what the first purchase takes):
//   GLADIATOR_WRITE_RECORDING=1 build/debug/tests/gladiator_tests
//       --gtest_filter=ReplayDeterminismTest.RecordedInputReplaysToTheLiveRunsSaves

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ReplaySupport.h"
#include "data/records/LevelData.h"
#include "data/records/PlayerData.h"
#include "data/records/TutorialData.h"
#include "engine/base/Log.h"
#include "engine/storage/Json.h"
#include "support/EngineFixture.h"

namespace {

using gametest::FilesOf;

void ExpectSameFiles(const std::map<std::string, std::string>& expected,
                     const std::map<std::string, std::string>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (const auto& [name, bytes] : expected) {
        ASSERT_TRUE(actual.count(name)) << name;
        EXPECT_EQ(actual.at(name), bytes) << name;
    }
}

TEST(ReplayDeterminismTest, RecordedInputReplaysToTheLiveRunsSaves) {
    engine::ScopedLogCapture log;
    testsupport::TempDir live, first, second;
    const std::vector<engine::InputFrame> frames = gametest::RecordFirstPurchase(live.path());
    ASSERT_FALSE(HasFailure());

    // The live run bought the sword bench with the starting coins and completed the first step.
    const auto level = engine::Deserialize<Data::LevelDataJson>(FilesOf(live.path()).at("LevelDataJson"));
    bool bought = false;
    for (const Data::BenchDataJson& bench : level.BenchData)
        if (bench.idName == static_cast<std::uint16_t>(Enumerators::InteractiveObjectName::WorkbenchSword))
            bought = bench.isActivation;
    EXPECT_TRUE(bought);
    const auto tutorial = engine::Deserialize<Data::TutorialDataJson>(FilesOf(live.path()).at("TutorialDataJson"));
    ASSERT_FALSE(tutorial.Steps.empty());
    EXPECT_TRUE(tutorial.Steps.front().completed);

    // Through the file format, as --record writes and --replay reads it.
    const std::vector<engine::InputFrame> reread =
        engine::InputRecording::Parse(engine::InputRecording::ToText(frames));
    gametest::Replay(first.path(), reread);
    gametest::Replay(second.path(), reread);
    ExpectSameFiles(FilesOf(live.path()), FilesOf(first.path()));
    ExpectSameFiles(FilesOf(first.path()), FilesOf(second.path()));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    if (std::getenv("GLADIATOR_WRITE_RECORDING") != nullptr)
        engine::InputRecording::Save(gametest::FirstPurchaseRecording, frames);
}

TEST(ReplayDeterminismTest, TwoRunsOfTheSameSeedAndInputSaveTheSameBytes) {
    engine::ScopedLogCapture log;
    const std::vector<engine::InputFrame> frames = engine::InputRecording::Load(gametest::FirstPurchaseRecording);
    for (const std::uint64_t seed : {0ull, 12345ull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testsupport::TempDir first, second;
        gametest::Replay(first.path(), frames, seed);
        gametest::Replay(second.path(), frames, seed);
        const auto saved = FilesOf(first.path());
        for (const std::string& name : gametest::SaveFileNames()) EXPECT_TRUE(saved.count(name)) << name;
        ExpectSameFiles(saved, FilesOf(second.path()));
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(ReplayDeterminismTest, TheCommittedRecordingStillBuysTheSwordBench) {
    engine::ScopedLogCapture log;
    testsupport::TempDir data;
    gametest::Replay(data.path(), engine::InputRecording::Load(gametest::FirstPurchaseRecording));
    const auto player = engine::Deserialize<Data::PlayerDataJson>(FilesOf(data.path()).at("PlayerDataJson"));
    const auto level = engine::Deserialize<Data::LevelDataJson>(FilesOf(data.path()).at("LevelDataJson"));
    bool bought = false;
    for (const Data::BenchDataJson& bench : level.BenchData)
        if (bench.idName == static_cast<std::uint16_t>(Enumerators::InteractiveObjectName::WorkbenchSword))
            bought = bench.isActivation;
    EXPECT_TRUE(bought) << "write the recording again (see the top of this file)";
    EXPECT_LT(player.PlayerCurrentCoin, 30) << "the bench was paid for";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

} // namespace
