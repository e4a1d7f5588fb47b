/*
 * Drives the gladiator between the storage points of the square and checks what is carried, what
 * is paid and what is logged. Most tests teleport or walk to a point, run enough frames for the
 * pieces to be launched and to land, and then compare two views of a store: its stock number and
 * the pieces it really holds. The two differ during a transfer, because the backpack's number
 * moves at launch while a piece is stored on landing, so the waits are part of each check. The
 * first tests work on a bare backpack without moving anyone, and the last ones cover coins.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/audio/SimpleSoundView.h"
#include "core/audio/SoundCustom.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/loop/Time.h"
#include "engine/media/AudioSource.h"
#include "tests/square/player/PlayerFixture.h"

namespace playertest {
namespace {

using Enumerators::SoundName;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Type = Enumerators::ReceptacleObjectType;

class CarryingTest : public PlayerTest {
protected:
    // Rounds up to whole frames at 60 a second, so a wait is never cut short: 0.51 s gives 30.6
    // and runs 31 frames.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(std::ceil(seconds * 60.0f))); }

    // Returns -1 when the gladiator has no sound of that name, so a missing sound cannot pass for
    // one that was played 0 times.
    static int Plays(SoundName name) {
        for (const auto& sound : Gladiator()->PlayerSoundView()->Sounds())
            if (sound->SoundName() == name) return sound->GetComponent<engine::AudioSource>()->playCount();
        return -1;
    }
    // Counts the pieces that are really in the store. During a transfer this lags behind the stock
    // number, which is why the tests compare both.
    static int Stored(const General::ReceptacleSimple& receptacle, Type type) {
        int count = 0;
        for (const auto& obj : receptacle.StorageObjects()) count += obj->ReceptacleObjectType() == type ? 1 : 0;
        return count;
    }
    static bool BasketShown() { return Storekeeper().Basket()->gameObject().activeSelf(); }
    static float Pause() { return Player().PauseBetweenEjectionReceptacleObject(); }
    static float Flight() { return Player().SpeedMovementReceptacleObject(); }
    // Shows the pick-up's stock with forged swords, as a workbench leaves them.
    static void StockSwords(General::StorekeeperView& point) {
        auto& pool = *Gameplay().GetController<Managers::Controller::PoolController>();
        auto products = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                            .GetDataScriptable<Data::ProductCharacteristicsData>();
        // The point already has its stock number; the loop adds one sword for each unit so that
        // the pieces match it. The bound is read again on each pass, so it relies on the stock
        // staying the same while pieces are set.
        for (int i = 0; i < point.GetReceptacle().InStock; ++i) {
            auto sword = pool.GetPoolObj<General::ProductReceptacleObject>(Enumerators::NamePrefabAddressable::Sword);
            sword->Activation({products->Sword.front()});
            sword->transform().SetParent(point.GetReceptacle().receptacle(), true);
            sword->transform().SetPosition(point.GetReceptacle().GetWarehousePlace()->position());
            point.GetReceptacle().SetReceptacleObject(sword);
        }
    }
    // Long enough for n pieces launched one pause apart to have landed.
    void RunTransfer(int pieces) { RunSeconds(static_cast<float>(pieces) * Pause() + Flight() + 0.1f); }
};

// ---- the backpack ----------------------------------------------------------------------

TEST_F(CarryingTest, TheBackpackSharesOneCapacityBetweenTypes) {
    // Five places, no receptacle and no slots: the counting checked here needs neither.
    General::ReceptacleUniversal backpack(5, nullptr, {});
    ClearLog();
    backpack.ToTakeReceptacleObject(3, Type::Material);
    // 3 + 3 would pass the capacity of 5, so the whole request is refused; the 2 that would fit
    // are not taken. The next request for 2 then fills the backpack exactly.
    backpack.ToTakeReceptacleObject(3, Type::Sword);
    EXPECT_THAT(Errors(), ElementsAre("Little storage space"));
    backpack.ToTakeReceptacleObject(2, Type::Sword);
    EXPECT_EQ(backpack.InStock(), 5);
    EXPECT_FLOAT_EQ(backpack.FreePlace(), 0.0f);
    EXPECT_EQ(backpack.InStockSpecific(Type::Sword), 2);

    ClearLog();
    // Three swords are asked for but two are held, so none leaves, as the list checked below
    // shows.
    backpack.ToGiveReceptacleObject(3, Type::Sword);
    EXPECT_THAT(Errors(), ElementsAre("Not enough objects"));
    backpack.ToGiveReceptacleObject(1, Type::Material);
    // The list has one entry for each counted piece: three materials and two swords, less the one
    // material just given.
    EXPECT_THAT(backpack.ReceptacleObjectType, ElementsAre(Type::Material, Type::Material, Type::Sword, Type::Sword));
    ClearLog();
    // Pieces were counted here but none was put in, so there is nothing to hand out: the call
    // returns null and logs.
    EXPECT_EQ(backpack.GetReceptacleObject(Type::Shield), nullptr);
    EXPECT_THAT(Errors(), ElementsAre("Request for an object of the wrong type"));
}

TEST_F(CarryingTest, IncomingPiecesAreCountedPerTypeAndNeverBelowZero) {
    General::ReceptacleUniversal backpack(5, nullptr, {});
    // A value outside the enumeration (as a damaged number would give) is counted too.
    const auto stray = static_cast<Type>(-42);
    struct Step {
        Type type;
        int delta;
        int expected;
    };
    // The steps run in order on one backpack. Swords go 1, then 1 - 5 is held at 0, so the
    // following +2 gives 2 and not -2. The stray type goes 3, then 2.
    const Step steps[] = {
        {Type::Material, 2, 2}, {Type::Sword, 1, 1},  {Type::Material, -1, 1}, {stray, 3, 3},
        {Type::Shield, -1, 0},  {Type::Sword, -5, 0}, {Type::Sword, 2, 2},     {stray, -1, 2},
    };
    for (const Step& step : steps) {
        backpack.AddIncoming(step.type, step.delta);
        EXPECT_EQ(backpack.Incoming(step.type), step.expected) << Enumerators::ToString(step.type) << " " << step.delta;
    }
    // Reads the totals again after the last step, which shows that a change to one type leaves the
    // others alone. Coin had no step and reads 0.
    EXPECT_EQ(backpack.Incoming(Type::Material), 1);
    EXPECT_EQ(backpack.Incoming(Type::Coin), 0);
    EXPECT_EQ(backpack.Incoming(Type::Shield), 0);
    EXPECT_EQ(backpack.Incoming(Type::Sword), 2);
    EXPECT_EQ(backpack.Incoming(stray), 2);
}

TEST_F(CarryingTest, APieceGoingOutIsTheLatestOfItsTypeAndTheSlotCursorStepsBack) {
    auto& pool = *Gameplay().GetController<Managers::Controller::PoolController>();
    // Three slots, all null: the slot cursor counts places and moves on even when a place holds no
    // transform.
    General::ReceptacleUniversal backpack(5, nullptr, {nullptr, nullptr, nullptr});
    std::vector<std::shared_ptr<General::ReceptacleObject>> pieces;
    for (auto key : {Enumerators::NamePrefabAddressable::Material, Enumerators::NamePrefabAddressable::Sword,
                     Enumerators::NamePrefabAddressable::Material}) {
        pieces.push_back(pool.GetPoolObj<General::ReceptacleObject>(key));
        backpack.SetReceptacleObject(pieces.back());
        (void)backpack.GetWarehousePlace();
    }
    // Three places were asked for, so the cursor went 0, 1, 2 and wrapped back to 0.
    EXPECT_EQ(backpack.WarehousePlaceItem(), 0);
    // Both materials match the type; the one put in last goes out first. The cursor then steps
    // back from 0 across the wrap to 2.
    EXPECT_EQ(backpack.GetReceptacleObject(Type::Material), pieces[2]);
    EXPECT_EQ(backpack.WarehousePlaceItem(), 2);
    EXPECT_EQ(backpack.GetReceptacleObject(Type::Material), pieces[0]);
    // The sword lay between the two materials and must survive both removals.
    EXPECT_EQ(backpack.StorageObjects(), std::vector<std::shared_ptr<General::ReceptacleObject>>{pieces[1]});
}

// ---- taking and giving --------------------------------------------------------------------

TEST_F(CarryingTest, ACycleTakesFromTheSupplyAndGivesToTheBenchInput) {
    auto& supply = StorageAt("Supply");
    auto& benchInput = StorageAt("MaterialDrop");
    const int capacity = Player().PlayerBackpackSize();
    ASSERT_TRUE(WalkTo(SupplyPos, 0.5f));
    // Stock moves at once; the pieces land one by one.
    EXPECT_EQ(Backpack().InStockSpecific(Type::Material), capacity);
    // A full backpack was just taken, yet the supply's number is still -1: taking does not lower
    // it.
    EXPECT_EQ(supply.GetReceptacle().InStock, -1);
    RunTransfer(capacity);
    EXPECT_EQ(Stored(Backpack(), Type::Material), capacity);
    EXPECT_EQ(Plays(SoundName::TransferItemsBetweenWarehouses), capacity);
    EXPECT_TRUE(BasketShown());
    // Landed pieces hang under the backpack's receptacle, one child for each.
    EXPECT_EQ(Backpack().receptacle()->childCount(), static_cast<std::size_t>(capacity));
    EXPECT_EQ(Stored(supply.GetReceptacle(), Type::Material), 0);

    ASSERT_TRUE(WalkTo(MaterialDropPos, 0.5f));
    // The backpack's number drops as soon as the transfer starts, while the bench's number waits
    // for its end. In between, the pieces are in neither count.
    EXPECT_EQ(Backpack().InStock(), 0);
    EXPECT_EQ(benchInput.GetReceptacle().InStock, 0) << "the point's stock rises when the transfer ends";
    RunTransfer(capacity);
    EXPECT_EQ(benchInput.GetReceptacle().InStock, capacity);
    EXPECT_EQ(Stored(benchInput.GetReceptacle(), Type::Material), capacity);
    EXPECT_TRUE(Backpack().StorageObjects().empty());
    // The basket was shown while pieces were carried and is hidden once the last has gone.
    EXPECT_FALSE(BasketShown());
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(CarryingTest, ABackpackWithSwordsTakesOnlyWhatFitsAndGivesOnlyByThePointsType) {
    StockSwords(StorageAt("SwordPickUp"));
    Teleport(SwordPickUpPos);
    RunTransfer(4);
    EXPECT_EQ(StorageAt("SwordPickUp").GetReceptacle().InStock, 0);
    EXPECT_EQ(Backpack().InStockSpecific(Type::Sword), 4);
    Teleport(SupplyPos);
    RunTransfer(6);
    // The four swords use up shared places, so the supply fills just the rest.
    EXPECT_EQ(Backpack().InStockSpecific(Type::Material), Player().PlayerBackpackSize() - 4);

    // The material input takes only material.
    Teleport(MaterialDropPos);
    RunTransfer(6);
    EXPECT_EQ(Backpack().InStockSpecific(Type::Sword), 4);
    EXPECT_EQ(Backpack().InStockSpecific(Type::Material), 0);
    EXPECT_EQ(Stored(Backpack(), Type::Sword), 4);

    // A rack with room for 2: the stock rises by 2 only one pause after the second launch.
    auto& rack = StorageAt("SwordDrop");
    Teleport(SwordDropPos);
    RunFrames(2);
    EXPECT_EQ(Backpack().InStockSpecific(Type::Sword), 2);
    // The clock is read two frames after the teleport, when the transfer has already begun; the
    // tolerance of three frames below absorbs that.
    const float started = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return rack.GetReceptacle().InStock == 2; }, 60));
    // One pause lies between the two launches and another follows the second, hence two pauses.
    EXPECT_NEAR(engine::Time::time() - started, 2.0f * Pause(), 3.0f / 60.0f);
    // The stock can rise while the last sword is still flying, so the stored pieces are counted
    // after a further wait.
    RunTransfer(2);
    EXPECT_EQ(Stored(rack.GetReceptacle(), Type::Sword), 2);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(CarryingTest, EnteringARackAgainBeforeItsTransferEndsGivesNoMoreThanItsRoom) {
    StockSwords(StorageAt("SwordPickUp"));
    Teleport(SwordPickUpPos);
    RunTransfer(4);
    auto& rack = StorageAt("SwordDrop");
    Teleport(SwordDropPos);
    RunFrames(2);
    // Steps out to open ground for two frames so that the next teleport counts as a new entry.
    Teleport({0.0f, 0.0f, -3.0f});
    RunFrames(2);
    Teleport(SwordDropPos);
    // The two swords already on their way take up the rack's room of 2, so the second entry must
    // add none: 4 - 2 leaves 2 in the backpack.
    RunTransfer(4);
    EXPECT_EQ(rack.GetReceptacle().InStock, 2);
    EXPECT_EQ(Stored(rack.GetReceptacle(), Type::Sword), 2);
    EXPECT_EQ(Backpack().InStockSpecific(Type::Sword), 2);
    EXPECT_EQ(Stored(Backpack(), Type::Sword), 2);
    EXPECT_THAT(Errors(), IsEmpty());

    // Once that transfer has ended the room is the rack's own again.
    rack.GiveReceptacleObject(2);
    Teleport({0.0f, 0.0f, -3.0f});
    RunFrames(2);
    Teleport(SwordDropPos);
    RunTransfer(2);
    // The rack's stock was brought from 2 to 0 by hand, so the last two swords fit and the
    // backpack ends empty.
    EXPECT_EQ(rack.GetReceptacle().InStock, 2);
    EXPECT_EQ(Backpack().InStock(), 0);
}

TEST_F(CarryingTest, AnEmptyPickUpOrAFullBackpackMovesNothing) {
    auto& pickUp = StorageAt("SwordPickUp");
    // The pick-up starts with four swords in stock; giving them all away leaves it empty before
    // the gladiator arrives.
    pickUp.GiveReceptacleObject(4);
    Teleport(SwordPickUpPos);
    RunTransfer(1);
    EXPECT_EQ(Backpack().InStock(), 0);
    EXPECT_EQ(Plays(SoundName::TransferItemsBetweenWarehouses), 0);

    Teleport(SupplyPos);
    RunTransfer(Player().PlayerBackpackSize());
    // Remembers the count after the backpack was filled; coming back with no free place must not
    // add to it.
    const int plays = Plays(SoundName::TransferItemsBetweenWarehouses);
    Teleport({0.0f, 0.0f, 0.0f});
    RunFrames(3);
    Teleport(SupplyPos);
    RunTransfer(1);
    EXPECT_EQ(Plays(SoundName::TransferItemsBetweenWarehouses), plays);
    EXPECT_EQ(Backpack().InStock(), Player().PlayerBackpackSize());
}

TEST_F(CarryingTest, GivingWhilePiecesStillFlyInWaitsForThemToLand) {
    auto& benchInput = StorageAt("MaterialDrop");
    Teleport(SupplyPos);
    RunFrames(2);
    ASSERT_EQ(Backpack().InStock(), Player().PlayerBackpackSize());
    // Guards the premise of the test: all pieces are counted but some are still in the air when
    // the gladiator moves on.
    ASSERT_LT(Stored(Backpack(), Type::Material), Player().PlayerBackpackSize());
    Teleport(MaterialDropPos);
    // Twice the capacity leaves time for the pieces to land in the backpack and then to be
    // launched again towards the bench.
    RunTransfer(2 * Player().PlayerBackpackSize());
    EXPECT_EQ(benchInput.GetReceptacle().InStock, Player().PlayerBackpackSize());
    EXPECT_EQ(Stored(benchInput.GetReceptacle(), Type::Material), benchInput.GetReceptacle().InStock);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(CarryingTest, APieceCountedWithNothingToShowForItIsReportedAndNotCounted) {
    auto& benchInput = StorageAt("MaterialDrop");
    // Raises the number without putting a piece into the store, so the count and the contents
    // disagree on purpose.
    Backpack().ToTakeReceptacleObject(1, Type::Material);
    ClearLog();
    Teleport(MaterialDropPos);
    RunTransfer(1);
    EXPECT_THAT(Errors(), ElementsAre("Request for an object of the wrong type"));
    // The unbacked unit leaves the backpack's count and is not added to the bench, so the mismatch
    // does not travel on.
    EXPECT_EQ(Backpack().InStock(), 0);
    EXPECT_EQ(benchInput.GetReceptacle().InStock, 0);
    EXPECT_TRUE(benchInput.GetReceptacle().StorageObjects().empty());
}

// ---- coins ----------------------------------------------------------------------------------

TEST_F(CarryingTest, ACoinTablePaysItsCoinsHalfAPauseApartThenIsForgotten) {
    Record().PlayerCurrentCoin = 0;
    auto& table = StorageAt("CoinTable");
    Teleport(CoinTablePos);
    std::vector<float> paid;
    // Steps one frame at a time to note when each coin arrives. It would accept a fourth payment,
    // so one coin too many fails the size check; the 60 frames end the loop if coins stop coming.
    for (int frame = 0; frame < 60 && paid.size() < 4; ++frame) {
        const int before = Player().CurrentCoin();
        RunFrames(1);
        if (Player().CurrentCoin() > before) paid.push_back(engine::Time::time());
    }
    ASSERT_EQ(paid.size(), 3u);
    for (std::size_t i = 1; i < paid.size(); ++i) {
        EXPECT_GE(paid[i] - paid[i - 1], 0.5f * Pause());
        // A payment can be seen only on a frame boundary, so the gap may be up to two and a half
        // frames longer than half a pause.
        EXPECT_LE(paid[i] - paid[i - 1], 0.5f * Pause() + 2.5f / 60.0f);
    }
    EXPECT_EQ(Plays(SoundName::Coin), 3);
    EXPECT_EQ(table.GetReceptacle().InStock, 0);
    RunFrames(3);
    EXPECT_EQ(Storekeeper().CoinTable(), nullptr);
    EXPECT_EQ(Player().CurrentCoin(), 3);

    // Coins paid onto the forgotten table wait until the gladiator enters it again.
    table.TakeReceptacleObject(2);
    RunSeconds(0.5f);
    EXPECT_EQ(Player().CurrentCoin(), 3);
    // Leaving and entering again makes the table known once more, and its two waiting coins raise
    // the total from 3 to 5.
    Teleport({0.0f, 0.0f, 0.0f});
    RunFrames(3);
    Teleport(CoinTablePos);
    RunSeconds(0.5f);
    EXPECT_EQ(Player().CurrentCoin(), 5);
}

TEST_F(CarryingTest, AnUnlimitedCoinTablePaysNothing) {
    Record().PlayerCurrentCoin = 0;
    Teleport(UnlimitedTablePos);
    RunSeconds(0.5f);
    EXPECT_EQ(Player().CurrentCoin(), 0);
    EXPECT_EQ(Plays(SoundName::Coin), 0);
    // This table is not kept as the current one even while the gladiator stands on it.
    EXPECT_EQ(Storekeeper().CoinTable(), nullptr);
}

TEST_F(CarryingTest, GiveMoneySendsExactlyItsCoinsFromTheBasket) {
    engine::GameObject& target = world().CreateGameObject("Target");
    target.transform().SetPosition({3.0f, 0.0f, 3.0f});
    bool done = false;
    Storekeeper().GiveMoney(4, target.transform()).OnComplete([&done] { done = true; });
    // Holds distinct objects, so a coin seen under the target in several frames counts once.
    std::set<engine::GameObject*> coins;
    for (int frame = 0; frame < 40; ++frame) {
        RunFrames(1);
        // Coins are children of the target while they fly, so looking after each frame catches
        // them before they return to the pool.
        for (engine::Transform* child : target.transform().children()) coins.insert(&child->gameObject());
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(coins.size(), 4u);
    EXPECT_EQ(target.transform().childCount(), 0u) << "every coin went back to its pool on arrival";
}

} // namespace
} // namespace playertest
