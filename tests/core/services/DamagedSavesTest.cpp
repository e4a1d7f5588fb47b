// The player's bad day: every save file and the preferences file damaged in every way a
// crash, a full disk or a faulty card can leave them. Whatever the damage, the game starts,
// says what it found on the console, keeps the damaged bytes aside, and loses no record that
// was intact.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/Storage.h"
#include "tests/core/services/SaveFilesFixture.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using namespace std::string_literals;

// Used both as file names in the data directory and as keys of the maps below. RecordJson has to
// know the same four names.
const std::vector<std::string> SaveNames = {"TutorialDataJson", "LevelDataJson", "PlayerDataJson", "NPCDataJson"};
const std::string PreferencesName = "preferences.json";
constexpr std::string_view LoadJsonPrefix = "[GameDataManager] - LoadJson: ";

struct Damage {
    // What stands in the file's place: its damaged bytes, or no regular file at all.
    enum class Entry { Bytes, Folder, Fifo, DanglingLink };
    std::string label;
    std::string bytes;
    std::string consoleSays; // a part of the console line
    Entry entry = Entry::Bytes;
};

// The damage no file's bytes show: something other than a regular file in the file's place.
std::vector<Damage> NonFileDamages() {
    return {{"a folder", "", "Is a directory", Damage::Entry::Folder},
            {"a FIFO", "", "not a regular file", Damage::Entry::Fifo},
            {"a link to nothing", "", "No such file or directory", Damage::Entry::DanglingLink}};
}

// Every way the text of a file is damaged here: cut at every length, and the damage no
// crash leaves but a faulty card or a meddling hand does.
std::vector<Damage> DamagesOf(const std::string& intact) {
    std::vector<Damage> damages;
    // Length 0 is the empty file. The full length is left out because only the last byte closes
    // the object, so each shorter piece is invalid: the 18 bytes of {"savesVersion":2} give 18
    // cuts, from 0 to 17. The expected text stops before the byte number, which varies with the
    // cut.
    for (std::size_t length = 0; length < intact.size(); ++length)
        damages.push_back(
            {"cut to " + std::to_string(length) + " bytes", intact.substr(0, length), "Invalid JSON text at byte "});
    // The brackets are closed again and the record's own members follow, so the text is
    // well-formed JSON and only the limit on depth can refuse it. Dropping the first character of
    // intact removes its opening brace, which is already written.
    const std::string deep(150000, '[');
    damages.push_back({"deep nesting before another key",
                       R"({"x":)" + deep + std::string(deep.size(), ']') + "," + intact.substr(1),
                       "arrays and objects are nested too deeply"});
    // Adds 1025 members, k0 to k1024, ahead of the record's own.
    std::string members = "{";
    for (int i = 0; i <= 1024; ++i) members += "\"k" + std::to_string(i) + "\":0,";
    damages.push_back({"too many members", members + intact.substr(1), "an object has too many members"});
    // The s suffix makes a std::string of known length. As a plain literal the text would end at
    // the NUL and nothing would be added. The garbage case below needs it for the same reason.
    damages.push_back({"a valid head and a NUL", intact + "\0"s + intact, "a NUL character is not allowed"});
    // Blanks after the closing brace are valid JSON, so size is the only thing wrong here. Since
    // intact is not empty, the total is over the limit.
    damages.push_back({"larger than the limit", intact + std::string(engine::File::MaxSaveFileBytes, ' '),
                       "larger than 1048576 bytes"});
    damages.push_back({"bad UTF-8", "{\"\xc3\x28\":0," + intact.substr(1), "ill-formed UTF-8"});
    // Valid JSON of the wrong kind: the text parses, but a record has to be an object.
    damages.push_back({"an array", "[" + intact + "]", "expected an object"});
    damages.push_back({"garbage", "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR"s, "Invalid JSON text at byte 1"});
    return damages;
}

