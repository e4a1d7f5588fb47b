#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/pools/PoolController.h"
#include "core/pools/PoolFixture.h"
#include "core/pools/PoolItem.h"
#include "engine/base/Errors.h"
#include "engine/tween/Tween.h"

namespace {

using namespace pooltest;
using General::PoolItem;
using General::QuickMessageItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The message ends with the pool's key, so this text fits only pools of Material; the two below
// carry no key.
const std::string kTopUpMaterial = "[PoolController]: Additional objects are created under the nameMaterial";
const std::string kMissing = "[PoolController]: Missing objects in the pool";
const std::string kNoSuchPool = "[PoolController]: No such pool";

class PoolControllerTest : public PoolTest {};

TEST_F(PoolControllerTest, InitBuildsTheRootAndItsSectionsAndFillsEveryRow) {
    FillPools({Row(NamePrefabAddressable::Material, 3, "Materials"), Row(NamePrefabAddressable::Coin, 2, "Coins"),
               Row(NamePrefabAddressable::Sword, 1, "Materials")});
    engine::Transform* root = PoolRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent(), nullptr);
    std::vector<std::string> sections;
    for (engine::Transform* child : root->children()) sections.push_back(child->gameObject().name());
    // Sections appear in the order the rows first name them, after "[ParentlessPool]". The third
    // row names "Materials" again and adds no second section.
    EXPECT_THAT(sections, ElementsAre("[ParentlessPool]", "[Materials]", "[Coins]"));

    // Two rows share this section: 3 Material objects and 1 Sword.
    EXPECT_EQ(SectionSize("Materials"), 4u);
    EXPECT_EQ(SectionSize("Coins"), 2u);
    for (engine::Transform* object : Section("Coins")->children()) {
        EXPECT_EQ(object->gameObject().name(), "Coin[PoolItem]");
        EXPECT_FALSE(object->gameObject().activeSelf());
    }
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_THAT(Warnings(), IsEmpty());
}

// Readiness needs every row's queue to hold exactly its count.
struct ReadinessCase {
    const char* name;
    std::vector<Data::PoolObj> rows;
    bool ready;
    // The whole log of errors, in order; an empty list means that none may be logged, even where
    // the pool never becomes ready.
    std::vector<std::string> errors;
};

class PoolReadinessTest : public PoolTest, public ::testing::WithParamInterface<ReadinessCase> {};

TEST_P(PoolReadinessTest, IsReadyOnlyWhenEveryQueueHoldsItsCount) {
    // StartPools rather than FillPools, because FillPools runs until the pool is ready and several
    // cases never get there. The ten frames that follow exceed kLoadFrames, so a pool still not
    // ready is not merely waiting for its templates.
    StartPools(GetParam().rows);
    RunFrames(10);
    EXPECT_EQ(pool().IsInit(), GetParam().ready);
    EXPECT_EQ(Errors(), GetParam().errors);
}

