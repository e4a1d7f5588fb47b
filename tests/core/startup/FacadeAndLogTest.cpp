/*
 * Checks the calls a game makes on the startup layer to track events, and the log that the layer
 * writes through. The event tests compare the text recorded by the analytics SDK. The log tests
 * read the engine's own entries, because the layer's on/off switch also governs what the game logs
 * itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup/CorvaneLog.h"
#include "core/startup/UlmokSDK.h"
#include "tests/core/startup/StartupFixture.h"

namespace {

using Corvane::UlmokSDK::Internal::CorvaneLog;
using Corvane::UlmokSDK::Internal::CorvaneLogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using FacadeTest = startuptest::StartupTest;

TEST_F(FacadeTest, LevelEventsAreProgressionEventsNamedWithAtLeastFourDigits) {
    // The number is padded to four digits and never cut: 12 becomes 0012 and 12345 stays as it is.
    // A minus sign is not counted, so -7 becomes -0007. The last case is the smallest int, written
    // as a subtraction because 2147483648 does not fit an int; negating it before formatting would
    // overflow.
    const struct {
        UlmokSDK::LevelEvents type;
        int index;
        const char* call;
    } cases[] = {
        {UlmokSDK::LevelEvents::Complete, 12, "analytics: progression event Complete level0012"},
        {UlmokSDK::LevelEvents::Start, 7, "analytics: progression event Start level0007"},
        {UlmokSDK::LevelEvents::Fail, 0, "analytics: progression event Fail level0000"},
        {UlmokSDK::LevelEvents::Start, 12345, "analytics: progression event Start level12345"},
        {UlmokSDK::LevelEvents::Fail, -7, "analytics: progression event Fail level-0007"},
        {UlmokSDK::LevelEvents::Complete, -2147483647 - 1, "analytics: progression event Complete level-2147483648"},
    };
    for (const auto& c : cases) {
        // Empties the recorded calls, so the case sees exactly one.
        ResetEngine();
        UlmokSDK::TrackLevelEvents(c.type, c.index);
        EXPECT_THAT(Sdks().Calls(), ElementsAre(c.call));
    }
}

TEST_F(FacadeTest, AnUnknownLevelEventSendsNothing) {
    // The cast yields a value that is none of the three events used above.
    UlmokSDK::TrackLevelEvents(static_cast<UlmokSDK::LevelEvents>(3), 1);
    EXPECT_THAT(Sdks().Calls(), IsEmpty());
}

TEST_F(FacadeTest, ACustomEventIsADesignEvent) {
    UlmokSDK::TrackCustomEvent("first_sword_forged");
    EXPECT_THAT(Sdks().Calls(), ElementsAre("analytics: design event first_sword_forged"));
    EXPECT_EQ(UlmokSDK::Version, "1.0.0");
}

using CorvaneLogTest = testsupport::EngineTest;

TEST_F(CorvaneLogTest, LinesCarryTheDateTheLayerAndTheTagAtTheirLevel) {
    CorvaneLog::Log("Boot", "normal");
    CorvaneLog::LogW("Boot", "warning");
    CorvaneLog::LogE("Boot", "error");
    // Stops the test if an entry is missing, because the loop below reads three by index.
    ASSERT_EQ(LogEntries().size(), 3u);
    const struct {
        engine::LogLevel level;
        const char* ending;
    } expected[] = {{engine::LogLevel::Info, " - Ulmok SDK/Boot: normal"},
                    {engine::LogLevel::Warning, " - Ulmok SDK/Boot: warning"},
                    {engine::LogLevel::Error, " - Ulmok SDK/Boot: error"}};
    // Entries are kept in the order they were logged, so the index pairs a line with its expected
    // level and ending.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(LogEntries()[i].Level, expected[i].level);
        const std::string& line = LogEntries()[i].Message;
        EXPECT_THAT(line, ::testing::EndsWith(expected[i].ending));
        // A date and a time ("01/02/25 13:04:05") come first.
        EXPECT_THAT(line, ::testing::ContainsRegex("^[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} - "));
    }
}

TEST_F(CorvaneLogTest, DisableLogsSilencesTheWholeLogUntilTheLayerIsInitialisedAgain) {
    EXPECT_TRUE(CorvaneLog::IsLogsEnabled());
    CorvaneLog::DisableLogs();
    EXPECT_FALSE(CorvaneLog::IsLogsEnabled());
    CorvaneLog::LogE("Boot", "error");
    // These go straight to the engine's log, past the layer, and are silenced all the same.
    engine::Debug::LogError("the game's own error");
    engine::Debug::LogWarning("the game's own warning");
    engine::Debug::Log("the game's own line");
    EXPECT_THAT(LogEntries(), IsEmpty());

    // Initialising both sets the level and turns the log on again. What was logged in between is
    // lost, as the final check finds only the new error.
    CorvaneLog::Initialize(CorvaneLogLevel::WARNING);
    EXPECT_TRUE(CorvaneLog::IsLogsEnabled());
    EXPECT_EQ(CorvaneLog::LogLevel(), CorvaneLogLevel::WARNING);
    engine::Debug::LogError("heard again");
    EXPECT_EQ(Errors(), std::vector<std::string>{"heard again"});
}

TEST_F(CorvaneLogTest, ANewRunStartsWithTheLogOnAtErrorLevel) {
    // Both the level and the switch are moved away from their starting values, so the checks below
    // pass only if the reset restores them.
    CorvaneLog::Initialize(CorvaneLogLevel::DEBUG);
    CorvaneLog::DisableLogs();
    ResetEngine();
    EXPECT_TRUE(CorvaneLog::IsLogsEnabled());
    EXPECT_EQ(CorvaneLog::LogLevel(), CorvaneLogLevel::ERROR);
}

} // namespace