class DamagedSavesTest : public datatests::SaveFilesTest {
protected:
    // The files of a game played for a while, as the game saved them.
    void SetUp() override {
        InitManager();
        RegisterAll();
        // Each of the four records is moved away from its new-game values, because the tests tell
        // a kept record from a restarted one by comparing their JSON.
        player.record->PlayerCurrentCoin = 512;
        player.record->FameLevel = 3;
        player.record->Health = 120.5f;
        npc.record->IdNPC = 2;
        npc.record->Name = "Saved opponent";
        level.record->Benches[0].isActivation = true;
        level.record->ReceptacleData.push_back({"RackSword", {2, 2, 0}});
        for (std::size_t i = 0; i < 3; ++i) tutorial.record->Steps[i].completed = true;
        manager.SaveDataClients();
        for (const std::string& name : SaveNames) intact[name] = ReadFile(name);
        intactPreferences = ReadFile(PreferencesName);
        ASSERT_EQ(intactPreferences, R"({"savesVersion":2})");

        // The expected new-game texts come from the starting asset through the serializer, so they
        // follow the asset when its values change.
        const Data::CharacteristicDataStarting starting = StartingAsset();
        newGame["TutorialDataJson"] = engine::Serialize(*starting.tutorialDataJson);
        newGame["LevelDataJson"] = engine::Serialize(*starting.levelDataJson);
        newGame["PlayerDataJson"] = engine::Serialize(*starting.playerData);
        newGame["NPCDataJson"] = engine::Serialize(*starting.npcData);
        // If a saved text equalled its new-game text, a record wrongly reset or wrongly kept would
        // go unnoticed.
        for (const std::string& name : SaveNames) ASSERT_NE(intact[name], newGame[name]) << name;
    }

    // The data directory holding the intact save, then `name` replaced by `bytes`.
    void PrepareDirectory(const std::string& name, const std::string& bytes) {
        // Clears what an earlier case left, such as copies kept aside, folders and rewritten
        // saves. Files that still hold their intact text are not touched, which spares most of the
        // writing when a table runs hundreds of cases.
        for (const std::string& entry : DataDirEntries()) {
            // contains is asked first because operator[] would add an entry for an unknown name.
            if (intact.contains(entry) && ReadFile(entry) == intact[entry]) continue;
            if (entry == PreferencesName && ReadFile(entry) == intactPreferences) continue;
            std::filesystem::remove_all(FileOf(entry));
        }
        for (const std::string& saveName : SaveNames)
            if (!std::filesystem::exists(FileOf(saveName))) WriteFile(saveName, intact[saveName]);
        if (!std::filesystem::exists(FileOf(PreferencesName))) WriteFile(PreferencesName, intactPreferences);
        // Comes last, since the steps above may just have restored the intact text under this
        // name.
        WriteFile(name, bytes);
    }

    // Starts the game again on the data directory as it is: a new manager and the four
    // clients, on a new engine when the preferences must be read again. Returns what went
    // to the console.
    std::string Restart(bool readPreferencesAgain = true) {
        if (readPreferencesAgain) {
            ResetEngine();
            // The reset also drops the registered assets, so they are set up again before the
            // manager needs them.
            UseContentAssets();
            catalogue().SetCompletionFrames(0);
        }
        // Errors() and Warnings() then speak of this start only.
        ClearLog();
        // Destroys the manager of the previous start and builds a fresh one in its place.
        restarted.emplace();
        ::testing::internal::CaptureStdout();
        InitManager(*restarted);
        try {
            RegisterAll(*restarted);
        } catch (...) {
            // The capture has to be ended on this path too, as googletest allows one capture of
            // stdout at a time. The exception then goes on and ends the test.
            const std::string console = ::testing::internal::GetCapturedStdout();
            ADD_FAILURE() << "the game did not start; console: " << console;
            throw;
        }
        return ::testing::internal::GetCapturedStdout();
    }

    // Saves through the restarted manager and returns what it printed; an empty text means that
    // the save had nothing to report.
    std::string Save() {
        ::testing::internal::CaptureStdout();
        // Catches an exception as a test failure, so that the capture is still ended on the next
        // line.
        EXPECT_NO_THROW(restarted->SaveDataClients());
        return ::testing::internal::GetCapturedStdout();
    }

    // Reads the record in memory, not its file, so a test can check the start before anything is
    // saved. A name other than the first three gives the NPC record.
    std::string RecordJson(const std::string& name) const {
        if (name == "TutorialDataJson") return tutorial.record->GetDataJson();
        if (name == "LevelDataJson") return level.record->GetDataJson();
        if (name == "PlayerDataJson") return player.record->GetDataJson();
        return npc.record->GetDataJson();
    }

    std::string PathOf(const std::string& name) const { return FileOf(name).string(); }

