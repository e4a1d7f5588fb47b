/*
 * Checks how the manager loads configuration assets, builds records from a constant half and a
 * saved half, and writes the saved halves back as one file per record. Most tests follow one path:
 * put files in the data directory, set the integer mark, run InitManager, register clients,
 * compare the records, then call SaveDataClients and read the files again. The mark decides
 * whether saved files are read at all: 2 accepts them, while an absent mark, 1 or 3 leads to
 * new-game values. The order matters, because files and mark must be in place before start-up and
 * registration needs a completed start-up. Failures are checked both by exception type and by the
 * logged text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "core/services/GameDataManager.h"
#include "data/assets/BattleData.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/ColorNPC.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/assets/EquipmentCharacteristicsData.h"
#include "data/assets/GameData.h"
#include "data/assets/GymBalanceData.h"
#include "data/assets/PoolData.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "data/assets/UIData.h"
#include "data/records/LevelData.h"
#include "data/records/NPCData.h"
#include "data/records/PlayerData.h"
#include "data/records/TutorialData.h"
#include "engine/base/Errors.h"
#include "engine/loop/Application.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/storage/IntPreferences.h"
#include "engine/storage/Json.h"
#include "engine/task/Task.h"
#include "support/EngineFixture.h"
#include "tests/core/services/SaveFilesFixture.h"

using datatests::ContentAssets;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Record types that break the rules, for the registration errors. They live in a named
// namespace so that messages show a stable full name.
namespace DataTests {

// A record whose author forgot DataInfo.
class RecordWithoutInfo : public Data::IData {
public:
    // The text is a filler: registering this type throws before a record exists, so it is never
    // compared.
    std::string GetDataJson() const override { return "{}"; }
};

// A saved half without DataName, and its record.
class HalfWithoutName : public Data::SimpleData {
public:
    // No fields are needed, because the lookup of the missing name ends the registration first.
    static constexpr auto Fields() { return std::tuple<>(); }
};
class RecordWithUnnamedHalf : public Data::IData {
public:
    RecordWithUnnamedHalf(const std::shared_ptr<Data::SimpleData>&, const std::shared_ptr<Data::SimpleData>&) {}
    std::string GetDataJson() const override { return "{}"; }
};

// A constant half derived from the player's: the holder's player half is not of this exact type.
class DerivedPlayerScriptable : public Data::PlayerDataScriptable {};
// Its saved half is the ordinary player one, which loads normally, so the failure can only come
// from looking up the constant half.
class RecordOfDerivedHalf : public Data::IData {
public:
    RecordOfDerivedHalf(const std::shared_ptr<Data::SimpleData>&, const std::shared_ptr<Data::SimpleData>&) {}
    std::string GetDataJson() const override { return "{}"; }
};

// A record whose construction fails.
class RecordThatCannotBeBuilt : public Data::IData {
public:
    RecordThatCannotBeBuilt(const std::shared_ptr<Data::SimpleData>&, const std::shared_ptr<Data::SimpleData>&) {
        // Reached only after both halves have been found, because DataInfo below names the real
        // NPC halves. This makes construction the single step that fails.
        throw engine::InvalidOperationException("the record cannot be built");
    }
    std::string GetDataJson() const override { return "{}"; }
};

} // namespace DataTests

// These specialisations have to stand before the first test that uses the types with Registration,
// since C++ forbids specialising a template after it has been implicitly instantiated for the same
// type. RecordWithoutInfo has none on purpose.
template <>
struct Data::DataInfo<DataTests::RecordWithUnnamedHalf> {
    using Json = DataTests::HalfWithoutName;
    using Scriptable = Data::PlayerDataScriptable;
};
template <>
struct Data::DataInfo<DataTests::RecordOfDerivedHalf> {
    using Json = Data::PlayerDataJson;
    using Scriptable = DataTests::DerivedPlayerScriptable;
};
// Sharing the NPC saved half means a client wrongly left registered would show up as an
// NPCDataJson file, which the test for this type looks for.
template <>
struct Data::DataInfo<DataTests::RecordThatCannotBeBuilt> {
    using Json = Data::NPCDataJson;
    using Scriptable = Data::NPCDataScriptable;
};

namespace {

using datatests::Client;

// Adds only the old save to the inherited manager, clients and file helpers. Tests call
// WriteOldSave before SetMark and InitManager, and some then overwrite or remove one of the four
// files.
class GameDataManagerTest : public datatests::SaveFilesTest {
protected:
    // Saved files that differ from the new game in every record.
    void WriteOldSave() const {
        // Only two steps are written although a complete record has nine, so loading this file
        // also exercises the filling in of missing steps.
        WriteFile("TutorialDataJson", R"({"Steps":[{"name":0,"completed":true},{"name":1,"completed":false}]})");
        WriteFile("LevelDataJson", R"({"BenchData":[{"idName":1,"isActivation":true,"idProduct":0}],)"
                                   R"("ReceptacleData":[{"id":"Stock","idMod":[0,0]}]})");
        // The numbers are picked to tell the sources apart: 777 coins here against 30 in a new
        // game, and IdNPC 5 below against 0.
        WriteFile("PlayerDataJson", R"({"PlayerCurrentCoin":777,"FameLevel":4,"IdModelSword":3})");
        WriteFile("NPCDataJson", R"({"IdNPC":5,"Name":"Saved"})");
    }
};

// ---- start-up and the configuration assets ----

TEST_F(GameDataManagerTest, InitLoadsTheEightAssetsHandedOutByType) {
    InitManager();
    EXPECT_NE(manager.GetDataScriptable<Data::ProductCharacteristicsData>(), nullptr);
    EXPECT_NE(manager.GetDataScriptable<Data::EquipmentCharacteristicsData>(), nullptr);
    EXPECT_NE(manager.GetDataScriptable<Data::GameData>(), nullptr);
    EXPECT_NE(manager.GetDataScriptable<Data::UIData>(), nullptr);
    EXPECT_NE(manager.GetDataScriptable<Data::PoolData>(), nullptr);
    EXPECT_NE(manager.GetDataScriptable<Data::BattleData>(), nullptr);
    EXPECT_NE(manager.GetDataScriptable<Data::GymBalanceData>(), nullptr);
    EXPECT_NE(manager.GetDataScriptable<Data::ColorNPC>(), nullptr);
    EXPECT_EQ(manager.GetDataScriptable<Data::GameData>(), manager.GetDataScriptable<Data::GameData>())
        << "the same object every time";
    // Reads a value through the object, so that the check covers the parsed content and not just a
    // non-null pointer.
    EXPECT_EQ(manager.GetDataScriptable<Data::GameData>()->joystickData().MaxDistansStick, 100.0f);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(GameDataManagerTest, HolderAssetsAreNeverHandedOut) {
    InitManager();
    // The holders are loaded, since records take their halves from them, yet asking for one by
    // type gives null and does not throw.
    EXPECT_EQ(manager.GetDataScriptable<Data::CharacteristicDataStanding>(), nullptr);
    EXPECT_EQ(manager.GetDataScriptable<Data::CharacteristicDataStarting>(), nullptr);
}

TEST_F(GameDataManagerTest, AnyAssetTypeMatchesItsDerivedTypesInLoadOrder) {
    InitManager();
    const auto first = manager.GetDataScriptable<Data::ConfigurationAsset>();
    // Asking for the base type returns the first loaded asset derived from it. The cast brings
    // both pointers to the same type before they are compared. Halves of a record follow a
    // stricter rule, see HalvesMatchByExactTypeOnly.
    EXPECT_EQ(first, std::static_pointer_cast<Data::ConfigurationAsset>(
                         manager.GetDataScriptable<Data::ProductCharacteristicsData>()));
}

TEST_F(GameDataManagerTest, AKeyWithoutAResourceGivesAnEmptyEntrySilently) {
    ResetEngine();
    catalogue().SetAssetRoot(ContentAssets);
    // Only two assets are registered, and the standing holder is not among them. Start-up must
    // still finish, with the other keys left empty.
    catalogue().RegisterAsset<Data::GameData>("GameData", {}, &Data::GameData::FromJson);
    catalogue().RegisterAsset<Data::CharacteristicDataStarting>("CharacteristicDataStarting", {},
                                                                &Data::CharacteristicDataStarting::FromJson);
    InitManager();
    EXPECT_NE(manager.GetDataScriptable<Data::GameData>(), nullptr);
    EXPECT_EQ(manager.GetDataScriptable<Data::ColorNPC>(), nullptr);
    // With the product asset absent, the search by base type passes over the empty entries and
    // stops at GameData, the only loaded asset that may be handed out.
    EXPECT_EQ(manager.GetDataScriptable<Data::ConfigurationAsset>(), manager.GetDataScriptable<Data::GameData>())
        << "an empty entry never matches";
    EXPECT_THAT(Errors(), IsEmpty());
    // Without its constant holder no record can be built.
    EXPECT_THROW(manager.Registration<Data::PlayerData>(player), engine::NullReferenceException);
}

TEST_F(GameDataManagerTest, ALookUpBeforeStartUpIsNotRememberedAfterIt) {
    // The first call happens while nothing is loaded. If its null were cached, the same request
    // after start-up would keep failing.
    EXPECT_EQ(manager.GetDataScriptable<Data::BattleData>(), nullptr);
    InitManager();
    EXPECT_NE(manager.GetDataScriptable<Data::BattleData>(), nullptr);
}

TEST_F(GameDataManagerTest, ADamagedAssetEndsStartUpWithItsError) {
    ResetEngine();
    // The assets are copied so that one can be damaged without touching the content directory the
    // other tests read.
    testsupport::TempDir assets;
    for (const auto& entry : std::filesystem::directory_iterator(ContentAssets)) {
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), assets.path() / entry.path().filename());
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // start-up opens the file.
    std::ofstream(assets.path() / "UIData.json", std::ios::trunc) << "{ not json";
    catalogue().SetAssetRoot(assets.path());
    Data::RegisterConfigurationAssets(catalogue());
    // Init is called directly because the test needs the task itself, to see that it faulted and
    // with which exception.
    engine::task::Task<> init = manager.Init();
    // The loop has to run for the task to advance, and the limit keeps a stuck start-up from
    // hanging the test. ASSERT is used because the checks below only make sense on a completed
    // task.
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 120));
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_THROW(init.GetResult(), engine::FormatException);
    // The load order is visible here: GameData comes before the damaged UIData and PoolData after
    // it. Loading stops at the first error and does not undo what is already loaded.
    EXPECT_NE(manager.GetDataScriptable<Data::GameData>(), nullptr) << "the assets before it were kept";
    EXPECT_EQ(manager.GetDataScriptable<Data::PoolData>(), nullptr) << "the assets after it were not loaded";
}

// ---- records on start-up ----

TEST_F(GameDataManagerTest, AFreshInstallationStartsEveryRecordFromTheNewGame) {
    InitManager();
    RegisterAll();
    const auto starting = StartingAsset();
    // Comparing serialised text covers every serialised field at once, so a newly added one needs
    // no extra check here.
    EXPECT_EQ(player.record->GetDataJson(), engine::Serialize(*starting.playerData));
    EXPECT_EQ(npc.record->GetDataJson(), engine::Serialize(*starting.npcData));
    EXPECT_EQ(level.record->GetDataJson(), engine::Serialize(*starting.levelDataJson));
    EXPECT_EQ(tutorial.record->GetDataJson(), engine::Serialize(*starting.tutorialDataJson));
    EXPECT_EQ(player.record->PlayerMovementSpeed, 50.0f) << "the constant half comes from the standing holder";

    manager.SaveDataClients();
    EXPECT_EQ(ReadFile("PlayerDataJson"), engine::Serialize(*starting.playerData));
    EXPECT_EQ(ReadFile("NPCDataJson"), engine::Serialize(*starting.npcData));
    EXPECT_EQ(ReadFile("LevelDataJson"), engine::Serialize(*starting.levelDataJson));
    EXPECT_EQ(ReadFile("TutorialDataJson"), engine::Serialize(*starting.tutorialDataJson));
    // There was no mark before this save. Writing 2 is what makes the next start read the files
    // just saved.
    EXPECT_EQ(Mark(), 2);
}

// One value of the mark under which saved files must not be used. The separate flag distinguishes
// a mark that was never written from one that holds 0.
struct MarkCase {
    const char* what;
    bool setMark;
    int mark;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to name the parameter
    // in failure messages.
    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << "mark " << c.what; }
};

class SavedFilesWithoutMark : public GameDataManagerTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SavedFilesWithoutMark, AreIgnoredAndReplacedAtTheNextSave) {
    WriteOldSave();
    if (GetParam().setMark) SetMark(GetParam().mark);
    InitManager();
    RegisterAll();
    // The old file says 777 coins, so 30 proves that it was not read.
    EXPECT_EQ(player.record->PlayerCurrentCoin, 30);
    EXPECT_EQ(npc.record->IdNPC, 0);
    EXPECT_EQ(tutorial.record->Steps.size(), 9u);
    manager.SaveDataClients();
    EXPECT_THAT(ReadFile("PlayerDataJson"), HasSubstr(R"("PlayerCurrentCoin":30,)"));
    EXPECT_EQ(ReadFile("TutorialDataJson"), tutorial.record->GetDataJson());
    EXPECT_EQ(Mark(), 2);
}

// The values lie on both sides of 2, so the mark must match exactly: a higher one is refused just
// like a lower one. The names become part of the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Marks, SavedFilesWithoutMark,
                         ::testing::Values(MarkCase{"absent", false, 0}, MarkCase{"one", true, 1},
                                           MarkCase{"three", true, 3}),
                         [](const ::testing::TestParamInfo<MarkCase>& param) { return std::string(param.param.what); });

TEST_F(GameDataManagerTest, WithTheMarkEachRecordComesFromItsFileAndAMissingFileFromTheNewGame) {
    WriteOldSave();
    std::filesystem::remove(FileOf("LevelDataJson"));
    SetMark(2);
    InitManager();
    RegisterAll();
    EXPECT_EQ(player.record->PlayerCurrentCoin, 777);
    EXPECT_EQ(player.record->FameLevel, 4);
    EXPECT_EQ(player.record->IdModelSword, 3);
    // A file that exists is not merged with the new game: a key missing from it gives zero, while
    // a missing file gives the complete new-game record.
    EXPECT_EQ(player.record->PlayerBackpackSize, 0) << "a key the file lacks keeps its zero value";
    EXPECT_EQ(npc.record->IdNPC, 5);
    EXPECT_EQ(npc.record->Name, "Saved");
    // ASSERT protects the indexing below. The two saved rows keep their state, and seven more are
    // added to reach nine.
    ASSERT_EQ(tutorial.record->Steps.size(), 9u) << "the missing steps are added";
    EXPECT_EQ(tutorial.record->Steps[0], (Data::StepTutorial{Enumerators::TutorialStep::PurchaseOfAnAnvil, true}));
    EXPECT_EQ(tutorial.record->Steps[1], (Data::StepTutorial{Enumerators::TutorialStep::ShowStock, false}));
    EXPECT_EQ(level.record->GetDataJson(), engine::Serialize(*StartingAsset().levelDataJson));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(GameDataManagerTest, ALevelFileWithoutSomeBenchRowsBuildsThoseBenchesNotBought) {
    // One row for bench 2 and no ReceptacleData key at all, so both the missing rows and the
    // missing list are exercised.
    WriteFile("LevelDataJson", R"({"BenchData":[{"idName":2,"isActivation":true,"idProduct":4}]})");
    SetMark(2);
    InitManager();
    level.record = manager.Registration<Data::LevelData>(level);
    ASSERT_EQ(level.record->Benches.size(), 5u);
    EXPECT_FALSE(level.record->Benches[0].isActivation);
    // The row is placed by its idName and not by its position in the file: it is row 0 in the
    // list, but idName 2 puts it at index 1. The indexes around it are filled with benches that
    // are not bought.
    EXPECT_TRUE(level.record->Benches[1].isActivation);
    EXPECT_EQ(level.record->Benches[1].idProduct, 4);
    EXPECT_FALSE(level.record->Benches[4].isActivation);
    EXPECT_TRUE(level.record->ReceptacleData.empty());
}

// ---- unusable save files ----

TEST_F(GameDataManagerTest, ADamagedFileIsKeptAsideAndTheGameStartsWithANewRecord) {
    WriteOldSave();
    // The text breaks off after a complete coin value. The record must still end with 30 coins and
    // not 12, so nothing is taken from a file that fails part-way.
    const std::string damaged = R"({"PlayerCurrentCoin":12,"FameLevel":)";
    WriteFile("PlayerDataJson", damaged);
    SetMark(2);
    // Start-up runs before the output is captured, so the console checks see only what
    // registration prints.
    InitManager();
    ::testing::internal::CaptureStdout();
    EXPECT_NO_THROW(RegisterAll());
    const std::string console = ::testing::internal::GetCapturedStdout();

    EXPECT_THAT(console, StartsWith("[GameDataManager] - LoadJson: "));
    // The console gets exactly one line, so the three intact files cause no output.
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1);
    const std::string path = (dataDir() / "PlayerDataJson").string();
    EXPECT_THAT(Errors(),
                ElementsAre("[GameDataManager] - LoadJson: The save file " + path + " cannot be read; it is kept as " +
                            path + ".corrupt and the record takes its new-game values"));
    EXPECT_EQ(ReadFile("PlayerDataJson.corrupt"), damaged);
    // The file is moved aside and not copied, which leaves its name free for the next save.
    EXPECT_FALSE(std::filesystem::exists(FileOf("PlayerDataJson")));
    EXPECT_EQ(player.record->PlayerCurrentCoin, 30);
    EXPECT_EQ(npc.record->IdNPC, 5) << "the other records still come from their files";

    manager.SaveDataClients();
    EXPECT_THAT(ReadFile("PlayerDataJson"), HasSubstr(R"("PlayerCurrentCoin":30,)"));
    // Saving writes a new PlayerDataJson and must leave the set-aside file as it is, since that
    // holds the only copy of the player's old data.
    EXPECT_EQ(ReadFile("PlayerDataJson.corrupt"), damaged);
    EXPECT_EQ(Mark(), 2);
}

TEST_F(GameDataManagerTest, AFileOfTheWrongShapeIsDamagedToo) {
    WriteOldSave();
    // This is valid JSON, but Steps is an object where a list is expected. A mismatch of shape is
    // handled like unreadable text.
    WriteFile("TutorialDataJson", R"({"Steps":{"name":0}})");
    SetMark(2);
    InitManager();
    ::testing::internal::CaptureStdout();
    RegisterAll();
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), StartsWith("[GameDataManager] - LoadJson: "));
    EXPECT_TRUE(std::filesystem::exists(FileOf("TutorialDataJson.corrupt")));
    EXPECT_EQ(tutorial.record->Steps.size(), 9u);
}

// A file that parses but holds a value the game cannot use. The problem text is expected word for
// word in both the console line and the logged error.
struct OutOfRangeCase {
    const char* file;
    const char* text;
    const char* problem;
    friend void PrintTo(const OutOfRangeCase& c, std::ostream* os) { *os << c.file << " " << c.text; }
};

class OutOfRangeValues : public GameDataManagerTest, public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(OutOfRangeValues, AreLoggedAndTheFileIsKeptAsideForANewRecord) {
    WriteOldSave();
    WriteFile(GetParam().file, GetParam().text);
    SetMark(2);
    InitManager();
    ::testing::internal::CaptureStdout();
    EXPECT_NO_THROW(RegisterAll());
    // Full equality, including the newline, also rules out a second message from another record.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              std::string("[GameDataManager] - LoadJson: Value out of range: ") + GetParam().problem + "\n");
    const std::string path = (dataDir() / GetParam().file).string();
    EXPECT_THAT(Errors(), ElementsAre("[GameDataManager] - LoadJson: The save file " + path +
                                      " holds a value out of range (" + GetParam().problem + "); it is kept as " +
                                      path + ".corrupt and the record takes its new-game values"));
    EXPECT_EQ(ReadFile(std::string(GetParam().file) + ".corrupt"), GetParam().text);
    // Only the record of the affected file is reset: in the NPC case IdNPC returns to the new-game
    // 0, in the tutorial cases it stays 5 from the old save.
    EXPECT_EQ(npc.record->IdNPC, std::string(GetParam().file) == "NPCDataJson" ? 0 : 5);
    EXPECT_EQ(tutorial.record->Steps.size(), 9u) << "a kept-aside file or a short one: nine rows either way";
}

// The name 9 is the first value past the nine steps, which count from 0, and the negative values
// test the lower bound. In the second case row 0 is valid and row 1 is not: the message gives the
// index of the bad row, and the entire file is set aside.
INSTANTIATE_TEST_SUITE_P(
    Values, OutOfRangeValues,
    ::testing::Values(
        OutOfRangeCase{"NPCDataJson", R"({"IdNPC":-1,"Name":"Nobody"})", "IdNPC is -1"},
        OutOfRangeCase{"TutorialDataJson", R"({"Steps":[{"name":0,"completed":true},{"name":9,"completed":false}]})",
                       "Steps[1].name is 9"},
        OutOfRangeCase{"TutorialDataJson", R"({"Steps":[{"name":-2,"completed":true}]})", "Steps[0].name is -2"}),
    [](const ::testing::TestParamInfo<OutOfRangeCase>& param) {
        // The index keeps the names unique, because TutorialDataJson occurs twice: NPCDataJson0,
        // TutorialDataJson1, TutorialDataJson2.
        return std::string(param.param.file) + std::to_string(param.index);
    });

TEST_F(GameDataManagerTest, ANumberOutsideItsFieldsWidthIsADamagedFile) {
    WriteOldSave();
    WriteFile("PlayerDataJson", R"({"IdModelSword":-1})");
    SetMark(2);
    InitManager();
    ::testing::internal::CaptureStdout();
    RegisterAll();
    // Only the field name is required in the message, so the rest of its wording can change
    // without breaking this test.
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("IdModelSword"));
    EXPECT_TRUE(std::filesystem::exists(FileOf("PlayerDataJson.corrupt")));
    EXPECT_EQ(player.record->IdModelSword, 0); // the new game's starting sword
}

// ---- registration ----

TEST_F(GameDataManagerTest, ARecordTypeWithoutDataInfoIsReportedAndNotRegistered) {
    InitManager();
    Client<DataTests::RecordWithoutInfo> client;
    EXPECT_THROW(manager.Registration<DataTests::RecordWithoutInfo>(client), engine::NullReferenceException);
    // The type name is expected with a dot where C++ writes two colons, so the message depends on
    // the namespace chosen above.
    EXPECT_THAT(Errors(), ElementsAre("[GameDataManager] - Registration: The declared class is missing an attribute "
                                      "'DataInfo', class DataTests.RecordWithoutInfo"));
    // A save reaches mark 2 only when it runs to its end, so this shows that the failed
    // registration left nothing behind that would stop it.
    manager.SaveDataClients();
    EXPECT_EQ(Mark(), 2) << "no client was left behind";
}

TEST_F(GameDataManagerTest, ASavedHalfWithoutDataNameIsReportedAndNotRegistered) {
    InitManager();
    Client<DataTests::RecordWithUnnamedHalf> client;
    EXPECT_THROW(manager.Registration<DataTests::RecordWithUnnamedHalf>(client), engine::NullReferenceException);
    // The message comes from LoadJson and not from Registration: DataInfo was found, and the
    // failure appeared only when the file name of the saved half was needed.
    EXPECT_THAT(Errors(), ElementsAre("[GameDataManager] - LoadJson: The declared class is missing an attribute "
                                      "'DataName', class DataTests.HalfWithoutName"));
    manager.SaveDataClients();
    EXPECT_EQ(Mark(), 2);
}

TEST_F(GameDataManagerTest, HalvesMatchByExactTypeOnly) {
    InitManager();
    Client<DataTests::RecordOfDerivedHalf> client;
    // Inheritance does not help here: the holder has a PlayerDataScriptable, but the request is
    // for the derived type. Unlike the missing attributes above, this case throws without logging
    // an error.
    EXPECT_THROW(manager.Registration<DataTests::RecordOfDerivedHalf>(client), engine::InvalidOperationException);
    EXPECT_THAT(Errors(), IsEmpty());
    manager.SaveDataClients();
    EXPECT_EQ(Mark(), 2);
}

TEST_F(GameDataManagerTest, ASecondRegistrationOfOneClientIsADuplicateKey) {
    InitManager();
    player.record = manager.Registration<Data::PlayerData>(player);
    const auto first = player.record;
    EXPECT_THROW(manager.Registration<Data::PlayerData>(player), engine::DuplicateKeyException);
    EXPECT_EQ(player.record, first);
    // The change is made through the pointer from the first registration. Finding 55 in the file
    // shows that the refused second call did not replace the record being saved.
    first->PlayerCurrentCoin = 55;
    manager.SaveDataClients();
    EXPECT_THAT(ReadFile("PlayerDataJson"), HasSubstr(R"("PlayerCurrentCoin":55,)"));
}

TEST_F(GameDataManagerTest, AClientWhoseRecordCannotBeBuiltIsNotRegistered) {
    InitManager();
    Client<DataTests::RecordThatCannotBeBuilt> broken;
    EXPECT_THROW(manager.Registration<DataTests::RecordThatCannotBeBuilt>(broken), engine::InvalidOperationException);
    // Only the player is registered afterwards. RegisterAll would also register the NPC client,
    // whose file would hide the check below.
    player.record = manager.Registration<Data::PlayerData>(player);
    EXPECT_NO_THROW(manager.SaveDataClients());
    EXPECT_TRUE(std::filesystem::exists(FileOf("PlayerDataJson")));
    EXPECT_FALSE(std::filesystem::exists(FileOf("NPCDataJson")));
    EXPECT_EQ(Mark(), 2);
}

TEST_F(GameDataManagerTest, RegistrationBeforeStartUpIsANullReference) {
    // The halves come from the holder assets, which are not loaded until InitManager has run.
    EXPECT_THROW(manager.Registration<Data::PlayerData>(player), engine::NullReferenceException);
}

// ---- saving ----

TEST_F(GameDataManagerTest, ASaveBeforeStartUpWritesNothingAndKeepsTheMark) {
    // The mark starts at 1 because a wrongly performed save would change it to 2. Setting it is
    // also why preferences.json is the one entry expected below.
    SetMark(1);
    manager.SaveDataClients();
    EXPECT_EQ(Mark(), 1);
    EXPECT_THAT(DataDirEntries(), ElementsAre("preferences.json"));
}

TEST_F(GameDataManagerTest, SavesWriteTheRecordsCurrentStateAndTwoSavesAreIdentical) {
    InitManager();
    RegisterAll();
    // Every record is changed after registration, so the files can match only if each save
    // serialises the live objects and not a copy taken earlier.
    player.record->PlayerCurrentCoin = 41;
    tutorial.record->Steps[0].completed = true;
    level.record->Benches[0].isActivation = true;
    level.record->ReceptacleData.push_back({"RackSword", {2, 2}});
    npc.record->IdNPC = 1;
    manager.SaveDataClients();
    // The order must match the indexes used below, where first[0] is the tutorial and first[3] the
    // NPC.
    const std::vector<std::string> names = {"TutorialDataJson", "LevelDataJson", "PlayerDataJson", "NPCDataJson"};
    std::vector<std::string> first;
    for (const auto& name : names) first.push_back(ReadFile(name));
    EXPECT_EQ(first[0], tutorial.record->GetDataJson());
    EXPECT_EQ(first[1], level.record->GetDataJson());
    EXPECT_THAT(first[2], HasSubstr(R"("PlayerCurrentCoin":41,)"));
    EXPECT_THAT(first[3], StartsWith(R"({"IdNPC":1,)"));

    manager.SaveDataClients();
    // Nothing changes between the saves, so any difference would mean that writing a record alters
    // it or that its output is not stable.
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ReadFile(names[i]), first[i]) << names[i];
}

TEST_F(GameDataManagerTest, AWriteErrorOnTheSecondClientStopsTheSave) {
    WriteOldSave();
    // The old texts are kept to prove later that the files of clients after the failing one were
    // not touched.
    const std::string oldPlayer = ReadFile("PlayerDataJson");
    const std::string oldNpc = ReadFile("NPCDataJson");
    // With mark 1 the records start from the new game, so the tutorial record differs from its old
    // file and a rewrite of that file can be seen.
    SetMark(1);
    InitManager();
    RegisterAll();
    // The level file's place is taken by a directory, so it cannot be written.
    std::filesystem::remove(FileOf("LevelDataJson"));
    // The inner directory makes the outer one non-empty, so a plain file cannot take its place.
    // This is done after registration, so that only the save meets the obstacle.
    std::filesystem::create_directories(FileOf("LevelDataJson") / "blocked");

    ::testing::internal::CaptureStdout();
    // Clients are saved in turn: the tutorial file is written, the level file fails, and the
    // exception leaves before the player and NPC are reached.
    EXPECT_THROW(manager.SaveDataClients(), engine::IOException);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(console, StartsWith("[GameDataManager] - SaveJson: "));
    EXPECT_THAT(console, HasSubstr("LevelDataJson"));

    EXPECT_EQ(ReadFile("TutorialDataJson"), tutorial.record->GetDataJson()) << "the first client's new file";
    EXPECT_EQ(ReadFile("PlayerDataJson"), oldPlayer) << "the third client's older file";
    EXPECT_EQ(ReadFile("NPCDataJson"), oldNpc) << "the fourth client's older file";
    // The mark is written only after all clients have succeeded. Here it stays 1, so the next
    // start ignores this mixture of new and old files.
    EXPECT_EQ(Mark(), 1) << "the mark keeps its earlier value";
    // LevelDataJson in this list is the blocking directory. The names are expected in byte order,
    // which puts the lower-case preferences.json last.
    EXPECT_THAT(DataDirEntries(),
                ElementsAre("LevelDataJson", "NPCDataJson", "PlayerDataJson", "TutorialDataJson", "preferences.json"))
        << "no temporary file is left";
}

} // namespace
