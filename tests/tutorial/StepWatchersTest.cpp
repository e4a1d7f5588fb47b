// The tutorial's step watchers in the whole game: each step's goal reached as a player
// reaches it (buying the anvil, forging, selling, visiting the arena, training), and every
// goal reported once, also in a long frame whose several physics steps all run before the
// watcher's component is gone at the end of the frame; and steps reached, saved on quit,
// resumed by the next run.

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "content/square/SquareLevel.h"
#include "core/app/MainApp.h"
#include "core/services/IUIManager.h"
#include "engine/base/Errors.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "square/gym/GymPopupView.h"
#include "square/gym/TrainingApparatus.h"
#include "square/production/Bench.h"
#include "square/spots/InteractiveObject.h"
#include "square/storage/StorekeeperView.h"
#include "support/SquareSpots.h"
#include "tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Enumerators::InteractiveObjectName;
using Enumerators::PlayerStates;
namespace Ids = Content::SquareStorageIds;

// The level record: the sword workbench bought (and the shield workbench when asked), with
// the saved contents of some storage points (one model id per object).
std::string LevelRecord(bool shieldBought, const std::vector<std::pair<std::string_view, std::vector<int>>>& stored) {
    std::string text = R"({"BenchData":[{"idName":1,"isActivation":true,"idProduct":0},{"idName":2,"isActivation":)";
    text += shieldBought ? "true" : "false";
    text += R"(,"idProduct":0}],"ReceptacleData":[)";
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (i != 0) text += ",";
        text += R"({"id":")" + std::string(stored[i].first) + R"(","idMod":[)";
        for (std::size_t j = 0; j < stored[i].second.size(); ++j)
            text += (j != 0 ? "," : "") + std::to_string(stored[i].second[j]);
        text += "]}";
    }
    return text + "]}";
}

class WatcherTest : public TutorialTest {
protected:
    // One frame of five physics steps, as a slow phone runs them: each step checks the goal
    // again while a watcher that has reported is still there (it goes at the end of the frame).
    void LongFrame() { engine().Step(5.0f * engine::Time::fixedDeltaTime()); }

    // The step before `next` is completed, `next` runs with its own watcher alone on the
    // gladiator, and its row is not completed: the goal was reported once.
    void ExpectAdvancedOnceTo(TutorialStep next) {
        const auto index = static_cast<std::size_t>(next);
        EXPECT_EQ(Tutorial().CurrentStep(), next);
        EXPECT_TRUE(Tutorial().Record()->Steps[index - 1].completed);
        EXPECT_FALSE(Tutorial().Record()->Steps[index].completed) << "a second report would complete it";
        EXPECT_EQ(GladiatorObject().GetComponents<General::StepWatcher>().size(), 1u) << "the new step's watcher only";
    }

    static General::StorekeeperView& Storage(std::string_view id) {
        for (const auto& storekeeper : Level().Storekeepers())
            if (storekeeper && storekeeper->GetId() == id) return *storekeeper;
        throw engine::MissingReferenceException("no storage " + std::string(id));
    }
    template <class T>
    static T& Spot(InteractiveObjectName name) {
        return testsupport::SquareSpot<T>(Level(), name);
    }
    static PlayerStates State() { return Gladiator().CurrentState(); }

    // Out of every volume of the square.
    void WalkAway() { WalkTo(Level().GetPointSpawn()->position()); }
    // A finger on the joystick's part of the screen: the gladiator leaves its work.
    void TouchJoystick() {
        input->Tap(JoystickPoint);
        RunFrames(3);
    }
    void TapOn(engine::GameObject& element) {
        input->Tap(engine::RectTransform::Of(element).screenRect().center());
        RunFrames(3);
    }

    static constexpr glm::vec2 JoystickPoint{540.0f, 120.0f};
};

TEST_F(WatcherTest, BuyingTheSwordWorkbenchAtItsPurchaseSpotShowsTheStockOnce) {
    Boot();
    General::WorkbenchPurchaseView& spot = Level().GetPurchase(InteractiveObjectName::WorkbenchSword);
    ASSERT_NE(Watcher<General::PlayerPurchase>(), nullptr);
    WalkTo(spot.transform().position());
    // The zone fills, the coins fly to the spot, then it hides itself.
    ASSERT_TRUE(RunUntil([&] { return !spot.gameObject().activeSelf(); }, 400));
    EXPECT_EQ(Player().CurrentCoin(), 30 - Content::SquareSwordPurchaseCost);
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::PurchaseOfAnAnvil) << "seen at the next physics step";
    LongFrame();
    ExpectAdvancedOnceTo(TutorialStep::ShowStock);
    EXPECT_NE(Watcher<General::PlayerStock>(), nullptr);
}