    // The intact directory with the damage in the place of `name`.
    void PlaceDamage(const std::string& name, const Damage& damage) {
        PrepareDirectory(name, damage.bytes);
        if (damage.entry == Damage::Entry::Bytes) return;
        std::filesystem::remove(FileOf(name));
        if (damage.entry == Damage::Entry::Folder) {
            std::filesystem::create_directories(FileOf(name) / "player's notes");
        } else if (damage.entry == Damage::Entry::Fifo) {
            ASSERT_EQ(::mkfifo(FileOf(name).c_str(), 0666), 0);
        } else {
            std::filesystem::create_symlink(FileOf("nowhere"), FileOf(name));
        }
    }

    // Whether `name` holds what the damage put in the file's place.
    bool Holds(const std::string& name, const Damage& damage) const {
        const std::filesystem::file_status status = std::filesystem::symlink_status(FileOf(name));
        switch (damage.entry) {
        case Damage::Entry::Folder:
            return std::filesystem::exists(FileOf(name) / "player's notes");
        case Damage::Entry::Fifo:
            return std::filesystem::is_fifo(status);
        case Damage::Entry::DanglingLink:
            return std::filesystem::is_symlink(status);
        case Damage::Entry::Bytes:
            break;
        }
        return std::filesystem::is_regular_file(status) && ReadFile(name) == damage.bytes;
    }

    // What each save file held after the played game. The next map holds what it would hold for a
    // new game, under the same keys.
    std::map<std::string, std::string> intact;
    std::map<std::string, std::string> newGame;
    std::string intactPreferences;
    // Optional, because each Restart replaces it. The fixture's own manager only writes the first
    // save.
    std::optional<Managers::GameDataManager> restarted;
};

// One case per save file, so that the four tables run side by side. The records need only
// the two holder assets, so the hundreds of starts of a table load only those (the other
// keys give empty entries, silently).
class DamagedSaveFile : public DamagedSavesTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The base SetUp must come first: it plays and saves the game with the full set of assets.
    // Only then is the engine reset and given the short list.
    void SetUp() override {
        DamagedSavesTest::SetUp();
        ResetEngine();
        catalogue().SetAssetRoot(datatests::ContentAssets);
        catalogue().RegisterAsset<Data::CharacteristicDataStanding>("CharacteristicDataStanding", {},
                                                                    &Data::CharacteristicDataStanding::FromJson);
        catalogue().RegisterAsset<Data::CharacteristicDataStarting>("CharacteristicDataStarting", {},
                                                                    &Data::CharacteristicDataStarting::FromJson);
        catalogue().SetCompletionFrames(0);
    }
};

TEST_P(DamagedSaveFile, StartsItsRecordAnewAndKeepsTheBytes) {
    const std::string& name = GetParam();
    {
        std::vector<Damage> damages = DamagesOf(intact[name]);
        for (const Damage& damage : NonFileDamages()) damages.push_back(damage);
        for (const Damage& damage : damages) {
            SCOPED_TRACE(damage.label);
            PlaceDamage(name, damage);
            const std::string console = Restart(false);

            EXPECT_THAT(console, StartsWith(LoadJsonPrefix));
            EXPECT_THAT(console, HasSubstr(damage.consoleSays));
            EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << console;
            EXPECT_THAT(Errors(), Contains(std::string(LoadJsonPrefix) + "The save file " + PathOf(name) +
                                           " cannot be read; it is kept as " + PathOf(name) +
                                           ".corrupt and the record takes its new-game values"));
            EXPECT_TRUE(Holds(name + ".corrupt", damage)) << "the damaged bytes are kept aside";
            for (const std::string& other : SaveNames)
                EXPECT_EQ(RecordJson(other), other == name ? newGame[other] : intact[other]) << other;

            EXPECT_EQ(Save(), "");
            for (const std::string& other : SaveNames)
                EXPECT_EQ(ReadFile(other), other == name ? newGame[other] : intact[other]) << other;
            EXPECT_TRUE(Holds(name + ".corrupt", damage));
            EXPECT_EQ(ReadFile(PreferencesName), intactPreferences);
            if (HasFailure()) return; // one broken case says enough
        }
    }
}

// The save names contain only letters, so they can serve directly as test names.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSaveFile, ::testing::ValuesIn(SaveNames),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

