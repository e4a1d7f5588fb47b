// The designers' configuration assets in content/assets/, loaded through the resource
// catalogue with the game's own registration and parsers, checked against the rules the
// game relies on to be complete, playable and balanced.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "common/Enumerators.h"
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
#include "engine/resources/ResourceCatalogue.h"
#include "support/EngineFixture.h"

using Enumerators::NamePrefabAddressable;
using Enumerators::ReceptacleObjectType;

namespace {

// The catalogue's root and the directory listing of the first test both use this path, so the
// files that are counted are the files that are loaded.
const std::filesystem::path AssetRoot = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets";

// The price of the sword workbench's purchase spot on the square (content/README.md): the
// first purchase of the tutorial, paid from the starting coins.
constexpr int SwordWorkbenchPrice = 20;

// GoogleTest builds a new fixture for each test, so the assets are loaded afresh every time and no
// test sees another's changes. A load that fails in the constructor is recorded but does not stop
// the test body from running; an ASSERT_TRUE at the head of a test ends it before the pointers it
// names are dereferenced.
class ContentAssets : public testsupport::EngineTest {
protected:
    ContentAssets() {
        catalogue().SetAssetRoot(AssetRoot);
        // With zero completion frames a request is finished by the time LoadAssetAsync returns.
        // The constructor runs no frames between asking for an asset and reading it, so a higher
        // number here would make the isDone expectation in Load fail.
        catalogue().SetCompletionFrames(0);
        // Registration comes before the first Load, because the catalogue finds an asset by its
        // registered key.
        Data::RegisterConfigurationAssets(catalogue());
        standing = Load<Data::CharacteristicDataStanding>(Data::AssetKeys::CharacteristicDataStanding);
        starting = Load<Data::CharacteristicDataStarting>(Data::AssetKeys::CharacteristicDataStarting);
        products = Load<Data::ProductCharacteristicsData>(Data::AssetKeys::ProductCharacteristics);
        equipment = Load<Data::EquipmentCharacteristicsData>(Data::AssetKeys::EquipmentCharacteristicsData);
        game = Load<Data::GameData>(Data::AssetKeys::GameData);
        ui = Load<Data::UIData>(Data::AssetKeys::UIData);
        pools = Load<Data::PoolData>(Data::AssetKeys::PoolData);
        battle = Load<Data::BattleData>(Data::AssetKeys::BattleData);
        gym = Load<Data::GymBalanceData>(Data::AssetKeys::GymBalanceData);
        colors = Load<Data::ColorNPC>(Data::AssetKeys::ColorNPC);
    }

    static engine::ResourceCatalogue& catalogue() { return engine::ResourceCatalogue::Current(); }

    template <class T>
    static std::shared_ptr<T> Load(std::string_view key) {
        // The key arrives as a string_view and is copied into a std::string for the request. The
        // template argument must be the type registered for that key.
        auto request = catalogue().LoadAssetAsync<T>(std::string(key));
        // Load returns a value and is called from a constructor, and the ASSERT macros work in
        // neither place, so failures are only recorded here and a null asset can be returned.
        EXPECT_TRUE(request->isDone());
        auto asset = request->Result();
        EXPECT_NE(asset, nullptr) << key;
        return asset;
    }

