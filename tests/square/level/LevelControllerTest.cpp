// The level controller with the square and the arena: creation, switching, anchors and
// spawns, the level record (registration, saving, purchases across a restart), barriers
// and the square's place look-ups.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "square/level/LevelFixture.h"

namespace leveltest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the order of the rows, because the tests compare the order of the record as well as its
// content.
std::vector<std::string> Ids(const std::vector<Data::ReceptacleDataJson>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.id);
    return ids;
}

// A file that cannot be opened gives an empty text and no error, so a search in it finds nothing
// and the calling test fails there.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using LevelControllerTest = LevelTest;

TEST_F(LevelControllerTest, CreatesBothLevelsUnderPoolLevelAndShowsOnlyTheSquareAtTheFirstSwitch) {
    Boot();
    ASSERT_TRUE(level().IsInit());
    ASSERT_NE(level().PoolLevel(), nullptr);
    EXPECT_EQ(level().PoolLevel()->gameObject().name(), "[PoolLevel]");
    ASSERT_EQ(level().Levels().size(), 2u);
    auto* arena = level().GetLevel<General::ArenaColiseumPresenter>();
    ASSERT_NE(arena, nullptr);
    // The arena can be asked for by its class or by its interface, and both look-ups must lead to
    // the same object.
    EXPECT_EQ(level().GetLevel<Managers::Interfaces::IArenaLevel>(), arena);
    EXPECT_TRUE(present().IsActive());
    EXPECT_FALSE(arena->IsActive());
    EXPECT_EQ(&view().transform().parent()->gameObject(), &level().PoolLevel()->gameObject());
    EXPECT_EQ(level().ActiveLevel(), static_cast<Managers::Interfaces::ILevel*>(&present()));

    // The switch must hide one level and show the other, and the spawn and camera look-ups must
    // follow: the names without a number belong to the arena, while the square's carry an index.
    level().ActivationLevelFor(Enumerators::AppState::InGameArena);
    EXPECT_FALSE(present().IsActive());
    EXPECT_TRUE(arena->IsActive());
    EXPECT_EQ(level().GetPointSpawnFighter()->gameObject().name(), "PosNPCSpawn");
    EXPECT_EQ(level().GetPosPlayerSpawn<Managers::Interfaces::IArenaLevel>()->gameObject().name(), "PosPlayerSpawn");
    EXPECT_EQ(level().GetCameraAnchor()->gameObject().name(), "CameraPos");
    level().ActivationLevelFor(Enumerators::AppState::InGameSquare);
    EXPECT_TRUE(present().IsActive());
    EXPECT_FALSE(arena->IsActive());
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(LevelControllerTest, TheArenaIsHiddenRightAfterCreationBeforeAnySwitch) {
    engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
    // With no completion delay the factory's task should finish within the ten frames allowed
    // below. The app is not booted here, so no level switch can be what hides the arena.
    catalogue.SetCompletionFrames(0);
    Content::RegisterArenaColiseum(catalogue);
    // The parent is an empty reference: the factory must be able to create the arena without the
    // controller's pool object.
    auto task = General::ArenaColiseumPresenter::Factory()(engine::Ref<engine::Transform>());
    RunUntil([&] { return task.IsCompleted(); }, 10);
    std::shared_ptr<Managers::Interfaces::IArenaLevel> arena = task.GetResult();
    ASSERT_NE(arena, nullptr);
    EXPECT_FALSE(static_cast<General::ArenaColiseumPresenter&>(*arena).IsActive());
}

TEST_F(LevelControllerTest, AMissingLevelLeavesAnEmptyPlaceAndItsActivationLogs) {
    gameplay = std::make_shared<LevelGameplay>();
    gameplay->level = std::make_unique<LevelController>(); // no arena factory
    engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
    catalogue.SetAssetRoot(AssetRoot);
    Data::RegisterConfigurationAssets(catalogue);
    Content::RegisterPoolTemplates(catalogue);
    // No "SquareLevel" either.
    Managers::GameClient::Install(std::make_unique<LevelClient>(gameplay));
    Content::BuildMainApp(world());
    // Start-up has to reach the square state even though neither level could be made; the missing
    // levels show up as a logged error and a null active level.
    ASSERT_TRUE(RunUntil([&] { return gameplay->CurrentState() == Enumerators::AppState::InGameSquare; }, 300));
    EXPECT_TRUE(level().IsInit());
    EXPECT_THAT(Errors(), ElementsAre("[LevelController] [GetCameraAnchor] No such level"));
    EXPECT_EQ(level().ActiveLevel(), nullptr);
    // The log is emptied so that the next check sees one message. The two differ: "No such level"
    // comes from start-up, "No active level" from asking for the anchor when nothing is active.
    ClearLog();
    EXPECT_FALSE(level().GetCameraAnchor());
    EXPECT_THAT(Errors(), ElementsAre("[LevelController] [GetCameraAnchor] No active level"));
}

// A square whose set-up fails ends the creation there: the controller never reports ready
// (start-up waits, with the error logged) and the half-made square goes cleanly at the end.
TEST_F(LevelControllerTest, AFailingSquareSetUpLeavesTheControllerNotReady) {
    // The flag makes the spot's initialisation fail, which stands for any error in the middle of
    // setting up the square.
    TestSpot::failInit = true;
    Start();
    // Sixty frames, about a second, give start-up time to become ready if it wrongly went on after
    // the error.
    RunFrames(60);
    EXPECT_FALSE(level().IsInit());
    EXPECT_EQ(gameplay->CurrentState(), Enumerators::AppState::Unknown);
    EXPECT_THAT(Errors(), ElementsAre("the spot cannot start"));
}

TEST_F(LevelControllerTest, FirstAnchorAndSpawnRequestGetEntryZeroEveryLaterOneEntryOne) {
    Boot();
    EXPECT_EQ(level().GetCameraAnchor()->gameObject().name(), "CameraPos0");
    EXPECT_EQ(level().GetPosPlayerSpawn<General::SquareLevelPresent>()->gameObject().name(), "PosPlayerSpawn0");
    // Three round trips through the arena show that the first entry is used once: coming back does
    // not reset the choice, and entry one is repeated instead of counting further.
    for (int visit = 0; visit < 3; ++visit) {
        level().ActivationLevelFor(Enumerators::AppState::InGameArena);
        level().ActivationLevelFor(Enumerators::AppState::InGameSquare);
        EXPECT_EQ(level().GetCameraAnchor()->gameObject().name(), "CameraPos1");
        EXPECT_EQ(level().GetPosPlayerSpawn<General::SquareLevelPresent>()->gameObject().name(), "PosPlayerSpawn1");
    }
}

TEST_F(LevelControllerTest, StoragePointsRegisterStandaloneFirstThenSpotsThenRacksAndSavingRebuildsInThatOrder) {
    Boot();
    std::vector<std::string> registered;
    for (const auto& storekeeper : level().Storekeepers()) registered.push_back(storekeeper->GetId());
    // The order is part of the contract: the supply first, then material and product for each
    // workbench, then rack and table for each rack. The positions used below, 5 for the sword rack
    // and 0 for the supply, depend on it.
    EXPECT_THAT(registered, ElementsAre(SupplyId, SwordMaterialId, SwordProductId, ShieldMaterialId, ShieldProductId,
                                        SwordRackId, SwordTableId, ShieldRackId, ShieldTableId));
    // New ids got new empty rows.
    EXPECT_THAT(Ids(level().LevelRecord()->ReceptacleData),
                ElementsAre(SupplyId, SwordMaterialId, SwordProductId, ShieldMaterialId, ShieldProductId, SwordRackId,
                            SwordTableId, ShieldRackId, ShieldTableId));
    Storage(SwordRackId).TakeReceptacleObject(2);
    auto record = std::static_pointer_cast<Data::LevelData>(level().GetData());
    // Saving refreshes the record the controller already holds and returns that same object, so
    // references to the record stay valid across a save.
    EXPECT_EQ(record, level().LevelRecord());
    EXPECT_THAT(Ids(record->ReceptacleData),
                ElementsAre(SupplyId, SwordMaterialId, SwordProductId, ShieldMaterialId, ShieldProductId, SwordRackId,
                            SwordTableId, ShieldRackId, ShieldTableId));
    // Two objects were put on the sword rack, and the row holds one entry for each, hence two
    // zeros.
    EXPECT_THAT(record->ReceptacleData[5].idMod, ElementsAre(0, 0));
    EXPECT_THAT(record->ReceptacleData[0].idMod, IsEmpty()); // an unlimited source saves nothing
}

TEST_F(LevelControllerTest, ASavedRowComesBackToItsStorageAndRowsOfUnknownIdsAreDroppedAtTheNextSave) {
    // The save holds one id the square does not have and one it does. Three entries in the second
    // row must come back as three objects on the sword table.
    WriteLevelSave(
        R"({"BenchData":[],"ReceptacleData":[{"id":"old-storage","idMod":[0]},{"id":"sword-table","idMod":[0,0,0]}]})");
    Boot();
    EXPECT_EQ(Storage(SwordTableId).GetAvailableNumberObjects(), 3.0f);
    EXPECT_EQ(Storage(SwordTableId).GetReceptacle().StorageObjects().size(), 3u);
    // The row it got back is the record's, not a new one.
    const auto& rows = level().LevelRecord()->ReceptacleData;
    // Registering must find the loaded row by its id. Adding a fresh one would leave two rows for
    // the same storage, one of them empty.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.id == SwordTableId; }), 1);
    auto record = std::static_pointer_cast<Data::LevelData>(level().GetData());
    // The unknown row goes when the record is rebuilt from the registered storage points, since
    // none of them writes it.
    EXPECT_EQ(std::count_if(record->ReceptacleData.begin(), record->ReceptacleData.end(),
                            [](const auto& row) { return row.id == "old-storage"; }),
              0);
}

// A save while the level is still being made hands the loaded record back unchanged: the
// storage points have not given their contents back yet.
TEST_F(LevelControllerTest, ASaveDuringStartUpKeepsTheLoadedGoods) {
    const std::string save =
        R"({"BenchData":[{"idName":1,"isActivation":true,"idProduct":0}],"ReceptacleData":[{"id":"sword-table","idMod":[0,0]}]})";
    WriteLevelSave(save);
    gameplay = std::make_shared<LevelGameplay>();
    engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
    catalogue.SetAssetRoot(AssetRoot);
    Data::RegisterConfigurationAssets(catalogue);
    Content::RegisterPoolTemplates(catalogue);
    Managers::GameClient::Install(std::make_unique<LevelClient>(gameplay));
    Content::BuildMainApp(world());
    // The wait ends as soon as the record is loaded, and the next assertion makes sure the
    // controller is not ready yet. Between those two moments the storage points are not filled, so
    // a save rebuilt from them would wipe the goods.
    ASSERT_TRUE(RunUntil([&] { return level().LevelRecord() != nullptr; }, 60));
    ASSERT_FALSE(level().IsInit());
    auto record = std::static_pointer_cast<Data::LevelData>(level().GetData());
    ASSERT_EQ(record->ReceptacleData.size(), 1u);
    EXPECT_THAT(record->ReceptacleData[0].idMod, ElementsAre(0, 0));
    Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().SaveDataClients();
    // The file on disk is checked too: the record in memory could be right while the written one
    // had lost its two objects.
    EXPECT_NE(ReadFile(dataDir() / "LevelDataJson").find(R"({"id":"sword-table","idMod":[0,0]})"), std::string::npos);
}

TEST_F(LevelControllerTest, AtStartABenchRowDecidesWorkbenchRackAndSpotWithoutAnimation) {
    Boot();
    for (auto name : {InteractiveObjectName::WorkbenchSword, InteractiveObjectName::WorkbenchShield}) {
        SCOPED_TRACE(Enumerators::NameOf(name));
        EXPECT_FALSE(Spot(name).gameObject().activeSelf());
        // One entry in the list means the spot was activated or hidden once at start, and false
        // means without animation.
        EXPECT_THAT(Spot(name).animations, ElementsAre(false));
        EXPECT_FALSE(Rack(name).gameObject().activeSelf());
        EXPECT_TRUE(PurchaseSpot(name).gameObject().activeSelf());
        // A hidden workbench is still initialised, and exactly once, so that a later purchase
        // merely has to show it.
        EXPECT_EQ(Spot(name).inits, 1);
    }
    EXPECT_EQ(PurchaseSpot(InteractiveObjectName::WorkbenchSword).TimeZoneActivation(), 1.0f);
    // The price label is a sibling of the zone image, so the look-up goes up to the parent and
    // down again to "Cost".
    EXPECT_EQ(PurchaseSpot(InteractiveObjectName::WorkbenchShield)
                  .ZoneImage()
                  ->gameObject()
                  .transform()
                  .parent()
                  ->Find("Cost")
                  ->gameObject()
                  .GetComponent<engine::Text>()
                  ->text(),
              "60");
}

TEST_F(LevelControllerTest, ABoughtWorkbenchIsShownWithItsRackAndSurvivesARestartOnlyWhenSaved) {
    Boot();
    auto& spot = PurchaseSpot(InteractiveObjectName::WorkbenchSword);
    // Accepting the payment and then interacting completes the purchase; after that, workbench,
    // rack and purchase spot must change together.
    spot.PaymentAccepted();
    spot.Interaction();
    TestSpot& bench = Spot(InteractiveObjectName::WorkbenchSword);
    EXPECT_TRUE(bench.gameObject().activeSelf());
    // A purchase plays the animation, unlike the activation at start, which passes false.
    EXPECT_EQ(bench.animations.back(), true);
    EXPECT_TRUE(Rack(InteractiveObjectName::WorkbenchSword).gameObject().activeSelf());
    EXPECT_FALSE(spot.gameObject().activeSelf());
    EXPECT_TRUE(level().BenchIsActivation(InteractiveObjectName::WorkbenchSword));
    EXPECT_FALSE(level().BenchIsActivation(InteractiveObjectName::WorkbenchShield));

    // The restart builds the square anew, so the references taken above are no longer used and
    // each spot is looked up again.
    Restart(); // no save in between
    EXPECT_FALSE(Spot(InteractiveObjectName::WorkbenchSword).gameObject().activeSelf());
    EXPECT_TRUE(PurchaseSpot(InteractiveObjectName::WorkbenchSword).gameObject().activeSelf());

    // The workbench is bought a second time because the first purchase was lost with the unsaved
    // record; this time it is saved.
    PurchaseSpot(InteractiveObjectName::WorkbenchSword).Interaction();
    SaveAndRestart();
    EXPECT_TRUE(Spot(InteractiveObjectName::WorkbenchSword).gameObject().activeSelf());
    // The list of the new spot holds a single false: a workbench restored from the save appears
    // without the purchase animation.
    EXPECT_THAT(Spot(InteractiveObjectName::WorkbenchSword).animations, ElementsAre(false));
    EXPECT_TRUE(Rack(InteractiveObjectName::WorkbenchSword).gameObject().activeSelf());
    EXPECT_FALSE(PurchaseSpot(InteractiveObjectName::WorkbenchSword).gameObject().activeSelf());
    EXPECT_FALSE(Spot(InteractiveObjectName::WorkbenchShield).gameObject().activeSelf());
}

TEST_F(LevelControllerTest, ActivationPurchaseHidesAndShowsTheSpotButNeverOffersABoughtWorkbenchAgain) {
    Boot();
    auto& shield = PurchaseSpot(InteractiveObjectName::WorkbenchShield);
    level().ActivationPurchase(InteractiveObjectName::WorkbenchShield, false);
    EXPECT_FALSE(shield.gameObject().activeSelf());
    level().ActivationPurchase(InteractiveObjectName::WorkbenchShield, true);
    EXPECT_TRUE(shield.gameObject().activeSelf());

    PurchaseSpot(InteractiveObjectName::WorkbenchSword).Interaction();
    // The request to show the spot is overruled by the bench's record: a bought workbench must not
    // be sold twice, whatever the caller asks for.
    level().ActivationPurchase(InteractiveObjectName::WorkbenchSword, true);
    EXPECT_FALSE(PurchaseSpot(InteractiveObjectName::WorkbenchSword).gameObject().activeSelf());
    level().ActivationPurchase(InteractiveObjectName::WorkbenchSword, false);
    EXPECT_FALSE(PurchaseSpot(InteractiveObjectName::WorkbenchSword).gameObject().activeSelf());
}

TEST_F(LevelControllerTest, EverySpotIsTickedOncePerLateFrameWhetherTheSquareIsShownOrNot) {
    Boot();
    TestSpot& bench = Spot(InteractiveObjectName::WorkbenchSword);
    const int before = bench.updates;
    RunFrames(3);
    EXPECT_EQ(bench.updates, before + 3);
    // The square is hidden for the last two frames, yet the count goes on to 3 + 2 = 5, so work on
    // a spot does not stop while the player is in the arena.
    level().ActivationLevelFor(Enumerators::AppState::InGameArena);
    RunFrames(2);
    EXPECT_EQ(bench.updates, before + 5);
}

// The two flags say which barriers a lock raises; the test derives from them which one has to
// shrink.
struct LockCase {
    const char* name;
    Enumerators::LockLocation lock;
    bool forge;
    bool gym;
};

class LockLocationTest : public LevelTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockLocationTest, ALockShowsAtOnceAndAnUnlockOfOneBarrierShrinksOverHalfASecond) {
    Boot();
    const LockCase& c = GetParam();
    engine::GameObject& forge = *view().Content().lockForge;
    engine::GameObject& gym = *view().Content().lockGym;
    EXPECT_FALSE(forge.activeSelf());
    EXPECT_FALSE(gym.activeSelf());
    level().LockLocation(c.lock, true);
    EXPECT_EQ(forge.activeSelf(), c.forge);
    EXPECT_EQ(gym.activeSelf(), c.gym);
    // Both barriers are raised before one is released, so the test can also see that the other
    // stays.
    level().LockLocation(Enumerators::LockLocation::All, true);
    level().LockLocation(c.lock, false);
    const bool all = c.lock == Enumerators::LockLocation::All;
    // All: both gone at once, no animation.
    EXPECT_EQ(forge.activeSelf(), !all);
    EXPECT_EQ(gym.activeSelf(), !all);
    if (all) return;
    engine::GameObject& barrier = c.forge ? forge : gym;
    // Half of the half second has gone, so the scale must lie strictly between zero and full size,
    // with the barrier still shown.
    RunFrames(15); // 0.25 s
    EXPECT_TRUE(barrier.activeSelf());
    EXPECT_LT(barrier.transform().localScale().x, BarrierScale.x);
    EXPECT_GT(barrier.transform().localScale().x, 0.0f);
    // Together 35 frames have run, about 0.58 s, which is past the end of the shrink.
    RunFrames(20);
    EXPECT_FALSE(barrier.activeSelf());
    // The full scale has to come back once the barrier is hidden, or the next lock would show it
    // shrunk to nothing.
    EXPECT_EQ(barrier.transform().localScale(), BarrierScale);
    EXPECT_TRUE((c.forge ? gym : forge).activeSelf());
}