TEST_F(WatcherTest, MachineWorkEndsWhenThePlayerLeavesTheBenchWithAForgedSwordWorn) {
    SaveTutorial(3);
    SaveFile("LevelDataJson", LevelRecord(false, {{Ids::SwordMaterial, {0, 0, 0}}}));
    Boot();
    General::Bench& bench = Spot<General::Bench>(InteractiveObjectName::WorkbenchSword);
    ASSERT_TRUE(ArrowShown());

    WalkTo(bench.Workplace()->position());
    ASSERT_TRUE(RunUntil([] { return State() == PlayerStates::Interaction; }, 200));
    RunFrames(2);
    EXPECT_FALSE(ArrowShown()) << "hidden while the player works";

    // Leaving before the first sword is worn brings the arrow back and the step goes on.
    TouchJoystick();
    ASSERT_NE(State(), PlayerStates::Interaction);
    ASSERT_EQ(Player().IdModelSword(), 0);
    RunFrames(2);
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::MachineWork);

    WalkAway();
    WalkTo(bench.Workplace()->position());
    ASSERT_TRUE(RunUntil([] { return State() == PlayerStates::Interaction; }, 200));
    RunFrames(2);
    EXPECT_FALSE(ArrowShown());
    ASSERT_TRUE(RunUntil([] { return Player().IdModelSword() != 0; }, 900)) << "the first sword is forged and worn";
    RunFrames(5);
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::MachineWork) << "the player still works";

    input->Tap(JoystickPoint);
    ASSERT_TRUE(RunUntil([] { return State() != PlayerStates::Interaction; }, 10));
    LongFrame();
    ExpectAdvancedOnceTo(TutorialStep::TakeSwords);
    EXPECT_NE(Watcher<General::PlayerTakeSwords>(), nullptr);
}

// The second phase of TakeMoney: any coin table, entered once coins have lain on the watched
// one (the player collects what lies on the table entered).
struct TableCase {
    const char* name;
    std::string_view table;
    bool watched;
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class TakeMoneyTable : public WatcherTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TakeMoneyTable, ACustomersCoinShowsTheArrowThenACoinTableEndsTheStepHalfASecondLaterOnce) {
    constexpr int price = 3; // of the iron gladius
    SaveTutorial(6);
    // A sword on the rack for a customer to buy; the shield's rack and table stand too.
    SaveFile("LevelDataJson", LevelRecord(true, {{Ids::SwordRack, {2}}}));
    Boot();
    auto* watcher = Watcher<General::PlayerTakeMoney>();
    ASSERT_NE(watcher, nullptr);
    General::StorekeeperView& watched = Storage(Ids::SwordTable);
    ASSERT_EQ(watched.GetAvailableNumberObjects(), 0.0f);
    EXPECT_FALSE(ArrowShown());

    ASSERT_TRUE(RunUntil([&] { return watched.GetAvailableNumberObjects() > 0.0f; }, 60 * 90))
        << "a customer buys the sword and pays onto its rack's table";
    RunFrames(2);
    EXPECT_TRUE(watcher->IsCoin());
    EXPECT_TRUE(ArrowShown()) << "the arrow shows once a coin lies there";
    ASSERT_TRUE(RunUntil([&] { return watched.GetAvailableNumberObjects() == price; }, 120));
    RunFrames(Frames(1.0f)); // every coin has landed

    const int coins = Player().CurrentCoin();
    General::StorekeeperView& table = Storage(GetParam().table);
    const float start = engine::Time::time();
    WalkTo(table.transform().position()); // entered at the first physics step
    // Out and in again while the report waits: no second report.
    RunFrames(Frames(0.2f));
    WalkAway();
    WalkTo(table.transform().position());
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::TakeMoney);
    FramesUntil([] { return Tutorial().CurrentStep() != TutorialStep::TakeMoney; }, 60);
    // The delay counts from the frame after the entry's.
    EXPECT_NEAR(engine::Time::time() - start, 0.5f + 1.0f / 60.0f, 1.5f / 60.0f) << "0.5 s after the entry";
    ExpectAdvancedOnceTo(TutorialStep::ShowColosseum);
    RunFrames(Frames(1.0f));
    EXPECT_FALSE(Tutorial().Record()->Steps[7].completed);
    EXPECT_EQ(Player().CurrentCoin() - coins, GetParam().watched ? price : 0);
    EXPECT_EQ(watched.GetAvailableNumberObjects(), GetParam().watched ? 0.0f : price);
}

