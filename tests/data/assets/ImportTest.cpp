/*
 * Checks the import of the opponent and training tables from files in the data directory into
 * BattleData and GymBalanceData. A test writes a table file, or leaves it out, and then calls the
 * update method or LoadJsonOrNull itself. A good table replaces the rows held before; a missing
 * table, or a damaged opponent table, ends in an exception with the old rows still in place. The
 * fixture's base class supplies the directory and the list of reported errors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/services/GameDataManager.h"
#include "data/assets/BattleData.h"
#include "data/assets/GymBalanceData.h"
#include "engine/base/Errors.h"
#include "engine/storage/Json.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace DataTests {

// A table type whose author forgot its save name.
struct UnnamedTable {
    int value = 0;
    // The field list describes the type to the JSON reader, but there is no DataName for it, so
    // the loader has no file name to use. The type sits in a named namespace because the expected
    // error text spells it DataTests.UnnamedTable.
    static constexpr auto Fields() { return std::make_tuple(engine::Field("value", &UnnamedTable::value)); }
};

} // namespace DataTests

namespace {

class Imports : public testsupport::EngineTest {
protected:
    // The name is the table's DataName without its leading slash. The temporary stream is
    // destroyed at the end of the statement, which flushes and closes the file before an import
    // reads it.
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dataDir() / name, std::ios::binary) << text;
    }

    // The single row is named Kept, so a test can tell from the name whether an import has
    // replaced the roster.
    static Data::BattleData OneFighterRoster() {
        return Data::BattleData::FromJson(engine::ParseJson(R"({"_npcFighterData":[{"Name":"Kept","Archetype":2}]})"));
    }
};

// The row with id 7 stands before the one with id 1 and has to stay there: a fighter's index is
// its place in the file, not its id.
TEST_F(Imports, EnemyTableReplacesTheRosterInFileOrder) {
    WriteFile("EnemyData",
              R"({"Enemies":[)"
              R"({"id":7,"name":"Crixus","healthPoints":50.0,"attack":4.0,"defense":1.5,"speed":3.0,)"
              R"("attackDuration":1.1,"protectionDuration":0.9,"idleDuration":1.3,"money":20,"exp":2,)"
              R"("weaponModel":3,"shieldModel":4,"helmetModel":5,"IdColor":6,"IdAvatar":1,"IsBoss":false},)"
              R"({"id":1,"name":"Spartacus","healthPoints":90.0,"IsBoss":true}]})");
    auto battle = OneFighterRoster();
    battle.UpdateEnemyDatabase();
    // Asserted, because the rows are indexed below and a shorter roster would be read past its
    // end.
    ASSERT_EQ(battle.MaxNumberOpponent(), 2);
    const Data::NPCFighterData& first = battle.npcFighterData()[0];
    EXPECT_EQ(first.Name, "Crixus");
    // Some keys differ from the fields they fill: healthPoints goes to Health and defense to
    // Armor.
    EXPECT_EQ(first.Health, 50.0f);
    EXPECT_EQ(first.Armor, 1.5f);
    EXPECT_EQ(first.Attack, 4.0f);
    EXPECT_EQ(first.AttackDuration, 1.1f);
    EXPECT_EQ(first.ProtectionDuration, 0.9f);
    EXPECT_EQ(first.IdleDuration, 1.3f);
    EXPECT_EQ(first.Money, 20);
    EXPECT_EQ(first.Exp, 2);
    EXPECT_EQ(first.WeaponModel, 3);
    EXPECT_EQ(first.ShieldModel, 4);
    EXPECT_EQ(first.HelmetModel, 5);
    EXPECT_EQ(first.IdColor, 6);
    EXPECT_EQ(first.IdAvatar, 1);
    EXPECT_FALSE(first.IsBoss);
    // The table text has no archetype, so an imported fighter ends up as Normal.
    EXPECT_EQ(first.Archetype, Enumerators::NPCArchetype::Normal);
    EXPECT_EQ(battle.npcFighterData()[1].Name, "Spartacus");
    EXPECT_TRUE(battle.npcFighterData()[1].IsBoss);
}

// Types are compared with case, so the row typed Health is dropped, as is speed, which has no list
// to go to.
TEST_F(Imports, TrainingTableIsSplitByExactTypeKeepingFileOrderAndSteps) {
    WriteFile("TrainingData", R"({"Training":[)"
                              R"({"type":"health","level":1,"price":10,"bonus":20},)"
                              R"({"type":"attack","level":1,"price":15,"bonus":2},)"
                              R"({"type":"Health","level":9,"price":1,"bonus":1},)"
                              R"({"type":"health","level":2,"price":25,"bonus":40},)"
                              R"({"type":"speed","level":1,"price":1,"bonus":1},)"
                              R"({"type":"defense","level":3,"price":30,"bonus":6}]})");
    auto gym = Data::GymBalanceData::FromJson(engine::ParseJson(
        R"({"Attack":{"step":2,"Balances":[{"level":5,"cost":5,"limit":5}]},"Defense":{"step":3},"Health":{"step":10}})"));
    gym.UpdateGymDatabase();
    // The table's price becomes the cost and its bonus the limit: level 1 with price 10 and bonus
    // 20 turns into {1, 10, 20}.
    EXPECT_THAT(gym.Health.Balances, ElementsAre(Data::Balance{1, 10, 20}, Data::Balance{2, 25, 40}));
    // The old row {5, 5, 5} is gone, so an import replaces the list and does not add to it.
    EXPECT_THAT(gym.Attack.Balances, ElementsAre(Data::Balance{1, 15, 2}));
    EXPECT_THAT(gym.Defense.Balances, ElementsAre(Data::Balance{3, 30, 6}));
    // The table carries no steps, so those of the asset have to survive the import.
    EXPECT_EQ(gym.Attack.step, 2);
    EXPECT_EQ(gym.Defense.step, 3);
    EXPECT_EQ(gym.Health.step, 10);
}

TEST_F(Imports, AMissingTableIsANullReferenceAndChangesNothing) {
    auto battle = OneFighterRoster();
    EXPECT_THROW(battle.UpdateEnemyDatabase(), engine::NullReferenceException);
    EXPECT_EQ(battle.npcFighterData()[0].Name, "Kept");
    auto gym = Data::GymBalanceData::FromJson(engine::ParseJson(R"({"Health":{"Balances":[{"level":1}]}})"));
    EXPECT_THROW(gym.UpdateGymDatabase(), engine::NullReferenceException);
    EXPECT_EQ(gym.Health.Balances.size(), 1u);
    // The loader itself answers a missing file with null; the update methods turn that into the
    // exception.
    EXPECT_EQ(Managers::GameDataManager::LoadJsonOrNull<Data::NPCFighterDataUtility>(), nullptr);
}

// The text is valid JSON, but the name is a number where a string is needed, so the fault comes up
// while the fields are read.
TEST_F(Imports, ADamagedTablePrintsTheLoadLineAndIsThrownAgain) {
    WriteFile("EnemyData", R"({"Enemies":[{"name":3}]})");
    auto battle = OneFighterRoster();
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(battle.UpdateEnemyDatabase(), engine::FormatException);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(console, ::testing::StartsWith("[GameDataManager] - LoadJson: "));
    // The path includes the index of the row, so the faulty entry can be found in a long table.
    EXPECT_THAT(console, HasSubstr("Enemies[0].name"));
    EXPECT_EQ(battle.npcFighterData()[0].Name, "Kept");
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "EnemyData")) << "an import table is never moved";
    // The fault goes to the console and to the caller, not to the list of reported errors.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Imports, ATableTypeWithoutASaveNameIsReportedAndRefused) {
    // A missing name throws, whereas a missing file gives null, so the two cases stay distinct for
    // a caller.
    EXPECT_THROW(Managers::GameDataManager::LoadJsonOrNull<DataTests::UnnamedTable>(), engine::NullReferenceException);
    EXPECT_THAT(Errors(), ElementsAre("[GameDataManager] - LoadJson: The declared class is missing an attribute "
                                      "'DataName', class DataTests.UnnamedTable"));
}

TEST_F(Imports, TablesAreReadWithoutLookingAtTheVersionMark) {
    WriteFile("TrainingData", R"({"Training":[{"type":"attack","level":4,"price":1,"bonus":1}]})");
    // Pins the condition of the test: this flag is off and the test writes no version mark, yet
    // the table has to load.
    ASSERT_EQ(Managers::GameDataManager::useOldData(), false);
    const auto table = Managers::GameDataManager::LoadJsonOrNull<Data::GymBalanceDataUtility>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Training.size(), 1u);
    EXPECT_EQ(table->Training[0].level, 4);
}

} // namespace
