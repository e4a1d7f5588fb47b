/*
 * Checks the tutorial controller in a booted game: the step a save resumes at and what that step
 * sets up, how a damaged record is mended, which storages move the tutorial on, and when
 * fly-overs, barriers and the arrow take effect. Most tests write their save first, since Boot
 * reads it, then walk the gladiator, call the controller or run frames, and compare the step,
 * record, arrow and barriers. A step's value is also its row index and the number of rows
 * completed before it, so SaveTutorial(4) resumes at step 4, TakeSwords. MendedRows builds the
 * record directly and needs no engine.
 */
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "core/camera/CameraController.h"
#include "data/records/TutorialData.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "square/storage/StorekeeperView.h"
#include "tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Enumerators::InteractiveObjectName;
using Enumerators::ReceptacleObjectType;
using Enumerators::StorekeeperType;

// The level record with the sword workbench bought (its bench, storages and rack shown).
constexpr const char* SwordBenchBought =
    R"({"BenchData":[{"idName":1,"isActivation":true,"idProduct":0}],"ReceptacleData":[]})";

// Watcher takes its component type at compile time, so a step known only at run time has to be
// mapped to its type by hand here. A new step needs a case of its own, or its watcher is reported
// as absent.
bool HasWatcher(TutorialStep step) {
    using namespace General;
    switch (step) {
    case TutorialStep::PurchaseOfAnAnvil:
        return TutorialTest::Watcher<PlayerPurchase>() != nullptr;
    case TutorialStep::ShowStock:
        return TutorialTest::Watcher<PlayerStock>() != nullptr;
    case TutorialStep::DropMaterial:
        return TutorialTest::Watcher<PlayerBench>() != nullptr;
    case TutorialStep::MachineWork:
        return TutorialTest::Watcher<PlayerMachineWork>() != nullptr;
    case TutorialStep::TakeSwords:
        return TutorialTest::Watcher<PlayerTakeSwords>() != nullptr;
    case TutorialStep::ShowRack:
        return TutorialTest::Watcher<PlayerShowRack>() != nullptr;
    case TutorialStep::TakeMoney:
        return TutorialTest::Watcher<PlayerTakeMoney>() != nullptr;
    case TutorialStep::ShowColosseum:
        return TutorialTest::Watcher<PlayerShowColosseum>() != nullptr;
    case TutorialStep::GreatLoss:
        return TutorialTest::Watcher<PlayerGreatLoss>() != nullptr;
    }
    // Reached only by a value outside the nine steps, such as 9, the count of completed rows in a
    // finished tutorial.
    return false;
}

// ---- resuming after a save ----

struct ResumeCase {
    int completed;     // rows completed in the save; the step resumed
    int arrowPoint;    // -1: the arrow stays hidden at first
    bool forgeBarrier; // the barriers right after start-up
    bool gymBarrier;
    bool flyOver; // a fly-over blocks touches within 1.2 s
};

class ResumeAtStep : public TutorialTest, public ::testing::WithParamInterface<ResumeCase> {};