    std::shared_ptr<Data::CharacteristicDataStanding> standing;
    std::shared_ptr<Data::CharacteristicDataStarting> starting;
    std::shared_ptr<Data::ProductCharacteristicsData> products;
    std::shared_ptr<Data::EquipmentCharacteristicsData> equipment;
    std::shared_ptr<Data::GameData> game;
    std::shared_ptr<Data::UIData> ui;
    std::shared_ptr<Data::PoolData> pools;
    std::shared_ptr<Data::BattleData> battle;
    std::shared_ptr<Data::GymBalanceData> gym;
    std::shared_ptr<Data::ColorNPC> colors;
};

TEST_F(ContentAssets, EveryFileIsOneRegisteredKeyAndEveryKeyHasItsFile) {
    // Just the file names of the top folder are gathered; directories are skipped, but a regular
    // file of any extension counts. A stray note or backup copy left beside the assets therefore
    // fails the comparison below.
    std::set<std::string> files;
    // Built-in resources live in folders of their own (UlmokSDK/Settings.json).
    for (const auto& entry : std::filesystem::directory_iterator(AssetRoot))
        if (entry.is_regular_file()) files.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (const std::string_view key : Data::AssetKeys::LoadOrder) {
        expected.insert(std::string(key) + ".json");
        // The optional must hold a value before it is dereferenced, hence the ASSERT. The file
        // name is the key with ".json" added, so renaming a key means renaming its file as well.
        const auto location = catalogue().Locate(key);
        ASSERT_TRUE(location.has_value()) << key;
        EXPECT_EQ(location->file, std::string(key) + ".json");
    }
    // Comparing whole sets works in both directions: a key without a file and a file without a key
    // each make them differ.
    EXPECT_EQ(files, expected);
    ASSERT_TRUE(standing && starting && products && equipment && game && ui && pools && battle && gym && colors);
}

TEST_F(ContentAssets, HoldersGiveEveryRecordItsHalves) {
    ASSERT_TRUE(standing && starting);
    const auto& constantBenches = standing->leveDataScriptable->BenchData;
    const auto& startingBenches = starting->levelDataJson->BenchData;
    // A bench is split into a constant row and a starting row. Equal sizes, together with exactly
    // one match for each constant row, leave no starting row over, given that the constant rows
    // have different names.
    EXPECT_EQ(startingBenches.size(), constantBenches.size());
    for (const auto& row : constantBenches) {
        EXPECT_TRUE(Enumerators::IsDefined(row.name));
        EXPECT_EQ(std::count_if(startingBenches.begin(), startingBenches.end(),
                                [&](const Data::BenchDataJson& saved) {
                                    // The starting half keeps the bench name as a plain number, so
                                    // the enumerator is cast to the same width for the comparison.
                                    // Renumbering the enumeration would break the link between the
                                    // two halves.
                                    return saved.idName == static_cast<std::uint16_t>(row.name);
                                }),
                  1)
            << "one starting row for bench " << Enumerators::ToString(row.name);
    }
    // The loop above compares the two lists with each other, so a bench missing from both would
    // pass it. Naming the five benches here closes that gap.
    for (const auto name :
         {Enumerators::InteractiveObjectName::WorkbenchSword, Enumerators::InteractiveObjectName::WorkbenchShield,
          Enumerators::InteractiveObjectName::TrainingApparatusBarbell,
          Enumerators::InteractiveObjectName::TrainingApparatusMakiwara,
          Enumerators::InteractiveObjectName::TrainingApparatusPunchingBag}) {
        EXPECT_TRUE(std::any_of(constantBenches.begin(), constantBenches.end(),
                                [&](const Data::BenchDataScriptable& row) { return row.name == name; }))
            << "the square's " << Enumerators::ToString(name) << " needs a bench row";
    }

    const auto& steps = starting->tutorialDataJson->Steps;
    ASSERT_EQ(steps.size(), 9u);
    // The position in the list must equal the numeric value of the step, from 0 to 8. Two swapped
    // rows fail even though all nine steps are present, and a new step needs both a row and a new
    // count above.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].name, static_cast<Enumerators::TutorialStep>(i));
        EXPECT_FALSE(steps[i].completed);
    }
    EXPECT_EQ(starting->npcData->FindValueOutOfRange(), "");
}

TEST_F(ContentAssets, StartingPlayerHasItsEquipmentAndCanBuyTheFirstWorkbench) {
    ASSERT_TRUE(starting && equipment && products && standing);
    const Data::PlayerDataJson& player = *starting->playerData;
    // The player's data holds only model ids. Each must lead to an equipment row; an empty
    // optional means that the id has none.
    EXPECT_TRUE(equipment->GetEquipmentSword(player.IdModelSword).has_value());
    EXPECT_TRUE(equipment->GetEquipmentShield(player.IdModelShield).has_value());
    EXPECT_GE(player.PlayerCurrentCoin, SwordWorkbenchPrice);
    EXPECT_GT(player.PlayerBackpackSize, 0);
    EXPECT_GT(player.Health, 0.0f);
    // At exactly 0.5 the return to idle falls at time zero, the lowest value that works. A
    // protection time of 0.4 would put it at -0.1 s.
    EXPECT_GE(player.ProtectionTime, 0.5f) << "a dodge returns to idle 0.5 s before the protection time";
    EXPECT_GE(standing->playerData->FactorHealthShield, 1);
}

TEST_F(ContentAssets, ProductsAreSoldAndWornAtEveryFameLevelFromTheStart) {
    ASSERT_TRUE(starting && equipment && products);
    const int fame = starting->playerData->FameLevel;
    for (const auto type : {ReceptacleObjectType::Sword, ReceptacleObjectType::Shield}) {
        SCOPED_TRACE(Enumerators::ToString(type));
        const auto& list = type == ReceptacleObjectType::Sword ? products->Sword : products->Shield;
        ASSERT_FALSE(list.empty());
        // Ascending order is what makes front() the lowest level and the last row the highest, as
        // the following expectations assume. Rows of equal level still count as sorted.
        EXPECT_TRUE(
            std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.level < b.level; }));
        // Fame never falls, so a start at or above the first row never reaches the fallback
        // that hands out the last (highest) row for a level below the first.
        EXPECT_GE(fame, list.front().level);
        // The lookup must agree that a new game starts on the first row. A starting fame high
        // enough to select a later row passes the bound above but fails here.
        EXPECT_EQ(products->GetProductByLevel(fame, type).level, list.front().level);
        for (const auto& row : list) {
            EXPECT_GE(row.price, 1) << row.name;
            // The two values are compared as integers, so matching enumerators must keep the same
            // number on both sides.
            EXPECT_EQ(static_cast<int>(row.prefab), static_cast<int>(type)) << row.name;
            // The idMod of a product is the key into the equipment table, and the type decides
            // which of the two tables is searched.
            const auto worn = type == ReceptacleObjectType::Sword ? equipment->GetEquipmentSword(row.idMod)
                                                                  : equipment->GetEquipmentShield(row.idMod);
            EXPECT_TRUE(worn.has_value()) << "equipment row for product " << row.name;
        }
    }
    EXPECT_FALSE(equipment->Sword.empty());
    EXPECT_FALSE(equipment->Shield.empty());
}

