/*
 * Checks how the four records (player, NPC, level, tutorial) are built from a saved half and a
 * constant half, and which JSON text each writes back. The sample functions below supply fixed
 * halves, Half wraps them as the shared base pointers the record constructors take, and the
 * expected text is spelled out literally, so a renamed, reordered or added saved field fails here.
 * Further tests cover how saved bench rows are matched to the constant ones, which saved values
 * are refused, what the two holder assets contain and hand out, and the compile-time traits that
 * tie records to halves and file names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/Enumerators.h"
#include "data/assets/BattleData.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/GymBalanceData.h"
#include "data/records/LevelData.h"
#include "data/records/NPCData.h"
#include "data/records/PlayerData.h"
#include "data/records/TutorialData.h"
#include "engine/base/Errors.h"
#include "engine/storage/Json.h"

using Enumerators::InteractiveObjectName;
using Enumerators::TutorialStep;
using ::testing::ElementsAre;

namespace {

// Copies the value into a new object on each call. The decay strips the const reference from the
// deduced type, so the object is created with its concrete type, and only the returned pointer is
// of the base type. The record constructors rely on that concrete type when they cast a half back.
std::shared_ptr<Data::SimpleData> Half(const auto& value) {
    return std::make_shared<std::decay_t<decltype(value)>>(value);
}

// The numbers are chosen for their text as well as their value: 0.3f and 0.1f have no exact binary
// form, 1.0f must keep its decimal part, and 65535, the largest unsigned 16-bit number, must not
// come out as negative.
Data::PlayerDataJson SamplePlayerJson() {
    Data::PlayerDataJson json;
    json.PlayerBackpackSize = 5;
    json.PlayerCurrentCoin = 120;
    json.FameLevel = 2;
    json.NumberNextFameLevel = 3;
    json.Health = 100.5f;
    json.AddedHealth = 10;
    json.Attack = 4;
    json.Defense = 6;
    json.AttackSpeed = 0.3f;
    json.PauseBeforeAttack = 0.1f;
    json.ProtectionTime = 1.0f;
    json.DodgeTime = 0.75f;
    json.IdModelShield = 65535;
    json.IdModelSword = 7;
    return json;
}

Data::PlayerDataScriptable SamplePlayerScriptable() {
    Data::PlayerDataScriptable constant;
    constant.PlayerMovementSpeed = 4.5f;
    constant.SpeedMovementReceptacleObject = 0.25f;
    constant.PauseBetweenEjectionReceptacleObject = 0.05f;
    constant.FlightCurvatureReceptacleObject = 1.5f;
    constant.AccelerationsProductionAClick = 0.2f;
    constant.NPCStunTime = 2.0f;
    constant.FactorHealthShield = 3;
    return constant;
}

// Covers the awkward cases of the JSON text: quotes inside Name that need escaping, a float small
// enough to be written with an exponent (1e-07), and a negative HelmetModel.
Data::NPCDataJson SampleNPCJson() {
    Data::NPCDataJson json;
    json.IdNPC = 3;
    json.Name = "Brutus \"the Bull\"";
    json.Health = 80.0f;
    json.Armor = 1.5f;
    json.Attack = 7.25f;
    json.AttackDuration = 1.2f;
    json.ProtectionDuration = 0.8f;
    json.IdleDuration = 1e-07f;
    json.Money = 40;
    json.Exp = 2;
    json.IdColor = 1;
    json.IdAvatar = 4;
    json.IsBoss = true;
    json.WeaponModel = 11;
    json.ShieldModel = 12;
    json.HelmetModel = -1;
    json.Archetype = 2;
    return json;
}

Data::NPCDataScriptable SampleNPCScriptable() {
    Data::NPCDataScriptable constant;
    constant.NPCTimeDoNothing = 2.5f;
    constant.AttackSpeed = 0.6f;
    constant.NPCPoolSize = 8;
    constant.BossSize = 1.3f;
    constant.MinimumNumberNPCShop = 3;
    constant.ProductFlySpeed = 0.4f;
    constant.CoinFlySpeed = 0.3f;
    constant.PauseBetweenEjectionCoin = 0.1f;
    return constant;
}

// The braces fill the row by position, so the parameters must stay in the order of the row's own
// members.
Data::BenchDataScriptable ConstantBench(InteractiveObjectName name, float zone, std::uint16_t materials,
                                        std::uint16_t products) {
    return {name, zone, materials, products};
}

// The order of these three rows matters: the level tests expect benches numbered 1, 2, 3 in
// exactly this sequence, whatever order the saved rows have.
Data::LevelDataScriptable SampleLevelScriptable() {
    Data::LevelDataScriptable constant;
    constant.BenchData = {ConstantBench(InteractiveObjectName::WorkbenchSword, 1.5f, 10, 6),
                          ConstantBench(InteractiveObjectName::WorkbenchShield, 1.5f, 8, 4),
                          ConstantBench(InteractiveObjectName::TrainingApparatusBarbell, 0.5f, 0, 0)};
    return constant;
}

} // namespace

// ---- JSON text of each record's saved half ----

TEST(RecordJson, PlayerRecordWritesTheFourteenSavedFieldsInDeclarationOrder) {
    const Data::PlayerData record(Half(SamplePlayerJson()), Half(SamplePlayerScriptable()));
    // The whole text is compared, so field order counts too. Floats appear in their short form,
    // 0.3 and not the longer digits of the nearest binary value, and none of the constant half's
    // fields may appear.
    EXPECT_EQ(record.GetDataJson(),
              R"({"PlayerBackpackSize":5,"PlayerCurrentCoin":120,"FameLevel":2,"NumberNextFameLevel":3,)"
              R"("Health":100.5,"AddedHealth":10,"Attack":4,"Defense":6,"AttackSpeed":0.3,"PauseBeforeAttack":0.1,)"
              R"("ProtectionTime":1.0,"DodgeTime":0.75,"IdModelShield":65535,"IdModelSword":7})");
}

TEST(RecordJson, NPCRecordWritesTheSeventeenSavedFieldsAndNoConstantOnes) {
    const Data::NPCData record(Half(SampleNPCJson()), Half(SampleNPCScriptable()));
    EXPECT_EQ(record.GetDataJson(),
              R"({"IdNPC":3,"Name":"Brutus \"the Bull\"","Health":80.0,"Armor":1.5,"Attack":7.25,)"
              R"("AttackDuration":1.2,"ProtectionDuration":0.8,"IdleDuration":1e-07,"Money":40,"Exp":2,)"
              R"("IdColor":1,"IdAvatar":4,"IsBoss":true,"WeaponModel":11,"ShieldModel":12,"HelmetModel":-1,)"
              R"("Archetype":2})");
}

TEST(RecordJson, LevelRecordWritesBenchesInConstantOrderAndTheStorageRows) {
    Data::LevelDataJson saved;
    // The saved rows come as 2, 1, 3 and are written as 1, 2, 3, the order of the constant
    // benches. Storage rows keep their own order, a repeated idMod entry (4, 4) stays, and an
    // empty list is written as [].
    saved.BenchData = {{2, true, 9}, {1, false, 0}, {3, true, 0}};
    saved.ReceptacleData = {{"RackSword", {4, 4, 5}}, {"Stock", {}}};
    const Data::LevelData record(Half(saved), Half(SampleLevelScriptable()));
    EXPECT_EQ(record.GetDataJson(),
              R"({"BenchData":[{"idName":1,"isActivation":false,"idProduct":0},)"
              R"({"idName":2,"isActivation":true,"idProduct":9},{"idName":3,"isActivation":true,"idProduct":0}],)"
              R"("ReceptacleData":[{"id":"RackSword","idMod":[4,4,5]},{"id":"Stock","idMod":[]}]})");
}

TEST(RecordJson, TutorialRecordWritesStepsAsNumbers) {
    Data::TutorialDataJson saved;
    for (const auto step : Enumerators::Values<TutorialStep>())
        saved.Steps.push_back({step, step == TutorialStep::PurchaseOfAnAnvil});
    // Swapping rows 1 and 8 puts the steps out of numeric order, so the expected names run 0, 8, 2
    // to 7, 1. A record that sorted its steps, or wrote the row index in place of the step, would
    // fail.
    std::swap(saved.Steps[1], saved.Steps[8]);
    const Data::TutorialData record(Half(saved), Half(Data::TutorialDataScriptable()));
    EXPECT_EQ(record.GetDataJson(),
              R"({"Steps":[{"name":0,"completed":true},{"name":8,"completed":false},)"
              R"({"name":2,"completed":false},{"name":3,"completed":false},{"name":4,"completed":false},)"
              R"({"name":5,"completed":false},{"name":6,"completed":false},{"name":7,"completed":false},)"
              R"({"name":1,"completed":false}]})");
}

TEST(RecordJson, SavedTextReadsBackToTheSameValues) {
    const Data::PlayerData player(Half(SamplePlayerJson()), Half(SamplePlayerScriptable()));
    // Goes from record to text, to a saved half, to a second record and to text again. Equal texts
    // show that nothing is lost on the way, and the exact check of 0.3f shows that the short
    // decimal form reads back to the same float.
    const auto readBack = engine::Deserialize<Data::PlayerDataJson>(player.GetDataJson());
    const Data::PlayerData again(Half(readBack), Half(SamplePlayerScriptable()));
    EXPECT_EQ(again.GetDataJson(), player.GetDataJson());
    EXPECT_EQ(again.AttackSpeed, 0.3f);
    EXPECT_EQ(again.IdModelShield, 65535);
}

// ---- construction from the halves ----

TEST(RecordConstruction, PlayerRecordJoinsBothHalves) {
    const Data::PlayerData record(Half(SamplePlayerJson()), Half(SamplePlayerScriptable()));
    EXPECT_EQ(record.PlayerMovementSpeed, 4.5f);
    EXPECT_EQ(record.FactorHealthShield, 3);
    EXPECT_EQ(record.NPCStunTime, 2.0f);
    EXPECT_EQ(record.PlayerCurrentCoin, 120);
    EXPECT_EQ(record.DodgeTime, 0.75f);
    EXPECT_EQ(record.IdModelSword, 7);
}

TEST(RecordConstruction, NPCRecordTakesItsAttackSpeedFromTheConstantHalf) {
    const Data::NPCData record(Half(SampleNPCJson()), Half(SampleNPCScriptable()));
    // The NPC's saved half writes no AttackSpeed, so 0.6 can only come from the constant half. The
    // player differs: its attack speed is among the saved fields.
    EXPECT_EQ(record.AttackSpeed, 0.6f);
    EXPECT_EQ(record.NPCPoolSize, 8);
    EXPECT_EQ(record.BossSize, 1.3f);
    EXPECT_EQ(record.IdNPC, 3);
    EXPECT_EQ(record.Name, "Brutus \"the Bull\"");
    EXPECT_EQ(record.Archetype, 2);
}

TEST(RecordConstruction, AnAbsentHalfIsANullReferenceAndAWrongHalfAnInvalidCast) {
    const auto json = Half(SamplePlayerJson());
    const auto constant = Half(SamplePlayerScriptable());
    // Each argument is tried as null in turn, with the other one valid, so both halves are shown
    // to be checked.
    EXPECT_THROW(Data::PlayerData(nullptr, constant), engine::NullReferenceException);
    EXPECT_THROW(Data::PlayerData(json, nullptr), engine::NullReferenceException);
    // Both halves share one base type, so swapped arguments or the halves of another record
    // compile. The mistake shows only at run time, as a failed cast in the constructor.
    EXPECT_THROW(Data::PlayerData(constant, json), engine::InvalidCastException);
    EXPECT_THROW(Data::NPCData(json, Half(SampleNPCScriptable())), engine::InvalidCastException);
    EXPECT_THROW(Data::TutorialData(Half(Data::TutorialDataJson()), json), engine::InvalidCastException);
    // A try block is used in place of EXPECT_THROW because the message is checked as well: it must
    // name both the type received and the type wanted, written with a dot after the namespace.
    try {
        Data::LevelData(Half(Data::TutorialDataJson()), Half(SampleLevelScriptable()));
        FAIL() << "expected an invalid cast";
    } catch (const engine::InvalidCastException& error) {
        EXPECT_STREQ(error.what(),
                     "Unable to cast object of type 'Data.TutorialDataJson' to type 'Data.LevelDataJson'.");
    }
}

// One set of saved bench rows and the state the three constant benches must end up with. The
// expected pairs follow the constant order, not the order of the saved rows.
struct LevelCase {
    const char* what;
    std::vector<Data::BenchDataJson> saved;
    // Expected (isActivation, idProduct) of the three constant benches.
    std::vector<std::pair<bool, std::uint16_t>> benches;
    // GoogleTest finds this function by argument lookup and prints the case's description in place
    // of its raw bytes.
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.what; }
};

class LevelConstruction : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelConstruction, BenchesFollowTheConstantRows) {
    Data::LevelDataJson saved;
    saved.BenchData = GetParam().saved;
    const Data::LevelData record(Half(saved), Half(SampleLevelScriptable()));
    // An assertion that ends the test, since the loop below indexes three benches.
    ASSERT_EQ(record.Benches.size(), 3u);
    const auto constant = SampleLevelScriptable();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Name, time zone and volumes must come from the constant row; only isActivation and
        // idProduct come from the saved row of the same name.
        EXPECT_EQ(record.Benches[i].name, constant.BenchData[i].name);
        EXPECT_EQ(record.Benches[i].timeZoneActivation, constant.BenchData[i].timeZoneActivation);
        EXPECT_EQ(record.Benches[i].receptacleVolumeForMaterials, constant.BenchData[i].receptacleVolumeForMaterials);
        EXPECT_EQ(record.Benches[i].receptacleVolumeForProducts, constant.BenchData[i].receptacleVolumeForProducts);
        EXPECT_EQ(record.Benches[i].isActivation, GetParam().benches[i].first);
        EXPECT_EQ(record.Benches[i].idProduct, GetParam().benches[i].second);
    }
    // Matters for the case that saves a bench 42: such a row must vanish from the text written
    // back as well as from Benches.
    EXPECT_THAT(record.GetDataJson(), ::testing::Not(::testing::HasSubstr(R"("idName":42)")));
}

// In the "another order" case the saved rows are 3, 1, 2, yet the expected pairs are those of 1,
// 2, 3, so rows are matched by name and not by index. With two rows for bench 1, (true, 3) then
// (false, 8), the first wins. A bench without a saved row gets (false, 0).
INSTANTIATE_TEST_SUITE_P(
    SavedRows, LevelConstruction,
    ::testing::Values(
        LevelCase{"same order", {{1, true, 4}, {2, false, 0}, {3, true, 1}}, {{true, 4}, {false, 0}, {true, 1}}},
        LevelCase{"another order", {{3, true, 1}, {1, true, 4}, {2, false, 5}}, {{true, 4}, {false, 5}, {true, 1}}},
        LevelCase{"a row of no constant bench is dropped",
                  {{1, true, 0}, {42, true, 9}, {2, true, 0}, {3, false, 0}},
                  {{true, 0}, {true, 0}, {false, 0}}},
        LevelCase{"the first of two rows of one name is used",
                  {{1, true, 3}, {1, false, 8}, {2, true, 0}, {3, true, 0}},
                  {{true, 3}, {true, 0}, {true, 0}}},
        LevelCase{"a constant bench without a saved row is not bought",
                  {{3, true, 2}},
                  {{false, 0}, {false, 0}, {true, 2}}},
        LevelCase{"no bench array at all", {}, {{false, 0}, {false, 0}, {false, 0}}}),
    [](const ::testing::TestParamInfo<LevelCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name and requires
        // each name to be unique, so "same order" becomes same_order. Descriptions that differ
        // only in punctuation would collide.
        std::string name = param.param.what;
        for (char& c : name) {
            // The cast is needed because std::isalnum is undefined for negative values, which a
            // plain char may hold.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(LevelConstructionFile, AFileWithoutArraysGivesBenchesNotBoughtAndAnEmptyStorageList) {
    // An empty object leaves both arrays empty instead of failing. The benches still come from the
    // constant half, so all three are written out, while the storage list has no constant rows to
    // fall back on and stays empty.
    const auto saved = engine::Deserialize<Data::LevelDataJson>("{}");
    const Data::LevelData record(Half(saved), Half(SampleLevelScriptable()));
    EXPECT_EQ(record.Benches.size(), 3u);
    EXPECT_TRUE(record.ReceptacleData.empty());
    EXPECT_EQ(record.GetDataJson(),
              R"({"BenchData":[{"idName":1,"isActivation":false,"idProduct":0},)"
              R"({"idName":2,"isActivation":false,"idProduct":0},{"idName":3,"isActivation":false,"idProduct":0}],)"
              R"("ReceptacleData":[]})");
}

TEST(LevelConstructionFile, StorageRowsKeepTheirOrderAndAreTheRecordsOwn) {
    // Held by its concrete type instead of through Half, so the test can look at the saved half
    // again after changing the record.
    auto saved = std::make_shared<Data::LevelDataJson>();
    saved->ReceptacleData = {{"B", {1}}, {"A", {2, 3}}};
    Data::LevelData record(saved, Half(SampleLevelScriptable()));
    ASSERT_EQ(record.ReceptacleData.size(), 2u);
    EXPECT_EQ(record.ReceptacleData[0].id, "B");
    // Appends to the record's inner list. The saved row must still read 2, 3, which shows that the
    // nested vectors are copied too.
    record.ReceptacleData[1].idMod.push_back(9);
    EXPECT_THAT(saved->ReceptacleData[1].idMod, ElementsAre(2, 3));
}

TEST(TutorialConstruction, StepsAreCopiedInTheSavedOrder) {
    auto saved = std::make_shared<Data::TutorialDataJson>();
    // Builds the steps backwards, from 8 down to 0, with every second one completed, so both the
    // order and the flags would betray a record that rearranged its rows.
    for (int i = 0; i < 9; ++i) saved->Steps.push_back({static_cast<TutorialStep>(8 - i), i % 2 == 0});
    Data::TutorialData record(saved, Half(Data::TutorialDataScriptable()));
    EXPECT_EQ(record.Steps, saved->Steps);
    record.Steps[0].completed = !record.Steps[0].completed;
    EXPECT_NE(record.Steps[0].completed, saved->Steps[0].completed) << "the record must not share rows";
}

// ---- values a saved file must not hold ----

TEST(SavedHalfValues, OnlyANegativeOpponentIndexIsRefusedInTheNPCHalf) {
    Data::NPCDataJson npc = SampleNPCJson();
    // An empty text means that no value was refused. The sample's HelmetModel of -1 passes as
    // well, so a negative number is not a fault in itself.
    EXPECT_EQ(npc.FindValueOutOfRange(), "");
    // Zero is the lowest index accepted. The odd Archetype and the negative Health are set along
    // with it to show that neither is checked.
    npc.IdNPC = 0;
    npc.Archetype = 77; // read by no rule
    npc.Health = -5.0f;
    EXPECT_EQ(npc.FindValueOutOfRange(), "");
    npc.IdNPC = -1;
    EXPECT_EQ(npc.FindValueOutOfRange(), "IdNPC is -1");
}

TEST(SavedHalfValues, ATutorialStepOutsideTheNineStepsIsRefused) {
    Data::TutorialDataJson tutorial;
    tutorial.Steps = {{TutorialStep::PurchaseOfAnAnvil, true}, {TutorialStep::GreatLoss, false}};
    EXPECT_EQ(tutorial.FindValueOutOfRange(), "");
    // 9 is the first number past the nine steps, 0 to 8, and -1 below is the first one before
    // them, so both ends of the range are tested. The index in the message is the row's position
    // in Steps, here the third row.
    tutorial.Steps.push_back({static_cast<TutorialStep>(9), false});
    EXPECT_EQ(tutorial.FindValueOutOfRange(), "Steps[2].name is 9");
    tutorial.Steps.back().name = static_cast<TutorialStep>(-1);
    EXPECT_EQ(tutorial.FindValueOutOfRange(), "Steps[2].name is -1");
}

// ---- holder assets ----

TEST(HolderAssets, StartingHolderBeginsWithNineOpenTutorialSteps) {
    const Data::CharacteristicDataStarting starting;
    // Must hold before the loop, which indexes nine rows.
    ASSERT_EQ(starting.tutorialDataJson->Steps.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(starting.tutorialDataJson->Steps[static_cast<std::size_t>(i)].name, static_cast<TutorialStep>(i));
        EXPECT_FALSE(starting.tutorialDataJson->Steps[static_cast<std::size_t>(i)].completed);
    }
    // A file that doesn't mention the tutorial keeps the nine default steps.
    const auto fromFileWithoutTutorial = Data::CharacteristicDataStarting::FromJson(engine::ParseJson("{}"));
    EXPECT_EQ(fromFileWithoutTutorial.tutorialDataJson->Steps, starting.tutorialDataJson->Steps);
    // A Steps array in the file replaces the default rows as a whole: one row in the file gives
    // one step, not nine with step 4 changed.
    const auto fromFile = Data::CharacteristicDataStarting::FromJson(
        engine::ParseJson(R"({"tutorialDataJson":{"Steps":[{"name":4,"completed":true}]}})"));
    EXPECT_THAT(fromFile.tutorialDataJson->Steps, ElementsAre(Data::StepTutorial{TutorialStep::TakeSwords, true}));
}

TEST(HolderAssets, HoldersHandOutTheirOwnHalvesInFieldOrder) {
    const Data::CharacteristicDataStanding standing;
    const auto constant = standing.GetData();
    ASSERT_EQ(constant.size(), 4u);
    // These compare pointers, so the holder must hand out the very objects it owns and not equal
    // copies. The order is player, NPC, level, tutorial, the same in both holders, so a constant
    // half and its saved half share an index.
    EXPECT_EQ(constant[0], standing.playerData);
    EXPECT_EQ(constant[1], standing.npcData);
    EXPECT_EQ(constant[2], standing.leveDataScriptable);
    EXPECT_EQ(constant[3], standing.tutorialDataScriptable);

    const Data::CharacteristicDataStarting starting;
    const auto saved = starting.GetData();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0], starting.playerData);
    EXPECT_EQ(saved[1], starting.npcData);
    EXPECT_EQ(saved[2], starting.levelDataJson);
    EXPECT_EQ(saved[3], starting.tutorialDataJson);
    EXPECT_EQ(starting.GetData()[0], saved[0]) << "every call hands out the same objects";
}

TEST(HolderAssets, AFaultInAHolderFileNamesItsFullFieldPath) {
    try {
        // FameLevel is given text where a number belongs. The error must name the field with its
        // parent, playerData.FameLevel, so that the faulty entry can be found in a file with
        // several halves.
        Data::CharacteristicDataStarting::FromJson(engine::ParseJson(R"({"playerData":{"FameLevel":"one"}})"));
        FAIL() << "expected a format error";
    } catch (const engine::FormatException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("playerData.FameLevel"));
    }
}

// ---- the traits that pair records with their halves and name the files ----

static_assert(std::is_same_v<Data::DataInfo<Data::PlayerData>::Json, Data::PlayerDataJson>);
static_assert(std::is_same_v<Data::DataInfo<Data::PlayerData>::Scriptable, Data::PlayerDataScriptable>);
// Checked at compile time: a record paired with the wrong half stops the build of this test.
static_assert(std::is_same_v<Data::DataInfo<Data::NPCData>::Json, Data::NPCDataJson>);
static_assert(std::is_same_v<Data::DataInfo<Data::NPCData>::Scriptable, Data::NPCDataScriptable>);
static_assert(std::is_same_v<Data::DataInfo<Data::LevelData>::Json, Data::LevelDataJson>);
static_assert(std::is_same_v<Data::DataInfo<Data::LevelData>::Scriptable, Data::LevelDataScriptable>);
static_assert(std::is_same_v<Data::DataInfo<Data::TutorialData>::Json, Data::TutorialDataJson>);
static_assert(std::is_same_v<Data::DataInfo<Data::TutorialData>::Scriptable, Data::TutorialDataScriptable>);
// The traits run one way: DataInfo leads from a record to its halves, and DataName belongs to
// types that name a file, so a record has no file name of its own.
static_assert(!Data::HasDataInfo<Data::PlayerDataJson>, "halves carry no DataInfo");
static_assert(!Data::HasDataName<Data::PlayerData>, "records carry no DataName");

// The first four names, without the slash, are the save file names listed in FirstGameFixture.h,
// so the two must change together. The last two types have names that differ from their type
// names, so a name can't be derived from the type.
TEST(DataTraits, SavedHalvesNameTheirFilesWithALeadingSlash) {
    EXPECT_EQ(Data::DataName<Data::PlayerDataJson>::Name(), "/PlayerDataJson");
    EXPECT_EQ(Data::DataName<Data::NPCDataJson>::Name(), "/NPCDataJson");
    EXPECT_EQ(Data::DataName<Data::LevelDataJson>::Name(), "/LevelDataJson");
    EXPECT_EQ(Data::DataName<Data::TutorialDataJson>::Name(), "/TutorialDataJson");
    EXPECT_EQ(Data::DataName<Data::NPCFighterDataUtility>::Name(), "/EnemyData");
    EXPECT_EQ(Data::DataName<Data::GymBalanceDataUtility>::Name(), "/TrainingData");
}