// An empty row list and a count of 0 are ready because nothing is owed. Two rows with the same key
// stay unready without any error. A wrapper that cannot be made logs one error per object, so a
// count of 2 gives the message twice. The names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, PoolReadinessTest,
    ::testing::Values(
        ReadinessCase{"EveryRowFull",
                      {Row(NamePrefabAddressable::Material, 2, "A"), Row(NamePrefabAddressable::Coin, 1, "B")},
                      true,
                      {}},
        ReadinessCase{"NoRows", {}, true, {}},
        ReadinessCase{"CountZero", {Row(NamePrefabAddressable::Coin, 0, "B")}, true, {}},
        ReadinessCase{"OneKeyInTwoRows",
                      {Row(NamePrefabAddressable::Coin, 2, "A"), Row(NamePrefabAddressable::Coin, 2, "B")},
                      false,
                      {}},
        ReadinessCase{"ClassThatIsNotPooled",
                      {Row(NamePrefabAddressable::Coin, 2, "A", "General.ReceptacleObjectX")},
                      false,
                      {"[PoolController]: No pooled class is named General.ReceptacleObjectX (Parameter 'className')"}},
        ReadinessCase{"KeyWithoutTemplate",
                      {Row(NamePrefabAddressable::PointerArrow, 1, "A")},
                      false,
                      {"[PoolController]: No template to fill the pool PointerArrow with"}},
        ReadinessCase{"WrapperThatCannotBeMade",
                      {Row(NamePrefabAddressable::MarkerFighter, 2, "A", "General.QuickMessageItem")},
                      false,
                      {"[PoolController]:Type is incorrectGeneral.QuickMessageItem",
                       "[PoolController]:Type is incorrectGeneral.QuickMessageItem"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PoolControllerTest, PoolsFillInTheOrderTheirTemplatesArriveEachInOneFrame) {
    // Delays the template of the first row, so that arrival order differs from row order and the
    // test can tell which one decides.
    engine::ResourceCatalogue::Current().SetCompletionFrames("Material", 6);
    StartPools({Row(NamePrefabAddressable::Material, 4, "Materials"), Row(NamePrefabAddressable::Coin, 3, "Coins")});
    std::vector<std::size_t> materials;
    std::vector<std::size_t> coins;
    std::vector<bool> ready;
    for (int frame = 0; frame < 12; ++frame) {
        RunFrames(1);
        materials.push_back(SectionSize("Materials"));
        coins.push_back(SectionSize("Coins"));
        ready.push_back(pool().IsInit());
    }
    // The coins' template arrives first; the whole batch of a row comes in one frame.
    const auto firstCoins = std::find(coins.begin(), coins.end(), 3u) - coins.begin();
    // An index equal to the vector's size means the count was never reached. The assertion below
    // stops the test in that case, before the index is used to read the frame before.
    const auto firstMaterials = std::find(materials.begin(), materials.end(), 4u) - materials.begin();
    ASSERT_LT(firstMaterials, 12);
    EXPECT_LT(firstCoins, firstMaterials);
    // Zero in the frame before and the full count in the next one rules out a batch spread over
    // several frames.
    EXPECT_EQ(coins[firstCoins - 1], 0u);
    EXPECT_EQ(materials[firstMaterials - 1], 0u);
    // Ready only once both are full, at the task update stage of a later frame.
    const auto firstReady = std::find(ready.begin(), ready.end(), true) - ready.begin();
    EXPECT_GT(firstReady, firstMaterials);
    EXPECT_LT(firstReady, 12);
}

// Each take that leaves MinimalAmount or fewer free items starts a top-up (with the
// warning); top-ups under way are not counted.
struct TopUpCase {
    const char* name;
    int count;
    // Compared with the number of free items left after the take, not before it.
    int minimalAmount;
    int createAdditional;
    int takes;
    // A take may appear in both lists: one from an empty pool gives nothing and still starts a
    // top-up.
    std::vector<int> takesStartingTopUps; // 1-based
    std::vector<int> takesGivingNothing;  // 1-based
};

class PoolTopUpTest : public PoolTest, public ::testing::WithParamInterface<TopUpCase> {};

TEST_P(PoolTopUpTest, StartsATopUpForEveryTakeAtOrBelowTheMinimalAmount) {
    const TopUpCase& c = GetParam();
    FillPools({Row(NamePrefabAddressable::Material, c.count, "Materials", "", c.minimalAmount, c.createAdditional)});
    std::vector<int> topUps;
    std::vector<int> nothing;
    for (int take = 1; take <= c.takes; ++take) {
        // Comparing the log size around the take ties a warning to that take, since the takes run
        // with no frames between them.
        const std::size_t warningsBefore = Warnings().size();
        if (!pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Material)) nothing.push_back(take);
        if (Warnings().size() > warningsBefore) {
            topUps.push_back(take);
            EXPECT_EQ(Warnings().back(), kTopUpMaterial);
        }
    }
    EXPECT_EQ(topUps, c.takesStartingTopUps);
    EXPECT_EQ(nothing, c.takesGivingNothing);
    EXPECT_EQ(Errors(), std::vector<std::string>(c.takesGivingNothing.size(), kMissing));

    // Every top-up makes its own batch; the objects arrive in a later frame.
    const std::size_t expected = c.count + c.createAdditional * c.takesStartingTopUps.size();
    EXPECT_EQ(SectionSize("Materials"), static_cast<std::size_t>(c.count));
    RunFrames(kLoadFrames);
    EXPECT_EQ(SectionSize("Materials"), expected);
}

// With 10 items and a minimum of 3, take 7 leaves 3 and take 8 leaves 2, so both start a top-up.
// With 2 items and a minimum of 0, take 2 empties the pool and takes 3 and 4 find nothing, yet all
// three order a batch: 2 + 3 * 3 = 11 objects. A minimum of -1 is below any possible remainder,
// which is why other tests use it to keep top-ups out.
INSTANTIATE_TEST_SUITE_P(Thresholds, PoolTopUpTest,
                         ::testing::Values(TopUpCase{"SeventhAndEighthTakes", 10, 3, 5, 8, {7, 8}, {}},
                                           TopUpCase{"MinimalZeroTheTakeThatEmpties", 4, 0, 2, 4, {4}, {}},
                                           TopUpCase{"EmptyPoolTopsUpThenGivesNothing", 2, 0, 3, 4, {2, 3, 4}, {3, 4}},
                                           TopUpCase{"NegativeMinimalNeverTopsUp", 2, -1, 3, 3, {}, {3}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PoolControllerTest, ATopUpFillsTheQueueForLaterTakes) {
    FillPools({Row(NamePrefabAddressable::Coin, 1, "Coins", "", 0, 2)});
    ASSERT_TRUE(pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Coin));
    EXPECT_FALSE(pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Coin)) << "the top-up has not arrived yet";
    RunFrames(kLoadFrames);
    // The failed take above logged a missing-object error, which would spoil the empty-log check
    // at the end.
    ClearLog();
    std::shared_ptr<PoolItem> item = pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Coin);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->gameObject().name(), "Coin[PoolItem]");
    EXPECT_EQ(item->transform().parent(), Section("Coins"));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(PoolControllerTest, AKeyWithoutPoolGivesNothingAndStartsNoTopUp) {
    // A minimum of 5 over a single item would make a Coin take top up, so the empty warning list
    // shows that the unknown key did not reach that step.
    FillPools({Row(NamePrefabAddressable::Coin, 1, "Coins", "", 5, 5)});
    EXPECT_EQ(pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Sword), nullptr);
    EXPECT_THAT(Errors(), ElementsAre(kNoSuchPool));
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(PoolControllerTest, AWrongTypeTakeRaisesBeforeAnyTopUpAndKeepsTheItemOut) {
    FillPools({Row(NamePrefabAddressable::Material, 1, "Materials", "", 5, 5)});
    // The item leaves the queue before its type is checked, and the exception comes before the
    // top-up step. The minimum of 5 would otherwise have produced a warning and a batch.
    EXPECT_THROW(pool().GetPoolObj<QuickMessageItem>(NamePrefabAddressable::Material), engine::InvalidCastException);
    EXPECT_THAT(Warnings(), IsEmpty());
    RunFrames(kLoadFrames);
    EXPECT_EQ(SectionSize("Materials"), 1u) << "no top-up started";

    // The object still counts under its section but is no longer in the queue, so even a take with
    // the right type finds nothing.
    EXPECT_EQ(pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Material), nullptr) << "the item stayed out";
    EXPECT_THAT(Errors(), ElementsAre(kMissing));
}

