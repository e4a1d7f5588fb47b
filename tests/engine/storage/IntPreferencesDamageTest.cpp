// Damaged preferences files: what is refused, that a damaged file is told apart from an
// absent one, and that every damaged copy survives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/storage/IntPreferences.h"
#include "engine/storage/Storage.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace engine {
namespace {

using namespace std::string_literals;
using testing::EntryNames;
using testing::ReadRaw;
using testing::TempDir;
using testing::WriteRaw;

class IntPreferencesDamageTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each test works with its own directory and
    // its own captured log.
    TempDir _dir;
    ScopedLogCapture _log;
    fs::path File() const { return _dir.Path() / std::string(IntPreferences::DefaultFileName); }
    fs::path In(const std::string& name) const { return _dir.Path() / name; }
};

TEST_F(IntPreferencesDamageTest, DamagedContentIsRefusedWithItsReason) {
    // Positions count bytes from 1. In the first case {"x": takes bytes 1 to 5 and its object is
    // level one, so 63 brackets end at byte 68 and the one at byte 69 opens level 65. In the
    // second, the valid head is 18 bytes and the NUL is byte 19; the s suffix keeps the bytes
    // after it, which a plain char pointer would drop.
    const struct {
        const char* label;
        std::string content;
        std::string reason;
    } cases[] = {
        {"deep nesting before another key",
         R"({"x":)" + std::string(150000, '[') + std::string(150000, ']') + R"(,"savesVersion":2})",
         "Invalid JSON text at byte 69, line 1, column 69: arrays and objects are nested too deeply"},
        {"a valid head and a NUL", "{\"savesVersion\":2}\0{\"savesVersion\":1}"s,
         "Invalid JSON text at byte 19, line 1, column 19: a NUL character is not allowed in JSON text"},
        {"larger than the limit", R"({"savesVersion":2})" + std::string(File::MaxSaveFileBytes, ' '),
         "Could not read file \"" + File().string() + "\": it is larger than 1048576 bytes"},
        {"bad UTF-8 in a key", "{\"saves\xff\":2}", "Invalid JSON text at byte 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous case left its ".corrupt" copy behind. Unless it is removed, the next
        // damaged file is kept under a numbered name and the check on ".corrupt" reads the wrong
        // bytes.
        for (const auto& name : EntryNames(_dir.Path())) fs::remove(In(name));
        WriteRaw(File(), c.content);
        _log.Sink().Clear();

        IntPreferences prefs(File());
        // The fallback of -1 tells "nothing was read" apart from the 2 that some of the damaged
        // texts visibly contain.
        EXPECT_EQ(prefs.GetInt("savesVersion", -1), -1);
        EXPECT_TRUE(prefs.StartedFromDamagedFile());
        // An ASSERT, because the next line indexes the first error.
        ASSERT_EQ(_log.Errors().size(), 1u);
        EXPECT_THAT(_log.Errors()[0], HasSubstr("\" is damaged and is ignored: " + c.reason));

        // The first write moves the damaged file aside before it creates the new one, which then
        // holds just the key set here.
        prefs.SetInt("savesVersion", 2);
        EXPECT_EQ(ReadRaw(File().string() + ".corrupt"), c.content) << "the damaged bytes are kept";
        EXPECT_EQ(ReadRaw(File()), R"({"savesVersion":2})");
        EXPECT_TRUE(prefs.StartedFromDamagedFile()) << "what was read at the start is still unknown";
        // The flag belongs to the instance and describes what that instance read, so a new one
        // over the repaired file starts clean.
        EXPECT_FALSE(IntPreferences(File()).StartedFromDamagedFile());
    }
}

TEST_F(IntPreferencesDamageTest, SomethingOtherThanAFileInItsPlaceIsDamagedAndKeptAside) {
    // The child directory shows later that the whole tree was moved aside, not emptied or
    // recreated.
    fs::create_directories(File() / "inside");
    IntPreferences prefs(File());
    EXPECT_TRUE(prefs.StartedFromDamagedFile());
    EXPECT_THAT(_log.Errors(), ElementsAre(HasSubstr("is damaged and is ignored: Could not read file \"" +
                                                     File().string() + "\": Is a directory")));
    prefs.SetInt("savesVersion", 2);
    EXPECT_TRUE(fs::is_directory(In("preferences.json.corrupt") / "inside"));
    EXPECT_EQ(ReadRaw(File()), R"({"savesVersion":2})");

    fs::create_symlink(In("nowhere"), In("dangling"));
    EXPECT_FALSE(IntPreferences(In("dangling")).StartedFromDamagedFile()) << "a link to nothing is no file";
}

TEST_F(IntPreferencesDamageTest, AnAbsentOrSoundFileIsNotDamaged) {
    EXPECT_FALSE(IntPreferences(File()).StartedFromDamagedFile());
    WriteRaw(File(), R"({"savesVersion":1})");
    EXPECT_FALSE(IntPreferences(File()).StartedFromDamagedFile());
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(IntPreferencesDamageTest, ASecondDamageNeverReplacesTheFirstCopy) {
    // None of these texts is JSON, so each round needs a new instance that meets damage again. The
    // kept names run ".corrupt", ".corrupt.1", ".corrupt.2".
    for (const std::string content : {"first damage", "second damage", "third damage"}) {
        WriteRaw(File(), content);
        IntPreferences prefs(File());
        EXPECT_TRUE(prefs.StartedFromDamagedFile());
        prefs.SetInt("savesVersion", 2);
    }
    EXPECT_EQ(ReadRaw(In("preferences.json.corrupt")), "first damage");
    EXPECT_EQ(ReadRaw(In("preferences.json.corrupt.1")), "second damage");
    EXPECT_EQ(ReadRaw(In("preferences.json.corrupt.2")), "third damage");
    EXPECT_THAT(_log.Warnings(),
                ElementsAre(HasSubstr("kept as \"" + In("preferences.json.corrupt").string() + "\""),
                            HasSubstr("kept as \"" + In("preferences.json.corrupt.1").string() + "\""),
                            HasSubstr("kept as \"" + In("preferences.json.corrupt.2").string() + "\"")));
}

TEST_F(IntPreferencesDamageTest, ADamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
    WriteRaw(File(), "damaged");
    // Directories occupy every name a copy could take, so the damaged file has nowhere to go.
    for (int i = 0; i < File::KeepAsideNames; ++i)
        fs::create_directory(In(i == 0 ? "preferences.json.corrupt" : "preferences.json.corrupt." + std::to_string(i)));
    IntPreferences prefs(File());
    try {
        prefs.SetInt("savesVersion", 2);
        ADD_FAILURE() << "no exception";
    } catch (const IOException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Could not keep the damaged preferences file \"" + File().string() +
                                            "\" aside, so it is not overwritten: "));
    }
    EXPECT_EQ(ReadRaw(File()), "damaged");
    // The refused write must not stay in memory either, or the instance would report a value that
    // the disk lacks.
    EXPECT_FALSE(prefs.HasKey("savesVersion"));

    // Freeing one name is enough for the same instance to succeed on its next attempt.
    fs::remove(In("preferences.json.corrupt.99"));
    prefs.SetInt("savesVersion", 2);
    EXPECT_EQ(ReadRaw(In("preferences.json.corrupt.99")), "damaged");
    EXPECT_EQ(ReadRaw(File()), R"({"savesVersion":2})");
}

TEST_F(IntPreferencesDamageTest, TemporariesOfKilledWritesAreRemovedOnFirstRead) {
    // A child that exits at once supplies the id of a process known to be gone. Waiting for it
    // matters, since an unreaped child still counts as an existing process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    WriteRaw(File(), R"({"savesVersion":2})");
    // The cut-off text stands for a write interrupted halfway. It must be deleted and never taken
    // for the preferences.
    WriteRaw(In("preferences.json.tmp" + std::to_string(child) + "-4"), R"({"savesVer)");
    IntPreferences prefs(File());
    EXPECT_EQ(prefs.GetInt("savesVersion"), 2);
    EXPECT_EQ(EntryNames(_dir.Path()), std::vector<std::string>{"preferences.json"});
}

} // namespace
} // namespace engine
