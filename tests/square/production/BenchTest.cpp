// The workbench's production cycle on the real pools, level record, player controller and
// mini game popup; taps go through the real input to the popup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AnimatorDefinitions.h"
#include "core/pools/PoolParticle.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Application.h"
#include "engine/tween/Tween.h"
#include "square/SquareWorkFixture.h"
#include "square/production/Bench.h"

namespace {

using Enumerators::InteractiveObjectName;
using Enumerators::ParticleType;
using Enumerators::ReceptacleObjectType;
using Enumerators::StorekeeperType;
using General::Bench;
using General::StorekeeperView;

constexpr float ProductionTime = 2.0f; // the countdown, 120 frames
// A flight takes a quarter of this value: 0.4 / 4 = 0.1 s.
constexpr float ItemTime = 0.4f;       // each flight 0.1 s, 6 frames
// Repeats the record's value by hand, so the two must change together or the tap tests fail.
constexpr float SecondsPerTap = 0.25f; // the player record's AccelerationsProductionAClick
// Set as a local position under the bench root, yet compared with world positions in the tests.
// That works as long as the root stays at the origin without rotation or scale.
const glm::vec3 CentrePosition{0.0f, 1.0f, 0.0f};

class BenchTest : public squaretest::SquareWorkTest {
protected:
    BenchTest() { RecordAnimatorCalls(); }
    // A sword workbench with `materials` in its input and an output of `outputRoom`.
    // `suffix` tells the storage points of several benches of one run apart.
    Bench& MakeBench(int materials, int outputRoom, const std::string& suffix = "") {
        // The room is written to the shared row for this bench name before the bench is built, so
        // a later MakeBench call changes it for that name too. The value has to fit 16 bits, from
        // 0 to 65535.
        BenchRow(InteractiveObjectName::WorkbenchSword).receptacleVolumeForProducts =
            static_cast<std::uint16_t>(outputRoom);
        Bench* bench = nullptr;
        {
            // The inner scope closes the batch once the whole object tree is wired and before Init
            // is called, which is why the bench pointer is declared outside it.
            engine::World::ActivationBatch batch(world());
            engine::GameObject& root = world().CreateGameObject("WorkbenchSword");
            engine::Image& zone =
                engine::CreateUIObject(world(), "Zone", &root.transform()).AddComponent<engine::Image>();
            engine::GameObject& workplace = world().CreateGameObject("Workplace", &root.transform());
            engine::GameObject& centre = world().CreateGameObject("Centre", &root.transform());
            centre.transform().SetLocalPosition(CentrePosition);
            engine::Image& clock =
                engine::CreateUIObject(world(), "Timer", &root.transform()).AddComponent<engine::Image>();
            clock.gameObject().SetActive(false);
            auto& timer = root.AddComponent<General::Timer>(engine::Ref<engine::Image>(clock), ProductionTime);
            // The stock given here is a starting value. After a restart the saved stock of the
            // same id wins, so the id, with its suffix, decides whether two benches share their
            // goods.
            StorekeeperView& supply = Storage(root, "bench-material" + suffix, ReceptacleObjectType::Material,
                                              materials, {-2.0f, 0.0f, 0.0f}, StorekeeperType::ToTake);
            StorekeeperView& output = Storage(root, "bench-product" + suffix, ReceptacleObjectType::Sword, 0,
                                              {2.0f, 0.0f, 0.0f}, StorekeeperType::ToGive);
            engine::GameObject& body = world().CreateGameObject("Body", &root.transform());
            animator = &body.AddComponent<engine::Animator>(Content::BenchAnimatorDefinition());
            auto& wrapper = body.AddComponent<General::BenchAnimatorCustom>(engine::Ref<engine::Animator>(animator),
                                                                            Enumerators::AnimatorUserType::Unknown);
            bench = &root.AddComponent<Bench>(General::InteractiveObject::Fields{InteractiveObjectName::WorkbenchSword,
                                                                                 &workplace.transform(), &zone},
                                              Bench::Fields{ReceptacleObjectType::Sword, &centre.transform(), &timer,
                                                            &supply, &output, &wrapper, ItemTime});
        }
        // Init comes before the late frame driving, so that no step reaches a bench that has not
        // been set up.
        bench->Init();
        DriveEveryLateFrame(*bench);
        return *bench;
    }