// The last argument turns the name of each case into the end of the test's name. GoogleTest needs
// these to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Barriers, LockLocationTest,
                         ::testing::Values(LockCase{"All", Enumerators::LockLocation::All, true, true},
                                           LockCase{"Forge", Enumerators::LockLocation::Forge, true, false},
                                           LockCase{"Gym", Enumerators::LockLocation::Gym, false, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(LevelControllerTest, ALockDuringTheShrinkOfAnUnlockKeepsTheBarrierWithItsScale) {
    Boot();
    engine::GameObject& gym = *view().Content().lockGym;
    level().LockLocation(Enumerators::LockLocation::Gym, true);
    level().LockLocation(Enumerators::LockLocation::Gym, false);
    // Ten frames are about 0.17 s, so the new lock arrives while the barrier is still shrinking.
    RunFrames(10);
    level().LockLocation(Enumerators::LockLocation::All, true);
    // Forty frames, about 0.67 s, outlast the half-second shrink: one that was not cancelled would
    // have hidden the barrier by now.
    RunFrames(40);
    EXPECT_TRUE(gym.activeSelf());
    EXPECT_EQ(gym.transform().localScale(), BarrierScale);
}

TEST_F(LevelControllerTest, SquarePlaceLookUps) {
    Boot();
    // Round robin over the spawn group, wrapping after the last point.
    std::vector<std::string> spawns;
    // Four requests on a group of three points make the wrap visible: the fourth gives the first
    // point again.
    for (int i = 0; i < 4; ++i) spawns.push_back(level().GetPointSpawn()->gameObject().name());
    EXPECT_THAT(spawns, ElementsAre("SpawnPosPlace0", "SpawnPosPlace1", "SpawnPosPlace2", "SpawnPosPlace0"));
    EXPECT_EQ(level().GetPlaceInterest(PlaceInterestType::ShopPosPlace, 1)->gameObject().name(), "ShopPosPlace1");
    // Without an index the look-up takes a free place and keeps it: the count falls to 1 and
    // returns to 2 only when the place is handed back. Whoever takes one must return it.
    auto place = level().GetPlaceInterest(PlaceInterestType::ShopPosPlace);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(view().GetPointsInterest(PlaceInterestType::ShopPosPlace)->Count(), 1);
    place->ReturnToFreeList();
    EXPECT_EQ(view().GetPointsInterest(PlaceInterestType::ShopPosPlace)->Count(), 2);
    EXPECT_THAT(Errors(), IsEmpty());

    EXPECT_THROW(level().GetPlaceInterest(PlaceInterestType::TutorArrow, 0), engine::NullReferenceException);
    EXPECT_THROW(level().GetPlaceInterest(PlaceInterestType::AlleyPosPlace), engine::NullReferenceException);
    // Each of the two failed look-ups logs once and then throws, whether or not an index was
    // given.
    EXPECT_THAT(Errors(), ElementsAre("[SquareLevelPresent][GetPoint] There is no such point type",
                                      "[SquareLevelPresent][GetPoint] There is no such point type"));
}

TEST_F(LevelControllerTest, FreeSpaceRackPicksOnlyShownRacksWithPlaces) {
    Boot();
    engine::Ref<General::NPCInteractiveObject> rack;
    // Without a rack to offer, the call returns false and leaves the reference empty, so callers
    // have to check the result first.
    EXPECT_FALSE(level().FreeSpaceRack(rack)); // both racks hidden
    EXPECT_FALSE(rack);
    PurchaseSpot(InteractiveObjectName::WorkbenchShield).Interaction();
    // Several picks in a row guard against a lucky one: while the sword rack is hidden, each must
    // give the shield rack.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(level().FreeSpaceRack(rack));
        EXPECT_EQ(rack->InteractiveName(), InteractiveObjectName::WorkbenchShield);
    }
    PurchaseSpot(InteractiveObjectName::WorkbenchSword).Interaction();
    std::set<InteractiveObjectName> seen;
    // The picks go into a set because their order is not fixed. Forty are plenty: with an even
    // choice between two racks, the chance of missing one would be 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(level().FreeSpaceRack(rack));
        seen.insert(rack->InteractiveName());
    }
    EXPECT_EQ(seen.size(), 2u);
    // A name without a rack gives null here, not an error.
    EXPECT_EQ(present().GetRack(InteractiveObjectName::TrainingApparatusBarbell), nullptr);
}

TEST_F(LevelControllerTest, BenchRowQueriesReadTheRecordAndAnUnknownNameIsAnError) {
    Boot();
    EXPECT_EQ(level().BenchReceptacleVolumeForMaterials(InteractiveObjectName::WorkbenchSword), 10);
    EXPECT_EQ(level().BenchReceptacleVolumeForProducts(InteractiveObjectName::WorkbenchShield), 6);
    EXPECT_EQ(level().BenchTimeZoneActivation(InteractiveObjectName::TrainingApparatusBarbell), 1.0f);
    EXPECT_EQ(level().BenchIdProduct(InteractiveObjectName::WorkbenchSword), 0);
    // The bench's storage points took the row's capacities.
    EXPECT_EQ(Storage(SwordMaterialId).GetAvailableReceptacleSpace(), 10.0f);
    EXPECT_EQ(Storage(SwordProductId).GetAvailableReceptacleSpace(), 6.0f);
    // A name without a bench row throws; a default of false would pass for a workbench that has
    // not been bought.
    EXPECT_THROW(level().BenchIsActivation(InteractiveObjectName::Unknown), engine::ArgumentOutOfRangeException);
}

} // namespace
} // namespace leveltest
