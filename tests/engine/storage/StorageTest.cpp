/*
 * Checks where saved data goes and that writing it is all or nothing. The path tests set
 * environment variables for one case at a time and compare the folder chosen. The file tests work
 * in a temporary directory and mostly inspect it through helpers that bypass the code under test,
 * so a mistake in writing cannot hide behind the same mistake in reading. Simulated crashes go
 * through a write hook shared by the whole process, which has to be cleared before another test
 * writes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/storage/Storage.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace engine {
namespace {

using testing::EntryNames;
using testing::ReadRaw;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteRaw;

// Resets the write hook even when a test fails half-way.
struct HookReset {
    ~HookReset() { AtomicWriteHooks::BeforeRename = {}; }
};

// A nullopt unsets the variable while an empty string sets it to nothing; the cases need both,
// since the code under test can tell them apart.
struct DataPathCase {
    const char* Label;
    std::optional<std::string> DataDir, XdgDataHome, Home;
    std::string Expected;
};

TEST(PersistentDataPath, ChoosesTheOverrideThenXdgThenHome) {
    const std::vector<DataPathCase> cases = {
        {"override wins", "/data/game", "/xdg", "/home/u", "/data/game"},
        {"override loses its trailing separators", "/data/game//", "/xdg", "/home/u", "/data/game"},
        {"relative override is used as given", "saves", "/xdg", "/home/u", "saves"},
        {"empty override is ignored", "", "/xdg", "/home/u", "/xdg/gladiator"},
        {"xdg with trailing separator", std::nullopt, "/xdg/", "/home/u", "/xdg/gladiator"},
        {"relative xdg is invalid", std::nullopt, "share", "/home/u", "/home/u/.local/share/gladiator"},
        {"empty xdg", std::nullopt, "", "/home/u", "/home/u/.local/share/gladiator"},
        {"no xdg", std::nullopt, std::nullopt, "/home/u/", "/home/u/.local/share/gladiator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // The three guards live for one iteration and put the old values back at its end, so a
        // case sees neither the variables of the case before it nor those of the machine.
        ScopedEnv dataDir("GLADIATOR_DATA_DIR", c.DataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.XdgDataHome);
        ScopedEnv home("HOME", c.Home);
        // Path equality compares element by element and a trailing separator adds an empty last
        // element, so "/data/game/" would not pass for "/data/game".
        EXPECT_EQ(DefaultPersistentDataPath(), fs::path(c.Expected));
    }
}

TEST(PersistentDataPath, WithoutHomeUsesTheUserDatabase) {
    ScopedEnv dataDir("GLADIATOR_DATA_DIR", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const passwd* user = ::getpwuid(::getuid());
    // getpwuid gives null when the user id has no entry, so the test stops here before pw_dir is
    // read.
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(DefaultPersistentDataPath(), fs::path(user->pw_dir) / ".local/share/gladiator");
}

class FileTest : public ::testing::Test {
protected:
    TempDir _dir;
    // Declared after the directory and so destroyed first: the hook is gone before the directory
    // is removed.
    HookReset _reset;
    fs::path In(const std::string& name) const { return _dir.Path() / name; }
};

TEST_F(FileTest, WriteThenReadGivesTheExactBytes) {
    // The explicit length of 13 takes in the 12 written characters and the literal's closing nul;
    // without it the string would end at the first nul. The long text is 1,048,579 bytes.
    const std::vector<std::string> texts = {
        "",      "{\"a\":1}", std::string("nul\0inside\r\n", 13), std::string(1 << 20, 'x') + "end",
        "short", // shorter than the previous content: nothing of it may remain
    };
    const fs::path file = In("PlayerDataJson");
    for (const auto& text : texts) {
        File::WriteAllText(file, text);
        EXPECT_EQ(File::ReadAllText(file), text);
    }
    EXPECT_EQ(EntryNames(_dir.Path()), std::vector<std::string>{"PlayerDataJson"}) << "no temporary file is left";
}

TEST_F(FileTest, WriteCreatesMissingDirectories) {
    const fs::path file = In("a/b/c/LevelDataJson");
    File::WriteAllText(file, "{}");
    EXPECT_EQ(ReadRaw(file), "{}");
}

TEST_F(FileTest, ExistsOnlyForRegularFiles) {
    WriteRaw(In("file"), "x");
    fs::create_directory(In("dir"));
    EXPECT_TRUE(File::Exists(In("file")));
    EXPECT_FALSE(File::Exists(In("dir")));
    EXPECT_FALSE(File::Exists(In("missing")));
    // The system answers ENOTDIR for a path below a regular file, and Exists has to turn that into
    // false instead of throwing.
    EXPECT_FALSE(File::Exists(In("file/below-a-file")));
}

TEST_F(FileTest, ReadFailureNamesThePathAndTheReason) {
    fs::create_directory(In("dir"));
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {In("missing"), "No such file or directory"},
        {In("dir"), "Is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.string());
        try {
            (void)File::ReadAllText(path);
            ADD_FAILURE() << "no exception";
        } catch (const IOException& error) {
            EXPECT_EQ(std::string(error.what()), "Could not read file \"" + path.string() + "\": " + reason);
        }
    }
}

TEST_F(FileTest, FailedWriteThrowsKeepsNothingBehindAndLeavesTheOldFile) {
    WriteRaw(In("plain"), "old");
    fs::create_directory(In("target-is-dir"));
    // The two cases fail for different causes: a file cannot be renamed onto a directory, and no
    // file can be created below a regular file.
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {In("target-is-dir"), "Is a directory"},
        {In("plain/child"), "Not a directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.string());
        try {
            File::WriteAllText(path, "new");
            ADD_FAILURE() << "no exception";
        } catch (const IOException& error) {
            EXPECT_THAT(error.what(), HasSubstr("Could not write file \"" + path.string() + "\""));
            EXPECT_THAT(error.what(), HasSubstr(reason));
        }
    }
    EXPECT_EQ(EntryNames(_dir.Path()), (std::vector<std::string>{"plain", "target-is-dir"}));
    EXPECT_TRUE(fs::is_empty(In("target-is-dir")));
    EXPECT_EQ(ReadRaw(In("plain")), "old");
}

TEST_F(FileTest, CrashBeforeRenameLeavesTheOldFileWhole) {
    const fs::path file = In("NPCDataJson");
    File::WriteAllText(file, "{\"IdNPC\":1}");

    // The checks inside the hook count only if it is called, so a write that skipped the hook must
    // fail the test.
    bool hookRan = false;
    AtomicWriteHooks::BeforeRename = [&](const fs::path& temp, const fs::path& target) {
        hookRan = true;
        // The new text is complete on disk next to the target, and the target is untouched.
        EXPECT_EQ(temp.parent_path(), target.parent_path());
        EXPECT_EQ(ReadRaw(temp), "{\"IdNPC\":2}");
        EXPECT_EQ(ReadRaw(target), "{\"IdNPC\":1}");
        // The throw unwinds through WriteAllText, which therefore still gets to remove its
        // temporary file; the directory listing below expects that.
        throw std::runtime_error("power lost");
    };
    EXPECT_THROW(File::WriteAllText(file, "{\"IdNPC\":2}"), std::runtime_error);
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(File::ReadAllText(file), "{\"IdNPC\":1}");
    EXPECT_EQ(EntryNames(_dir.Path()), std::vector<std::string>{"NPCDataJson"});

    AtomicWriteHooks::BeforeRename = {};
    File::WriteAllText(file, "{\"IdNPC\":3}");
    EXPECT_EQ(File::ReadAllText(file), "{\"IdNPC\":3}");
}

TEST_F(FileTest, CrashOnAFirstWriteLeavesNoFile) {
    AtomicWriteHooks::BeforeRename = [](const fs::path&, const fs::path&) { throw std::runtime_error("power lost"); };
    EXPECT_THROW(File::WriteAllText(In("TutorialDataJson"), "{}"), std::runtime_error);
    EXPECT_FALSE(File::Exists(In("TutorialDataJson")));
    EXPECT_TRUE(EntryNames(_dir.Path()).empty());
}

class FileStorageTest : public ::testing::Test {
protected:
    TempDir _dir;
};

TEST_F(FileStorageTest, CreatesItsDirectoryOnTheFirstWriteOnly) {
    FileStorage storage(_dir.Path() / "saves");
    EXPECT_EQ(storage.Path(), _dir.Path() / "saves");
    EXPECT_FALSE(storage.Exists("PlayerDataJson"));
    EXPECT_THROW((void)storage.ReadAllText("PlayerDataJson"), IOException);
    EXPECT_FALSE(storage.Delete("PlayerDataJson"));
    // Asking, reading and deleting have run by now, and none of them may have created the
    // directory; this check has to come before the first write.
    EXPECT_FALSE(fs::exists(storage.Path()));

    storage.WriteAllText("PlayerDataJson", "{\"FameLevel\":3}");
    EXPECT_TRUE(storage.Exists("PlayerDataJson"));
    EXPECT_EQ(storage.ReadAllText("PlayerDataJson"), "{\"FameLevel\":3}");
    EXPECT_EQ(ReadRaw(storage.PathOf("PlayerDataJson")), "{\"FameLevel\":3}");
}

TEST_F(FileStorageTest, DeleteRemovesFilesButNeverDirectories) {
    FileStorage storage(_dir.Path());
    storage.WriteAllText("a", "1");
    EXPECT_TRUE(storage.Delete("a"));
    EXPECT_FALSE(storage.Exists("a"));
    EXPECT_FALSE(storage.Delete("a"));

    fs::create_directory(_dir.Path() / "sub");
    // An empty directory is the telling case, since fs::remove would delete it without an error.
    EXPECT_THROW(storage.Delete("sub"), IOException);
    EXPECT_TRUE(fs::is_directory(_dir.Path() / "sub"));
}

TEST_F(FileStorageTest, RenameReplacesTheTargetAndRefusesAMissingSource) {
    FileStorage storage(_dir.Path());
    storage.WriteAllText("from", "new");
    storage.WriteAllText("to", "old");
    storage.Rename("from", "to");
    EXPECT_FALSE(storage.Exists("from"));
    EXPECT_EQ(storage.ReadAllText("to"), "new");

    try {
        // The first rename moved "from" away, so the same name now serves as the missing source.
        storage.Rename("from", "other");
        ADD_FAILURE() << "no exception";
    } catch (const IOException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Could not rename file \"" + storage.PathOf("from").string() + "\" to \"" +
                                            storage.PathOf("other").string() + "\": No such file or directory"));
    }
}

TEST_F(FileStorageTest, RefusesNamesThatAreNotPlainFileNames) {
    FileStorage storage(_dir.Path() / "inner");
    WriteRaw(_dir.Path() / "outside", "secret");
    // Joined to the storage path, "../outside" would reach the file written above and
    // "/etc/passwd" would replace the path entirely. The length 3 keeps the nul and the "b" in the
    // last name.
    const std::vector<std::string> names = {"", ".", "..", "../outside", "a/b", "/etc/passwd", std::string("a\0b", 3)};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_THROW((void)storage.Exists(name), ArgumentException);
        EXPECT_THROW((void)storage.ReadAllText(name), ArgumentException);
        EXPECT_THROW(storage.WriteAllText(name, "x"), ArgumentException);
        EXPECT_THROW(storage.Delete(name), ArgumentException);
        EXPECT_THROW(storage.Rename(name, "ok"), ArgumentException);
        // No file "ok" exists, so an ArgumentException rather than an IOException shows that the
        // target name is checked before the missing source is noticed.
        EXPECT_THROW(storage.Rename("ok", name), ArgumentException);
    }
    EXPECT_EQ(ReadRaw(_dir.Path() / "outside"), "secret");
    // WriteAllText creates the directory on demand, so its absence shows that the refused writes
    // stopped before that step.
    EXPECT_FALSE(fs::exists(_dir.Path() / "inner"));
}

} // namespace
} // namespace engine