    // Builds one storage point with three slots stacked upwards at heights 0, 0.3 and 0.6 above
    // it. The first product of an empty output lands in the lowest slot.
    StorekeeperView& Storage(engine::GameObject& bench, const std::string& id, ReceptacleObjectType type, int stock,
                             glm::vec3 at, StorekeeperType role) {
        engine::GameObject& point = world().CreateGameObject(id, &bench.transform());
        point.transform().SetLocalPosition(at);
        std::vector<engine::Ref<engine::Transform>> slots;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& slot = world().CreateGameObject("Slot" + std::to_string(i), &point.transform());
            slot.transform().SetLocalPosition({0.0f, 0.3f * static_cast<float>(i), 0.0f});
            slots.emplace_back(&slot.transform());
        }
        return point.AddComponent<StorekeeperView>(id,
                                                   General::ReceptacleUnidirectional(10, &point.transform(), slots,
                                                                                     type, stock),
                                                   role);
    }

    static int Stock(const StorekeeperView* storage) { return storage->GetReceptacle().InStock; }
    // Counts the yellow particles waiting in the pool and skips empty entries. A drop of one after
    // a tap means that one particle is in use.
    static int FreeYellow() {
        int free = 0;
        for (const auto& item : General::MainApp::Instance()->PoolParticle->FreeItems())
            if (item && item->TypeParticle() == ParticleType::Yellow) ++free;
        return free;
    }
    // Resets are left out, so the expected lists name just the presses and lifts, in order.
    std::vector<std::string> Triggers() const {
        std::vector<std::string> out;
        for (const engine::AnimatorCall& call : animator->calls())
            if (call.kind == engine::AnimatorCall::Kind::SetTrigger) out.push_back(call.name);
        return out;
    }
    static Data::ProductCharacteristics RowAt(int level) {
        auto products = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                            .GetDataScriptable<Data::ProductCharacteristicsData>();
        return products->GetProductByLevel(level, ReceptacleObjectType::Sword);
    }
    // Adds in lots of 100 until the level is reached, and does nothing if the player is already
    // there or above.
    void RaiseFameTo(int level) {
        while (Player().FameLevel() < level) Player().AddLevel(100);
    }

    // Points at the animator of the bench made last and is null before MakeBench, so Triggers()
    // needs a bench first.
    engine::Animator* animator = nullptr;
};

TEST_F(BenchTest, ProducesOneProductPerMaterialAcrossLateFramesWithOverlappingFlights) {
    Bench& bench = MakeBench(3, 6);
    bench.Interaction();
    EXPECT_TRUE(MiniGame().IsActive());
    RunFrames(1);
    // The first late frame step takes the material off the input and flies it to the centre.
    ASSERT_TRUE(bench.IsMaterialOnBench());
    EXPECT_EQ(Stock(bench.MaterialStorage()), 2);
    EXPECT_FALSE(bench.GetTimer()->IsRunning());
    // FramesUntil gives the number of frames it waited, and a negative number when the condition
    // never came true. At least 4 frames here shows that the countdown waits for the material's
    // flight of about 6 frames instead of starting with it.
    ASSERT_GE(FramesUntil([&] { return bench.GetTimer()->IsRunning(); }), 4);
    EXPECT_EQ(bench.MaterialOnBench()->transform().position(), CentrePosition);
    EXPECT_EQ(Triggers(), std::vector<std::string>{"PressDown"});

    // The countdown's end makes the product in the output at once; the bench's own step of
    // that late frame ran before the countdown's tick, so the next material waits a frame.
    ASSERT_GE(FramesUntil([&] { return Stock(bench.ProductStorage()) == 1; }), 110);
    // The wait of at least 110 frames above leaves some slack below the full 120 of the countdown,
    // but still rules out a product made early.
    EXPECT_FALSE(bench.IsMaterialOnBench());
    ASSERT_NE(bench.ProductOnBench(), nullptr);
    General::ProductReceptacleObject* first = bench.ProductOnBench();
    EXPECT_EQ(first->Characteristics(), RowAt(1));
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"PressDown", "PressUp"}));
    RunFrames(1);
    EXPECT_TRUE(bench.IsMaterialOnBench()) << "the next material flies while the product does";
    EXPECT_EQ(bench.ProductOnBench(), first);
    // With the frame before, 9 frames have passed, enough for the 6 of the flight. The bench then
    // lets go of the product, which rests exactly on the first slot.
    RunFrames(8);
    EXPECT_EQ(bench.ProductOnBench(), nullptr);
    EXPECT_EQ(first->transform().position(), bench.ProductStorage()->GetReceptacle().WarehousePlaces()[0]->position());

    // Two products are left, each about 6 frames of flight and 120 of countdown, so roughly 252
    // frames are needed and 400 leaves room.
    ASSERT_GE(FramesUntil([&] { return bench.FinishedWorking(); }, 400), 0);
    EXPECT_EQ(Stock(bench.MaterialStorage()), 0);
    EXPECT_EQ(Stock(bench.ProductStorage()), 3);
    EXPECT_EQ(bench.ProductStorage()->GetReceptacle().StorageObjects().size(), 3u);
    bench.EndInteraction();
    EXPECT_FALSE(MiniGame().IsActive());
    EXPECT_FALSE(bench.ZoneImage()->gameObject().activeSelf()) << "no work left";
    // This puts one material into the supply. The zone image comes back on the bench's next step,
    // hence the single frame.
    bench.MaterialStorage()->TakeReceptacleObject(1);
    RunFrames(1);
    EXPECT_TRUE(bench.ZoneImage()->gameObject().activeSelf());
}

