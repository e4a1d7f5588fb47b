// The NPC controller on the game's square: creation of the customers and the opponent, the
// wait for the player controller, showing and hiding with the state switches, the routing
// table with the shop counter, and the arena opponent's commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/fighters/NPCFighterPresenter.h"
#include "data/assets/BattleData.h"
#include "engine/base/Errors.h"
#include "engine/base/Random.h"
#include "square/npc/NPCFixture.h"
#include "square/npc/NPCMoveView.h"

namespace npctest {
namespace {

using Enumerators::FighterState;

bool Shown(const NPCPresenter& customer) { return customer.IsActive(); }

// ---- creation ------------------------------------------------------------------------------

struct CreationCase {
    // Becomes part of the test's name through CaseName(), so it has to be unique within its table.
    const char* name;
    int poolSize;
    int minimumShop;
    // The smaller of the two numbers above: a pool of 6 with 2 shop places gives 2, a pool of 3
    // with 5 shop places gives 3, and an empty pool gives 0.
    int expectedCounter;
};

class NPCCreationTest : public NPCTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(NPCCreationTest, CreatesThePoolOfCustomersAndTheOpponentHiddenUntilTheFirstSwitch) {
    const CreationCase& c = GetParam();
    // The last argument leaves the waiting to this test, which looks at the controller as soon as
    // it reports IsInit, before the first state switch shows anybody.
    Boot({{"NPCPoolSize", c.poolSize}, {"MinimumNumberNPCShop", c.minimumShop}}, true, false);
    ASSERT_TRUE(RunUntil([] { return NPC().IsInit(); }, 900));
    // Ready before the first switch: everything is hidden, the first ones head for the shop.
    ASSERT_EQ(static_cast<int>(NPC().Customers().size()), c.poolSize);
    EXPECT_EQ(NPC().ShopCounter(), c.expectedCounter);
    ASSERT_NE(NPC().Opponent(), nullptr);
    for (int i = 0; i < c.poolSize; ++i) {
        const NPCPresenter& customer = Customer(static_cast<std::size_t>(i));
        EXPECT_EQ(customer.CurrentState(), NPCStates::Movement) << i;
        // The first minimumShop customers are sent to the shop. The others may get either alley
        // group, so the test accepts both.
        if (i < c.minimumShop) {
            EXPECT_EQ(customer.PlaceInterestType(), PlaceInterestType::ShopPosPlace) << i;
        } else {
            EXPECT_TRUE(customer.PlaceInterestType() == PlaceInterestType::AlleyPosPlace ||
                        customer.PlaceInterestType() == PlaceInterestType::AlleyFrontShopPosPlace)
                << i;
        }
        EXPECT_EQ(customer.GetView().transform().parent(), &NPC().PoolNPC()->transform()) << i;
        const float speed = customer.MoveView()->NavAgent()->speed();
        // Each customer's speed is lowered by a random share of up to a quarter, so it lies
        // between 0.75 and 1 times PassantSpeed.
        EXPECT_GE(speed, 0.75f * Content::PassantSpeed) << i;
        EXPECT_LE(speed, Content::PassantSpeed) << i;
    }
    EXPECT_EQ(NPC().PoolNPC()->name(), "[PoolNPC]");
    // Compares the controller's own counter with a fresh count over the customers. Later routing
    // relies on the two agreeing from the start.
    EXPECT_EQ(NPC().ShopCounter(), CustomersInShop());
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Tunings, NPCCreationTest,
                         ::testing::Values(CreationCase{"TheGamesTuning", 6, 2, 2},
                                           CreationCase{"NoCustomers", 0, 2, 0},
                                           CreationCase{"ShopLargerThanThePool", 3, 5, 3}),
                         CaseName());

TEST_F(NPCTest, CustomersShowOnTheSquareAndTheOpponentInTheArenaAtEverySwitch) {
    Boot();
    auto everyCustomerShown = [](bool shown) {
        return std::all_of(NPC().Customers().begin(), NPC().Customers().end(),
                           [shown](const auto& customer) { return Shown(*customer) == shown; });
    };
    // The controller hands the opponent out under a more general type. The static_cast has no
    // runtime check and relies on the opponent being an NPCFighterPresenter.
    auto& opponent = static_cast<General::NPCFighterPresenter&>(*NPC().Opponent());
    EXPECT_TRUE(everyCustomerShown(true));
    EXPECT_FALSE(opponent.IsActive());
    // The second visit repeats the checks after a full round trip, so a listener left over from
    // the first visit would show up in the count at the end.
    for (int visit = 0; visit < 2; ++visit) {
        Gameplay().ChangeAppState(AppState::InGameArena);
        EXPECT_TRUE(everyCustomerShown(false));
        EXPECT_TRUE(opponent.IsActive());
        // The opponent enters each visit with the full health of the current roster row.
        EXPECT_FLOAT_EQ(opponent.CurrentHP(), NPC().FightNPCHealth());
        RunFrames(30);
        Gameplay().ChangeAppState(AppState::InGameSquare);
        EXPECT_TRUE(everyCustomerShown(true));
        EXPECT_FALSE(opponent.IsActive());
        RunFrames(30);
    }
    // The opponent listened to the player fighter's death only while it was shown.
    EXPECT_EQ(Player().death.Count(), 0u);
}

// The creation routine reaches the player's arena fighter (hiding the opponent) only once
// the player controller is ready, whatever order the two routines finish in.
TEST_F(NPCTest, CreationWaitsForThePlayerControllerBeforeItHidesTheOpponent) {
    Boot({}, false, false);
    // 240 frames are enough to create the six customers and the opponent. What remains is the step
    // that needs the player controller, so IsInit stays false and no call has reached the player
    // yet.
    RunFrames(240);
    EXPECT_EQ(NPC().Customers().size(), 6u);
    EXPECT_NE(NPC().Opponent(), nullptr);
    EXPECT_FALSE(NPC().IsInit());
    EXPECT_TRUE(Player().calls.empty());
    // The gameplay manager has not made its first switch either, because it waits for this
    // controller.
    EXPECT_EQ(Gameplay().CurrentState(), AppState::Unknown);

    // Setting the flag releases the waiting routine. The switch to the square then follows without
    // any further call from the test.
    Player().ready = true;
    ASSERT_TRUE(RunUntil([] { return Gameplay().CurrentState() == AppState::InGameSquare; }));
    EXPECT_TRUE(NPC().IsInit());
    // Hidden at the end of creation, then hidden again by the switch to the square.
    EXPECT_EQ(Player().calls, (std::vector<std::string>{"remove", "remove"}));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// ---- routing -------------------------------------------------------------------------------

enum class Setup {
    // The WaitAt entries call ToWait, so SetNewState sees a customer whose wait has ended. The
    // ArrivedAt entries leave it in Movement, which stands for a walk that has ended, and
    // PurchaseDone leaves it in Buy.
    WaitAtSpawn,
    WaitAtAlley,
    WaitAtAlleyFront,
    WaitAtShopWithFreeRack,
    WaitAtShopWithoutRack,
    WaitAtRackWithGoods,
    WaitAtEmptyRack,
    ArrivedAtRackWithGoods,
    ArrivedAtEmptyRack,
    ArrivedAtAlley,
    PurchaseDone,
    WaitAtTutorCamera,
};

struct RouteCase {
    const char* name;
    Setup setup;
    bool counterFull; // the shop counter at its capacity (else one below)
    NPCStates state;
    PlaceInterestType place;
    // Measured from just before SetNewState to just after it, so it shows the effect of the
    // routing alone.
    int counterChange;
    // Whether the customer still refers to a rack afterwards. In the table it is true exactly
    // where the expected place is RackPosPlace.
    bool keepsRack;
};

class NPCRoutingTest : public NPCTest, public ::testing::WithParamInterface<RouteCase> {};

// One customer, left out of the controller's routing while the test sets it up, is routed
// once by SetNewState; the table of the routing rules.
TEST_P(NPCRoutingTest, RoutesAFinishedCustomer) {
    const RouteCase& c = GetParam();
    // Two customers; with a capacity of 3 the counter (2) stays one below it.
    Boot({{"NPCPoolSize", 2}, {"MinimumNumberNPCShop", c.counterFull ? 2 : 3}});
    NPCPresenter& customer = Customer(1);
    // Without this the controller would route the customer again when its wait or purchase ends,
    // and the single call to SetNewState below would not be the only one.
    customer.FinishedState.Remove(&NPC(), &NPCController::SetNewState);
    const bool withRack = c.setup != Setup::WaitAtShopWithoutRack;
    // Null only for WaitAtShopWithoutRack. The branches below that dereference rack belong to
    // other setups, so they have a bought workbench.
    General::NPCInteractiveObject* rack = withRack ? &BuyWorkbench(InteractiveObjectName::WorkbenchSword) : nullptr;
    // PurchaseDone needs stock too: Buy at an empty rack would put the customer into a wait, not a
    // purchase.
    const bool goods = c.setup == Setup::WaitAtRackWithGoods || c.setup == Setup::ArrivedAtRackWithGoods ||
                       c.setup == Setup::PurchaseDone;
    if (goods) StockRack(*rack, 2);

    switch (c.setup) {
    case Setup::WaitAtSpawn:
        // The customer does not walk anywhere: ToWait follows at once, with no frame in between.
        // Routing goes by state and kind of place, not by position, so this is enough.
        customer.HeadTowardsTarget(PlaceInterestType::SpawnPosPlace);
        customer.ToWait();
        break;
    case Setup::WaitAtAlley:
        customer.HeadTowardsTarget(PlaceInterestType::AlleyPosPlace);
        customer.ToWait();
        break;
    case Setup::WaitAtAlleyFront:
        customer.HeadTowardsTarget(PlaceInterestType::AlleyFrontShopPosPlace);
        customer.ToWait();
        break;
    // Both setups take the same steps. They differ in the workbench bought above, which decides
    // whether the controller finds a rack to send the customer to.
    case Setup::WaitAtShopWithFreeRack:
    case Setup::WaitAtShopWithoutRack:
        customer.HeadTowardsTarget(PlaceInterestType::ShopPosPlace);
        customer.ToWait();
        break;
    case Setup::WaitAtRackWithGoods:
    case Setup::WaitAtEmptyRack:
        customer.TakePlaceAndGoRack(*rack);
        customer.ToWait();
        break;
    case Setup::ArrivedAtRackWithGoods:
    case Setup::ArrivedAtEmptyRack:
        // No ToWait here: the state stays Movement, so the controller treats the call as an
        // arrival and chooses between buying and waiting at the rack.
        customer.TakePlaceAndGoRack(*rack);
        break;
    case Setup::ArrivedAtAlley:
        customer.HeadTowardsTarget(PlaceInterestType::AlleyPosPlace);
        break;
    case Setup::PurchaseDone:
        customer.TakePlaceAndGoRack(*rack);
        // Takes one product and enters Buy. The routing below then acts as if the purchase had
        // just ended, without waiting for product and coins to fly.
        customer.Buy();
        break;
    case Setup::WaitAtTutorCamera:
        customer.HeadTowardsTarget(PlaceInterestType::TutorCamera);
        customer.ToWait();
        break;
    }
    // Read after the setup, which changes place and state but leaves the counter alone. From 2, a
    // customer entering the shop gives 3 and one leaving gives 1.
    const int counter = NPC().ShopCounter();
    NPC().SetNewState(customer);

    EXPECT_EQ(customer.CurrentState(), c.state);
    EXPECT_EQ(customer.PlaceInterestType(), c.place);
    EXPECT_EQ(NPC().ShopCounter(), counter + c.counterChange);
    EXPECT_EQ(customer.RackAtWhich() != nullptr, c.keepsRack);
    if (c.state == NPCStates::Buy) {
        // Two products were stocked and one leaves the rack as soon as the purchase starts, so one
        // is left without running a frame.
        EXPECT_EQ(rack->GetRack()->GetAvailableNumberObjects(), 1.0f);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Readable names for the counterFull column. Full means two customers with a capacity of 2,
// BelowCapacity the same two with a capacity of 3.
constexpr bool Full = true;
constexpr bool BelowCapacity = false;

// The counter follows the shop area, not the rack: going from a shop place to a rack changes
// nothing. It rises when a customer enters from the alley front and falls in the three rows where
// one leaves: a full shop without a rack, an empty rack after the wait, and a finished purchase.
INSTANTIATE_TEST_SUITE_P(
    Table, NPCRoutingTest,
    ::testing::Values(RouteCase{"WaitAtSpawnGoesToTheAlleyFront", Setup::WaitAtSpawn, Full, NPCStates::Movement,
                                PlaceInterestType::AlleyFrontShopPosPlace, 0, false},
                      RouteCase{"WaitAtTheAlleyGoesToTheAlleyFront", Setup::WaitAtAlley, Full, NPCStates::Movement,
                                PlaceInterestType::AlleyFrontShopPosPlace, 0, false},
                      RouteCase{"AlleyFrontWithRoomGoesIntoTheShop", Setup::WaitAtAlleyFront, BelowCapacity,
                                NPCStates::Movement, PlaceInterestType::ShopPosPlace, +1, false},
                      RouteCase{"AlleyFrontOfAFullShopTurnsBack", Setup::WaitAtAlleyFront, Full, NPCStates::Movement,
                                PlaceInterestType::AlleyPosPlace, 0, false},
                      RouteCase{"ShopWithAFreeRackGoesToIt", Setup::WaitAtShopWithFreeRack, Full, NPCStates::Movement,
                                PlaceInterestType::RackPosPlace, 0, true},
                      RouteCase{"ShopWithoutRackAndRoomWaitsAtAShopPlace", Setup::WaitAtShopWithoutRack, BelowCapacity,
                                NPCStates::Movement, PlaceInterestType::ShopPosPlace, 0, false},
                      RouteCase{"FullShopWithoutRackIsLeft", Setup::WaitAtShopWithoutRack, Full, NPCStates::Movement,
                                PlaceInterestType::AlleyPosPlace, -1, false},
                      RouteCase{"WaitAtARackWithGoodsBuys", Setup::WaitAtRackWithGoods, Full, NPCStates::Buy,
                                PlaceInterestType::RackPosPlace, 0, true},
                      RouteCase{"WaitAtAnEmptyRackLeavesForTheAlleyFront", Setup::WaitAtEmptyRack, Full,
                                NPCStates::Movement, PlaceInterestType::AlleyFrontShopPosPlace, -1, false},
                      RouteCase{"ArrivalAtARackWithGoodsBuys", Setup::ArrivedAtRackWithGoods, Full, NPCStates::Buy,
                                PlaceInterestType::RackPosPlace, 0, true},
                      RouteCase{"ArrivalAtAnEmptyRackWaits", Setup::ArrivedAtEmptyRack, Full, NPCStates::DoNothing,
                                PlaceInterestType::RackPosPlace, 0, true},
                      RouteCase{"ArrivalElsewhereWaits", Setup::ArrivedAtAlley, Full, NPCStates::DoNothing,
                                PlaceInterestType::AlleyPosPlace, 0, false},
                      RouteCase{"APurchaseDoneLeavesForTheAlley", Setup::PurchaseDone, Full, NPCStates::Movement,
                                PlaceInterestType::AlleyPosPlace, -1, false},
                      RouteCase{"AWaitAtATutorialPointGoesNowhere", Setup::WaitAtTutorCamera, Full,
                                NPCStates::DoNothing, PlaceInterestType::TutorCamera, 0, false}),
    CaseName());

// ---- the shop counter over time ----------------------------------------------------------

// Customers walk, wait and buy at both racks for two minutes of game time while the player
// keeps the racks stocked and visits the arena again and again; the shop counter always
// equals the customers sent to the shop area, a customer waits or buys only where it has
// arrived, every product sold is paid once, and no customer ever stops.
TEST_F(NPCTest, TheShopCounterMatchesTheCustomersInTheShopAcrossArenaVisits) {
    Boot();
    General::NPCInteractiveObject* racks[] = {&BuyWorkbench(InteractiveObjectName::WorkbenchSword),
                                              &BuyWorkbench(InteractiveObjectName::WorkbenchShield)};
    // Sized once and not resized afterwards, because the listeners below keep a reference to it
    // and write to their own index.
    std::vector<int> finished(NPC().Customers().size(), 0);
    for (std::size_t i = 0; i < NPC().Customers().size(); ++i) {
        Customer(i).FinishedState.Add([&finished, i](NPCPresenter&) { ++finished[i]; });
    }
    // A fixed seed makes the lengths of the arena visits and the repeated requests the same in
    // every run.
    engine::RandomSource visits(7);
    int mismatches = 0;
    int awayFromPlace = 0;
    int purchases = 0;
    int stocked = 0;
    // 120 seconds at 60 frames each, 7200 rounds. The frames spent in the arena come on top of
    // them.
    for (int frame = 0; frame < 120 * 60; ++frame) {
        for (auto* rack : racks) {
            // The rack reports its stock as a float, so below 1 means empty. Refilling only then
            // keeps the sum simple: each refill adds three products at the rack's price to
            // stocked.
            if (rack->GetRack()->GetAvailableNumberObjects() < 1.0f) {
                StockRack(*rack, 3);
                stocked += 3 * ProductRow(*rack).price;
            }
        }
        // True at frames 300, 900 and so on up to 6900, which makes twelve arena visits.
        if (frame % 600 == 300) {
            Gameplay().ChangeAppState(AppState::InGameArena);
            RunFrames(visits.Range(1, 240));
            Gameplay().ChangeAppState(AppState::InGameSquare);
            // Now and then the square is requested twice in a row. Showing customers that are
            // already shown must not start a second chain of waits or purchases.
            if (visits.Range(0, 2) == 0) Gameplay().ChangeAppState(AppState::InGameSquare);
        }
        RunFrames(1);
        // Mismatches are counted and checked once after the loop, so a broken counter gives one
        // failure with a number instead of thousands of lines.
        if (NPC().ShopCounter() != CustomersInShop()) ++mismatches;
        for (const auto& customer : NPC().Customers()) {
            // Counts customers seen in Buy per frame, not completed purchases: one that lasts 30
            // frames adds 30. The test only needs to know that some took place.
            if (customer->CurrentState() == NPCStates::Buy) ++purchases;
            // A customer that waits or buys must stand within the arrival distance of the place it
            // holds. Walking customers are skipped, and so are hidden ones.
            if (customer->CurrentState() != NPCStates::Movement && customer->IsActive() &&
                glm::length(customer->GetView().transform().position() - customer->TargetMove()->Points()->position()) >
                    General::NPCMoveView::ArrivalDistance)
                ++awayFromPlace;
        }
    }
    // Nobody starts anything new; the purchases under way pay their last coins.
    for (const auto& customer : NPC().Customers()) customer->FinishedState.Remove(&NPC(), &NPCController::SetNewState);
    RunSeconds(3.0f);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(awayFromPlace, 0);
    // Coins on the tables: the price of every product that left the racks, once.
    int paid = 0;
    int unsold = 0;
    for (auto* rack : racks) {
        paid += rack->GetTable()->GetReceptacle().InStock;
        unsold += static_cast<int>(rack->GetRack()->GetAvailableNumberObjects()) * ProductRow(*rack).price;
    }
    // The value put on the racks, less what still lies there, must equal the coins on the tables.
    // A product paid twice makes paid too large, one not paid makes it too small. The sum works
    // because nothing in this test collects coins.
    EXPECT_EQ(paid, stocked - unsold);
    EXPECT_GE(NPC().ShopCounter(), 0);
    // The capacity is the upper limit of the counter: the routing lets a customer in only while
    // the counter is below it.
    EXPECT_LE(NPC().ShopCounter(), NPC().MinimumNumberNPCShop());
    EXPECT_GT(purchases, 0);
    // Four or more reports from each customer show that its chain of walks, waits and purchases
    // kept going through the hiding and showing.
    for (std::size_t i = 0; i < finished.size(); ++i) EXPECT_GE(finished[i], 4) << "customer " << i;
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// ---- the arena opponent ------------------------------------------------------------------

struct CommandCase {
    const char* name;
    // The test body can prepare Idle and Stunned only. A row with another starting state would
    // stop at the assertion before its command is sent.
    FighterState from;
    FighterState command;
    FighterState expected;
};

class NPCCommandTest : public NPCTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(NPCCommandTest, PassesBattleCommandsToTheOpponentExceptWhileItIsStunned) {
    const CommandCase& c = GetParam();
    Boot();
    Gameplay().ChangeAppState(AppState::InGameArena);
    auto& opponent = static_cast<General::NPCFighterPresenter&>(*NPC().Opponent());
    // StartBattle followed by ReadinessForBattle brings the opponent to Idle, the starting point
    // of most rows. The stun comes last because a stunned opponent ignores later commands.
    NPC().SetStateFighter(FighterState::StartBattle);
    NPC().ReadinessForBattle();
    if (c.from == FighterState::Stunned) NPC().SetStateFighter(FighterState::Stunned);
    ASSERT_EQ(opponent.CurrentState(), c.from);
    NPC().SetStateFighter(c.command);
    EXPECT_EQ(opponent.CurrentState(), c.expected);
}

// Outside a stun, four commands set the state of the same name, while Lose and Win are accepted
// without effect. During a stun even Idle is ignored, so a command cannot end it early.
INSTANTIATE_TEST_SUITE_P(
    Table, NPCCommandTest,
    ::testing::Values(
        CommandCase{"Attack", FighterState::Idle, FighterState::Attack, FighterState::Attack},
        CommandCase{"Protection", FighterState::Idle, FighterState::Protection, FighterState::Protection},
        CommandCase{"StartBattle", FighterState::Idle, FighterState::StartBattle, FighterState::StartBattle},
        CommandCase{"Stun", FighterState::Idle, FighterState::Stunned, FighterState::Stunned},
        CommandCase{"LoseDoesNothing", FighterState::Idle, FighterState::Lose, FighterState::Idle},
        CommandCase{"WinDoesNothing", FighterState::Idle, FighterState::Win, FighterState::Idle},
        CommandCase{"AttackWhileStunned", FighterState::Stunned, FighterState::Attack, FighterState::Stunned},
        CommandCase{"IdleWhileStunned", FighterState::Stunned, FighterState::Idle, FighterState::Stunned},
        CommandCase{"StunWhileStunned", FighterState::Stunned, FighterState::Stunned, FighterState::Stunned}),
    CaseName());

TEST_F(NPCTest, ACommandOutsideTheTableIsAnErrorNamingTheState) {
    Boot();
    // Damage and Dodge are real states but not commands. The cast adds a raw number, to show that
    // such a value is refused in the same way.
    for (FighterState state : {FighterState::Damage, FighterState::Dodge, static_cast<FighterState>(9)}) {
        try {
            NPC().SetStateFighter(state);
            // Reached only if the call returned without throwing. An exception of another type is
            // not caught here and fails the test.
            ADD_FAILURE() << Enumerators::ToString(state);
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "state");
        }
    }
}

TEST_F(NPCTest, APlayerBlowOnAProtectingOpponentLosesItsArmour) {
    Boot();
    Gameplay().ChangeAppState(AppState::InGameArena);
    auto& opponent = static_cast<General::NPCFighterPresenter&>(*NPC().Opponent());
    const float health = NPC().FightNPCHealth();
    const float armor = NPC().FightNPCArmor();
    // Ends the preparation and leaves the opponent in Idle, so the first blow meets no protection
    // and takes its full 10 points.
    NPC().ReadinessForBattle();
    NPC().AttackOnNPCFighter(10.0f);
    EXPECT_FLOAT_EQ(opponent.CurrentHP(), health - 10.0f);
    RunSeconds(1.0f);
    NPC().SetStateFighter(FighterState::Protection);
    NPC().AttackOnNPCFighter(10.0f);
    // The protected blow takes only what exceeds the armour. With 100 health and 4 armour, for
    // example, the first blow leaves 90 and the second 90 - (10 - 4) = 84.
    EXPECT_FLOAT_EQ(opponent.CurrentHP(), health - 10.0f - (10.0f - armor));
    // With 4 armour this is a blow of 3. The difference of -1 must count as no damage and must not
    // heal the opponent.
    NPC().AttackOnNPCFighter(armor - 1.0f); // less than the armour: nothing
    EXPECT_FLOAT_EQ(opponent.CurrentHP(), health - 10.0f - (10.0f - armor));
}

TEST_F(NPCTest, TheOpponentsDeathReachesItsListenersAndThePlayerFightersDeathMakesItWin) {
    Boot();
    Gameplay().ChangeAppState(AppState::InGameArena);
    auto& opponent = static_cast<General::NPCFighterPresenter&>(*NPC().Opponent());
    int deaths = 0;
    // Kept in a variable because the same delegate is needed again to remove the listener at the
    // end.
    engine::Delegate<> listener([&deaths] { ++deaths; });
    NPC().AddListenerToDeathOfFighter(listener);
    NPC().ReadinessForBattle();

    Player().death.Invoke(); // the player fighter dies
    EXPECT_EQ(opponent.CurrentState(), FighterState::Win);
    EXPECT_EQ(Player().death.Count(), 0u); // the win handler removed itself

    // Takes the opponent out of Win, so that it can fight and die in the second half of the test.
    NPC().SetStateFighter(FighterState::StartBattle);
    // No blow has landed so far, so one as large as the full health brings it to exactly 0, which
    // must already count as death.
    NPC().AttackOnNPCFighter(NPC().FightNPCHealth());
    EXPECT_EQ(deaths, 1);
    // Lose is reached through the death itself. Sent as a command, the same state has no effect.
    EXPECT_EQ(opponent.CurrentState(), FighterState::Lose);
    NPC().RemoveListenerToDeathOfFighter(listener);
    // With the test's listener gone the list is empty, so nobody else was left subscribed.
    EXPECT_EQ(opponent.Death.Count(), 0u);
}

TEST_F(NPCTest, NextOpponentWalksTheRosterAndStaysOnItsLastRow) {
    Boot();
    auto battle =
        Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().GetDataScriptable<Data::BattleData>();
    // Ids are zero-based indices into the roster, so the last one is the count less one.
    const int last = battle->MaxNumberOpponent() - 1;
    EXPECT_EQ(NPC().FightIdNPC(), 0);
    EXPECT_EQ(NPC().FightName(), battle->npcFighterData().front().Name);
    // Goes two steps past the end. With a roster of 5, last is 4 and the ids expected for i = 1 to
    // 6 are 1, 2, 3, 4, 4, 4: the controller neither wraps to the first row nor leaves the table.
    for (int i = 1; i <= last + 2; ++i) {
        NPC().NextOpponent();
        const int expected = std::min(i, last);
        EXPECT_EQ(NPC().FightIdNPC(), expected);
        // Each getter is compared with the same row, so a value kept from the previous opponent
        // would be noticed.
        const Data::NPCFighterData& row = battle->npcFighterData()[static_cast<std::size_t>(expected)];
        EXPECT_EQ(NPC().FightName(), row.Name);
        EXPECT_FLOAT_EQ(NPC().FightNPCHealth(), row.Health);
        EXPECT_EQ(NPC().FightMoney(), row.Money);
        EXPECT_EQ(NPC().IsBoss(), row.IsBoss);
        EXPECT_EQ(NPC().FightArchetype(), row.Archetype);
    }
}

} // namespace
} // namespace npctest
