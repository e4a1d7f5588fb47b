/*
 * These tests check how the configuration assets answer lookups, above all when the wanted row is
 * missing. The lookups differ on purpose there: depending on the asset, a miss gives the last row,
 * the first row, an empty row, an empty optional, a large number, a random row or an exception.
 * The assets are parsed from small JSON texts holding just the fields a test needs, apart from the
 * gym table, which is filled directly. Tests that draw at random run on a fixed seed, so their
 * results repeat.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "data/assets/BattleData.h"
#include "data/assets/ColorNPC.h"
#include "data/assets/EquipmentCharacteristicsData.h"
#include "data/assets/GameData.h"
#include "data/assets/GymBalanceData.h"
#include "data/assets/PoolData.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "data/assets/UIData.h"
#include "engine/base/Errors.h"
#include "engine/base/Random.h"
#include "engine/storage/Json.h"

using Enumerators::NamePrefabAddressable;
using Enumerators::ReceptacleObjectType;
using ::testing::HasSubstr;

namespace {

template <class T>
T Parse(const std::string& text) {
    // Takes the two steps from text to asset, so the tests cover the field names in the JSON as
    // well as the lookups. T needs a static FromJson that accepts the parsed value.
    return T::FromJson(engine::ParseJson(text));
}

// Swords at levels 1, 3 and 5 (ids 11, 13, 15); shields at levels 2 and 4 (ids 22, 24).
Data::ProductCharacteristicsData Products() {
    // The gaps between the levels are what the fallback tests rely on. The first digit of an id
    // tells the kind and the second the level, so an id alone shows which row was chosen.
    return Parse<Data::ProductCharacteristicsData>(R"({
        "Sword": [{"name":"s1","idMod":11,"prefab":-4,"price":5,"level":1},
                  {"name":"s3","idMod":13,"prefab":-4,"price":9,"level":3},
                  {"name":"s5","idMod":15,"prefab":-4,"price":14,"level":5}],
        "Shield": [{"name":"h2","idMod":22,"prefab":-5,"price":6,"level":2},
                   {"name":"h4","idMod":24,"prefab":-5,"price":10,"level":4}]})");
}

// Rows of levels 1, 2, 3 with limits 10, 20, 30 and costs 5, 8, 12.
Data::GymBalance Gym() {
    Data::GymBalance gym;
    gym.step = 5;
    // The values of a row are its level, cost and limit, in that order.
    gym.Balances = {{1, 5, 10}, {2, 8, 20}, {3, 12, 30}};
    return gym;
}

Data::BattleData Roster(int count) {
    std::string fighters;
    for (int i = 0; i < count; ++i) {
        // A comma goes before each row but the first, since JSON allows none at the end of a list.
        // A count of 0 gives an empty list.
        if (i > 0) fighters += ",";
        fighters += R"({"Name":"F)" + std::to_string(i) + R"(","Health":)" + std::to_string(10 + i) + "}";
    }
    return Parse<Data::BattleData>(R"({"RepetitionFighterStatesMax":3,"_npcFighterData":[)" + fighters + "]}");
}

} // namespace

TEST(GameDataLookups, PlayerUpgradeByLevelFallsBackToTheLastRow) {
    const auto asset =
        Parse<Data::GameData>(R"({"_playerUpgrades":[{"Level":1,"NumberNextLevel":3},{"Level":2,"NumberNextLevel":5},)"
                              R"({"Level":2,"NumberNextLevel":99},{"Level":3,"NumberNextLevel":8}]})");
    EXPECT_EQ(asset.GetPlayerUpgrade(1), (Data::PlayerUpgrade{1, 3}));
    EXPECT_EQ(asset.GetPlayerUpgrade(2), (Data::PlayerUpgrade{2, 5})) << "the first row of the level";
    // A level above the last row gets the last row, and asking again changes nothing. Level 0,
    // below the first row, gets the last one too, not the nearest.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(asset.GetPlayerUpgrade(7), (Data::PlayerUpgrade{3, 8}));
    EXPECT_EQ(asset.GetPlayerUpgrade(0), (Data::PlayerUpgrade{3, 8}));
    // The fallback needs at least one row; an empty table throws.
    EXPECT_THROW(Parse<Data::GameData>("{}").GetPlayerUpgrade(1), engine::InvalidOperationException);
}

TEST(GameDataLookups, StructuresAreReadUnderTheirFieldNames) {
    const auto asset = Parse<Data::GameData>(
        R"({"_cameraData":{"CameraMovementSpeed":0.2,"CameraFileOfViewArena":50.0,"CameraFileOfViewSquare":60.0,)"
        R"("TutorMoveSpeed":1.0,"TutorRotSpeed":0.5,"TutorPause":1.5},"_foldingScreenSpeed":0.4,)"
        R"("_delayBeforeTransitionLevels":0.3,"_joystickData":{"JoystickSensitivity":0.01,"JoystickMaxMagnitude":1.0,)"
        R"("MaxDistansStick":100.0,"BeginningMoveSmallStick":10.0}})");
    // Exact comparison works here because the parsed number ends up as the same float as the
    // literal.
    EXPECT_EQ(asset.cameraData().CameraFileOfViewSquare, 60.0f);
    EXPECT_EQ(asset.cameraData().TutorPause, 1.5f);
    EXPECT_EQ(asset.FoldingScreenSpeed(), 0.4f);
    EXPECT_EQ(asset.DelayBeforeTransitionLevels(), 0.3f);
    EXPECT_EQ(asset.joystickData().JoystickSensitivity, 0.01f);
    EXPECT_EQ(asset.joystickData().MaxDistansStick, 100.0f);

    const auto ui = Parse<Data::UIData>(
        R"({"_coliseumPopupData":{"Massage":"Fight!"},"_gymPopupData":{"MassageBarbell":"B","MassageMakiwara":"M",)"
        R"("MassagePunchingBag":"P"}})");
    // The keys must match the spelling of the fields letter for letter, this one included.
    EXPECT_EQ(ui.coliseumPopupData().Massage, "Fight!");
    EXPECT_EQ(ui.gymPopupData().MassageMakiwara, "M");
}

TEST(PoolDataLookups, RowByKeyOrAnEmptyRow) {
    const auto pools = Parse<Data::PoolData>(
        R"({"PoolObjs":[{"TypePoolItem":"General.ReceptacleObject","NamePrefab":-2,"Count":30,"NameSection":"Coins",)"
        R"("MinimalAmount":5,"CreateAdditional":10}]})");
    // The row carries its key as the number -2, which is the value of Coin.
    const Data::PoolObj coin = pools.GetDataByName(NamePrefabAddressable::Coin);
    EXPECT_EQ(coin.TypePoolItem, "General.ReceptacleObject");
    EXPECT_EQ(coin.Count, 30);
    EXPECT_EQ(coin.NameSection, "Coins");
    // A missing key is no error. The empty row still names a prefab, PlayerGladiator, so a caller
    // can't tell a miss from NamePrefab and has to look at the count or the texts.
    const Data::PoolObj missing = pools.GetDataByName(NamePrefabAddressable::Message);
    EXPECT_EQ(missing, Data::PoolObj{});
    EXPECT_EQ(missing.NamePrefab, NamePrefabAddressable::PlayerGladiator);
    EXPECT_EQ(missing.Count, 0);
    EXPECT_TRUE(missing.TypePoolItem.empty());
    EXPECT_TRUE(missing.NameSection.empty());
}

struct LevelLookup {
    int level;
    ReceptacleObjectType type;
    int expectedId;
    // GoogleTest finds this by argument lookup and uses it to describe a failing case; without it
    // the report would show raw bytes.
    friend void PrintTo(const LevelLookup& c, std::ostream* os) {
        *os << "level " << c.level << " " << Enumerators::ToString(c.type);
    }
};

class ProductByLevel : public ::testing::TestWithParam<LevelLookup> {};

TEST_P(ProductByLevel, GivesTheRowOfTheLevelOrTheHighestBelowOrTheLast) {
    EXPECT_EQ(Products().GetProductByLevel(GetParam().level, GetParam().type).idMod, GetParam().expectedId);
}

// Swords exist at 1, 3 and 5, so level 4 falls back to 3 (id 13) and level 7 to 5 (id 15). Below
// the first row there is nothing to fall back to and the last row answers: level 0 gives sword 15,
// level 1 gives shield 24.
INSTANTIATE_TEST_SUITE_P(
    Rows135, ProductByLevel,
    ::testing::Values(LevelLookup{3, ReceptacleObjectType::Sword, 13}, LevelLookup{4, ReceptacleObjectType::Sword, 13},
                      LevelLookup{7, ReceptacleObjectType::Sword, 15},
                      LevelLookup{0, ReceptacleObjectType::Sword, 15}, // below the first row
                      LevelLookup{1, ReceptacleObjectType::Sword, 11}, LevelLookup{2, ReceptacleObjectType::Sword, 11},
                      LevelLookup{5, ReceptacleObjectType::Sword, 15}, LevelLookup{3, ReceptacleObjectType::Shield, 22},
                      LevelLookup{9, ReceptacleObjectType::Shield, 24},
                      LevelLookup{1, ReceptacleObjectType::Shield, 24}));

TEST(ProductLookups, OtherGoodsTypesAreRefusedNamingProductType) {
    const auto products = Products();
    for (const auto type :
         {ReceptacleObjectType::Material, ReceptacleObjectType::Coin, ReceptacleObjectType::Unknown}) {
        SCOPED_TRACE(Enumerators::ToString(type));
        // Caught by hand rather than with EXPECT_THROW, because the parameter name and the message
        // are checked as well.
        try {
            products.GetProductByLevel(1, type);
            FAIL() << "expected an out-of-range error";
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "productType");
            EXPECT_THAT(error.what(), HasSubstr(Enumerators::ToString(type)));
        }
        // Id 11 exists among the swords, but the type is refused all the same.
        EXPECT_THROW(products.GetProductById(11, type), engine::ArgumentOutOfRangeException);
    }
}

TEST(ProductLookups, ProductByIdOrNoMatchingElement) {
    const auto products = Products();
    EXPECT_EQ(products.GetProductById(13, ReceptacleObjectType::Sword).price, 9);
    EXPECT_EQ(products.GetProductById(24, ReceptacleObjectType::Shield).level, 4);
    // Ids are searched within the list of the given type: 24 is a shield and is not found among
    // the swords. Unlike the lookup by level, this one has no fallback.
    EXPECT_THROW(products.GetProductById(24, ReceptacleObjectType::Sword), engine::InvalidOperationException);
    EXPECT_THROW(products.GetProductById(0, ReceptacleObjectType::Shield), engine::InvalidOperationException);
}

TEST(EquipmentLookups, RowByModelIdOrNothing) {
    const auto equipment = Parse<Data::EquipmentCharacteristicsData>(
        R"({"Sword":[{"name":"a","idMod":1,"power":2.5,"level":1},{"name":"b","idMod":1,"power":9.0,"level":1}],)"
        R"("Shield":[{"name":"c","idMod":3,"power":1.0,"level":1}]})");
    ASSERT_TRUE(equipment.GetEquipmentSword(1).has_value());
    // Two swords share id 1, and the first of them wins (power 2.5, not 9.0).
    EXPECT_EQ(equipment.GetEquipmentSword(1)->power, 2.5f);
    EXPECT_FALSE(equipment.GetEquipmentSword(3).has_value());
    EXPECT_EQ(equipment.GetEquipmentShield(3)->name, "c");
    EXPECT_FALSE(equipment.GetEquipmentShield(1).has_value());
}

TEST(GymLookups, CostLimitAndComingChange) {
    const Data::GymBalance gym = Gym();
    // The first row whose limit lies above the value sets the cost: 0 and 9 are below 10 and cost
    // 5, 10 moves on to the second row, 29 is still below 30. From 30 on no row applies and the
    // answer is 1000000.
    EXPECT_EQ(gym.GetCost(0), 5);
    EXPECT_EQ(gym.GetCost(9), 5);
    EXPECT_EQ(gym.GetCost(10), 8) << "at a row's limit the next row's cost applies";
    EXPECT_EQ(gym.GetCost(29), 12);
    EXPECT_EQ(gym.GetCost(30), 1000000);
    EXPECT_EQ(gym.GetLimit(2), 20);
    EXPECT_EQ(gym.GetLimit(4), 1000000) << "a level without a row never bars";
    // Takes a value, as GetCost does, and moves on at the same limits: 1 at 0, 2 from 10.
    EXPECT_EQ(gym.GetComingChange(10), 2);
    EXPECT_EQ(gym.GetComingChange(0), 1);
    EXPECT_EQ(gym.GetComingChange(30), 1000000);
    const Data::GymBalance empty;
    EXPECT_EQ(empty.GetCost(0), 1000000);
    EXPECT_EQ(empty.GetLimit(1), 1000000);
    EXPECT_EQ(empty.GetComingChange(0), 1000000);
}

TEST(ColorLookups, ColourByIdFallsBackToTheFirstRow) {
    const auto colors = Parse<Data::ColorNPC>(
        R"({"_colors":[{"id":4,"color":{"r":1.0,"g":0.0,"b":0.0,"a":1.0}},{"id":7,"color":{"r":0.0,"g":0.5,"b":1.0,"a":0.5}}],)"
        R"("_materials":[{"name":"Linen","color":{"r":0.9,"g":0.9,"b":0.8,"a":1.0}}]})");
    EXPECT_EQ(colors.GetColorById(7), engine::Color(0.0f, 0.5f, 1.0f, 0.5f));
    EXPECT_EQ(colors.GetColorById(4), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // An unknown id gets the first row, here id 4, and not the closest or the last one.
    EXPECT_EQ(colors.GetColorById(5), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(colors.GetColorById(-1), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_THROW(Parse<Data::ColorNPC>("{}").GetColorById(0), engine::InvalidOperationException);
    EXPECT_THROW(Parse<Data::ColorNPC>("{}").GetRandomMaterialPresenter(), engine::InvalidOperationException);
}

// Tests that draw from the shared random source seed it and put its default back.
class SeededDraws : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::InitState(1234); }
    // The random source is shared by the whole test program, so a seed left behind would reach
    // later tests. TearDown also runs after a failed assertion.
    void TearDown() override { engine::Random::Reset(); }
};

TEST_F(SeededDraws, RandomMaterialsComeFromTheListWithEveryOneReachable) {
    const auto colors = Parse<Data::ColorNPC>(R"({"_materials":[{"name":"A"},{"name":"B"},{"name":"C"}]})");
    std::set<std::string> seen;
    std::vector<std::string> first;
    // With 200 draws from three names, missing one is practically impossible, and the fixed seed
    // gives the same outcome in each run.
    for (int i = 0; i < 200; ++i) {
        const std::string name = colors.GetRandomMaterialPresenter().name;
        seen.insert(name);
        if (i < 20) first.push_back(name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
    // The replay has to start from the same seed with no draw in between, or the two sequences
    // would be out of step.
    engine::Random::InitState(1234);
    for (const std::string& name : first) EXPECT_EQ(colors.GetRandomMaterialPresenter().name, name);
}

TEST_F(SeededDraws, OpponentsPastTheRosterComeFromTheLastSix) {
    const auto battle = Roster(9);
    EXPECT_EQ(battle.MaxNumberOpponent(), 9);
    EXPECT_EQ(battle.GetNPCFighterData(0).Name, "F0");
    EXPECT_EQ(battle.GetNPCFighterData(8).Name, "F8") << "the last index gives the last row";
    std::set<std::string> seen;
    std::vector<std::string> first;
    for (int i = 0; i < 300; ++i) {
        // Asks for 9, 10 and 11 in turn, all past the last index of 8. The last six of nine rows
        // are indices 3 to 8, hence F3 to F8.
        const std::string name = battle.GetNPCFighterData(9 + i % 3).Name;
        seen.insert(name);
        if (i < 20) first.push_back(name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"F3", "F4", "F5", "F6", "F7", "F8"}));
    engine::Random::InitState(1234);
    // The recorded names came from ids 9, 10 and 11, yet asking for 9 alone repeats them: past the
    // roster the id has no influence on the draw.
    for (const std::string& name : first)
        EXPECT_EQ(battle.GetNPCFighterData(9).Name, name) << "the seed fixes the draw";
}

TEST_F(SeededDraws, AShortRosterDrawsAmongAllItsRowsAndRefusesNegativeIds) {
    const auto battle = Roster(2);
    std::set<std::string> seen;
    // Two rows are fewer than six, so the draw covers the whole roster and must not reach below
    // index 0.
    for (int i = 0; i < 100; ++i) seen.insert(battle.GetNPCFighterData(5).Name);
    EXPECT_EQ(seen, (std::set<std::string>{"F0", "F1"}));
    try {
        battle.GetNPCFighterData(-1);
        FAIL() << "expected an out-of-range error";
    } catch (const engine::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "id");
    }
    // Id 0 is not negative, so it passes the range check; the error comes from there being no row
    // to give.
    EXPECT_THROW(Roster(0).GetNPCFighterData(0), engine::InvalidOperationException);
}