TEST_F(BenchTest, WorkIsFinishedAtOnceWhenTheProductJustMadeFillsTheOutput) {
    Bench& bench = MakeBench(3, 1);
    bench.Interaction();
    ASSERT_GE(FramesUntil([&] { return Stock(bench.ProductStorage()) == 1; }), 0);
    // A product counts as stock when it is made and not when it lands, so with room for one the
    // output is already full. The bench stops there: of 3 materials one was used and 2 stay in the
    // supply.
    EXPECT_TRUE(bench.FinishedWorking());
    EXPECT_NE(bench.ProductOnBench(), nullptr) << "the product is still in flight";
    EXPECT_FALSE(bench.AllowAccess());
    RunFrames(20);
    EXPECT_FALSE(bench.IsMaterialOnBench());
    EXPECT_EQ(Stock(bench.MaterialStorage()), 2);
}

TEST_F(BenchTest, LeavingPausesTheCountdownAndComingBackResumesItOnlyWithAccess) {
    struct Case {
        int materials;
        bool resumesAtOnce;
    };
    // The first material is on the bench when the player leaves. With 2 the supply still holds
    // one, which gives access; with 1 it is empty, which does not.
    for (const Case c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.materials);
        // The suffix gives each case its own storage ids, so the second case does not start with
        // the stock left by the first.
        Bench& bench = MakeBench(c.materials, 6, std::to_string(c.materials));
        bench.Interaction();
        ASSERT_GE(FramesUntil([&] { return bench.GetTimer()->IsRunning(); }), 0);
        RunFrames(30);
        bench.EndInteraction();
        const float left = bench.GetTimer()->TimeLeft();
        // 30 frames take about 0.5 s off, leaving near 1.5 s, which is below the bound of 1.6 s.
        EXPECT_LT(left, ProductionTime - 0.4f);
        RunFrames(60);
        // An exact comparison is right here, because a paused countdown must not tick even once in
        // 60 frames.
        EXPECT_EQ(bench.GetTimer()->TimeLeft(), left);
        EXPECT_FALSE(bench.GetTimer()->TimerImage()->gameObject().activeSelf());

        bench.Interaction();
        EXPECT_EQ(bench.IsInteraction(), c.resumesAtOnce);
        if (!c.resumesAtOnce) {
            // The last material is on the bench and the supply is empty: paused until more comes.
            RunFrames(30);
            EXPECT_EQ(bench.GetTimer()->TimeLeft(), left);
            bench.MaterialStorage()->TakeReceptacleObject(1);
            bench.Interaction();
            EXPECT_TRUE(bench.IsInteraction());
        }
        RunFrames(30);
        // Another 30 frames are worth 0.5 s. The countdown goes on from where it stopped; a
        // restart from 2 s would end near 1.5 s instead of 1.0 s.
        EXPECT_NEAR(bench.GetTimer()->TimeLeft(), left - 0.5f, 0.05f);
        bench.EndInteraction();
        // The bench stays in the world for the next round of the loop, so it is ended and switched
        // off first.
        bench.gameObject().SetActive(false);
    }
}

