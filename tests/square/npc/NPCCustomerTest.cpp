// Customers on the game's square: a whole route on the square's navigation mesh, the waits,
// the purchase with its flying product and coins, the emotion icon, the two logged misuses,
// and hiding and showing in the middle of each state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/camera/CameraController.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "square/npc/Emotions.h"
#include "square/npc/NPCFixture.h"
#include "square/npc/NPCMoveView.h"

namespace npctest {
namespace {

double DistanceToPlace(const NPCPresenter& customer) {
    const glm::dvec3 own(customer.GetView().transform().position());
    const glm::dvec3 place(customer.TargetMove()->Points()->position());
    return glm::length(own - place);
}

// Leaves the customer to the test: the controller no longer routes it.
void Detach(NPCPresenter& customer, NPCController& controller) {
    customer.FinishedState.Remove(&controller, &NPCController::SetNewState);
}

// ---- a whole route -------------------------------------------------------------------------

struct RouteStep {
    NPCStates state;         // after the controller routed it
    PlaceInterestType place; // of the walk it is on or has ended
    bool arrived;            // within 0.2 m of its place
};

// One customer on the game's square with both workbenches bought and two products on each
// rack: it walks from its spawn into the shop, to the rack the controller chose, buys and
// pays there, leaves through the alley and the alley front and comes back for a second
// purchase, every arrival within 0.2 m of its place on the navigation mesh.
TEST_F(NPCTest, ACustomerWalksItsWholeRouteOnTheSquareAndBuysAtTheRackTheControllerChose) {
    Boot({{"NPCPoolSize", 1}, {"MinimumNumberNPCShop", 1}});
    General::NPCInteractiveObject* racks[] = {&BuyWorkbench(InteractiveObjectName::WorkbenchSword),
                                              &BuyWorkbench(InteractiveObjectName::WorkbenchShield)};
    for (auto* rack : racks) StockRack(*rack, 2);
    NPCPresenter& customer = Customer(0);
    ASSERT_EQ(customer.PlaceInterestType(), PlaceInterestType::ShopPosPlace);
    EXPECT_TRUE(customer.MoveView()->NavAgent()->isOnNavMesh());

    std::vector<RouteStep> steps;
    std::vector<General::NPCInteractiveObject*> chosen;
    std::vector<int> counters;
    customer.FinishedState.Add([&](NPCPresenter& c) {
        steps.push_back(
            {c.CurrentState(), c.PlaceInterestType(), DistanceToPlace(c) < General::NPCMoveView::ArrivalDistance});
        counters.push_back(NPC().ShopCounter());
        if (c.CurrentState() == NPCStates::Movement && c.PlaceInterestType() == PlaceInterestType::RackPosPlace)
            chosen.push_back(c.RackAtWhich());
    });
    ASSERT_TRUE(RunUntil([&] { return steps.size() >= 12; }, 120 * 60));

    using P = PlaceInterestType;
    using S = NPCStates;
    const std::vector<std::pair<S, P>> expected{{S::DoNothing, P::ShopPosPlace},
                                                {S::Movement, P::RackPosPlace},
                                                {S::Buy, P::RackPosPlace},
                                                {S::Movement, P::AlleyPosPlace},
                                                {S::DoNothing, P::AlleyPosPlace},
                                                {S::Movement, P::AlleyFrontShopPosPlace},
                                                {S::DoNothing, P::AlleyFrontShopPosPlace},
                                                {S::Movement, P::ShopPosPlace},
                                                {S::DoNothing, P::ShopPosPlace},
                                                {S::Movement, P::RackPosPlace},
                                                {S::Buy, P::RackPosPlace},
                                                {S::Movement, P::AlleyPosPlace}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(steps[i].state, expected[i].first) << "step " << i;
        EXPECT_EQ(steps[i].place, expected[i].second) << "step " << i;
        // A wait or a purchase starts where the customer arrived.
        if (steps[i].state != S::Movement) {
            EXPECT_TRUE(steps[i].arrived) << "step " << i;
        }
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0}));