// Barriers and arrow are compared right after Boot, before further frames let a fly-over change
// them. The touch lock is read later, because it belongs to the fly-over and not to the state at
// start-up.
TEST_P(ResumeAtStep, RepeatsTheWholeSetUpOfTheFirstIncompleteStep) {
    const ResumeCase& c = GetParam();
    SaveTutorial(c.completed);
    Boot();
    const auto step = static_cast<TutorialStep>(c.completed);
    EXPECT_TRUE(Tutorial().IsStepInProgress());
    EXPECT_EQ(Tutorial().CurrentStep(), step);
    EXPECT_TRUE(HasWatcher(step)) << "the step's watcher is on the gladiator";
    EXPECT_EQ(IsShown(ForgeBarrier()), c.forgeBarrier);
    EXPECT_EQ(IsShown(GymBarrier()), c.gymBarrier);
    // Two steps begin with the arrow hidden: TakeMoney shows it once a coin lies on the watched
    // table, and this save has none; ShowColosseum shows it near the end of its fly-over.
    if (c.arrowPoint < 0) {
        EXPECT_FALSE(ArrowShown());
    } else {
        ASSERT_TRUE(ArrowShown());
        const glm::vec3 at = Tutorial().Arrow()->transform().position();
        const glm::vec3 point = ArrowPoint(c.arrowPoint);
        EXPECT_NEAR(at.x, point.x, 1e-4f);
        EXPECT_NEAR(at.y, point.y, 1e-4f);
        EXPECT_NEAR(at.z, point.z, 1e-4f);
    }
    // One camera move takes 1.5 s, so at 1.2 s a fly-over has begun and cannot have ended. The
    // lock therefore tells steps 1, 7 and 8 from the steps without a fly-over.
    RunFrames(Frames(1.2f));
    EXPECT_EQ(TouchLocked(), c.flyOver);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

// The last case reads: eight rows completed, so GreatLoss resumes with the arrow at point 8. The
// forge barrier is already gone, as ShowColosseum's fly-over removes it, while the gym barrier
// still stands until this step's own fly-over.
INSTANTIATE_TEST_SUITE_P(Steps, ResumeAtStep,
                         ::testing::Values(ResumeCase{0, 0, true, true, false}, ResumeCase{1, 1, true, true, true},
                                           ResumeCase{2, 2, true, true, false}, ResumeCase{3, 3, true, true, false},
                                           ResumeCase{4, 4, true, true, false}, ResumeCase{5, 5, true, true, false},
                                           ResumeCase{6, -1, true, true, false}, ResumeCase{7, -1, true, true, true},
                                           ResumeCase{8, 8, false, true, true}),
                         [](const ::testing::TestParamInfo<ResumeCase>& param) {
                             return std::string(Enumerators::NameOf(static_cast<TutorialStep>(param.param.completed)));
                         });

// No save is written before Boot, so the record has to supply its nine rows itself. The shield's
// purchase spot stays hidden during this first step; ShowStock is the step that can reveal it, as
// ShowStockShieldSpot checks.
TEST_F(TutorialTest, ANewGameStartsAtTheAnvilWithTheShieldSpotHiddenAndAFinishedOneActivatesNothing) {
    Boot();
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::PurchaseOfAnAnvil);
    EXPECT_EQ(Tutorial().Record()->Steps.size(), 9u);
    EXPECT_FALSE(Level().GetPurchase(InteractiveObjectName::WorkbenchShield).gameObject().activeSelf());
    EXPECT_TRUE(Level().GetPurchase(InteractiveObjectName::WorkbenchSword).gameObject().activeSelf());
    EXPECT_EQ(Gameplay().CurrentState(), AppState::InGameSquare);
}

// With nine rows completed no step is left to resume. Both barriers are hidden here although they
// stand when step 0 is in progress, so showing them is part of a step's set-up and not of the
// scene.
TEST_F(TutorialTest, AFinishedTutorialActivatesNothingAndLeavesTheBarriersAsTheSceneHasThem) {
    SaveTutorial(9);
    Boot();
    EXPECT_FALSE(Tutorial().IsStepInProgress());
    EXPECT_FALSE(ArrowShown());
    EXPECT_FALSE(IsShown(ForgeBarrier()));
    EXPECT_FALSE(IsShown(GymBarrier()));
    EXPECT_FALSE(HasWatcher(TutorialStep::PurchaseOfAnAnvil));
}

// The advance methods carry the name of the step they start, not of the one they complete.
// ShowRack called with four rows saved completes row 4 and leaves row 5, its namesake, open as the
// current step.
TEST_F(TutorialTest, AnAdvanceCompletesTheStepInProgressWhateverItsName) {
    SaveTutorial(4);
    Boot();
    Tutorial().ShowRack();
    EXPECT_TRUE(Tutorial().Record()->Steps[4].completed) << "TakeSwords, the step in progress";
    EXPECT_FALSE(Tutorial().Record()->Steps[5].completed);
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::ShowRack);
}