TEST_F(BenchTest, TapsTakeTimeOffTheCountdownOnceEachAndAreLostWhileTheMaterialFlies) {
    Bench& bench = MakeBench(3, 6);
    bench.Interaction();
    // A second start (a walk-in completing twice) must not add a second tap handler.
    bench.Interaction();
    // This tap comes while the material is still flying. If it counted, the countdown would start
    // near 1.75 s and the check below would fail.
    TapMiniGame(0);
    ASSERT_GE(FramesUntil([&] { return bench.GetTimer()->IsRunning(); }), 0);
    EXPECT_NEAR(bench.GetTimer()->TimeLeft(), ProductionTime, 2.0f / 60.0f) << "the start sets a full length";

    RunFrames(40);
    const int freeBefore = FreeYellow();
    const float before = bench.GetTimer()->TimeLeft();
    TapMiniGame(0);
    // The tap itself takes two frames, which is the 2/60 s. From about 1.33 s left, one tap gives
    // about 1.05 s; a second handler would take 0.5 s and miss the tolerance of 0.01 s.
    EXPECT_NEAR(bench.GetTimer()->TimeLeft(), before - SecondsPerTap - 2.0f / 60.0f, 0.01f);
    EXPECT_EQ(FreeYellow(), freeBefore - 1);
    // 0.5 s is 30 frames, so the particle is still out after 29 and is back after 3 more.
    RunFrames(29);
    EXPECT_EQ(FreeYellow(), freeBefore - 1);
    RunFrames(3);
    EXPECT_EQ(FreeYellow(), freeBefore) << "the particle comes back 0.5 s later";
}

TEST_F(BenchTest, ATapPlaysAYellowParticleAtTheCentreAndStillCountsWhenNoneIsFree) {
    Bench& bench = MakeBench(3, 6);
    bench.Interaction();
    ASSERT_GE(FramesUntil([&] { return bench.GetTimer()->IsRunning(); }), 0);
    RunFrames(15);
    TapMiniGame(0);
    bool played = false;
    for (engine::Transform* child : app->PoolParticle->transform().children()) {
        auto* item = child->gameObject().GetComponent<General::ParticleItem>();
        auto* system = child->gameObject().GetComponent<engine::ParticleSystem>();
        // The pool's children include idle particles and other types, so a match has to be yellow
        // and playing.
        if (item->TypeParticle() == ParticleType::Yellow && system->isPlaying()) {
            played = true;
            EXPECT_EQ(child->position(), CentrePosition);
        }
    }
    EXPECT_TRUE(played);

    // Taking yellow particles until the pool returns none leaves nothing for the next tap.
    std::vector<engine::Ref<General::ParticleItem>> taken;
    while (auto item = app->PoolParticle->GetPoolObj(ParticleType::Yellow)) taken.push_back(item);
    // The particle of the first tap is still out after these 12 frames, as it needs about 30 to
    // return, so the free count is still 0 at the end.
    RunFrames(12);
    const float before = bench.GetTimer()->TimeLeft();
    TapMiniGame(0);
    EXPECT_NEAR(bench.GetTimer()->TimeLeft(), before - SecondsPerTap - 2.0f / 60.0f, 0.01f);
    EXPECT_EQ(FreeYellow(), 0);
}

TEST_F(BenchTest, TheOfferComesAtLandingPlusAFifthOfASecondWithTheRowOfTheLevelThen) {
    Bench& bench = MakeBench(1, 6);
    const int equipped = Player().IdModelSword();
    // Without these two differences, a change of the equipped sword could not be seen or could not
    // be tied to level 3.
    ASSERT_NE(RowAt(3).idMod, RowAt(1).idMod);
    ASSERT_NE(equipped, RowAt(3).idMod);
    bench.Interaction();
    ASSERT_GE(FramesUntil([&] { return Stock(bench.ProductStorage()) == 1; }), 0);
    General::ProductReceptacleObject* product = bench.ProductOnBench();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->Characteristics(), RowAt(1));
    // The player takes the product while it flies: its tweens die with the take.
    engine::tween::Kill(product->transform());
    // The level rises after the product was made with the row of level 1 and before the offer, so
    // the offered model shows which moment counts.
    RaiseFameTo(3);
    // Landing after 0.1 s plus 0.2 s makes 0.3 s, or 18 frames. After 15 the old sword is still
    // equipped, and the change must come within the next 10, although the flight was killed and
    // never landed.
    RunFrames(15);
    EXPECT_EQ(Player().IdModelSword(), equipped);
    EXPECT_EQ(FramesUntil([&] { return Player().IdModelSword() != equipped; }, 10) >= 0, true);
    EXPECT_EQ(Player().IdModelSword(), RowAt(3).idMod);
    EXPECT_EQ(bench.ProductOnBench(), nullptr);
}

