// Storage points, receptacles and racks: stock in and out, handing out objects, the slot
// ring, racks and coin tables, and restoring storage points from saved (also damaged or
// tampered) level rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "square/level/LevelFixture.h"

namespace leveltest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The availability queries return float, so an unlimited stock or unlimited space can be reported
// as infinity and still be compared with ordinary amounts.
constexpr float Infinity = std::numeric_limits<float>::infinity();

// One move of stock against a receptacle with a given capacity and starting stock. When the move
// is refused, expectedStock equals the starting stock.
struct StockCase {
    const char* name;
    int capacity;
    int stock;
    bool take; // true: ToTake (stock in), false: ToGive (stock out)
    int count;
    int expectedStock;
    const char* error; // nullptr: no log line
};

class StockTest : public testsupport::EngineTest, public ::testing::WithParamInterface<StockCase> {};

// The receptacle is built with no parent transform and no slots, so only the counter is at work
// here and no level has to be booted. Both branches at the end check the log, so an accepted move
// that logs something fails as well.
TEST_P(StockTest, StockChangesOnlyWithinCapacityAndStock) {
    const StockCase& c = GetParam();
    General::ReceptacleUnidirectional receptacle(c.capacity, {}, {}, ReceptacleObjectType::Material, c.stock);
    if (c.take)
        receptacle.ToTakeReceptacleObject(c.count);
    else
        receptacle.ToGiveReceptacleObject(c.count);
    EXPECT_EQ(receptacle.InStock, c.expectedStock);
    if (c.error)
        EXPECT_THAT(Errors(), ElementsAre(c.error));
    else
        EXPECT_THAT(Errors(), IsEmpty());
}

// A value of -1 means unlimited, separately for capacity and for stock. A move is taken whole or
// refused whole: with capacity 5 and stock 3, adding 3 would make 6, so the stock stays 3 and is
// not topped up to 5. Unlimited capacity simply adds, 3 + 100 = 103. An unlimited stock stays at
// -1 in both directions, even when 9 are added against a capacity of 5.
INSTANTIATE_TEST_SUITE_P(Receptacle, StockTest,
                         ::testing::Values(StockCase{"InToTheBrim", 5, 3, true, 2, 5, nullptr},
                                           StockCase{"InBeyondCapacity", 5, 3, true, 3, 3, "Little storage space"},
                                           StockCase{"InUnlimitedCapacity", -1, 3, true, 100, 103, nullptr},
                                           StockCase{"InUnlimitedSource", 5, -1, true, 9, -1, nullptr},
                                           StockCase{"OutAll", 5, 3, false, 3, 0, nullptr},
                                           StockCase{"OutMoreThanStock", 5, 2, false, 3, 2, "Not enough objects"},
                                           StockCase{"OutOfUnlimitedSource", -1, -1, false, 50, -1, nullptr}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(StorageQueries, UnlimitedCasesReportInfinity) {
    General::StorekeeperView unlimited("a",
                                       General::ReceptacleUnidirectional(-1, {}, {}, ReceptacleObjectType::Material,
                                                                         -1),
                                       StorekeeperType::ToGive);
    EXPECT_EQ(unlimited.GetAvailableNumberObjects(), Infinity);
    EXPECT_EQ(unlimited.GetAvailableReceptacleSpace(), Infinity);
    General::StorekeeperView bounded("b", General::ReceptacleUnidirectional(6, {}, {}, ReceptacleObjectType::Sword, 4),
                                     StorekeeperType::ToTake);
    // Free space is capacity minus stock, here 6 - 4 = 2.
    EXPECT_EQ(bounded.GetAvailableNumberObjects(), 4.0f);
    EXPECT_EQ(bounded.GetAvailableReceptacleSpace(), 2.0f);
    EXPECT_EQ(bounded.GetTypeReceptacle(), ReceptacleObjectType::Sword);
    EXPECT_EQ(bounded.StorekeeperType(), StorekeeperType::ToTake);
}

TEST(StorageQueries, CreateIdMakesALowerCaseHyphenatedGuid) {
    General::StorekeeperView storage;
    storage.CreateId();
    const std::string first = storage.GetId();
    // A hyphenated GUID has 32 hex digits in groups of 8, 4, 4, 4 and 12, which with four hyphens
    // makes 36 characters and puts the hyphens at indexes 8, 13, 18 and 23. The casts to unsigned
    // char are needed because the character tests are undefined for negative char values.
    ASSERT_EQ(first.size(), 36u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(first[i], '-');
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(first[i])) &&
                        !std::isupper(static_cast<unsigned char>(first[i])));
    }
    // A second call replaces the id with a new one, so calling it on a storage that has already
    // been saved would part it from its row, which is found by id.
    storage.CreateId();
    EXPECT_NE(storage.GetId(), first);
}