INSTANTIATE_TEST_SUITE_P(Tables, TakeMoneyTable,
                         ::testing::Values(TableCase{"WatchedTable", Ids::SwordTable, true},
                                           TableCase{"OtherTable", Ids::ShieldTable, false}),
                         [](const ::testing::TestParamInfo<TableCase>& param) { return param.param.name; });

TEST_F(WatcherTest, EarnMoneyShowsTheColosseumOnceThePlayerHoldsMoreThanTwentyFourCoins) {
    SaveTutorial(6);
    Boot();
    // No step attaches it: it stands in for the TakeMoney step's own watcher here.
    engine::Destroy(Watcher<General::PlayerTakeMoney>());
    RunFrames(1);
    GladiatorObject().AddComponent<General::PlayerEarnMoney>().Init(Tutorial(), Player());
    ASSERT_TRUE(Player().Payment(Player().CurrentCoin() - 24));
    RunFrames(Frames(0.5f));
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::TakeMoney) << "24 coins are not enough";
    Player().AddCoin(1);
    LongFrame();
    ExpectAdvancedOnceTo(TutorialStep::ShowColosseum);
    EXPECT_EQ(Watcher<General::PlayerEarnMoney>(), nullptr);
}

TEST_F(WatcherTest, ShowColosseumEndsOnceThroughTheFighterZoneAndBack) {
    SaveTutorial(7);
    Boot();
    RunFrames(Frames(6.0f)); // the fly-over, its fly-back and the forge barrier's removal
    ASSERT_FALSE(IsShown(ForgeBarrier()));
    engine::GameObject& square = Level().GetLevel<General::SquareLevelPresent>()->GetView().gameObject();
    auto zones = square.GetComponentsInChildren<General::FighterZone>(true);
    ASSERT_EQ(zones.size(), 1u);
    WalkTo(zones[0]->transform().position());
    ASSERT_TRUE(RunUntil([] { return Gameplay().CurrentState() == AppState::InGameArena; }, 300))
        << "the zone fills and requests the arena";
    ASSERT_TRUE(RunUntil([] { return Watcher<General::PlayerShowColosseum>()->IsArena(); }, 60));
    EXPECT_FALSE(ArrowShown());
    RunFrames(Frames(3.0f));

    // The way back, as the arena's popups request it.
    const int completions = Gameplay().SquareCompletions();
    Gameplay().ChangeAppState(AppState::InGameSquare);
    ASSERT_TRUE(RunUntil([&] { return Gameplay().SquareCompletions() > completions; }, 600));
    const void* watcher = Watcher<General::PlayerShowColosseum>();
    auto& fixedUpdate = General::MainApp::Instance()->FixedUpdateEvent;
    std::vector<const void*> others = fixedUpdate.Targets();
    std::erase(others, watcher);
    ASSERT_EQ(others.size() + 1, fixedUpdate.Count()) << "the watcher checks on the physics-step event";
    LongFrame();
    ExpectAdvancedOnceTo(TutorialStep::GreatLoss);
    EXPECT_EQ(fixedUpdate.Targets(), others) << "the watcher has left the event, the others keep their order";
}

TEST_F(WatcherTest, AShowColosseumWatcherDestroyedBeforeItWokeIsNeverCalled) {
    SaveTutorial(7);
    Boot();
    engine::GameObject& asleep = world().CreateGameObject("asleep");
    asleep.SetActive(false);
    asleep.AddComponent<General::PlayerShowColosseum>().Init(Tutorial());
    engine::Destroy(asleep);
    RunFrames(1); // gone without OnDestroy: its check stays listed
    Gameplay().ChangeAppState(AppState::InGameArena);
    RunFrames(Frames(2.0f)); // the event raises on while the gone watcher's check is skipped
    EXPECT_EQ(Gameplay().CurrentState(), AppState::InGameArena);
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::ShowColosseum);
}

TEST_F(WatcherTest, AHealthUpgradeBoughtInTheGymFinishesTheTutorialOnce) {
    SaveTutorial(8);
    Boot();
    RunFrames(Frames(6.0f)); // the fly-over and the gym barrier's removal
    ASSERT_FALSE(IsShown(GymBarrier()));
    auto& barbell = Spot<General::TrainingApparatus>(InteractiveObjectName::TrainingApparatusBarbell);
    auto& popup =
        *Managers::GameClient::Get<Managers::Interfaces::IUIManager>().GetPopup<UIElements::Popup::GymPopupView>();
    WalkTo(barbell.Workplace()->position());
    ASSERT_TRUE(RunUntil([&] { return popup.IsActive(); }, 200));
    const int health = Player().PlayerAddedHealth();
    input->Tap(engine::RectTransform::Of(popup.transform().Find("ButtonYes")->gameObject()).screenRect().center());
    ASSERT_TRUE(RunUntil([&] { return Player().PlayerAddedHealth() > health; }, 10));
    EXPECT_FALSE(Tutorial().IsFinished()) << "seen at the next physics step";
    LongFrame();
    EXPECT_TRUE(Tutorial().IsFinished());
    EXPECT_TRUE(Tutorial().Record()->Steps[8].completed);
    EXPECT_THAT(GladiatorObject().GetComponents<General::StepWatcher>(), ::testing::IsEmpty());
    EXPECT_FALSE(ArrowShown());
}