TEST_F(TutorialTest, EachActivationResetsTheArrowsAnimatorThenPlacesItAtTheStepsPoint) {
    RecordAnimatorCalls();
    Boot();
    engine::Animator& animator = *Tutorial().Arrow()->GetAnimator();
    RunFrames(30); // the bob runs on
    // Drops the calls recorded since start-up, so that a Reset found below can only come from the
    // activation made by ShowStock.
    animator.ClearCalls();
    Tutorial().ShowStock();
    EXPECT_THAT(animator.calls(),
                ::testing::Contains(::testing::Field(&engine::AnimatorCall::name, ::testing::StrEq("Reset"))));
    // No frame has run since ShowStock: the arrow must already be shown at its new point, with the
    // pop-in still at scale zero.
    ASSERT_TRUE(ArrowShown());
    EXPECT_NEAR(glm::distance(Tutorial().Arrow()->transform().position(), ArrowPoint(1)), 0.0f, 1e-4f);
    EXPECT_EQ(Tutorial().Arrow()->transform().localScale(), glm::vec3(0.0f)) << "its appearance starts again";
}

class ShowStockShieldSpot : public TutorialTest, public ::testing::WithParamInterface<bool> {};

// Resuming at ShowStock repeats that step's set-up, which has to consult the saved benches: a
// purchase spot shown for a bench already bought would offer it a second time.
TEST_P(ShowStockShieldSpot, IsShownOnlyWhenTheShieldBenchIsNotBought) {
    const bool bought = GetParam();
    SaveTutorial(1);
    // The entry with idName 2 is the shield bench, and its isActivation follows the parameter. The
    // sword bench is bought in both cases, as it would be in a game that has passed step 0.
    SaveFile("LevelDataJson", std::string(R"({"BenchData":[{"idName":1,"isActivation":true,"idProduct":0},)") +
                                  R"({"idName":2,"isActivation":)" + (bought ? "true" : "false") +
                                  R"(,"idProduct":0}],"ReceptacleData":[]})");
    Boot();
    EXPECT_EQ(Level().GetPurchase(InteractiveObjectName::WorkbenchShield).gameObject().activeSelf(), !bought);
}

INSTANTIATE_TEST_SUITE_P(Bench, ShowStockShieldSpot, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Bought" : "NotBought";
                         });

// ---- the record ----

struct RowsCase {
    const char* what;
    std::vector<Data::StepTutorial> saved;
    TutorialStep resumed;
};

class MendedRows : public ::testing::TestWithParam<RowsCase> {};

// Each case goes through the record's constructor alone. Whatever rows were saved, the result must
// hold nine, one for each step, and the first incomplete one decides where the tutorial resumes.
TEST_P(MendedRows, RepeatedRowsAreDroppedAndMissingStepsAddedNotCompleted) {
    // The capture has to exist before the record is built, since the warning is logged during
    // construction.
    engine::ScopedLogCapture log;
    Data::TutorialDataJson saved;
    saved.Steps = GetParam().saved;
    const Data::TutorialData record(std::make_shared<Data::TutorialDataJson>(saved),
                                    std::make_shared<Data::TutorialDataScriptable>());
    ASSERT_EQ(record.Steps.size(), 9u);
    std::vector<TutorialStep> names;
    for (const auto& row : record.Steps) names.push_back(row.name);
    // std::unique finds only neighbouring duplicates, hence the sort. It works on a copy of the
    // names, because the search below depends on the record's own row order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "one row per step";
    const auto first =
        std::find_if(record.Steps.begin(), record.Steps.end(), [](const auto& r) { return !r.completed; });
    ASSERT_NE(first, record.Steps.end());
    EXPECT_EQ(first->name, GetParam().resumed);
    // One warning covers the whole repair: the TwoRows case lacks seven rows and still logs a
    // single line.
    EXPECT_EQ(log.Warnings().size(), 1u);
}