    // Each purchase took a product of the rack the controller chose and paid its price on
    // that rack's table.
    ASSERT_EQ(chosen.size(), 2u);
    int coins = 0;
    for (auto* rack : racks) {
        const int bought = static_cast<int>(std::count(chosen.begin(), chosen.end(), rack));
        EXPECT_EQ(rack->GetRack()->GetAvailableNumberObjects(), static_cast<float>(2 - bought));
        EXPECT_EQ(CoinsOnTable(*rack), bought * ProductRow(*rack).price);
        coins += CoinsOnTable(*rack);
    }
    EXPECT_GT(coins, 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// ---- waits ---------------------------------------------------------------------------------

struct WaitCase {
    const char* name;
    PlaceInterestType place;
    // The wait for T seconds drawn from a source with the test's seed.
    std::function<float(float t, engine::RandomSource& draw)> expected;
    float lowest;  // in units of T
    float highest; // in units of T
};

class NPCWaitTest : public NPCTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(NPCWaitTest, AWaitLastsTheFormulaOfItsPlace) {
    const WaitCase& c = GetParam();
    Boot();
    NPCPresenter& customer = Customer(5);
    Detach(customer, NPC());
    if (c.place == PlaceInterestType::RackPosPlace)
        customer.TakePlaceAndGoRack(BuyWorkbench(InteractiveObjectName::WorkbenchSword));
    else
        customer.HeadTowardsTarget(c.place);
    const float t = NPC().NPCTimeDoNothing();
    for (std::uint64_t seed : {3u, 11u, 2024u}) {
        int raised = 0;
        engine::Delegate<NPCPresenter&> count([&raised](NPCPresenter&) { ++raised; });
        customer.FinishedState.Add(count);
        engine::Random::InitState(seed);
        customer.ToWait();
        engine::RandomSource draw(seed);
        const float wait = c.expected(t, draw);
        EXPECT_GE(wait, c.lowest * t - 1e-4f);
        EXPECT_LE(wait, c.highest * t + 1e-4f);
        int frames = 0;
        while (raised == 0 && frames < 60 * 10) {
            RunFrames(1);
            ++frames;
        }
        // The first pass of the delayed call takes no time; each later frame 1/60 s.
        EXPECT_NEAR(static_cast<float>(frames - 1) / 60.0f, wait, 1.0f / 60.0f + 1e-4f) << "seed " << seed;
        EXPECT_EQ(raised, 1);
        customer.FinishedState.Remove(count);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, NPCWaitTest,
    ::testing::Values(
        WaitCase{"Spawn", PlaceInterestType::SpawnPosPlace,
                 [](float time, engine::RandomSource& r) { return time - r.Range(0.0f, 0.5f * time); }, 0.5f, 1.0f},
        WaitCase{"Alley", PlaceInterestType::AlleyPosPlace,
                 [](float time, engine::RandomSource& r) { return time * r.Range(1.0f, 4.0f); }, 1.0f, 4.0f},
        WaitCase{"AlleyFront", PlaceInterestType::AlleyFrontShopPosPlace,
                 [](float time, engine::RandomSource& r) { return time * r.Range(1.0f, 4.0f); }, 1.0f, 4.0f},
        WaitCase{"Shop", PlaceInterestType::ShopPosPlace,
                 [](float time, engine::RandomSource& r) { return time - r.Range(0.0f, 0.25f * time); }, 0.75f, 1.0f},
        WaitCase{"Rack", PlaceInterestType::RackPosPlace, [](float time, engine::RandomSource&) { return time; }, 1.0f,
                 1.0f},
        WaitCase{"TutorialPoint", PlaceInterestType::TutorArrow, [](float time, engine::RandomSource&) { return time; },
                 1.0f, 1.0f}),
    CaseName());

// Each customer walks a little slower than the template's speed, by a random amount of up to
// a quarter of it.
TEST_F(NPCTest, TheNavigationModuleLowersTheSpeedByUpToAQuarterWithTheSeededRandom) {
    Boot();
    for (std::uint64_t seed : {1u, 5u, 99u, 123456u}) {
        engine::GameObject& walker = world().CreateGameObject("Walker");
        auto& agent = walker.AddComponent<engine::NavMeshAgent>();
        agent.SetSpeed(4.0f);
        auto& move = walker.AddComponent<General::NPCMoveView>(engine::Ref<engine::NavMeshAgent>(agent));
        engine::Random::InitState(seed);
        move.Init();
        engine::RandomSource draw(seed);
        EXPECT_FLOAT_EQ(agent.speed(), 4.0f - draw.Range(0.0f, 1.0f)) << "seed " << seed;
        EXPECT_GE(agent.speed(), 3.0f);
        EXPECT_LE(agent.speed(), 4.0f);
    }
}

// ---- emotions ------------------------------------------------------------------------------

TEST_F(NPCTest, TheEvilIconGrowsStaysASecondAndShrinksFacingAwayFromTheCamera) {
    Boot({{"NPCPoolSize", 1}, {"MinimumNumberNPCShop", 1}});
    NPCPresenter& customer = Customer(0);
    Detach(customer, NPC());
    ASSERT_TRUE(RunUntil([&] { return !customer.TraceEndOfRoad(); }, 60 * 20)); // standing at its shop place
    General::Emotions& emotions = *customer.GetView().GetEmotions();
    ASSERT_EQ(emotions.Images().size(), 1u);
    General::ImagesEmotions& icon = *emotions.Images().front();
    EXPECT_FALSE(icon.gameObject().activeSelf());
    const glm::vec3 camera = Gameplay().GetController<Managers::Controller::CameraController>()->CameraPos();

    customer.GetView().ActivationEmotions(Enumerators::EmotionsType::Evil);
    EXPECT_EQ(emotions.CurrentEmotion(), &icon);
    EXPECT_TRUE(icon.gameObject().activeSelf());
    EXPECT_EQ(icon.transform().localScale(), glm::vec3(0.0f));
    EXPECT_EQ(icon.CamPos(), camera);
    RunFrames(3); // 0.033 s: growing
    EXPECT_GT(icon.transform().localScale().x, 0.0f);
    EXPECT_LT(icon.transform().localScale().x, 1.0f);
    RunFrames(11); // past 0.2 s
    EXPECT_EQ(icon.transform().localScale(), glm::vec3(1.0f));
    const glm::quat facing =
        engine::math::LookRotation(icon.transform().position() - camera, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(std::abs(glm::dot(icon.transform().rotation(), facing)), 1.0f, 1e-4f);
    RunFrames(45); // 0.97 s
    EXPECT_TRUE(icon.gameObject().activeSelf());
    EXPECT_EQ(icon.transform().localScale(), glm::vec3(1.0f));
    RunFrames(13); // 1.18 s: shrinking (after backing off a little)
    EXPECT_TRUE(icon.gameObject().activeSelf());
    EXPECT_LT(icon.transform().localScale().x, 1.0f);
    RunFrames(4); // past 1.2 s
    EXPECT_FALSE(icon.gameObject().activeSelf());
    EXPECT_EQ(icon.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(NPCTest, AtAnEmptyRackTheCustomerShowsTheEvilIconAndDidNotBuy) {
    Boot({{"NPCPoolSize", 1}, {"MinimumNumberNPCShop", 1}});
    NPCPresenter& customer = Customer(0);
    General::NPCInteractiveObject& rack = BuyWorkbench(InteractiveObjectName::WorkbenchSword);
    customer.TakePlaceAndGoRack(rack);
    ASSERT_TRUE(RunUntil([&] { return customer.CurrentState() == NPCStates::DoNothing; }, 60 * 20));
    EXPECT_LT(DistanceToPlace(customer), General::NPCMoveView::ArrivalDistance);
    // Turned to the place's rotation.
    EXPECT_NEAR(std::abs(
                    glm::dot(customer.GetView().transform().rotation(), customer.TargetMove()->Points()->rotation())),
                1.0f, 1e-5f);
    General::ImagesEmotions& icon = *customer.GetView().GetEmotions()->Images().front();
    EXPECT_TRUE(icon.gameObject().activeSelf());
    const auto& calls = customer.Animator()->GetAnimator()->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "DidNotBuy");
    // After the wait the customer leaves the empty rack for the alley front.
    ASSERT_TRUE(RunUntil([&] { return customer.CurrentState() == NPCStates::Movement; }, 60 * 3));
    EXPECT_EQ(customer.PlaceInterestType(), PlaceInterestType::AlleyFrontShopPosPlace);
    EXPECT_EQ(customer.RackAtWhich(), nullptr);
    EXPECT_EQ(NPC().ShopCounter(), 0);
}

// ---- the logged misuses ----------------------------------------------------------------------

TEST_F(NPCTest, BuyingWithoutARackAndWalkingAwayFromARackAreLogged) {
    Boot();
    NPCPresenter& customer = Customer(3);
    Detach(customer, NPC());
    const NPCStates state = customer.CurrentState();
    ClearLog();
    customer.Buy();
    EXPECT_EQ(Errors(), (std::vector<std::string>{"There is no rack"}));
    EXPECT_EQ(customer.CurrentState(), state);

    General::NPCInteractiveObject& rack = BuyWorkbench(InteractiveObjectName::WorkbenchSword);
    const int freeAtRack = rack.PointsInterestGroups().front()->Count();
    customer.TakePlaceAndGoRack(rack);
    EXPECT_EQ(rack.PointsInterestGroups().front()->Count(), freeAtRack - 1);
    ClearLog();
    customer.HeadTowardsTarget(PlaceInterestType::AlleyPosPlace);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Gotta move away from the bar"}));
    EXPECT_EQ(customer.RackAtWhich(), nullptr);
    EXPECT_EQ(customer.PlaceInterestType(), PlaceInterestType::AlleyPosPlace);
    EXPECT_EQ(customer.CurrentState(), NPCStates::Movement);
    // The rack's place was given back.
    EXPECT_EQ(rack.PointsInterestGroups().front()->Count(), freeAtRack);
}

// A rack emptied by someone else before the customer buys: the customer does not pay for a
// product that is not there but stands at the empty rack; and a purchase that ends after the
// customer was sent elsewhere reports nothing, so the customer runs one chain only.
TEST_F(NPCTest, NoPurchaseAtAnEmptiedRackAndNoReportFromAPurchaseThatWasLeft) {
    Boot({{"NPCPoolSize", 1}, {"MinimumNumberNPCShop", 1}});
    NPCPresenter& customer = Customer(0);
    Detach(customer, NPC());
    int raised = 0;
    customer.FinishedState.Add([&raised](NPCPresenter&) { ++raised; });
    General::NPCInteractiveObject& rack = BuyWorkbench(InteractiveObjectName::WorkbenchSword);
    StockRack(rack, 1);
    customer.TakePlaceAndGoRack(rack);
    ASSERT_TRUE(customer.ThereAreGoodsOnRack());
    rack.GetProduct()->ReturnToPool(); // the last product goes elsewhere
    customer.Buy();
    EXPECT_EQ(customer.CurrentState(), NPCStates::DoNothing);
    EXPECT_EQ(customer.Animator()->GetAnimator()->calls().back().name, "DidNotBuy");
    RunSeconds(1.0f);
    EXPECT_EQ(CoinsOnTable(rack), 0);
    EXPECT_FALSE(customer.GetView().IsBuying());

    StockRack(rack, 1);
    customer.Buy(); // during the wait at the rack
    ASSERT_EQ(customer.CurrentState(), NPCStates::Buy);
    customer.HeadTowardsTarget(PlaceInterestType::AlleyPosPlace); // sent away mid-purchase
    ClearLog();
    RunSeconds(1.0f); // the purchase's coins have left; the walk is still under way
    EXPECT_EQ(CoinsOnTable(rack), ProductRow(rack).price); // the product taken is paid for
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(customer.CurrentState(), NPCStates::Movement);
    EXPECT_TRUE(customer.TraceEndOfRoad());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// ---- the purchase ----------------------------------------------------------------------------

struct PriceCase {
    const char* name;
    int price;
    int coins;
};

class NPCPurchaseTest : public NPCTest, public ::testing::WithParamInterface<PriceCase> {};

// The product flies into the bag; then one coin per unit of its price leaves, one every
// PauseBetweenEjectionCoin seconds from the first at once, each counted on the table as it
// leaves and landing on its table place; the purchase ends when the last coin has left. A
// price of 0 or less pays nothing and ends the purchase as the product lands. The product is
// back in its pool at its template's scale.
TEST_P(NPCPurchaseTest, PaysOneFlyingCoinPerUnitOfThePrice) {
    const PriceCase& c = GetParam();
    Boot({{"NPCPoolSize", 1}, {"MinimumNumberNPCShop", 1}});
    NPCPresenter& customer = Customer(0);
    Detach(customer, NPC());
    General::NPCInteractiveObject& rack = BuyWorkbench(InteractiveObjectName::WorkbenchSword);
    StockRack(rack, 1, c.price);
    std::shared_ptr<General::ReceptacleObject> stored = rack.GetRack()->GetReceptacle().StorageObjects().back();
    auto product = std::dynamic_pointer_cast<General::ProductReceptacleObject>(stored);
    ASSERT_NE(product, nullptr);
    const glm::vec3 templateScale = product->TemplateScale();
    const General::ReceptacleUnidirectional& table = rack.GetTable()->GetReceptacle();
    const int tableStock = table.InStock;

    int raisedAt = -1;
    customer.FinishedState.Add([&](NPCPresenter&) { raisedAt = 0; });
    customer.TakePlaceAndGoRack(rack);
    customer.Buy();
    ASSERT_EQ(customer.CurrentState(), NPCStates::Buy);
    EXPECT_EQ(customer.Animator()->GetAnimator()->calls().back().name, "Buy");
    EXPECT_EQ(rack.GetRack()->GetAvailableNumberObjects(), 0.0f);

    const float flight = NPC().ProductFlySpeed();
    const float pause = NPC().PauseBetweenEjectionCoin();
    int frame = 0;
    int landedAt = -1;
    std::vector<int> coinFrames;
    while (frame < 60 * 4 && (raisedAt < 0 || frame < raisedAt + 30)) {
        RunFrames(1);
        ++frame;
        if (raisedAt == 0) raisedAt = frame;
        if (landedAt < 0 && !product->gameObject().activeSelf()) landedAt = frame;
        while (static_cast<int>(coinFrames.size()) < static_cast<int>(table.StorageObjects().size()))
            coinFrames.push_back(frame);
    }
    ASSERT_GT(landedAt, 0);
    EXPECT_NEAR(static_cast<float>(landedAt - 1) / 60.0f, flight, 1.0f / 60.0f + 1e-4f);
    // Back in the pool at its template's scale (not the zero it shrank to).
    EXPECT_EQ(product->transform().localScale(), templateScale);
    EXPECT_EQ(product->transform().parent()->gameObject().name(), "[Swords]");

    ASSERT_EQ(static_cast<int>(coinFrames.size()), c.coins);
    EXPECT_EQ(table.InStock, tableStock + c.coins);
    ASSERT_GT(raisedAt, 0);
    if (c.coins == 0) {
        EXPECT_EQ(raisedAt, landedAt);
    } else {
        EXPECT_LE(coinFrames.front() - landedAt, 1);
        for (std::size_t i = 1; i < coinFrames.size(); ++i)
            EXPECT_NEAR(static_cast<float>(coinFrames[i] - coinFrames.front()) / 60.0f, pause * static_cast<float>(i),
                        1.0f / 60.0f + 1e-4f);
        EXPECT_NEAR(static_cast<float>(raisedAt - coinFrames.front()) / 60.0f, pause * static_cast<float>(c.coins),
                    1.0f / 60.0f + 1e-4f);
        // Every coin has landed on its place of the table.
        for (const auto& coin : table.StorageObjects())
            EXPECT_LT(glm::length(coin->transform().position() - coin->transform().parent()->position()), 1e-4f);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Prices, NPCPurchaseTest,
                         ::testing::Values(PriceCase{"Three", 3, 3}, PriceCase{"One", 1, 1}, PriceCase{"Zero", 0, 0},
                                           PriceCase{"Negative", -2, 0}),
                         CaseName());

// ---- hiding and showing ----------------------------------------------------------------------

enum class HideShow { ArenaVisit, RepeatedSquareRequest };

struct HideCase {
    const char* name;
    NPCStates state;
    HideShow how;
};

class NPCHideShowTest : public NPCTest, public ::testing::WithParamInterface<HideCase> {};

// Showing a customer again resumes its state without a second chain: a walk heads on for
// the place it holds (never freed), a wait under way ends once, a purchase under way buys
// once and pays once.
TEST_P(NPCHideShowTest, ShowingAgainResumesTheStateWithoutDoublingIt) {
    const HideCase& c = GetParam();
    Boot({{"NPCPoolSize", 1}, {"MinimumNumberNPCShop", 1}});
    NPCPresenter& customer = Customer(0);
    Detach(customer, NPC());
    General::NPCInteractiveObject& rack = BuyWorkbench(InteractiveObjectName::WorkbenchSword);
    StockRack(rack, 3);
    int raised = 0;
    customer.FinishedState.Add([&raised](NPCPresenter&) { ++raised; });

    switch (c.state) {
    case NPCStates::Movement:
        customer.HeadTowardsTarget(PlaceInterestType::AlleyPosPlace);
        RunSeconds(0.5f);
        break;
    case NPCStates::DoNothing:
        customer.HeadTowardsTarget(PlaceInterestType::ShopPosPlace);
        customer.ToWait();
        RunSeconds(0.3f);
        break;
    case NPCStates::Buy:
        customer.TakePlaceAndGoRack(rack);
        customer.Buy();
        RunSeconds(0.5f); // the product is in the bag, the coins are leaving
        break;
    default:
        FAIL();
    }
    ASSERT_EQ(customer.CurrentState(), c.state);
    ASSERT_EQ(raised, 0);
    const std::shared_ptr<General::PointInterest> held = customer.TargetMove();

    if (c.how == HideShow::ArenaVisit) {
        Gameplay().ChangeAppState(AppState::InGameArena);
        EXPECT_FALSE(customer.IsActive());
        RunSeconds(0.2f);
    }
    Gameplay().ChangeAppState(AppState::InGameSquare);
    EXPECT_TRUE(customer.IsActive());
    EXPECT_EQ(customer.CurrentState(), c.state);
    EXPECT_EQ(customer.TargetMove(), held);
    const auto& free = SquareView().GetPointsInterest(customer.PlaceInterestType()) != nullptr
                           ? SquareView().GetPointsInterest(customer.PlaceInterestType())->FreePlaces()
                           : rack.PointsInterestGroups().front()->FreePlaces();
    EXPECT_EQ(std::count(free.begin(), free.end(), held), 0) << "the held place was freed";

    RunSeconds(12.0f);
    EXPECT_EQ(raised, 1);
    switch (c.state) {
    case NPCStates::Movement:
        EXPECT_LT(DistanceToPlace(customer), General::NPCMoveView::ArrivalDistance);
        break;
    case NPCStates::DoNothing:
        break;
    case NPCStates::Buy:
        EXPECT_EQ(rack.GetRack()->GetAvailableNumberObjects(), 2.0f);
        EXPECT_EQ(CoinsOnTable(rack), ProductRow(rack).price);
        break;
    default:
        break;
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    States, NPCHideShowTest,
    ::testing::Values(HideCase{"WalkThroughAnArenaVisit", NPCStates::Movement, HideShow::ArenaVisit},
                      HideCase{"WalkWithARepeatedSquareRequest", NPCStates::Movement, HideShow::RepeatedSquareRequest},
                      HideCase{"WaitThroughAnArenaVisit", NPCStates::DoNothing, HideShow::ArenaVisit},
                      HideCase{"WaitWithARepeatedSquareRequest", NPCStates::DoNothing, HideShow::RepeatedSquareRequest},
                      HideCase{"PurchaseThroughAnArenaVisit", NPCStates::Buy, HideShow::ArenaVisit},
                      HideCase{"PurchaseWithARepeatedSquareRequest", NPCStates::Buy, HideShow::RepeatedSquareRequest}),
    CaseName());

} // namespace
} // namespace npctest