TEST_F(ContentAssets, AFirstHealthUpgradeIsAffordableAfterLosingTheFirstDuel) {
    ASSERT_TRUE(starting && gym);
    const Data::PlayerDataJson& player = *starting->playerData;
    // The first duel pays nothing when it is lost; the tutorial's first sales only add to this.
    const int coinsAfterFirstDuel = player.PlayerCurrentCoin - SwordWorkbenchPrice;
    // The limit for the starting fame level must lie strictly above the health already added; if
    // they were equal, there would be no room for an upgrade.
    EXPECT_GT(gym->Health.GetLimit(player.FameLevel), player.AddedHealth) << "a health row at the starting level";
    // The cost is looked up by the health already added. With 50 starting coins, say, 50 - 20
    // leaves 30, so the first upgrade may cost at most 30.
    EXPECT_LE(gym->Health.GetCost(player.AddedHealth), coinsAfterFirstDuel);
    EXPECT_GT(gym->Health.step, 0);
    for (const Data::GymBalance* table : {&gym->Attack, &gym->Defense, &gym->Health}) {
        ASSERT_FALSE(table->Balances.empty());
        EXPECT_GT(table->step, 0);
        // Starting at 1 lets each row be compared with the one before it. Limits and levels must
        // both rise strictly, so a repeated value fails, while a table with a single row has
        // nothing to compare and passes.
        for (std::size_t i = 1; i < table->Balances.size(); ++i) {
            EXPECT_GT(table->Balances[i].limit, table->Balances[i - 1].limit);
            EXPECT_GT(table->Balances[i].level, table->Balances[i - 1].level);
        }
    }
}

TEST_F(ContentAssets, ArenaRosterFitsTheBattleRules) {
    ASSERT_TRUE(battle && standing && starting);
    EXPECT_NE(battle->RepetitionFighterStatesMax, 1);
    ASSERT_GE(battle->MaxNumberOpponent(), 6);
    // Despite its name, AttackSpeed serves here as a time: the delay between the start of an
    // attack and its blow. One value covers the whole roster, so raising it can break the fighter
    // with the shortest AttackDuration.
    const float blowDelay = standing->npcData->AttackSpeed;
    for (const auto& fighter : battle->npcFighterData()) {
        SCOPED_TRACE(fighter.Name);
        // The next decision comes AttackDuration + 0.5 s after an attack starts; the blow must land first.
        EXPECT_LT(blowDelay, fighter.AttackDuration + 0.5f);
        // For the timing above, an AttackDuration of 1.0 puts the next decision at 1.5 s, and a
        // blow delay of 1.5 already fails because the bound is strict.
        EXPECT_GE(fighter.Exp, 1);
        EXPECT_LE(fighter.Exp, 3) << "experience rewards stay small";
        EXPECT_GT(fighter.Health, 0.0f);
        EXPECT_GE(fighter.Money, 0);
        EXPECT_TRUE(Enumerators::IsDefined(fighter.Archetype));
        // IdColor is a reference into the colour asset, found by searching for the id and not by
        // position, so the colour rows may be reordered freely.
        EXPECT_TRUE(std::any_of(colors->colors().begin(), colors->colors().end(),
                                [&](const Data::ColorType& c) { return c.id == fighter.IdColor; }));
    }
    // IdNPC counts from zero, so the comparison is strict: in a roster of 6 the last valid value
    // is 5.
    EXPECT_LT(starting->npcData->IdNPC, battle->MaxNumberOpponent());
    EXPECT_GE(battle->CooldownAttack, 0.0f);
}