using StorageTest = LevelTest;

TEST_F(StorageTest, AnUnlimitedSourceHandsOutFreshObjectsAtItsFirstSlotAndStoresNone) {
    Boot();
    General::StorekeeperView& supply = Storage(SupplyId);
    auto& receptacle = supply.GetReceptacle();
    const engine::Transform* slot0 = receptacle.WarehousePlaces().front().Get();
    // Each round asks for one piece in two steps: the storage view lowers the count, which has no
    // effect on an unlimited stock, and the receptacle then hands out the object. Three rounds
    // show that every piece appears at the first slot, because handing out does not move the slot
    // cursor.
    for (int i = 0; i < 3; ++i) {
        supply.GiveReceptacleObject(1);
        auto piece = receptacle.GetReceptacleObject(ReceptacleObjectType::Material);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->gameObject().activeSelf());
        EXPECT_EQ(piece->transform().parent(), receptacle.receptacle());
        EXPECT_EQ(piece->transform().position(), slot0->position());
        EXPECT_EQ(piece->ReceptacleObjectType(), ReceptacleObjectType::Material);
    }
    EXPECT_EQ(receptacle.InStock, -1);
    // ThereAreObjects speaks of stored objects, so it is false for a source that can still supply.
    // The same holds for saving: nothing is stored, so no entries are written.
    EXPECT_FALSE(supply.ThereAreObjects());
    EXPECT_EQ(receptacle.WarehousePlaceItem(), 0);
    EXPECT_THAT(supply.GetReceptacleData().idMod, IsEmpty());
}

// A wrong type has two effects that callers must expect: the error line is logged and the call
// throws instead of returning null.
TEST_F(StorageTest, AskingForAnotherTypeLogsAndIsANullReference) {
    Boot();
    EXPECT_THROW(Storage(SupplyId).GetReceptacle().GetReceptacleObject(ReceptacleObjectType::Coin),
                 engine::NullReferenceException);
    EXPECT_THAT(Errors(), ElementsAre("Request for an object of the wrong type"));
}

TEST_F(StorageTest, SlotsFormARingAndTakingBackStepsTheCursorBack) {
    Boot();
    auto& receptacle = Storage(SwordTableId).GetReceptacle();
    // Three slots of the six, to see the wrap.
    std::vector<engine::Ref<engine::Transform>> places(receptacle.WarehousePlaces().begin(),
                                                       receptacle.WarehousePlaces().begin() + 3);
    // Capacity is unlimited and the stock starts at 0, so only the slot cursor decides where
    // things go. The places are a copy of the table's first three slots.
    General::ReceptacleUnidirectional ring(-1, engine::Ref<engine::Transform>(receptacle.receptacle()), places,
                                           ReceptacleObjectType::Coin, 0);
    ring.Init();
    std::vector<const engine::Transform*> used;
    std::vector<std::shared_ptr<General::ReceptacleObject>> coins;
    // The slot is read before the coin is stored, because storing moves the cursor on. Four coins
    // over three slots use 0, 1, 2 and then 0 again, which leaves the cursor at 1.
    for (int i = 0; i < 4; ++i) {
        used.push_back(ring.GetWarehousePlace());
        coins.push_back(pool().GetPoolObj<General::ReceptacleObject>(Enumerators::NamePrefabAddressable::Coin));
        ring.SetReceptacleObject(coins.back());
    }
    EXPECT_THAT(used, ElementsAre(places[0].Get(), places[1].Get(), places[2].Get(), places[0].Get()));
    EXPECT_EQ(ring.WarehousePlaceItem(), 1);
    // Objects come back last in, first out: the fourth coin is returned and the cursor steps from
    // 1 to 0, so the slot it left is the next one to be filled.
    auto last = ring.GetReceptacleObject(ReceptacleObjectType::Coin);
    EXPECT_EQ(last, coins[3]);
    EXPECT_EQ(ring.StorageObjects().size(), 3u);
    EXPECT_EQ(ring.WarehousePlaceItem(), 0);
    // Passing false steps the cursor back by one. From 0 it wraps to the last of the three slots,
    // index 2.
    ring.SetNumberWarehousePlaceItem(false);
    EXPECT_EQ(ring.WarehousePlaceItem(), 2);
    // Coins carry no model, so their id is 0. An index past the stored objects, here 7 with three
    // coins, also gives 0 and does not fail.
    EXPECT_EQ(ring.GetIdMod(0), 0);
    EXPECT_EQ(ring.GetIdMod(7), 0);
}

