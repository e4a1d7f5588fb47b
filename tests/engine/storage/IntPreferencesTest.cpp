/*
 * Checks integer preferences kept in a small JSON file: reading defaults, writing through on each
 * change, and recovering from failed writes and damaged content. The tests change values through
 * one instance, then look at the raw file or open a second instance on the same path, so a value
 * held just in memory cannot pass as saved. Loading is lazy, which makes the order of
 * constructing, writing the file and first reading significant. A change either reaches the disk
 * or leaves the instance's values as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/storage/IntPreferences.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using testing::EntryNames;
using testing::ReadRaw;
using testing::TempDir;
using testing::WriteRaw;

class IntPreferencesTest : public ::testing::Test {
protected:
    TempDir _dir;
    ScopedLogCapture _log;
    fs::path File() const { return _dir.Path() / std::string(IntPreferences::DefaultFileName); }
};

TEST_F(IntPreferencesTest, AbsentKeysGiveTheDefaultAndReadingWritesNothing) {
    IntPreferences prefs(File());
    EXPECT_EQ(prefs.GetInt("savesVersion"), 0);
    EXPECT_EQ(prefs.GetInt("savesVersion", 7), 7);
    EXPECT_FALSE(prefs.HasKey("savesVersion"));
    // Deleting a key that is not there must not create the file, as the empty directory below
    // shows.
    prefs.DeleteKey("savesVersion");
    EXPECT_TRUE(EntryNames(_dir.Path()).empty());
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(IntPreferencesTest, ChangesAreWrittenAtOnceAndSeenByANewInstance) {
    {
        // The block ends this instance before the next one opens the file, so what follows can
        // come just from disk.
        IntPreferences prefs(File());
        prefs.SetInt("savesVersion", 1);
        prefs.SetInt("low", INT_MIN);
        prefs.SetInt("high", INT_MAX);
        prefs.SetInt("savesVersion", 2); // keeps its place
        // Read while the instance is still alive, so the write cannot have waited for the
        // destructor. Setting "savesVersion" again changed its value but not its position before
        // "low".
        EXPECT_EQ(ReadRaw(File()), R"({"savesVersion":2,"low":-2147483648,"high":2147483647})");
    }
    IntPreferences again(File());
    EXPECT_TRUE(again.HasKey("savesVersion"));
    EXPECT_EQ(again.GetInt("savesVersion"), 2);
    EXPECT_EQ(again.GetInt("low"), INT_MIN);
    EXPECT_EQ(again.GetInt("high"), INT_MAX);

    again.DeleteKey("low");
    // Every check builds a new instance, because one that has already loaded would not prove that
    // the deletion reached the file.
    EXPECT_EQ(IntPreferences(File()).GetInt("low", -1), -1);
    EXPECT_FALSE(IntPreferences(File()).HasKey("low"));
    EXPECT_EQ(IntPreferences(File()).GetInt("high"), INT_MAX);

    again.DeleteAll();
    IntPreferences cleared(File());
    EXPECT_FALSE(cleared.HasKey("savesVersion"));
    EXPECT_FALSE(cleared.HasKey("high"));
    // Clearing leaves an empty object in place and does not remove the file.
    EXPECT_EQ(ReadRaw(File()), "{}");
    EXPECT_EQ(EntryNames(_dir.Path()), std::vector<std::string>{"preferences.json"});
}

TEST_F(IntPreferencesTest, TheFileIsReadOnFirstUse) {
    IntPreferences prefs(File());
    // Written after construction: a constructor that read the file would have found none and given
    // 0 below.
    WriteRaw(File(), R"({"savesVersion":2})");
    EXPECT_EQ(prefs.GetInt("savesVersion"), 2);
}

TEST_F(IntPreferencesTest, AFailedWriteKeepsThePreviousValues) {
    const fs::path blocked = _dir.Path() / "blocked";
    IntPreferences prefs(blocked);
    // This successful write loads the instance and gives it a value to preserve before the path is
    // blocked.
    prefs.SetInt("kept", 1);
    fs::remove(blocked);
    fs::create_directory(blocked); // the file's place is taken by a directory: writes fail
    EXPECT_THROW(prefs.SetInt("savesVersion", 2), IOException);
    // The new key was refused on disk, so it must be gone from memory too. The two deletions below
    // are undone in the same way.
    EXPECT_FALSE(prefs.HasKey("savesVersion"));
    EXPECT_THROW(prefs.DeleteKey("kept"), IOException);
    EXPECT_EQ(prefs.GetInt("kept"), 1);
    EXPECT_THROW(prefs.DeleteAll(), IOException);
    EXPECT_TRUE(prefs.HasKey("kept"));
}

TEST_F(IntPreferencesTest, ADamagedFileIsLoggedIgnoredAndKeptAside) {
    // One bad value condemns the whole file: "a" is sound in the sixth case, yet it is not served.
    // 2147483648 is one above INT_MAX, and 2.0 is refused because it is written as a fraction. The
    // unclosed object has 17 bytes, so its end is reported at byte 18.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"savesVersion=2", "Invalid JSON text at byte 1, line 1, column 1: syntax error while parsing value - invalid "
                           "literal; last read: 's'"},
        {"", "Invalid JSON text at byte 1, line 1, column 1: syntax error while parsing value - unexpected end of "
             "input; expected '[', '{', or a literal"},
        {R"({"savesVersion":2)", "Invalid JSON text at byte 18, line 1, column 18: syntax error while parsing object - "
                                 "unexpected end of input; expected '}'"},
        {"[2]", "the file does not hold a JSON object"},
        {R"({"savesVersion":"2"})", "the value of \"savesVersion\" is not a 32-bit integer"},
        {R"({"a":1,"savesVersion":2147483648})", "the value of \"savesVersion\" is not a 32-bit integer"},
        {R"({"savesVersion":2.0})", "the value of \"savesVersion\" is not a 32-bit integer"},
    };
    for (const auto& [content, reason] : cases) {
        SCOPED_TRACE(content);
        // Frees the plain ".corrupt" name for this round, otherwise the copy would get a numbered
        // one.
        fs::remove(File().string() + ".corrupt");
        WriteRaw(File(), content);
        _log.Sink().Clear();

        IntPreferences prefs(File());
        EXPECT_EQ(prefs.GetInt("savesVersion", -1), -1);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(_log.Errors(), std::vector<std::string>{"[IntPreferences] - The preferences file \"" +
                                                          File().string() + "\" is damaged and is ignored: " + reason});
        // Moving the file aside waits for the first write, so a program that just reads never
        // alters it.
        EXPECT_EQ(ReadRaw(File()), content) << "reading leaves the damaged file alone";

        prefs.SetInt("savesVersion", 2);
        EXPECT_EQ(ReadRaw(File().string() + ".corrupt"), content);
        EXPECT_EQ(ReadRaw(File()), R"({"savesVersion":2})");
        EXPECT_EQ(_log.Warnings(),
                  std::vector<std::string>{"[IntPreferences] - The damaged preferences file was kept as \"" +
                                           File().string() + ".corrupt\""});
        // By now the file on disk is sound, so a second write must not move it over the damaged
        // copy.
        prefs.SetInt("other", 3);
        EXPECT_EQ(ReadRaw(File().string() + ".corrupt"), content) << "kept aside once, not replaced by later writes";
        EXPECT_EQ(IntPreferences(File()).GetInt("savesVersion"), 2);
    }
}

} // namespace
} // namespace engine