TEST_F(PoolControllerTest, ADerivedItemCanBeTakenAsItsBase) {
    // The class name in the row decides which wrapper is made; the type given to the take only has
    // to be that class or a base of it.
    FillPools({Row(NamePrefabAddressable::Message, 1, "Messages", "General.QuickMessageItem", -1)});
    std::shared_ptr<PoolItem> item = pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Message);
    ASSERT_TRUE(item);
    EXPECT_NE(std::dynamic_pointer_cast<QuickMessageItem>(item), nullptr);
}

TEST_F(PoolControllerTest, ReturnsAreFirstInFirstOut) {
    FillPools({Row(NamePrefabAddressable::Sword, 2, "Swords", "", -1)});
    std::shared_ptr<PoolItem> a = pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Sword);
    std::shared_ptr<PoolItem> b = pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Sword);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    // Both items are out, so the queue is empty and its new order comes from these two returns
    // alone. A last-in, first-out pool would hand back b first.
    a->ReturnToPool();
    b->ReturnToPool();
    EXPECT_EQ(pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Sword), a);
    EXPECT_EQ(pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Sword), b);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(PoolControllerTest, TakesAndReturnsInterleavedKeepFirstInFirstOut) {
    // The free list reuses its room as items come and go: the order stays that of a queue.
    FillPools({Row(NamePrefabAddressable::Sword, 3, "Swords", "", -1)});
    std::deque<std::shared_ptr<PoolItem>> expected;
    for (int i = 0; i < 3; ++i) expected.push_front(pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Sword));
    for (const auto& item : expected) item->ReturnToPool();
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        const int taken = 1 + step % 3;
        std::vector<std::shared_ptr<PoolItem>> out;
        for (int i = 0; i < taken; ++i) {
            out.push_back(pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Sword));
            ASSERT_EQ(out.back(), expected.front());
            expected.pop_front();
        }
        // Back in reverse order every other step.
        if (step % 2 == 1) std::reverse(out.begin(), out.end());
        for (const auto& item : out) {
            item->ReturnToPool();
            expected.push_back(item);
        }
        EXPECT_EQ(pool().FreeCount(NamePrefabAddressable::Sword), 3);
    }
}

