/*
 * Checks the order in which the gameplay manager starts controllers and switches between square
 * and arena, by running it in an engine with the game scene active. Fake pages, a fake popup and
 * fake controllers do no work of their own: they append a line of text to one shared step list,
 * and the tests compare that list with an expected sequence. Boot installs a client holding three
 * services and then activates the scene; the tests then run frames so that polling and timed
 * sequences can advance. Screen activity, light rotation and the completion count leave no steps,
 * so they are read directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/GameScene.h"
#include "core/app/MainApp.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/GameplayManager.h"
#include "core/services/UIManager.h"
#include "data/assets/GameData.h"
#include "engine/base/Math.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/task/Tasks.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/PrefabBuilders.h"

namespace {

using Enumerators::AppState;
using Managers::Interfaces::IController;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Points at the running fixture's list. The fakes are built by factories and prefabs that get no
// reference to the test, so they reach the list through this global. While it is null, Step drops
// what it is given.
std::vector<std::string>* g_steps = nullptr;
void Step(const std::string& what) {
    if (g_steps) g_steps->push_back(what);
}

// ---- pages and the curtain -----------------------------------------------------------

template <class Role, int N>
class PagePresenter;
// N separates the two pages: 0 gives the arena's prefab name and step texts, any other value the
// square's. The prefab name has to equal the one SetUp registers in the catalogue.
template <class Role, int N>
class PageView : public General::SimpleUIPresenterView<PagePresenter<Role, N>, PageView<Role, N>> {
public:
    static constexpr Tools::PrefabInfo Prefab{N == 0 ? "GmArenaPage" : "GmSquarePage"};
};
template <class Role, int N>
class PagePresenter : public General::SimpleUIPresenter<PagePresenter<Role, N>, PageView<Role, N>>, public Role {
public:
    explicit PagePresenter(PageView<Role, N>& view)
        : General::SimpleUIPresenter<PagePresenter<Role, N>, PageView<Role, N>>(view) {}
    void Show() override { Step(N == 0 ? "show arena page" : "show square page"); }
    void Hide() override {}
    void Reset() override { Step(N == 0 ? "reset arena page" : "reset square page"); }
};
using ArenaPage = PagePresenter<Managers::Interfaces::IArenaPage, 0>;
using SquarePage = PagePresenter<Managers::Interfaces::ISquarePage, 1>;

// The one popup in the test's UI table, which is why its Hide is recorded as "hide popups": that
// step shows that the UI manager went through its popups.
class Curtain : public engine::Component, public Managers::Interfaces::IArenaCurtainPopup {
public:
    bool IsActive() const override { return gameObject().activeSelf(); }
    void Show() override { Step("show curtain"); }
    // Records the same step as the overload without an argument, so the tests don't distinguish
    // the two. The callback is dropped, not called.
    void Show(std::function<void()>) override { Step("show curtain"); }
    void Hide() override { Step("hide popups"); }
    void Reset() override { Step("reset curtain"); }
};

// ---- controllers -------------------------------------------------------------------------

// A controller that becomes ready after `pollsUntilReady` readiness polls.
class WaitingController : public IController {
public:
    WaitingController(std::string name, int pollsUntilReady) : _name(std::move(name)), _pollsLeft(pollsUntilReady) {}
    bool IsInit() const override {
        Step("poll " + _name);
        // The comparison uses the value before the decrement. Starting from 2, the polls see 2, 1
        // and 0 and answer false, false, true, so the third poll is the first ready one; starting
        // from 0, the first poll is. Later polls go below zero and stay ready.
        return _pollsLeft-- <= 0;
    }
    void Init() override { Step("init " + _name); }
    void Dispose() override {}
    void ResetAll() override { Step("reset " + _name); }

private:
    std::string _name;
    // Mutable because IsInit is const in the interface, yet each poll has to count down.
    mutable int _pollsLeft;
};

// Stands in for the tutorial, battle, level, player, camera and NPC controllers at once.
class RolesController : public IController,
                        public Managers::Interfaces::ITutorialCheck,
                        public Managers::Interfaces::IBattleSwitch,
                        public Managers::Interfaces::ILevelSwitch,
                        public Managers::Interfaces::IPlayerSwitch,
                        public Managers::Interfaces::ICameraSwitch,
                        public Managers::Interfaces::INPCSwitch {
public:
    // Ready at the first poll and not recorded, so expected sequences hold no "poll roles" step
    // even where this controller is in the list.
    bool IsInit() const override { return true; }
    void Init() override { Step("init roles"); }
    void Dispose() override {}
    void ResetAll() override { Step("reset roles"); }
    void CheckTutorial() override { Step("check tutorial"); }
    void StartBattle() override { Step("start battle"); }
    void EndBattle() override { Step("end battle"); }
    void ActivationLevelFor(AppState state) override { Step("level " + Enumerators::ToString(state)); }
    void ActivationGladiator(AppState state) override { Step("player " + Enumerators::ToString(state)); }
    void ActivationCameraTrack(bool isAnchorMagnet) override {
        Step(std::string("camera track ") + (isAnchorMagnet ? "anchor" : "follow"));
    }
    // The cast drops the fraction, so 60.0f is recorded as "fov 60" without the decimals
    // std::to_string would add to a float.
    void SetFieldOfView(float fieldOfView) override { Step("fov " + std::to_string(static_cast<int>(fieldOfView))); }
    void SetActionPassant(bool active) override { Step(std::string("passant ") + (active ? "on" : "off")); }
    void SetActionFighter(bool active) override { Step(std::string("fighter ") + (active ? "on" : "off")); }
};

// ---- services ----------------------------------------------------------------------------

constexpr float kFoldingSpeed = 0.5f;
// Longer than kFoldingSpeed, so this is the time that decides when a faded switch completes. The
// tests look 0.1 s before and after it: at 0.7 s the folding time of 0.5 s is already over, but
// nothing may have changed yet.
constexpr float kDelayBeforeTransition = 0.8f;

// Supplies the timings and camera values from constants in this test, so the expected times and
// "fov" steps don't depend on the content's own game data.
class GameDataOnly final : public Managers::Interfaces::IService, public Managers::Interfaces::IGameDataManager {
public:
    GameDataOnly() {
        engine::JsonValue json;
        json["_foldingScreenSpeed"] = kFoldingSpeed;
        json["_delayBeforeTransitionLevels"] = kDelayBeforeTransition;
        // The two fields of view differ so that the recorded "fov 60" or "fov 40" tells which
        // state's value was applied.
        json["_cameraData"]["CameraFileOfViewSquare"] = 60.0f;
        json["_cameraData"]["CameraFileOfViewArena"] = 40.0f;
        _gameData = std::make_shared<Data::GameData>(Data::GameData::FromJson(json));
    }
    engine::task::Task<> Init() override { return engine::task::CompletedTask(); }
    void Dispose() override {}
    void SaveDataClients() override {}

protected:
    // Ignores the type index and lets the caller's predicate decide. A request for any other
    // configuration type gets null, as one asset is all there is here.
    std::shared_ptr<Data::ConfigurationAsset> FindDataScriptable(std::type_index, AssetTest isInstance) override {
        return isInstance(*_gameData) ? _gameData : nullptr;
    }
    std::shared_ptr<Managers::Interfaces::IData> RegisterRecord(Managers::Interfaces::IDataClient&,
                                                                const Managers::RecordType&) override {
        // None of the fake controllers registers a record, so a call here means the set-up has
        // changed; throwing makes that visible instead of handing back an empty record.
        throw engine::InvalidOperationException("no records here");
    }

private:
    std::shared_ptr<Data::GameData> _gameData;
};

// Row order matters: the refresh test expects the resets as arena page, square page, curtain.
std::vector<Managers::UIRow> TestUITable() {
    return {Managers::UIRow::Page<ArenaPage, PageView<Managers::Interfaces::IArenaPage, 0>>(),
            Managers::UIRow::Page<SquarePage, PageView<Managers::Interfaces::ISquarePage, 1>>(),
            Managers::UIRow::Popup<Curtain>(std::string("GmCurtain"))};
}

// Starts from a base without services and adds data, UI and gameplay, in that order. The start-up
// tests expect the UI manager's "hide popups" before the first controller's Init.
class Client final : public Managers::GameClient {
public:
    explicit Client(std::vector<Managers::ControllerFactory> controllers) : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(std::make_shared<GameDataOnly>());
        // The canvas is passed as a function because Boot constructs this client before it
        // activates the scene. MainApp is looked up when the function is called, not here.
        AddService<Managers::Interfaces::IUIManager>(std::make_shared<Managers::UIManager>(TestUITable(), [] {
            return General::MainApp::Instance()->Canvas().Get();
        }));
        AddService<Managers::Interfaces::IGameplayManager>(
            std::make_shared<Managers::GameplayManager>(std::move(controllers)));
    }
};

class GameplayManagerTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> steps;

    // Tests that call ResetEngine in the middle must run this again before the next Boot, to set
    // the asset root and register content and test prefabs once more. It doesn't empty the step
    // list, so those tests clear it themselves.
    void SetUp() override {
        g_steps = &steps;
        auto& catalogue = engine::ResourceCatalogue::Current();
        catalogue.SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
        Content::RegisterAll(engine());
        catalogue.RegisterPrefab("GmArenaPage",
                                 testsupport::UIComponentPrefab<PageView<Managers::Interfaces::IArenaPage, 0>>(
                                     "arena page"));
        catalogue.RegisterPrefab("GmSquarePage",
                                 testsupport::UIComponentPrefab<PageView<Managers::Interfaces::ISquarePage, 1>>(
                                     "square page"));
        catalogue.RegisterPrefab("GmCurtain", testsupport::UIComponentPrefab<Curtain>("curtain"));
    }
    void TearDown() override {
        // The base tears down first, while the list is still reachable, so a fake called during
        // that work writes to a live vector. The pointer is cleared before the fixture and its
        // list are destroyed.
        EngineTest::TearDown();
        g_steps = nullptr;
    }

    static std::vector<Managers::ControllerFactory> RolesOnly() {
        return {[] { return std::make_unique<RolesController>(); }};
    }
    // Installs the client before activating the scene, so the services are in place when the
    // scene's objects start. It runs no frames itself: straight after it the first switch is still
    // to come, and SquareCompletions reads 0.
    void Boot(std::vector<Managers::ControllerFactory> controllers = RolesOnly()) {
        Managers::GameClient::Install(std::make_unique<Client>(std::move(controllers)));
        engine().scenes().ActivateNow(Content::GameSceneIndex);
    }
    // Boots and runs until the first switch has completed.
    void BootToSquare() {
        Boot();
        // "fighter off" is the last step of a square completion, so once it is present the whole
        // switch has been recorded. The fold-out still needs one more frame to hide the folding
        // screen.
        RunUntil([&] { return Contains("fighter off"); });
        steps.clear();
    }
    // Compares whole steps, not parts of them: "fighter" alone would not match "fighter off".
    bool Contains(const std::string& step) const { return std::find(steps.begin(), steps.end(), step) != steps.end(); }
    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    static engine::GameObject& FoldingScreen() {
        // A lambda can't name itself, so the recursion goes through a std::function captured by
        // reference. The search is depth-first from MainApp's object, so it needs a booted scene;
        // it also finds the screen while that is inactive, which the tests rely on.
        std::function<engine::GameObject*(engine::GameObject&)> find =
            [&](engine::GameObject& root) -> engine::GameObject* {
            if (root.name() == "FoldingScreen") return &root;
            for (auto* child : root.transform().children())
                if (auto* found = find(child->gameObject())) return found;
            return nullptr;
        };
        return *find(General::MainApp::Instance()->gameObject());
    }
    // Empties the list as it returns it, so the next check sees just the steps recorded since this
    // one. Calling it without using the result discards steps a test doesn't care about.
    std::vector<std::string> Take() {
        auto out = steps;
        steps.clear();
        return out;
    }
    // Frames for the given number of seconds of play.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// The steps of one completed switch to the square, in order. "fighter off" must stay last, because
// the tests wait for it as the sign that the switch is over.
const std::vector<std::string> kSquareCompletion =
    {"hide popups",         "show square page", "end battle", "level InGameSquare", "player InGameSquare",
     "camera track follow", "fov 60",           "passant on", "fighter off"};
const std::vector<std::string> kArenaCompletion =
    {"hide popups",         "show arena page", "start battle", "level InGameArena", "player InGameArena",
     "camera track anchor", "fov 40",          "passant off",  "fighter on"};

TEST_F(GameplayManagerTest, StartUpChecksTheTutorialThenTheFirstSwitchRunsWithoutFadeOrCurtain) {
    Boot();
    RunUntil([&] { return Contains("fighter off"); });
    // The UI manager hides its popups first; then the controllers start.
    std::vector<std::string> expected = {"hide popups", "init roles", "check tutorial"};
    expected.insert(expected.end(), kSquareCompletion.begin(), kSquareCompletion.end());
    EXPECT_THAT(steps, ElementsAreArray(expected)) << "no curtain on the first switch";
    EXPECT_EQ(Gameplay().CurrentState(), AppState::InGameSquare);
    RunFrames(1); // the fold-out sequence hides the screen at its first pass
    EXPECT_FALSE(FoldingScreen().activeSelf()) << "the black start-up screen is folded out";
    // The light's rotation leaves no step, so it is read from the scene. It differs per state:
    // (50, 227, 0) on the square, (36, 7, 0) in the arena.
    const glm::quat light = General::MainApp::Instance()->DirectionalLight()->rotation();
    EXPECT_NEAR(engine::math::Angle(light, engine::math::Euler({50, 227, 0})), 0.0f, 0.01f);
}

TEST_F(GameplayManagerTest, ReadinessIsPolledOncePerFrameInListOrderBeforeTheTutorialCheck) {
    Boot({[] { return std::make_unique<WaitingController>("a", 0); },
          [] { return std::make_unique<WaitingController>("b", 2); },
          [] { return std::make_unique<RolesController>(); }});
    RunUntil([&] { return Contains("check tutorial"); });
    // Cuts the list just after the tutorial check, since steps of the first switch may already
    // follow it by the time RunUntil returns.
    const auto check = std::find(steps.begin(), steps.end(), "check tutorial");
    EXPECT_THAT(std::vector<std::string>(steps.begin(), check + 1),
                ElementsAre("hide popups",                          // the UI manager's start-up
                            "init a", "init b", "init roles",       // every Init before any poll
                            "poll a", "poll b",                     // b not ready: the walk stops there
                            "poll a", "poll b",                     // next frame
                            "poll a", "poll b", "check tutorial")); // all ready
}

// With 60 frames to the second, the first wait is 42 frames and the second 12. The 0.8 s delay is
// 48 frames, so it ends inside the second wait, and all arena steps must arrive there together.
TEST_F(GameplayManagerTest, TheStateIsRecordedAtOnceAndTheArenaCompletionRunsWhenTheFoldingSequenceEnds) {
    BootToSquare();
    Gameplay().ChangeAppState(AppState::InGameArena);
    EXPECT_EQ(Gameplay().CurrentState(), AppState::InGameArena) << "recorded while the square is still shown";
    EXPECT_THAT(Take(), ElementsAre("show curtain"));
    EXPECT_TRUE(FoldingScreen().activeSelf());
    RunSeconds(kDelayBeforeTransition - 0.1f);
    EXPECT_THAT(Take(), ElementsAre()) << "nothing changes before the longer of the two times";
    RunSeconds(0.2f);
    EXPECT_THAT(Take(), ElementsAreArray(kArenaCompletion));
    const glm::quat light = General::MainApp::Instance()->DirectionalLight()->rotation();
    EXPECT_NEAR(engine::math::Angle(light, engine::math::Euler({36, 7, 0})), 0.0f, 0.01f);
}

// The curtain depends on the recorded state: a square request shows it when that state is the
// arena, not when it is already the square. Repeating the current state is not a no-op; it runs
// the full delay and completion.
TEST_F(GameplayManagerTest, LeavingTheArenaShowsTheCurtainAndASquareRequestOnTheSquareRunsAFullSwitch) {
    BootToSquare();
    Gameplay().ChangeAppState(AppState::InGameSquare);
    EXPECT_THAT(Take(), ElementsAre()) << "no curtain from the square";
    RunSeconds(kDelayBeforeTransition + 0.1f);
    EXPECT_THAT(Take(), ElementsAreArray(kSquareCompletion));

    Gameplay().ChangeAppState(AppState::InGameArena);
    RunSeconds(kDelayBeforeTransition + 0.1f);
    Take();
    Gameplay().ChangeAppState(AppState::InGameSquare);
    EXPECT_THAT(Take(), ElementsAre("show curtain"));
}

// The count rises when a square switch completes, not when it is requested. For the first visit it
// reads 1 in the arena, 1 at 0.7 s into the return and 2 at 0.9 s; the second visit gives 2, 2 and
// 3.
TEST_F(GameplayManagerTest, SquareCompletionsCountTheStartUpAndEachReturnFromTheArenaOnceSetUp) {
    Boot();
    EXPECT_EQ(Gameplay().SquareCompletions(), 0) << "before the first switch";
    RunUntil([&] { return Contains("fighter off"); });
    EXPECT_EQ(Gameplay().SquareCompletions(), 1) << "the start-up's switch";
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(testing::Message() << "visit " << visit);
        Gameplay().ChangeAppState(AppState::InGameArena);
        RunSeconds(kDelayBeforeTransition + 0.1f);
        EXPECT_EQ(Gameplay().SquareCompletions(), visit) << "the arena is not counted";
        Gameplay().ChangeAppState(AppState::InGameSquare);
        RunSeconds(kDelayBeforeTransition - 0.1f);
        EXPECT_EQ(Gameplay().SquareCompletions(), visit) << "requested, not yet set up";
        RunSeconds(0.2f);
        EXPECT_EQ(Gameplay().SquareCompletions(), visit + 1);
    }
}

// A new request doesn't cancel the one under way. The arena's sequence runs from 0 to 0.8 s and
// the square's from 0.3 to 1.1 s, both within the 1.5 s played. The second curtain appears because
// the arena is already recorded, though not yet shown.
TEST_F(GameplayManagerTest, TwoRequestsInFlightCompleteInTheOrderTheirSequencesEnd) {
    BootToSquare();
    Gameplay().ChangeAppState(AppState::InGameArena);
    RunSeconds(0.3f);
    Gameplay().ChangeAppState(AppState::InGameSquare);
    EXPECT_EQ(Gameplay().CurrentState(), AppState::InGameSquare);
    RunSeconds(kDelayBeforeTransition + 0.4f);
    std::vector<std::string> expected = {"show curtain", "show curtain"};
    // The arena completion still records "InGameArena" steps although the current state is the
    // square by then: each completion works with the state it was requested for.
    expected.insert(expected.end(), kArenaCompletion.begin(), kArenaCompletion.end());
    expected.insert(expected.end(), kSquareCompletion.begin(), kSquareCompletion.end());
    EXPECT_THAT(Take(), ElementsAreArray(expected));
}

TEST_F(GameplayManagerTest, AppStartHidesThePopupsAndTheNextSquareRequestFades) {
    BootToSquare();
    Gameplay().ChangeAppState(AppState::AppStart);
    EXPECT_EQ(Gameplay().CurrentState(), AppState::AppStart);
    EXPECT_THAT(Take(), ElementsAre("hide popups"));
    RunFrames(5);
    EXPECT_THAT(Take(), ElementsAre());
    Gameplay().ChangeAppState(AppState::InGameSquare);
    // Two frames are enough to tell the cases apart, as a switch without a fade completes within
    // one.
    RunFrames(2);
    EXPECT_THAT(Take(), ElementsAre()) << "not the first switch any more: it waits for the fade";
    EXPECT_TRUE(FoldingScreen().activeSelf());
    RunSeconds(kDelayBeforeTransition);
    EXPECT_THAT(Take(), ElementsAreArray(kSquareCompletion));
}

TEST_F(GameplayManagerTest, UnknownAndOtherValuesAreOnlyRecorded) {
    for (const AppState state : {AppState::Unknown, static_cast<AppState>(7), static_cast<AppState>(-1)}) {
        SCOPED_TRACE(Enumerators::ToString(state));
        BootToSquare();
        RunFrames(1); // the fold-out hides the screen at its first pass
        ASSERT_FALSE(FoldingScreen().activeSelf());
        Gameplay().ChangeAppState(state);
        EXPECT_EQ(Gameplay().CurrentState(), state);
        // Plays longer than the transition delay, so a completion that was merely postponed would
        // show up here.
        RunSeconds(kDelayBeforeTransition + 0.2f);
        EXPECT_THAT(Take(), ElementsAre()) << "no popup hidden, no completion";
        EXPECT_FALSE(FoldingScreen().activeSelf()) << "no fade";
        // Each value needs a fresh start, because an unknown request changes how the next switch
        // runs. The engine is replaced and set up again for the next round's boot.
        ResetEngine();
        SetUp();
        steps.clear();
    }
}

// Unlike AppStart, Unknown puts the manager back to its start-up behaviour: the following square
// request has no fade and completes in the next frame rather than after 0.8 s. It is still not
// immediate, so the list is empty right after the call.
TEST_F(GameplayManagerTest, AfterAnUnknownRequestTheNextSquareRequestRunsWithoutFadeOrCurtain) {
    BootToSquare();
    Gameplay().ChangeAppState(AppState::InGameArena);
    RunSeconds(kDelayBeforeTransition + 0.1f);
    Take();
    Gameplay().ChangeAppState(AppState::Unknown);
    Gameplay().ChangeAppState(AppState::InGameSquare);
    EXPECT_THAT(Take(), ElementsAre()) << "the recorded state is no longer the arena: no curtain";
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAreArray(kSquareCompletion)) << "an empty folding sequence, as at start-up";
}

// Controllers are reset in list order, then the UI in table order, and the popups are hidden last.
// StopGameplay is called afterwards to show that the two flags do change, so their false values
// after the refresh mean something.
TEST_F(GameplayManagerTest, RefreshResetsEveryControllerThenTheUIAndLeavesTheGameRunning) {
    Boot({[] { return std::make_unique<WaitingController>("a", 0); },
          [] { return std::make_unique<RolesController>(); }});
    RunUntil([&] { return Contains("fighter off"); });
    steps.clear();
    Gameplay().RefreshGameplay();
    EXPECT_THAT(Take(), ElementsAre("reset a", "reset roles", "reset arena page", "reset square page", "reset curtain",
                                    "hide popups"));
    EXPECT_FALSE(Gameplay().IsPause());
    EXPECT_FALSE(Gameplay().EndGame());
    Gameplay().StopGameplay();
    EXPECT_TRUE(Gameplay().IsPause());
    EXPECT_TRUE(Gameplay().EndGame());
}

TEST_F(GameplayManagerTest, GetControllerFindsTheFirstOfATypeAndAMissingRoleIsAnError) {
    Boot({[] { return std::make_unique<WaitingController>("a", 0); },
          [] { return std::make_unique<RolesController>(); }, [] { return std::make_unique<RolesController>(); }});
    RunUntil([&] { return Contains("fighter off"); });
    auto controllers = Gameplay().Controllers();
    ASSERT_EQ(controllers.size(), 3u);
    // Two controllers of this type are in the list, at 1 and 2; the lookup must return the earlier
    // one. The indexes follow the order of the factories given to Boot.
    EXPECT_EQ(Gameplay().GetController<RolesController>(), controllers[1]);
    EXPECT_EQ(Gameplay().GetController<WaitingController>(), controllers[0]);

    // Without a tutorial controller the start-up stops at the tutorial check, logged.
    ResetEngine();
    SetUp();
    steps.clear();
    Boot({[] { return std::make_unique<WaitingController>("a", 0); }});
    // The sole controller is ready at its first poll, so readiness can't be what holds the
    // start-up back. If the square page is still missing after 30 frames and an error is logged,
    // the tutorial check stopped it.
    RunFrames(30);
    EXPECT_FALSE(Contains("show square page"));
    EXPECT_FALSE(Errors().empty());
}

} // namespace