TEST_F(DamagedSavesTest, ADamagedPreferencesFileCostsNoProgress) {
    std::vector<Damage> damages = DamagesOf(intactPreferences);
    // Valid JSON in which the mark has the wrong type. The console text is left blank because this
    // test compares the whole line with markUnknown.
    damages.push_back({"a string mark", R"({"savesVersion":"2"})", ""});
    const std::string markUnknown = std::string(LoadJsonPrefix) + "The preferences file " + PathOf(PreferencesName) +
                                    " is damaged, so the version mark of the saves is unknown; the save files present "
                                    "are read as this version's\n";
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.label);
        PrepareDirectory(PreferencesName, damage.bytes);
        // The engine is reset for each case, otherwise the damaged preferences would not be read
        // again.
        EXPECT_EQ(Restart(), markUnknown) << "one line, though four files are read";
        EXPECT_THAT(Errors(), Contains(StartsWith("[IntPreferences] - The preferences file \"" +
                                                  PathOf(PreferencesName) + "\" is damaged and is ignored: ")));
        // Losing the version mark must not reset any record: the save files themselves are intact.
        for (const std::string& name : SaveNames) EXPECT_EQ(RecordJson(name), intact[name]) << name;

        EXPECT_EQ(Save(), "");
        for (const std::string& name : SaveNames) EXPECT_EQ(ReadFile(name), intact[name]) << name;
        EXPECT_TRUE(ReadFile(PreferencesName + ".corrupt") == damage.bytes) << "the damaged bytes are kept aside";
        // The save has written the preferences anew with the current mark, so the next start is an
        // ordinary one.
        EXPECT_EQ(ReadFile(PreferencesName), intactPreferences);
        if (HasFailure()) return;
    }
}

TEST_F(DamagedSavesTest, AFolderInThePlaceOfThePreferencesCostsNoProgress) {
    PrepareDirectory(PreferencesName, "");
    // PrepareDirectory serves here only to restore the other files; the file it wrote gives way to
    // a folder of the same name.
    std::filesystem::remove(FileOf(PreferencesName));
    std::filesystem::create_directory(FileOf(PreferencesName));
    EXPECT_THAT(Restart(), HasSubstr("the save files present are read as this version's"));
    for (const std::string& name : SaveNames) EXPECT_EQ(RecordJson(name), intact[name]) << name;
    EXPECT_EQ(Save(), "");
    for (const std::string& name : SaveNames) EXPECT_EQ(ReadFile(name), intact[name]) << name;
    EXPECT_EQ(ReadFile(PreferencesName), intactPreferences);
    // The folder is moved aside whole, which frees the name for the new preferences file.
    EXPECT_TRUE(std::filesystem::is_directory(FileOf(PreferencesName + ".corrupt")));
}