TEST_F(WatcherTest, StepsReachedAreSavedOnQuitAndTheNextRunResumesAfterThem) {
    Boot();
    WalkTo(Level().GetPurchase(InteractiveObjectName::WorkbenchSword).transform().position());
    ASSERT_TRUE(RunUntil([] { return Tutorial().CurrentStep() == TutorialStep::ShowStock; }, 400));
    WalkAway();
    WalkTo(Storage(Ids::Supply).transform().position());
    ASSERT_EQ(Tutorial().CurrentStep(), TutorialStep::DropMaterial);
    engine::Application::Quit();
    RunFrames(1);
    ASSERT_TRUE(engine().hasQuit());

    ResetEngine(); // the same data folder
    SetUp();
    Boot();
    EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::DropMaterial);
    EXPECT_TRUE(Tutorial().Record()->Steps[0].completed);
    EXPECT_TRUE(Tutorial().Record()->Steps[1].completed);
    EXPECT_FALSE(Tutorial().Record()->Steps[2].completed);
    EXPECT_TRUE(Spot<General::Bench>(InteractiveObjectName::WorkbenchSword).gameObject().activeSelf())
        << "the workbench bought in the first run";
    EXPECT_EQ(Player().CurrentCoin(), 30 - Content::SquareSwordPurchaseCost);
    ASSERT_TRUE(ArrowShown());
    EXPECT_NEAR(glm::distance(Tutorial().Arrow()->transform().position(), ArrowPoint(2)), 0.0f, 1e-4f);
    WalkTo(Storage(Ids::SwordMaterial).transform().position());
    ExpectAdvancedOnceTo(TutorialStep::MachineWork);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

// A storage whose volume is made of two colliders: entering it begins two contacts in one
// physics step, and the trigger watchers report once.
struct TwoVolumesCase {
    int completed;
    std::string_view storage;
    TutorialStep next;
};

void PrintTo(const TwoVolumesCase& c, std::ostream* out) {
    *out << Enumerators::NameOf(static_cast<TutorialStep>(c.completed)) << " at storage " << c.storage;
}

class StorageOfTwoVolumes : public WatcherTest, public ::testing::WithParamInterface<TwoVolumesCase> {};

TEST_P(StorageOfTwoVolumes, IsEnteredOnce) {
    const TwoVolumesCase& c = GetParam();
    SaveTutorial(c.completed);
    // Coins on the watched table: TakeMoney's watcher waits for a coin table at once.
    SaveFile("LevelDataJson", LevelRecord(false, {{Ids::SwordTable, {0, 0}}}));
    Boot();
    RunFrames(Frames(3.0f)); // past any fly-over
    General::StorekeeperView& storage = Storage(c.storage);
    storage.gameObject().AddComponent<engine::BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f), true);
    WalkTo(storage.transform().position());
    const auto step = static_cast<TutorialStep>(c.completed);
    ASSERT_TRUE(RunUntil([&] { return Tutorial().CurrentStep() != step; }, Frames(1.0f)));
    RunFrames(Frames(1.0f)); // TakeMoney reports after 0.5 s: a second report would be due by now
    ExpectAdvancedOnceTo(c.next);
}

INSTANTIATE_TEST_SUITE_P(Steps, StorageOfTwoVolumes,
                         ::testing::Values(TwoVolumesCase{1, Ids::Supply, TutorialStep::DropMaterial},
                                           TwoVolumesCase{2, Ids::SwordMaterial, TutorialStep::MachineWork},
                                           TwoVolumesCase{4, Ids::SwordProduct, TutorialStep::ShowRack},
                                           TwoVolumesCase{5, Ids::SwordRack, TutorialStep::TakeMoney},
                                           TwoVolumesCase{6, Ids::SwordTable, TutorialStep::ShowColosseum}),
                         [](const ::testing::TestParamInfo<TwoVolumesCase>& param) {
                             return std::string(Enumerators::NameOf(static_cast<TutorialStep>(param.param.completed)));
                         });

} // namespace
} // namespace tutorialtest