TEST_F(BenchTest, EachProductCarriesTheRowOfTheFameLevelAtItsMakingAndKeepsIt) {
    // The bench refills one argument list for every product it makes: a product made later
    // at a higher fame level must not change the row of one made before.
    Bench& bench = MakeBench(2, 6);
    // If the two rows were equal, the checks below would pass whichever row a product carried.
    ASSERT_NE(RowAt(3), RowAt(1));
    bench.Interaction();
    ASSERT_GE(FramesUntil([&] { return Stock(bench.ProductStorage()) == 1; }), 0);
    General::ProductReceptacleObject* first = bench.ProductOnBench();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Characteristics(), RowAt(1));
    RaiseFameTo(3);
    ASSERT_GE(FramesUntil([&] { return Stock(bench.ProductStorage()) == 2; }, 400), 0);
    General::ProductReceptacleObject* second = bench.ProductOnBench();
    ASSERT_NE(second, nullptr);
    // Two separate objects are needed: with one reused object, the last check on the first product
    // would prove nothing.
    ASSERT_NE(second, first);
    EXPECT_EQ(second->Characteristics(), RowAt(3));
    EXPECT_EQ(first->Characteristics(), RowAt(1));
}

TEST_F(BenchTest, AQuitBetweenTheTakeOfAMaterialAndTheEndOfItsProductionLosesThatMaterial) {
    Bench& bench = MakeBench(3, 6);
    bench.Interaction();
    ASSERT_GE(FramesUntil([&] { return bench.GetTimer()->IsRunning(); }), 0);
    // The countdown is about a sixth through, so the material has left the supply but no product
    // exists yet.
    RunFrames(20);
    bench.EndInteraction();
    ASSERT_TRUE(bench.IsMaterialOnBench());
    engine::Application::Quit();
    RunFrames(2);

    Restart();
    // The same ids as before are used, so the saved stock applies: 3 are asked for and 2 are
    // found, since the material on the bench is not given back. The earlier bench reference is not
    // used after the restart.
    Bench& again = MakeBench(3, 6);
    EXPECT_EQ(Stock(again.MaterialStorage()), 2);
    EXPECT_EQ(Stock(again.ProductStorage()), 0);
    EXPECT_FALSE(again.IsMaterialOnBench());
    EXPECT_FALSE(again.GetTimer()->IsRunning());
}

TEST_F(BenchTest, AProductPoolFoundEmptyDelaysTheProductUntilItsTopUpArrives) {
    Bench& bench = MakeBench(2, 6);
    bench.Interaction();
    ASSERT_GE(FramesUntil([&] { return bench.GetTimer()->IsRunning(); }), 0);
    // Time left is already 0 here while the end of the countdown is still one tick away. The pool
    // is emptied in that gap, which leaves no frames for a top-up to arrive before the product is
    // asked for.
    ASSERT_GE(FramesUntil([&] { return bench.GetTimer()->TimeLeft() <= 0.0f; }, 200), 0);
    // The countdown ends at the next tick; the pool has nothing left by then.
    const auto key = Enumerators::NamePrefabAddressable::Sword;
    // Holds on to the products taken out, so that they stay in use while the bench looks for a
    // free one.
    std::vector<std::shared_ptr<General::ProductReceptacleObject>> taken;
    while (Pool().FreeCount(key) > 0) taken.push_back(Pool().GetPoolObj<General::ProductReceptacleObject>(key));
    RunFrames(1);
    EXPECT_FALSE(bench.GetTimer()->IsRunning());
    EXPECT_EQ(Stock(bench.ProductStorage()), 0);
    EXPECT_TRUE(bench.IsMaterialOnBench()) << "the material waits on the bench, not lost";
    // The lower bound of 1 demands a real wait for the top-up, and the product must then appear
    // within 30 frames without another Interaction call.
    ASSERT_GE(FramesUntil([&] { return Stock(bench.ProductStorage()) == 1; }, 30), 1);
    EXPECT_FALSE(bench.IsMaterialOnBench());
    EXPECT_EQ(bench.ProductOnBench()->Characteristics(), RowAt(1));
    ASSERT_GE(FramesUntil([&] { return bench.GetTimer()->IsRunning(); }), 0) << "the next material goes on";
}

TEST_F(BenchTest, ShowingTheBoughtBenchShakesItAndLeavesItAtItsScale) {
    Bench& bench = MakeBench(3, 6);
    bench.SetActive(false, false);
    EXPECT_FALSE(bench.gameObject().activeSelf());
    bench.SetActive(true, true);
    EXPECT_TRUE(bench.gameObject().activeSelf());
    RunFrames(6);
    EXPECT_NE(bench.transform().localScale(), glm::vec3(1.0f));
    // Shown again in the middle of the shake, while the scale is off 1. The second shake must not
    // take that passing scale as the one to return to, or the bench would stay deformed.
    bench.SetActive(true, true);
    RunFrames(30);
    EXPECT_EQ(bench.transform().localScale(), glm::vec3(1.0f));
}

} // namespace