// RepeatedCompletedRow saves ten rows, two of them for PurchaseOfAnAnvil. The completed one must
// survive, which leaves nine rows with ShowStock as the first incomplete; keeping the open one
// would send the player back to the anvil.
INSTANTIATE_TEST_SUITE_P(Rows, MendedRows,
                         ::testing::Values(RowsCase{"TwoRows",
                                                    {{TutorialStep::PurchaseOfAnAnvil, true},
                                                     {TutorialStep::ShowStock, true}},
                                                    TutorialStep::DropMaterial},
                                           RowsCase{"Empty", {}, TutorialStep::PurchaseOfAnAnvil},
                                           RowsCase{"RepeatedCompletedRow",
                                                    {{TutorialStep::PurchaseOfAnAnvil, true},
                                                     {TutorialStep::PurchaseOfAnAnvil, false},
                                                     {TutorialStep::ShowStock, false},
                                                     {TutorialStep::DropMaterial, false},
                                                     {TutorialStep::MachineWork, false},
                                                     {TutorialStep::TakeSwords, false},
                                                     {TutorialStep::ShowRack, false},
                                                     {TutorialStep::TakeMoney, false},
                                                     {TutorialStep::ShowColosseum, false},
                                                     {TutorialStep::GreatLoss, false}},
                                                    TutorialStep::ShowStock}),
                         [](const ::testing::TestParamInfo<RowsCase>& param) { return std::string(param.param.what); });

// The controller knows its step in progress apart from the record: with every row cleared,
// ShowStock still completes PurchaseOfAnAnvil by adding its row. The other eight rows are not
// restored, so the record ends with one.
TEST_F(TutorialTest, CompletingAStepTheRecordLacksAddsItsRowCompleted) {
    Boot();
    Tutorial().Record()->Steps.clear();
    Tutorial().ShowStock();
    ASSERT_EQ(Tutorial().Record()->Steps.size(), 1u);
    EXPECT_EQ(Tutorial().Record()->Steps[0], (Data::StepTutorial{TutorialStep::PurchaseOfAnAnvil, true}));
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::ShowStock);
    EXPECT_THAT(Warnings(), ::testing::Contains(::testing::HasSubstr("no row PurchaseOfAnAnvil")));
}

TEST_F(TutorialTest, AMissingArrowResourceTurnsTheTutorialOffAndStartUpGoesOn) {
    // An arrow template without its component stands in for a missing arrow: registering
    // the content afterwards fails on that key only, which it registers last.
    const std::string key(Enumerators::NameOf(Enumerators::NamePrefabAddressable::PointerArrow));
    engine::ResourceCatalogue::Current().RegisterPrefab(key,
                                                        [](engine::World& w,
                                                           engine::Transform* parent) -> engine::GameObject& {
                                                            return w.CreateGameObject("NotAnArrow", parent);
                                                        });
    EXPECT_ANY_THROW(Content::RegisterAll(engine()));
    // The scene is started by hand after the failed registration. In the wait's predicate the
    // client's existence is tested first, so that Gameplay() is not asked for before there is a
    // client to hold it.
    engine().scenes().ActivateNow(Content::GameSceneIndex);
    ASSERT_TRUE(RunUntil([] { return Managers::GameClient::Exists() && Gameplay().SquareCompletions() > 0; }, 1200));
    // Initialised but not enabled: the controller has to finish its own start-up even without an
    // arrow, and the square's completion above shows that the rest of the game went on.
    EXPECT_TRUE(Tutorial().IsInit());
    EXPECT_FALSE(Tutorial().IsEnabled());
    EXPECT_FALSE(Tutorial().IsStepInProgress());
    EXPECT_THAT(Errors(),
                ::testing::Contains("[TutorialController] No arrow resource \"PointerArrow\": the tutorial is off"));
}

// ---- the watchers ----

struct StorageCase {
    int completed;
    StorekeeperType kind;
    ReceptacleObjectType goods;
    TutorialStep next;
};

class StorageWatcher : public TutorialTest, public ::testing::WithParamInterface<StorageCase> {
protected:
    // Returns the first active storage whose kind and goods both equal the given ones or, with
    // matching false, the first that differs in at least one of them. Null means that none was
    // found.
    static General::StorekeeperView* FindStorage(StorekeeperType kind, ReceptacleObjectType goods, bool matching) {
        for (const auto& storekeeper : Level().Storekeepers()) {
            if (!storekeeper || !storekeeper->gameObject().activeInHierarchy()) continue;
            const bool match = storekeeper->StorekeeperType() == kind && storekeeper->GetTypeReceptacle() == goods;
            if (match == matching) return storekeeper.Get();
        }
        return nullptr;
    }
};