TEST_F(StorageTest, TakingWithStockButNoStoredObjectsYieldsAFreshObjectAndLeavesTheStock) {
    Boot();
    General::StorekeeperView& output = Storage(SwordProductId);
    // Taking by count raises only the number. Counted stock and stored objects are changed by
    // separate calls, so a receptacle can count 2 and hold none; asking it for an object then
    // makes a new one and leaves the count at 2.
    output.TakeReceptacleObject(2);
    auto product = output.GetReceptacle().GetReceptacleObject(ReceptacleObjectType::Sword);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(output.GetAvailableNumberObjects(), 2.0f);
    // A product made without characteristics (the default templates carry no model set).
    EXPECT_EQ(std::dynamic_pointer_cast<General::ProductReceptacleObject>(product)->Cost(), 0);
}

TEST_F(StorageTest, ARackWithStockButNoObjectsHasNoGoodsAndACoinOnAFullTableIsStoredButNotCounted) {
    Boot();
    General::NPCInteractiveObject& rack = Rack(InteractiveObjectName::WorkbenchSword);
    // The count rises to 1 with no object behind it. ThereAreGoods looks at the objects, so it
    // stays false until one is set on the next step.
    rack.GetRack()->TakeReceptacleObject(1);
    EXPECT_FALSE(rack.ThereAreGoods());
    rack.GetRack()->GetReceptacle().SetReceptacleObject(
        pool().GetPoolObj<General::ReceptacleObject>(Enumerators::NamePrefabAddressable::Sword));
    EXPECT_TRUE(rack.ThereAreGoods());
    // GetProduct changes both sides: the object leaves the rack and the count falls from 1 to 0.
    auto product = rack.GetProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_FALSE(rack.ThereAreGoods());
    EXPECT_EQ(rack.GetRack()->GetAvailableNumberObjects(), 0.0f);

    General::StorekeeperView& table = *rack.GetTable();
    // With room for a single coin, the second one below goes over the limit.
    table.GetReceptacle().SetReceptacleSize(1);
    engine::Transform* first = rack.GetPlaceForMoney();
    rack.TakeCoin(pool().GetPoolObj<General::ReceptacleObject>(Enumerators::NamePrefabAddressable::Coin));
    EXPECT_THAT(Errors(), IsEmpty());
    // Storing a coin moves the cursor, so the next coin is sent to another slot.
    EXPECT_NE(rack.GetPlaceForMoney(), first);
    // The count refuses this coin and logs, yet the object is still stored. The table ends with a
    // count of 1 and two objects, so the two numbers must not be taken as equal.
    rack.TakeCoin(pool().GetPoolObj<General::ReceptacleObject>(Enumerators::NamePrefabAddressable::Coin));
    EXPECT_THAT(Errors(), ElementsAre("Little storage space"));
    EXPECT_EQ(table.GetAvailableNumberObjects(), 1.0f);
    EXPECT_EQ(table.GetReceptacle().StorageObjects().size(), 2u);
    EXPECT_EQ(rack.GetTypeRack(), StorekeeperType::ToTake);
}

TEST_F(StorageTest, ShowingARackWithAnimationShakesItsScaleBackToWhereItWas) {
    Boot();
    General::NPCInteractiveObject& rack = Rack(InteractiveObjectName::WorkbenchSword);
    // The scale is read before the animation starts, since later readings may fall in the middle
    // of the shake.
    const glm::vec3 scale = rack.transform().localScale();
    rack.SetActive(true, true);
    RunFrames(6);
    EXPECT_NE(rack.transform().localScale(), scale);
    // After 26 frames in all the shake must be over. The comparison is exact, so the animation has
    // to end on the starting scale itself and not merely near it.
    RunFrames(20);
    EXPECT_EQ(rack.transform().localScale(), scale);
    EXPECT_TRUE(rack.gameObject().activeSelf());
}