TEST_F(ContentAssets, GameTuningAndLookUpTablesAreComplete) {
    ASSERT_TRUE(game && colors && ui);
    EXPECT_FALSE(game->playerUpgrades().empty());
    for (const auto& row : game->playerUpgrades()) EXPECT_GT(row.NumberNextLevel, 0);
    // Bounding the larger of the two values bounds both.
    EXPECT_LT(std::max(game->FoldingScreenSpeed(), game->DelayBeforeTransitionLevels()), 1.0f);
    const Data::JoystickData joystick = game->joystickData();
    // These four values are compared exactly, not within a range, so a change to the joystick
    // tuning in the asset has to be repeated here.
    EXPECT_EQ(joystick.JoystickSensitivity, 0.01f);
    EXPECT_EQ(joystick.JoystickMaxMagnitude, 1.0f);
    EXPECT_EQ(joystick.MaxDistansStick, 100.0f);
    EXPECT_EQ(joystick.BeginningMoveSmallStick, 10.0f);
    EXPECT_FALSE(colors->colors().empty());
    EXPECT_FALSE(colors->materials().empty());
    EXPECT_FALSE(ui->coliseumPopupData().Massage.empty());
    EXPECT_FALSE(ui->gymPopupData().MassageBarbell.empty());
    EXPECT_FALSE(ui->gymPopupData().MassageMakiwara.empty());
    EXPECT_FALSE(ui->gymPopupData().MassagePunchingBag.empty());
}

TEST_F(ContentAssets, PoolsHoldWhatTheSquareCanHold) {
    ASSERT_TRUE(pools && standing && starting);
    // Pairs a pool key with the class name that its row must carry. The name is text in the asset,
    // so the compiler cannot notice when a class is renamed.
    struct Expected {
        NamePrefabAddressable key;
        const char* wrapper;
    };
    for (const Expected& expected : {Expected{NamePrefabAddressable::Material, "General.ReceptacleObject"},
                                     Expected{NamePrefabAddressable::Coin, "General.ReceptacleObject"},
                                     Expected{NamePrefabAddressable::Sword, "General.ProductReceptacleObject"},
                                     Expected{NamePrefabAddressable::Shield, "General.ProductReceptacleObject"},
                                     Expected{NamePrefabAddressable::Message, "General.QuickMessageItem"}}) {
        SCOPED_TRACE(Enumerators::ToString(expected.key));
        // Exactly one row per key keeps GetDataByName unambiguous; with two rows, the values
        // tested below might not be those of the row a reader has in mind.
        const auto rows = std::count_if(pools->PoolObjs.begin(), pools->PoolObjs.end(),
                                        [&](const Data::PoolObj& row) { return row.NamePrefab == expected.key; });
        EXPECT_EQ(rows, 1);
        const Data::PoolObj row = pools->GetDataByName(expected.key);
        EXPECT_EQ(row.TypePoolItem, expected.wrapper);
        EXPECT_FALSE(row.NameSection.empty());
        // The stock must start strictly above its minimal amount; equal numbers fail.
        EXPECT_GT(row.Count, row.MinimalAmount);
        EXPECT_GT(row.CreateAdditional, 0);
    }
    // Every pool row's key must have a template, or start-up waits for it for ever; only
    // the five goods and message keys are used.
    EXPECT_EQ(pools->PoolObjs.size(), 5u);

    // Materials for all benches come from one pool, so their volumes add up, while products take
    // the largest single bench. With a backpack of 5, material volumes 10 and 10 and product
    // volumes 6 and 8, materialRoom is 5 + 10 + 10 = 25 and productRoom is max(5, 11, 13) = 13.
    int materialRoom = starting->playerData->PlayerBackpackSize;
    int productRoom = starting->playerData->PlayerBackpackSize;
    for (const auto& bench : standing->leveDataScriptable->BenchData) {
        materialRoom += bench.receptacleVolumeForMaterials;
        productRoom =
            std::max(productRoom, starting->playerData->PlayerBackpackSize + bench.receptacleVolumeForProducts);
    }
    EXPECT_GE(pools->GetDataByName(NamePrefabAddressable::Material).Count, materialRoom);
    // The same productRoom is required of the sword pool and of the shield pool separately; the
    // two do not share stock.
    EXPECT_GE(pools->GetDataByName(NamePrefabAddressable::Sword).Count, productRoom);
    EXPECT_GE(pools->GetDataByName(NamePrefabAddressable::Shield).Count, productRoom);
    // A workbench purchase flies 10 coins; a sale flies one coin per price unit.
    int dearest = 0;
    for (const auto& row : products->Sword) dearest = std::max(dearest, row.price);
    for (const auto& row : products->Shield) dearest = std::max(dearest, row.price);
    // Room for one workbench purchase and four sales at the highest price in flight together: with
    // a dearest product of 5 coins that is 10 + 4 * 5 = 30. Raising a price in the product asset
    // can therefore call for a larger coin pool.
    EXPECT_GE(pools->GetDataByName(NamePrefabAddressable::Coin).Count, 10 + 4 * dearest);
}

} // namespace