// Wrong storages are entered first, while the step's watcher is still in place. The right one
// comes last, because entering it removes that watcher and would leave nothing to test the others
// against.
TEST_P(StorageWatcher, AnyStorageOfTheKindAndGoodsStartsTheNextStepOnce) {
    const StorageCase& c = GetParam();
    SaveTutorial(c.completed);
    SaveFile("LevelDataJson", SwordBenchBought);
    Boot();
    RunFrames(Frames(3.0f)); // past any fly-over
    const auto step = static_cast<TutorialStep>(c.completed);
    // Every other storage of the square, of the other kind or holding other goods, does nothing.
    int others = 0;
    for (const auto& other : Level().Storekeepers()) {
        if (!other || !other->gameObject().activeInHierarchy()) continue;
        if (other->StorekeeperType() == c.kind && other->GetTypeReceptacle() == c.goods) continue;
        // The gladiator is taken back to the same spot after each visit, so that every storage is
        // entered anew from outside.
        WalkTo(other->transform().position());
        EXPECT_EQ(Tutorial().CurrentStep(), step) << "storage " << other->GetId() << " does nothing";
        WalkTo(glm::vec3(-3.0f, 0.0f, 0.0f));
        ++others;
    }
    // Keeps the loop from passing without having tried anything, should the level show too few
    // storages.
    EXPECT_GE(others, 4);
    General::StorekeeperView* storage = FindStorage(c.kind, c.goods, true);
    ASSERT_NE(storage, nullptr);
    WalkTo(storage->transform().position());
    EXPECT_EQ(Tutorial().CurrentStep(), c.next);
    EXPECT_TRUE(Tutorial().Record()->Steps[c.completed].completed);
    EXPECT_FALSE(HasWatcher(step)) << "the watcher removed itself";
    EXPECT_TRUE(HasWatcher(c.next));
}

// The kinds are seen from the storage's side: ToGive hands goods to the player, ToTake receives
// them. MachineWork is absent because work at the bench ends it, and TakeMoney because its table
// counts only after a coin has lain there.
INSTANTIATE_TEST_SUITE_P(
    Steps, StorageWatcher,
    ::testing::Values(
        StorageCase{1, StorekeeperType::ToGive, ReceptacleObjectType::Material, TutorialStep::DropMaterial},
        StorageCase{2, StorekeeperType::ToTake, ReceptacleObjectType::Material, TutorialStep::MachineWork},
        StorageCase{4, StorekeeperType::ToGive, ReceptacleObjectType::Sword, TutorialStep::ShowRack},
        StorageCase{5, StorekeeperType::ToTake, ReceptacleObjectType::Sword, TutorialStep::TakeMoney}),
    [](const ::testing::TestParamInfo<StorageCase>& param) {
        return std::string(Enumerators::NameOf(static_cast<TutorialStep>(param.param.completed)));
    });

// Health is added to the player directly, without the gym, since the watcher looks only at the
// value. The two frames give it a physics step in which to notice the rise.
TEST_F(TutorialTest, GreatLossEndsOnARiseOfTheAddedHealthOnceAndTheTutorialIsOver) {
    SaveTutorial(8);
    Boot();
    Player().AddHealth(1);
    RunFrames(2);
    EXPECT_TRUE(Tutorial().IsFinished());
    EXPECT_TRUE(Tutorial().Record()->Steps[8].completed);
    EXPECT_FALSE(ArrowShown());
    EXPECT_EQ(Watcher<General::PlayerGreatLoss>(), nullptr);
    // A second rise finds no watcher and must leave the finished tutorial as it is.
    Player().AddHealth(1);
    RunFrames(2);
    EXPECT_TRUE(Tutorial().IsFinished());
}

// ---- timings ----