TEST_F(StorageTest, SavingAStockAboveTheStoredObjectsWritesZeroForEachMissingOne) {
    // Must be set before Boot, which builds the level.
    withModels = true;
    Boot();
    General::StorekeeperView& rackStorage = *Rack(InteractiveObjectName::WorkbenchSword).GetRack();
    auto sword = pool().GetPoolObj<General::ProductReceptacleObject>(Enumerators::NamePrefabAddressable::Sword);
    sword->Activation({Data::ProductCharacteristics{"x", 4, Enumerators::NamePrefabAddressable::Sword, 7, 5}});
    // Setting an object does not raise the count; the count of 3 comes from the next line. The
    // saved row has one entry for each counted item: the stored sword gives its model id 4, and
    // the two items without an object give 0.
    rackStorage.GetReceptacle().SetReceptacleObject(sword);
    rackStorage.TakeReceptacleObject(3);
    EXPECT_THAT(rackStorage.GetReceptacleData().idMod, ElementsAre(4, 0, 0));
    EXPECT_EQ(sword->Cost(), 7);
}

// Restoring storage points from saved rows: the stock is what was actually made.
struct RestoreCase {
    const char* name;
    // The storage point as the level would configure it, including the stock it starts with before
    // the saved row is applied.
    Content::Site::StorageDesc desc;
    const char* idMod; // the saved row's entries, JSON
    int expectedStock;
    std::vector<int> expectedIds; // model ids of the stored objects, in order
    std::vector<std::string> errors;
};

class RestoreTest : public LevelTest, public ::testing::WithParamInterface<RestoreCase> {};

// The id must match the one in the saved row that the tests write, or the row would not reach this
// storage.
Content::Site::StorageDesc StorageOf(ReceptacleObjectType type, int capacity, int stock) {
    return {"restored", "restored", StorekeeperType::ToTake, type, capacity, stock, 6, {10, 0, 10}};
}

TEST_P(RestoreTest, TheStockIsTheNumberOfObjectsMadeWithinTheCapacity) {
    const RestoreCase& c = GetParam();
    withModels = true;
    // Both the extra storage and the saved row have to be in place before Boot, because the level
    // restores its storages while it starts.
    extraStorages.push_back(c.desc);
    // The entries are pasted into the JSON as they are, so idMod has to be a complete array
    // literal.
    WriteLevelSave(std::string(R"({"BenchData":[],"ReceptacleData":[{"id":"restored","idMod":)") + c.idMod + "}]}");
    Boot();
    General::StorekeeperView& storage = Storage("restored");
    EXPECT_FALSE(storage.IsRestoring());
    // An unlimited storage keeps -1 here. The size check at the end turns that into 0, because
    // such a source saves no entries.
    EXPECT_EQ(storage.GetReceptacle().InStock, c.expectedStock);
    std::vector<int> ids;
    for (const auto& object : storage.GetReceptacle().StorageObjects()) {
        ids.push_back(object->GetCurrentIdMod());
        EXPECT_TRUE(object->gameObject().activeSelf());
        EXPECT_EQ(object->transform().parent(), storage.GetReceptacle().receptacle());
    }
    EXPECT_EQ(ids, c.expectedIds);
    // The whole list is compared, so a case with no expected errors also demands a silent restore.
    EXPECT_EQ(Errors(), c.errors);
    // What it saves now is what it holds.
    EXPECT_EQ(storage.GetReceptacleData().idMod.size(), static_cast<std::size_t>(std::max(c.expectedStock, 0)));
}