TEST_F(PoolControllerTest, AReturnedItemRestsInactiveUnderItsSectionWithOneSuffix) {
    FillPools({Row(NamePrefabAddressable::Shield, 1, "Shields", "", -1)});
    engine::GameObject& holder = world().CreateGameObject("Rack");
    holder.transform().SetPosition({5, 0, 0});
    // The second round takes the same object again, which would show a suffix added on each return
    // as "Shield[PoolItem][PoolItem]".
    for (int round = 0; round < 2; ++round) {
        std::shared_ptr<PoolItem> item = pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Shield);
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->gameObject().activeSelf()) << "activating is the caller's step";
        EXPECT_EQ(item->transform().parent(), Section("Shields"));
        // Moved out of its section first, so that the parent check after the return proves the
        // pool put it back.
        item->transform().SetParent(&holder.transform(), false);
        item->Activation({});
        EXPECT_TRUE(item->gameObject().activeSelf());
        item->ReturnToPool();
        EXPECT_FALSE(item->gameObject().activeSelf());
        EXPECT_EQ(item->transform().parent(), Section("Shields"));
        EXPECT_EQ(item->gameObject().name(), "Shield[PoolItem]");
    }
}

TEST_F(PoolControllerTest, ActivationStopsTheTweensOfTheTransform) {
    FillPools({Row(NamePrefabAddressable::Coin, 1, "Coins", "", -1)});
    std::shared_ptr<PoolItem> item = pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Coin);
    ASSERT_TRUE(item);
    // Left running, this tween would lift the item towards y = 10 over a second, so five frames
    // would be enough to show movement.
    engine::tween::Tween flight = engine::tween::MoveY(item->transform(), 10.0f, 1.0f);
    item->Activation({});
    EXPECT_FALSE(flight.IsActive());
    RunFrames(5);
    EXPECT_EQ(item->transform().position().y, 0.0f);
}

TEST_F(PoolControllerTest, ResetAllReleasesTheFreeObjectsAndForgetsThePools) {
    FillPools(
        {Row(NamePrefabAddressable::Coin, 3, "Coins", "", -1), Row(NamePrefabAddressable::Material, 1, "Materials")});
    // Of the three coins one is kept by the caller, one is returned and one is never taken. The
    // kept one moves under a table outside the pool, so clearing the sections does not reach it.
    std::shared_ptr<PoolItem> kept = pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Coin);
    std::shared_ptr<PoolItem> free = pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Coin);
    free->ReturnToPool();
    engine::GameObject& table = world().CreateGameObject("Table");
    kept->transform().SetParent(&table.transform());

    pool().ResetAll();
    RunFrames(1);
    EXPECT_FALSE(free->Exists());
    ASSERT_NE(PoolRoot(), nullptr);
    EXPECT_EQ(PoolRoot()->childCount(), 0u);
    // With its pools forgotten the controller owes nothing, so it counts as ready, just as with no
    // rows.
    EXPECT_TRUE(pool().IsInit());
    EXPECT_TRUE(kept->Exists()) << "a taken item belongs to its caller";

    EXPECT_EQ(pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Coin), nullptr);
    kept->ReturnToPool();
    // One error comes from the take and one from the return. The return to a forgotten pool also
    // leaves the item where it was, under the table.
    EXPECT_THAT(Errors(), ElementsAre(kNoSuchPool, kNoSuchPool));
    EXPECT_EQ(kept->transform().parent(), &table.transform());
}

TEST_F(PoolControllerTest, DisposeDestroysTheRootAndDropsTemplatesOnTheirWay) {
    engine::ResourceCatalogue::Current().SetCompletionFrames("Sword", 4);
    StartPools({Row(NamePrefabAddressable::Sword, 2, "Swords")});
    // One frame starts the load but is too short for a template that needs 4, so Dispose falls
    // while it is on its way. The 8 frames afterwards carry the test past the moment when the
    // swords would have been made.
    RunFrames(1);
    pool().Dispose();
    RunFrames(8);
    EXPECT_EQ(world().Find("[Pool]"), nullptr);
    EXPECT_EQ(world().Find("Sword[PoolItem]"), nullptr);
    // Unlike ResetAll, which leaves an empty but ready controller, Dispose leaves it not ready.
    EXPECT_FALSE(pool().IsInit());
    EXPECT_THAT(Errors(), IsEmpty());
}

} // namespace