TEST_F(TutorialTest, TheColosseumFlyOverOpensTheForgeAndShowsArrowSevenOnTime) {
    SaveTutorial(7);
    Boot(); // ends in the frame of the square completion: the fly-over starts in the next one
    EXPECT_TRUE(TouchLocked()) << "touches are blocked at once";
    const float move = 1.5f, pause = 1.2f; // GameData's TutorMoveSpeed and TutorPause
    // The shrink is detected against the barrier's own starting scale, so the test does not depend
    // on what size the scene gives it.
    const float barrierScale = ForgeBarrier().transform().localScale().x;
    // The shrink's first pass changes nothing; it shows one frame later.
    const int shrink = FramesUntil([&] { return ForgeBarrier().transform().localScale().x < barrierScale; }, 600);
    // With a move of 1.5 s the barrier is due at 1.6 s. The upper bound leaves three frames for
    // the start of the fly-over and the tween's first passes.
    EXPECT_GE(shrink, Frames(move + 0.1f));
    EXPECT_LE(shrink, Frames(move + 0.1f) + 3) << "the forge barrier shrinks from M + 0.1 s";
    // FramesUntil counts from its own call, so the frames already spent waiting for the shrink are
    // added to measure both events from the end of Boot.
    const int arrow = shrink + FramesUntil([] { return ArrowShown(); }, 600);
    // Two moves, one pause and the extra tenth give 2 * 1.5 + 1.2 + 0.1 = 4.3 s, accepted from one
    // frame early to three frames late.
    EXPECT_GE(arrow, Frames(2.0f * move + pause + 0.1f) - 1);
    EXPECT_LE(arrow, Frames(2.0f * move + pause + 0.1f) + 3) << "arrow 7 at 2M + P + 0.1 s";
    ASSERT_TRUE(ArrowShown());
    EXPECT_NEAR(Tutorial().Arrow()->transform().position().x, ArrowPoint(7).x, 1e-4f);
}

// With a camera move of 1.5 s the shrink is due 2.2 s after the step's activation.
TEST_F(TutorialTest, GreatLossRemovesTheGymBarrierAfterMovePlusSevenTenths) {
    SaveTutorial(8);
    Boot();
    ASSERT_TRUE(IsShown(GymBarrier()));
    const float barrierScale = GymBarrier().transform().localScale().x;
    const int shrink = FramesUntil([&] { return GymBarrier().transform().localScale().x < barrierScale; }, 600);
    // Measured from the step's activation, a few frames before the square completion; the
    // shrink started by the delayed call shows two tween passes later.
    EXPECT_GE(shrink, Frames(1.5f + 0.7f) - 5);
    EXPECT_LE(shrink, Frames(1.5f + 0.7f) + 3);
}

// The fly-overs of the steps that have one, and none elsewhere: the camera points it rests on.
struct FlyOverCase {
    int completed; // the step resumed
    std::vector<int> points;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the step's name for a
// case instead of its raw bytes.
void PrintTo(const FlyOverCase& c, std::ostream* out) {
    *out << Enumerators::NameOf(static_cast<TutorialStep>(c.completed));
}

class FlyOver : public TutorialTest, public ::testing::WithParamInterface<FlyOverCase> {};

// The camera is sampled after every frame, and the points it reaches are listed in order of
// arrival. An empty list is the expected result for a step without a fly-over.
TEST_P(FlyOver, TheCameraRestsOnTheStepsCameraPointsInOrder) {
    SaveTutorial(GetParam().completed);
    Boot();
    const auto& camera = *Gameplay().GetController<Managers::Controller::CameraController>();
    std::vector<int> visited;
    // Eight seconds outlast the longest fly-over with its way back, for which other tests allow
    // six, so the touch lock can be checked afterwards.
    for (int frame = 0; frame < Frames(8.0f); ++frame) {
        RunFrames(1);
        for (int number = 0; number < 4; ++number) {
            const glm::vec3 point =
                Level().GetPlaceInterest(Enumerators::PlaceInterestType::TutorCamera, number)->position();
            // A rest lasts many frames, so a point is added only when it differs from the last one
            // listed. Coming back to a point after another would list it again, which keeps a
            // wrong order visible.
            if (glm::distance(camera.CameraPos(), point) < 1e-3f && (visited.empty() || visited.back() != number))
                visited.push_back(number);
        }
    }
    EXPECT_EQ(visited, GetParam().points);
    EXPECT_FALSE(TouchLocked()) << "the fly-back unblocks touches";
}

// Steps 0 and 4 stand for those without a fly-over. Step 7 is the one case with two rests, on
// point 1 and then point 2.
INSTANTIATE_TEST_SUITE_P(Steps, FlyOver,
                         ::testing::Values(FlyOverCase{0, {}}, FlyOverCase{1, {0}}, FlyOverCase{4, {}},
                                           FlyOverCase{7, {1, 2}}, FlyOverCase{8, {3}}),
                         [](const ::testing::TestParamInfo<FlyOverCase>& param) {
                             return std::string(Enumerators::NameOf(static_cast<TutorialStep>(param.param.completed)));
                         });

TEST_F(TutorialTest, TheArrowPopsInFromNothingToOneAndAHalfOverOneSecond) {
    Boot();
    Tutorial().SetActiveArrow(true);
    // Boot has already shown the arrow for the first step; activating it again must restart the
    // pop-in from zero, which the small scale one frame later confirms.
    auto& arrow = Tutorial().Arrow()->transform();
    RunFrames(1);
    EXPECT_LT(arrow.localScale().x, 0.1f);
    RunFrames(Frames(0.5f));
    // OutBack overshoots its target before settling. With its usual constant it gives about 1.09
    // at half time, so the scale is near 1.63, already above the final 1.5.
    EXPECT_NEAR(arrow.localScale().x, 1.5f * engine::tween::Evaluate(engine::tween::Ease::OutBack, 0.5f), 0.1f);
    // Brings the total to 1.1 s, just past the end of the tween, so the final scale can be
    // compared exactly.
    RunFrames(Frames(0.6f));
    EXPECT_EQ(arrow.localScale(), glm::vec3(1.5f));
}

} // namespace
} // namespace tutorialtest

