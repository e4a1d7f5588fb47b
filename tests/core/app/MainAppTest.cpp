/*
 * Tests the game's entry component inside the real game scene, with its services replaced by ones
 * that write to a journal. Boot installs the client and activates the scene; running frames then
 * drives the loading routine, whose last journal line, the switch to InGameSquare, tells the tests
 * that loading is over. From there they count frame events, follow the folding screen frame by
 * frame, tap through the input locks and count saves. Much of the timing relies on two engine
 * rules: a sequence's first pass adds no time, and a destroyed object goes away when a frame is
 * run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/GameScene.h"
#include "core/app/MainApp.h"
#include "core/pools/PoolParticle.h"
#include "core/tools/TaskManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Application.h"
#include "engine/media/ParticleSystem.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "tests/core/app/MainAppTestSupport.h"

namespace {

using General::MainApp;
using mainapptest::FindInTree;
using mainapptest::Journal;
using ::testing::ElementsAre;

// Counts its own frame callbacks, for comparison with the events.
class FrameProbe : public engine::Component {
public:
    int updates = 0;
    int lateUpdates = 0;
    int fixedUpdates = 0;

protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

class MainAppTest : public testsupport::EngineTest {
protected:
    // The test services keep a reference to this object, so it is cleared by assignment and not
    // replaced by another one.
    Journal journal;

    // Registers content but does not boot, so that a test can choose the fading speed, a loading
    // error or the frame length first.
    void SetUp() override { RegisterContent(); }

    void RegisterContent() {
        engine::ResourceCatalogue::Current().SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" /
                                                          "assets");
        Content::RegisterAll(engine());
    }

    // The game scene with the test services; the loading routine starts with the first frame.
    void Boot(float foldingScreenSpeed = 0.5f, std::string dataInitError = {}) {
        // Installed before the scene is activated, so that the services are in place when the
        // scene's components come to life.
        Managers::GameClient::Install(
            std::make_unique<mainapptest::TestClient>(journal, foldingScreenSpeed, dataInitError));
        engine().scenes().ActivateNow(Content::GameSceneIndex);
    }
    void BootAndLoad() {
        Boot();
        RunUntil([&] { return Loaded(); });
    }
    // Looks at the last line only, so it turns false again once something is journalled after the
    // switch. The emptiness check must come first, because back() on an empty vector is undefined.
    bool Loaded() const { return !journal.lines.empty() && journal.lines.back() == "switch to InGameSquare"; }

    // Dereferences the instance unchecked, so it may be used only between a Boot and the
    // destruction of the instance.
    static MainApp& App() { return *MainApp::Instance(); }
    // Also finds inactive parts, which the checks on hidden screens need. A missing name throws
    // with that name in the message.
    static engine::GameObject& Part(std::string_view name) {
        engine::GameObject* found = FindInTree(App().gameObject(), name);
        if (found == nullptr) throw engine::MissingReferenceException(std::string(name));
        return *found;
    }
    static engine::Image& FoldingScreen() { return *Part("FoldingScreen").GetComponent<engine::Image>(); }
};

// ---- Single instance -------------------------------------------------------------------

TEST_F(MainAppTest, ASecondCopyDestroysItsOwnObjectAndNeverRaisesEvents) {
    Boot();
    MainApp& first = App();
    int updates = 0;
    first.UpdateEvent += engine::Delegate<>([&] { ++updates; });

    MainApp& second = Content::BuildMainApp(world());
    // The reference `second` dangles once the copy is destroyed; this Ref can still be tested and
    // then converts to false.
    engine::Ref<engine::GameObject> secondObject(second.gameObject());
    int secondUpdates = 0;
    // Subscribed before the first frame, so even one raise before the copy disappears would be
    // counted.
    second.UpdateEvent += engine::Delegate<>([&] { ++secondUpdates; });
    EXPECT_EQ(MainApp::Instance(), &first);

    RunFrames(3);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(updates, 3) << "once per frame";
    EXPECT_EQ(secondUpdates, 0);
    // The copy is built with the same parts as the first, so this checks that its event system has
    // not taken over as the current one.
    EXPECT_EQ(engine::EventSystem::current(), Part("EventSystem").GetComponent<engine::EventSystem>());
    // Both copies share the installed client; a copy that disposed the services on its way out
    // would take them from the living instance.
    EXPECT_THAT(journal.lines, ::testing::Not(::testing::Contains("data dispose")));
}

TEST_F(MainAppTest, ADestroyedInstanceDisposesTheServicesAndCountsAsNone) {
    BootAndLoad();
    engine::Destroy(App().gameObject());
    // Destroy is deferred, so the services are disposed and the instance is cleared during this
    // frame.
    RunFrames(1);
    EXPECT_EQ(MainApp::Instance(), nullptr);
    EXPECT_THAT(journal.lines, ElementsAre("data init", "gameplay init", "switch to InGameSquare", "data dispose",
                                           "gameplay dispose"));

    // With the old instance gone, a newly built one takes its place and is not treated as a second
    // copy.
    MainApp& next = Content::BuildMainApp(world());
    EXPECT_EQ(MainApp::Instance(), &next);
}

// ---- Start-up --------------------------------------------------------------------------

TEST_F(MainAppTest, StartUpLoadsBehindTheBlackScreenThenSwitchesToTheSquare) {
    Boot();
    EXPECT_TRUE(FoldingScreen().gameObject().activeSelf());
    EXPECT_EQ(FoldingScreen().color(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // The speed comes from the game data, which is not loaded yet; it turns to 0.5 further down
    // once loading has finished.
    EXPECT_EQ(App().FoldingScreenSpeed(), 0.0f);

    RunFrames(1);
    EXPECT_EQ(engine().targetFrameRate(), 60);
    EXPECT_NE(world().Find("[ParentlessPool]"), nullptr) << "the resource system is initialised first";
    // Free pool items must already know their pool, and their particle systems must not play while
    // they wait.
    for (const auto& item : App().PoolParticle->FreeItems()) {
        EXPECT_EQ(item->Owner().Get(), App().PoolParticle.Get());
        EXPECT_FALSE(item->GetComponent<engine::ParticleSystem>()->isPlaying());
    }
    EXPECT_TRUE(Part("StartScreen").activeSelf());

    RunUntil([&] { return Loaded(); });
    EXPECT_THAT(journal.lines, ElementsAre("data init", "gameplay init", "switch to InGameSquare"));
    EXPECT_EQ(App().FoldingScreenSpeed(), 0.5f);
    EXPECT_FALSE(Part("StartScreen").activeSelf());
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(MainAppTest, AnErrorWhileLoadingIsLoggedAndLeavesTheStartScreenAndTheBlackScreen) {
    Boot(0.5f, "the configuration assets are damaged");
    // A fixed number of frames, because the switch that RunUntil waits for does not happen after a
    // failed load.
    RunFrames(10);
    EXPECT_THAT(Errors(), ElementsAre("the configuration assets are damaged"));
    // The line is written before Init throws, so it stands alone here: the error stops loading
    // before the gameplay manager is initialised.
    EXPECT_THAT(journal.lines, ElementsAre("data init"));
    EXPECT_TRUE(Part("StartScreen").activeSelf());
    EXPECT_TRUE(FoldingScreen().gameObject().activeSelf());
    EXPECT_EQ(FoldingScreen().color(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(App().FoldingScreenSpeed(), 0.0f);
}

// ---- Frame events ----------------------------------------------------------------------

TEST_F(MainAppTest, EachEventIsRaisedOnceForEachOfItsEngineCallbacks) {
    BootAndLoad();
    // Created just before the subscriptions and with no frame in between, so its counters and the
    // event counters cover the same frames.
    FrameProbe& probe = world().CreateGameObject("probe").AddComponent<FrameProbe>();
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    App().UpdateEvent += engine::Delegate<>([&] { ++updates; });
    App().LateUpdateEvent += engine::Delegate<>([&] { ++lateUpdates; });
    App().FixedUpdateEvent += engine::Delegate<>([&] { ++fixedUpdates; });

    RunFrames(30);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(updates, probe.updates);
    EXPECT_EQ(lateUpdates, probe.lateUpdates);
    // Thirty frames of 1/60 s make 0.5 s, or about 25 fixed steps. The bound is loose because the
    // exact number depends on the time carried over from loading; the probe gives the exact
    // comparison.
    EXPECT_GT(fixedUpdates, 20) << "half a second of 0.02 s steps";
    EXPECT_EQ(fixedUpdates, probe.fixedUpdates);
}

TEST_F(MainAppTest, ASubscriberErrorEndsThatRaiseOnly) {
    BootAndLoad();
    bool fail = true;
    int later = 0;
    App().LateUpdateEvent += engine::Delegate<>([&] {
        // Throws on the first raise and clears the flag in the same step, so the second raise
        // passes through.
        if (std::exchange(fail, false)) throw engine::InvalidOperationException("subscriber failed");
    });
    // Subscribed after the failing one, so it is skipped in the first frame and reached in the
    // second, which shows that the subscriptions survive the error.
    App().LateUpdateEvent += engine::Delegate<>([&] { ++later; });

    RunFrames(1);
    EXPECT_EQ(later, 0);
    EXPECT_THAT(Errors(), ElementsAre("subscriber failed"));
    RunFrames(1);
    EXPECT_EQ(later, 1);
}

// ---- Folding screen --------------------------------------------------------------------

TEST_F(MainAppTest, ActionsFoldingScreenShowsFadesAndHidesOnItsTimes) {
    // An eighth of a second is exact in binary, so four steps add up to exactly 0.5 s and the
    // frame numbers below can be compared without tolerance.
    engine().SetFrameDelta(0.125f);
    BootAndLoad();
    ASSERT_EQ(App().FoldingScreenSpeed(), 0.5f);

    // Frame numbers count from the call: frame 1 is the sequence's first pass (time 0), each
    // later frame adds 0.125 s.
    struct Case {
        bool isAction;
        bool isFast;
        // Acts as a minimum length for the sequence: the fade takes 0.5 s, so 0.75 stretches it
        // while 0.25 changes nothing.
        float addedTime;
        bool shownAfterFirstPass;
        // One frame for the first pass plus the length divided by 0.125 s: 0.5 s gives 1 + 4 = 5,
        // 0.75 s gives 1 + 6 = 7, and an empty sequence completes in frame 1.
        int completesAtFrame;
        float alphaAtEnd;
        bool shownAtEnd;
    };
    const Case cases[] = {
        {false, false, 0.0f, false, 5, 0.0f, false}, // fold-out: hidden at once, fades behind it
        {true, false, 0.75f, true, 7, 1.0f, true},   // fold-in: the later callback changes nothing
        {true, false, 0.25f, true, 5, 1.0f, true},   // lasts the longer of the two times
        {true, true, 0.0f, true, 1, 1.0f, true},     // at once, empty sequence
        {false, true, 0.0f, true, 1, 0.0f, true},    // at once: shown, fully clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "isAction " << c.isAction << ", isFast " << c.isFast << ", addedTime "
                                        << c.addedTime);
        // Start from the opposite colour.
        (void)App().ActionsFoldingScreen(!c.isAction, true, 0.0f);
        // Lets the fast call that set the starting colour complete, so that nothing of it runs
        // into the measured frames.
        RunFrames(1);

        int completedAt = 0;
        // Declared outside the loop because the completion callback captures it by reference and
        // reads the number of the frame being run.
        int frame = 0;
        engine::tween::Sequence sequence = App().ActionsFoldingScreen(c.isAction, c.isFast, c.addedTime);
        sequence.OnComplete([&] { completedAt = frame; });
        // Holds for every case right after the call; the slow fold-out hides the image only in its
        // first pass.
        EXPECT_TRUE(FoldingScreen().gameObject().activeSelf());
        if (c.isFast) {
            EXPECT_EQ(FoldingScreen().alpha(), c.alphaAtEnd) << "at once";
        }
        EXPECT_EQ(FoldingScreen().color().r, 0.0f);

        for (frame = 1; frame <= 10; ++frame) {
            RunFrames(1);
            if (frame == 1) {
                EXPECT_EQ(FoldingScreen().gameObject().activeSelf(), c.shownAfterFirstPass);
            }
            // Frame 3 is 0.25 s into the 0.5 s fade, so the alpha must lie strictly between its
            // ends. Fast calls have no fade to look at.
            if (frame == 3 && !c.isFast) {
                EXPECT_GT(FoldingScreen().alpha(), 0.0f) << "half way";
                EXPECT_LT(FoldingScreen().alpha(), 1.0f) << "half way";
            }
            // The fade is over here even when addedTime keeps the sequence itself running until
            // frame 7.
            if (frame == 5) {
                EXPECT_EQ(FoldingScreen().alpha(), c.alphaAtEnd) << "the fade takes FoldingScreenSpeed";
            }
        }
        EXPECT_EQ(completedAt, c.completesAtFrame);
        EXPECT_EQ(FoldingScreen().alpha(), c.alphaAtEnd);
        EXPECT_EQ(FoldingScreen().gameObject().activeSelf(), c.shownAtEnd);
    }
}

TEST_F(MainAppTest, AFadeKillsTheFoldingImagesOwnTweensWithoutCompletingThem) {
    BootAndLoad();
    engine::Image& image = FoldingScreen();
    bool completed = false;
    // A tween on the image that heads for another alpha over 5 s, long enough to be still running
    // when the fade starts.
    engine::tween::Tween own = engine::tween::To<float>(
        &image, [&image] { return image.alpha(); }, [&image](const float& a) { image.SetAlpha(a); }, 0.3f, 5.0f);
    own.OnComplete([&] { completed = true; });

    (void)App().ActionsFoldingScreen(false, false, 0.0f);
    EXPECT_FALSE(own.IsActive());
    // One second, well past the 0.5 s fade. A surviving tween would still be pulling the alpha
    // towards 0.3, so the exact 0 below also shows that it is gone.
    RunFrames(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(image.alpha(), 0.0f);
}

// ---- Input locks -----------------------------------------------------------------------

class MainAppLocks : public MainAppTest {
protected:
    // Shared with the engine's input, so taps scripted here reach the running scene.
    std::shared_ptr<engine::ScriptedInputSource> input = std::make_shared<engine::ScriptedInputSource>();
    int clicks = 0;

    void SetUp() override {
        MainAppTest::SetUp();
        engine::Input::SetSource(input);
        BootAndLoad();
        // Fold the black screen out, as the first state switch does.
        (void)App().ActionsFoldingScreen(false, false, 0.0f);
        // One frame is enough: a slow fold-out hides the image in its first pass, after which it
        // no longer covers the button.
        RunFrames(1);
        engine::GameObject& button = engine::CreateUIObject(world(), "Button", &App().Canvas()->transform());
        engine::RectTransform::Of(button).SetSize({200.0f, 100.0f});
        engine::RectTransform::Of(button).SetAnchoredPosition({0.0f, 0.0f});
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().onClick.AddListener(engine::Delegate<>([this] { ++clicks; }));
    }

    // A tap on the button at the centre of the screen.
    void Tap() {
        input->Tap({540.0f, 960.0f});
        // The tap is only scripted above; frames have to run before the event system turns it into
        // a click.
        RunFrames(3);
    }
};

TEST_F(MainAppLocks, LockClickSwitchesAllUIInputOffAndOn) {
    Tap();
    EXPECT_EQ(clicks, 1);
    // The argument says whether clicks are allowed, so false switches input off. This is the
    // opposite sense to LockTouch, where true locks.
    App().LockClick(false);
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    Tap();
    EXPECT_EQ(clicks, 1);
    App().LockClick(true);
    Tap();
    // Two and not three: the tap made while input was off is dropped, not delivered later.
    EXPECT_EQ(clicks, 2);
}

TEST_F(MainAppLocks, LockTouchCoversTheScreenAndLeavesTheEventSystemAlone) {
    EXPECT_FALSE(App().IsLockTouch());
    App().LockTouch(true);
    EXPECT_TRUE(App().IsLockTouch());
    EXPECT_NE(engine::EventSystem::current(), nullptr);
    Tap();
    EXPECT_EQ(clicks, 0) << "the blocker takes the touch";
    App().LockTouch(false);
    // The tap that the blocker took is lost as well, so this one brings the count to 1.
    Tap();
    EXPECT_EQ(clicks, 1);
}

// ---- Saving ----------------------------------------------------------------------------

TEST_F(MainAppTest, SavesOnQuitEverywhereAndOnPauseAndResumeOnlyOnAndroid) {
    struct Case {
        engine::RuntimePlatform platform;
        // On Android the pause and the resume save once each, which makes 2.
        int savesAfterPauseAndResume;
    };
    for (const Case& c : {Case{engine::RuntimePlatform::Desktop, 0}, Case{engine::RuntimePlatform::Android, 2},
                          Case{engine::RuntimePlatform::IPhonePlayer, 0}}) {
        SCOPED_TRACE(engine::ToString(c.platform));
        engine::EngineOptions options;
        options.platform = c.platform;
        // The platform is an engine option, so each case needs a fresh engine, and the content has
        // to be registered with it again.
        ResetEngine(options);
        journal = Journal{};
        RegisterContent();
        BootAndLoad();

        engine().SetApplicationPaused(true);
        engine().SetApplicationPaused(false);
        EXPECT_EQ(journal.saves, c.savesAfterPauseAndResume);
        engine::Application::Quit();
        RunFrames(1);
        // Quitting adds one save on top, giving 3 on Android and 1 elsewhere.
        EXPECT_EQ(journal.saves, c.savesAfterPauseAndResume + 1);
    }
}

TEST_F(MainAppTest, ASecondCopyNeverSaves) {
    engine::EngineOptions options;
    // Android, because there a pause alone already saves and no frame has to run.
    options.platform = engine::RuntimePlatform::Android;
    ResetEngine(options);
    RegisterContent();
    BootAndLoad();
    // A copy made while the instance lives: it destroys itself at the end of the frame.
    (void)Content::BuildMainApp(world());
    // No frame has run since the copy was built, so it still exists and receives the pause too; a
    // single save shows that it stays out of it.
    engine().SetApplicationPaused(true);
    EXPECT_EQ(journal.saves, 1);
}

} // namespace