// Saved entries replace the starting stock and are not added to it: a stock of 2 with three
// entries gives 3, not 5. An empty row leaves the 2 counted but makes no objects. Five entries
// against a capacity of 3 make three objects and log once, not once for each surplus entry. An
// unknown model id is logged and passed over, so [2,99,4] still restores 2 and 4.
INSTANTIATE_TEST_SUITE_P(
    Rows, RestoreTest,
    ::testing::Values(
        RestoreCase{
            "EmptyRowKeepsTheConfiguredStock", StorageOf(ReceptacleObjectType::Material, 5, 2), "[]", 2, {}, {}},
        RestoreCase{"SavedCountIncludesTheStartingStock",
                    StorageOf(ReceptacleObjectType::Material, 5, 2),
                    "[0,0,0]",
                    3,
                    {0, 0, 0},
                    {}},
        RestoreCase{
            "UnlimitedSourceStaysUnlimited", StorageOf(ReceptacleObjectType::Material, -1, -1), "[0,0]", -1, {}, {}},
        RestoreCase{"MoreEntriesThanCapacity",
                    StorageOf(ReceptacleObjectType::Material, 3, 0),
                    "[0,0,0,0,0]",
                    3,
                    {0, 0, 0},
                    {"Little storage space"}},
        RestoreCase{
            "ProductsKeepTheirModels", StorageOf(ReceptacleObjectType::Sword, 5, 0), "[2,6,3]", 3, {2, 6, 3}, {}},
        RestoreCase{"UnknownModelIdIsSkipped",
                    StorageOf(ReceptacleObjectType::Shield, 5, 0),
                    "[2,99,4]",
                    2,
                    {2, 4},
                    {"[StorekeeperView] There is no product with the model id 99"}},
        RestoreCase{"UnlimitedCapacityTakesEverything",
                    StorageOf(ReceptacleObjectType::Coin, -1, 0),
                    "[0,0,0,0,0,0,0,0]",
                    8,
                    {0, 0, 0, 0, 0, 0, 0, 0},
                    {}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(StorageTest, InitWithASizeSetsTheCapacityBeforeRestoring) {
    // Eight entries fit only if the larger capacity is set first. With the storage's own 5, the
    // restore would stop short and log an error.
    WriteLevelSave(R"({"BenchData":[],"ReceptacleData":[{"id":"sword-material","idMod":[0,0,0,0,0,0,0,0]}]})");
    Boot();
    // The bench row gives 10 (the storage's own capacity is 5).
    EXPECT_EQ(Storage(SwordMaterialId).GetAvailableNumberObjects(), 8.0f);
    EXPECT_EQ(Storage(SwordMaterialId).GetAvailableReceptacleSpace(), 2.0f);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(StorageTest, ADamagedLevelSaveStartsTheLevelFromItsNewGameHalf) {
    // The row is valid JSON with a string where a number belongs. The level must still come up
    // initialised, with the table empty.
    WriteLevelSave(R"({"BenchData":[],"ReceptacleData":[{"id":"sword-table","idMod":["x"]}]})");
    Boot();
    EXPECT_EQ(Storage(SwordTableId).GetAvailableNumberObjects(), 0.0f);
    EXPECT_TRUE(level().IsInit());
}

// A restore that empties a pool waits for the pool's own top-up, keeps the entries still
// waiting in what it saves, and never holds start-up.
TEST_F(StorageTest, ARestoreWhosePoolRunsDryWaitsForTheTopUp) {
    // A capacity of 200 keeps the space limit out of the way of the 100 entries, so only the pool
    // can hold the restore back.
    extraStorages.push_back(StorageOf(ReceptacleObjectType::Material, 200, 0));
    std::string entries = "[0";
    for (int i = 1; i < 100; ++i) entries += ",0";
    entries += "]";
    WriteLevelSave(R"({"BenchData":[],"ReceptacleData":[{"id":"restored","idMod":)" + entries + "}]}");
    // Top-ups of material arrive late.
    engine::ResourceCatalogue::Current().SetCompletionFrames("Material", 20);
    Boot();
    General::StorekeeperView& storage = Storage("restored");
    // Boot has returned although the restore is still running. If it had already finished, the
    // checks below would show nothing, hence the assert.
    ASSERT_TRUE(storage.IsRestoring());
    EXPECT_LT(storage.GetAvailableNumberObjects(), 100.0f);
    // The row counts the objects already made plus the entries still waiting, so a save taken in
    // the middle of a restore loses nothing.
    EXPECT_EQ(storage.GetReceptacleData().idMod.size(), 100u);
    // The limit makes a restore that never finishes fail the test instead of hanging it.
    ASSERT_TRUE(RunUntil([&] { return !storage.IsRestoring(); }, 600));
    EXPECT_EQ(storage.GetAvailableNumberObjects(), 100.0f);
    EXPECT_EQ(storage.GetReceptacle().StorageObjects().size(), 100u);
    EXPECT_EQ(storage.GetReceptacleData().idMod.size(), 100u);
    // The empty pool may be reported any number of times while the restore waits, but no other
    // error is allowed.
    for (const std::string& error : Errors()) EXPECT_EQ(error, "[PoolController]: Missing objects in the pool");
}

} // namespace
} // namespace leveltest