namespace tutorialtest {
namespace {

// The step needs two things in order: the watcher must see the arena, and the square must then
// complete its set-up again. Asking for the square's state alone is not enough.
TEST_F(TutorialTest, ShowColosseumCompletesOnlyOnceTheSquareIsSetUpAgainAfterTheArena) {
    SaveTutorial(7);
    Boot();
    RunFrames(Frames(6.0f)); // the fly-over and its fly-back
    Gameplay().ChangeAppState(AppState::InGameArena);
    ASSERT_TRUE(RunUntil([] { return Watcher<General::PlayerShowColosseum>()->IsArena(); }, 600));
    EXPECT_FALSE(ArrowShown()) << "the arrow hides in the arena";
    RunFrames(Frames(1.0f));
    // Read before the switch is requested. Boot has already raised the counter above zero, so only
    // a growth beyond this value proves that the square was set up anew.
    const int completions = Gameplay().SquareCompletions();
    Gameplay().ChangeAppState(AppState::InGameSquare);
    RunFrames(3);
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::ShowColosseum) << "the way back is only requested";
    ASSERT_TRUE(RunUntil([&] { return Gameplay().SquareCompletions() > completions; }, 600));
    ASSERT_TRUE(RunUntil([] { return Tutorial().CurrentStep() == TutorialStep::GreatLoss; }, 10));
    EXPECT_TRUE(Tutorial().Record()->Steps[7].completed);
}

// The counterpart of the storage cases above: the right kind of table is entered, but the save
// puts no coins on it, so the watcher must not accept the visit.
TEST_F(TutorialTest, TakeMoneyIgnoresACoinTableBeforeAnyCoinLiesOnTheWatchedOne) {
    SaveTutorial(6);
    SaveFile("LevelDataJson", SwordBenchBought);
    Boot();
    auto* watcher = Watcher<General::PlayerTakeMoney>();
    ASSERT_NE(watcher, nullptr);
    General::StorekeeperView* table = nullptr;
    for (const auto& storekeeper : Level().Storekeepers())
        if (storekeeper && storekeeper->gameObject().activeInHierarchy() &&
            storekeeper->StorekeeperType() == StorekeeperType::ToGive &&
            storekeeper->GetTypeReceptacle() == ReceptacleObjectType::Coin)
            table = storekeeper.Get();
    ASSERT_NE(table, nullptr);
    WalkTo(table->transform().position());
    EXPECT_FALSE(watcher->IsCoin());
    EXPECT_FALSE(ArrowShown()) << "no coin counted yet: nothing happens";
    // A report would come 0.5 s after the entry, so a full second is waited before concluding that
    // none was started.
    RunFrames(Frames(1.0f));
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::TakeMoney);
}

} // namespace
} // namespace tutorialtest