// The saves are there but the mark does not say they are complete: the game starts a new
// game, and its first save keeps the files it did not read aside before it writes its own.
TEST_F(DamagedSavesTest, SavesTheGameDidNotReadAreKeptAsideBeforeTheyAreReplaced) {
    const struct {
        const char* label;
        std::optional<std::string> preferences; // none: no preferences file
        std::vector<std::string> present;       // the save files there, the others removed
        std::string why;                        // why they were not read, as the console says
    } cases[] = {
        {"no preferences file", std::nullopt, SaveNames, "the version mark of the saves is absent"},
        {"no mark in the preferences", "{}", SaveNames, "the version mark of the saves is absent"},
        {"a later version", R"({"savesVersion":3})", SaveNames, "the version mark of the saves is 3, not 2"},
        {"mark 0", R"({"savesVersion":0})", SaveNames, "the version mark of the saves is 0, not 2"},
        {"mark -1", R"({"savesVersion":-1})", SaveNames, "the version mark of the saves is -1, not 2"},
        {"a flipped bit in the key", R"({"savesVersiom":2})", SaveNames, "the version mark of the saves is absent"},
        {"a link to nothing as the preferences", "link", SaveNames, "the version mark of the saves is absent"},
        {"a first save killed before the mark",
         std::nullopt,
         {"TutorialDataJson", "LevelDataJson"},
         "the version mark of the saves is absent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PrepareDirectory(PreferencesName, intactPreferences);
        std::filesystem::remove(FileOf(PreferencesName));
        if (c.preferences == "link")
            std::filesystem::create_symlink(FileOf("nowhere"), FileOf(PreferencesName));
        else if (c.preferences)
            WriteFile(PreferencesName, *c.preferences);
        for (const std::string& name : SaveNames)
            if (std::find(c.present.begin(), c.present.end(), name) == c.present.end())
                std::filesystem::remove(FileOf(name));

        EXPECT_EQ(Restart(), "") << "nothing is read, so nothing is wrong yet";
        for (const std::string& name : SaveNames) EXPECT_EQ(RecordJson(name), newGame[name]) << "a new game";

        std::string console;
        for (const std::string& name : c.present)
            console += "[GameDataManager] - SaveJson: The save file " + PathOf(name) + " was not read (" + c.why +
                       ") and its record started a new game; it is kept as " + PathOf(name) + ".unread\n";
        EXPECT_EQ(Save(), console) << "one line per file kept aside";
        for (const std::string& name : SaveNames) {
            EXPECT_EQ(ReadFile(name), newGame[name]) << name;
            const bool wasThere = std::find(c.present.begin(), c.present.end(), name) != c.present.end();
            EXPECT_EQ(std::filesystem::exists(FileOf(name + ".unread")), wasThere) << name;
            if (wasThere) {
                EXPECT_EQ(ReadFile(name + ".unread"), intact[name]) << "the old bytes are kept";
            }
        }
        EXPECT_EQ(Mark(), 2);
        EXPECT_THAT(Errors(), ::testing::IsEmpty());

        // The new game is now the save: the next start reads it and keeps nothing more aside.
        Restart();
        EXPECT_EQ(Save(), "");
        for (const std::string& name : c.present) EXPECT_EQ(ReadFile(name + ".unread"), intact[name]) << name;
        EXPECT_FALSE(std::filesystem::exists(FileOf("TutorialDataJson.unread.1")));
        if (HasFailure()) return;
    }
}

TEST_F(DamagedSavesTest, AFileNotReadThatCannotBeKeptAsideIsNotWrittenOver) {
    const std::string name = "LevelDataJson";
    PrepareDirectory(PreferencesName, "{}");
    for (int i = 0; i < engine::File::KeepAsideNames; ++i)
        std::filesystem::create_directory(FileOf(name + ".unread" + (i == 0 ? "" : "." + std::to_string(i))));
    Restart();
    EXPECT_THAT(Save(), HasSubstr("[GameDataManager] - SaveJson: The save file " + PathOf(name) +
                                  " is not written: it was not read (the version mark of the saves is absent) and "
                                  "could not be kept aside (Could not keep file"));
    EXPECT_EQ(ReadFile(name), intact[name]) << "its bytes stay where they are";
    EXPECT_TRUE(std::filesystem::is_empty(FileOf(name + ".unread.42"))) << "nothing was put in a taken name";

    // Once a name is free, the next save keeps the file aside and writes the record.
    std::filesystem::remove(FileOf(name + ".unread.42"));
    EXPECT_THAT(Save(), HasSubstr("it is kept as " + PathOf(name) + ".unread.42\n"));
    EXPECT_EQ(ReadFile(name + ".unread.42"), intact[name]);
    EXPECT_EQ(ReadFile(name), newGame[name]);
}

TEST_F(DamagedSavesTest, ADamagedPreferencesFileWithAMissingSaveStartsThatRecordAnew) {
    PrepareDirectory(PreferencesName, "{\"savesVer");
    // With the mark unknown, only save files that are present are read as the current version. A
    // missing one still means a new-game record.
    std::filesystem::remove(FileOf("LevelDataJson"));
    Restart();
    EXPECT_EQ(RecordJson("LevelDataJson"), newGame["LevelDataJson"]);
    EXPECT_EQ(RecordJson("PlayerDataJson"), intact["PlayerDataJson"]);
}

TEST_F(DamagedSavesTest, ASecondDamageNeverReplacesTheFirstCopy) {
    for (const std::string& name : SaveNames) {
        SCOPED_TRACE(name);
        PrepareDirectory(name, "first damage");
        Restart();
        // Puts a valid file back under the name, so the damage written next is a separate event
        // with its own copy.
        Save();
        WriteFile(name, "second damage");
        Restart();
        // The plain .corrupt name is taken by the first copy, so the second gets the number 1.
        EXPECT_THAT(Errors(), Contains(HasSubstr("; it is kept as " + PathOf(name) + ".corrupt.1 and")));
        EXPECT_EQ(ReadFile(name + ".corrupt"), "first damage");
        EXPECT_EQ(ReadFile(name + ".corrupt.1"), "second damage");
        Save();
        EXPECT_EQ(ReadFile(name), newGame[name]);
    }
}

TEST_F(DamagedSavesTest, AFolderInTheWayOfTheCopyTakesTheNextName) {
    PrepareDirectory("NPCDataJson", "damaged");
    // Creates the .corrupt folder with another folder inside. A name counts as taken even if it is
    // not a file, and the contents must stay where they are.
    std::filesystem::create_directories(FileOf("NPCDataJson.corrupt") / "player's notes");
    Restart();
    EXPECT_EQ(ReadFile("NPCDataJson.corrupt.1"), "damaged");
    EXPECT_TRUE(std::filesystem::exists(FileOf("NPCDataJson.corrupt") / "player's notes"));
    Save();
    EXPECT_EQ(ReadFile("NPCDataJson"), newGame["NPCDataJson"]);
}

TEST_F(DamagedSavesTest, ADamagedFileThatCannotBeKeptAsideIsNeverOverwritten) {
    const std::string name = "PlayerDataJson";
    PrepareDirectory(name, "{\"PlayerCurrentCoin\":99");
    // Occupies every name the game may use for a copy: .corrupt for 0, then .corrupt.1 and so on
    // up to KeepAsideNames - 1.
    for (int i = 0; i < engine::File::KeepAsideNames; ++i)
        std::filesystem::create_directory(FileOf(name + ".corrupt" + (i == 0 ? "" : "." + std::to_string(i))));
    const std::string console = Restart();
    EXPECT_THAT(console, StartsWith(LoadJsonPrefix));
    // The start and the end are matched separately, because the reason between them is not fixed
    // by this test.
    EXPECT_THAT(Errors(),
                Contains(AllOf(StartsWith(std::string(LoadJsonPrefix) + "The save file " + PathOf(name) +
                                          " cannot be read and could not be kept aside (Could not keep file"),
                               HasSubstr("); it is left as it is, the record takes its new-game values and is not "
                                         "saved over it"))));
    EXPECT_EQ(RecordJson(name), newGame[name]);

    // Both records change after the start, so the save has something new for the blocked file as
    // well as for a free one.
    player.record->PlayerCurrentCoin = 31;
    npc.record->IdNPC = 3;
    EXPECT_THAT(Save(), StartsWith("[GameDataManager] - SaveJson: The save file " + PathOf(name) +
                                   " is not written: its damaged content could not be kept aside ("));
    // The damaged text is still the only copy, so it outranks the new record, which stays in
    // memory for now.
    EXPECT_EQ(ReadFile(name), "{\"PlayerCurrentCoin\":99");
    EXPECT_THAT(ReadFile("NPCDataJson"), StartsWith(R"({"IdNPC":3,)")) << "the other records are saved";
    EXPECT_EQ(Mark(), 2);

    // Once a name is free again, the next save keeps the file aside and writes the record.
    std::filesystem::remove(FileOf(name + ".corrupt.42"));
    ClearLog();
    EXPECT_EQ(Save(), "");
    EXPECT_THAT(Warnings(), Contains("[GameDataManager] - SaveJson: The damaged save file " + PathOf(name) +
                                     " is kept as " + PathOf(name) + ".corrupt.42"));
    EXPECT_EQ(ReadFile(name + ".corrupt.42"), "{\"PlayerCurrentCoin\":99");
    // The value 31 was set before the refused save. It was not lost and is written now.
    EXPECT_THAT(ReadFile(name), HasSubstr(R"("PlayerCurrentCoin":31,)"));
}

TEST_F(DamagedSavesTest, ADamagedFileThatIsGoneByTheSaveIsSimplyWritten) {
    const std::string name = "TutorialDataJson";
    PrepareDirectory(name, "[");
    for (int i = 0; i < engine::File::KeepAsideNames; ++i)
        std::filesystem::create_directory(FileOf(name + ".corrupt" + (i == 0 ? "" : "." + std::to_string(i))));
    // Every copy name is taken, so this start leaves the damaged file in place and protected from
    // saving.
    Restart();
    std::filesystem::remove(FileOf(name));
    // With the file gone there is nothing left to protect, so the refusal must not outlive it: the
    // save goes through without a word.
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(ReadFile(name), newGame[name]);
}

} // namespace
