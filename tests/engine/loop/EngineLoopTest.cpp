/*
 * The tests step the engine frame by frame and check what a frame does: the order of its stages,
 * module order within a stage, fixed steps, seeded randomness, scene activation and shutdown. For
 * the ordering tests, small modules and a component append a name to one list whenever a hook of
 * theirs is called. That list belongs to the fixture and is reached through a global pointer,
 * which has to be set before the engine steps. A test creates modules or objects, calls Step and
 * compares the whole list, so a missing, extra or misplaced turn fails it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/loop/Engine.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;

// The hooks write through this pointer without a null check, so it must point at a live vector for
// as long as the engine can call them. EngineLoopTest sets and clears it.
std::vector<std::string>* g_stages = nullptr;

// Has no kStages list, unlike the modules below, yet the first test expects a turn at each of the
// eight hooks it overrides.
class StageRecorder : public engine::EngineModule {
public:
    using EngineModule::EngineModule;
    void OnInputSnapshot() override { g_stages->push_back("input"); }
    void OnFixedStep() override { g_stages->push_back("physics"); }
    void OnUIEvents() override { g_stages->push_back("ui"); }
    void OnTaskUpdate() override { g_stages->push_back("tasks"); }
    void OnNavigation() override { g_stages->push_back("nav"); }
    void OnTweens() override { g_stages->push_back("tweens"); }
    void OnTaskLast() override { g_stages->push_back("taskLast"); }
    void OnEndOfFrame() override { g_stages->push_back("endOfFrame"); }
};

// The component's side of the same list: its callbacks land between the module stages, which shows
// how the two interleave.
class Stages : public engine::Component {
protected:
    void Start() override { g_stages->push_back("Start"); }
    void FixedUpdate() override { g_stages->push_back("FixedUpdate"); }
    void Update() override { g_stages->push_back("Update"); }
    void LateUpdate() override { g_stages->push_back("LateUpdate"); }
    void OnDestroy() override { g_stages->push_back("OnDestroy"); }
};

// A module of the Navigation stage at a declared priority; Tag tells apart modules of the
// same priority. It records its turns as "<name>".
template <int Priority, char Tag = 'a'>
class Ranked : public engine::EngineModule {
public:
    // One slot gives a stage and the priority there; a lower number runs earlier, so 0 comes
    // before 5 and 5 before 10.
    static constexpr engine::StageSlot kStages[] = {{engine::FrameStage::Navigation, Priority}};
    using EngineModule::EngineModule;
    // Tag is a char, so it is appended as a letter: Ranked<5, 'b'> records "5b".
    void OnNavigation() override { g_stages->push_back(std::to_string(Priority) + Tag); }
};

// Runs at two stages, with a priority at each.
class TwoStages : public engine::EngineModule {
public:
    // Each entry gives the one module a separate turn in the frame.
    static constexpr engine::StageSlot kStages[] = {{engine::FrameStage::TaskUpdate, 0},
                                                    {engine::FrameStage::TaskLast, 0}};
    using EngineModule::EngineModule;
    void OnTaskUpdate() override { g_stages->push_back("tasks"); }
    void OnTaskLast() override { g_stages->push_back("taskLast"); }
};

// Declarations that do not match the hooks are refused when the module is created.
class DeclaresAStageItDoesNotOverride : public engine::EngineModule {
public:
    // Mismatched both ways: Tweens is declared without an OnTweens override, and OnNavigation is
    // overridden without being declared.
    static constexpr engine::StageSlot kStages[] = {{engine::FrameStage::Tweens, 0}};
    using EngineModule::EngineModule;
    void OnNavigation() override {}
};
class NamesAStageTwice : public engine::EngineModule {
public:
    // OnTweens is overridden here, so the repeated stage is the only reason to refuse this list;
    // differing priorities do not make it acceptable.
    static constexpr engine::StageSlot kStages[] = {{engine::FrameStage::Tweens, 0}, {engine::FrameStage::Tweens, 1}};
    using EngineModule::EngineModule;
    void OnTweens() override {}
};
// These are checked while compiling, so a change that breaks them stops the build rather than
// failing a test. The accepted TwoStages shows that the check does not simply refuse every list,
// nor a list with two different stages.
static_assert(!engine::detail::StagesMatchHooks<DeclaresAStageItDoesNotOverride>());
static_assert(!engine::detail::StagesMatchHooks<NamesAStageTwice>());
static_assert(engine::detail::StagesMatchHooks<TwoStages>());

// At its first turn, creates a module of the same stage with the given priority.
template <int Priority, int CreatedPriority>
class Creator : public engine::EngineModule {
public:
    static constexpr engine::StageSlot kStages[] = {{engine::FrameStage::Navigation, Priority}};
    using EngineModule::EngineModule;
    void OnNavigation() override {
        g_stages->push_back("creator");
        // Runs at each turn, not just the first. The expected lists hold one "n" entry per pass at
        // most, so later calls must find the module that already exists.
        engine().GetModule<Ranked<CreatedPriority, 'n'>>();
    }
};

class EngineLoopTest : public testsupport::EngineTest {
protected:
    // Destroyed before the base fixture, as members of a derived class go first; hence nothing may
    // write to it after TearDown.
    std::vector<std::string> stages;
    void SetUp() override { g_stages = &stages; }
    // The base goes first: callbacks that fire while it tears down, such as OnDestroy of a
    // remaining object, still need the pointer.
    void TearDown() override {
        EngineTest::TearDown();
        g_stages = nullptr;
    }
};

TEST_F(EngineLoopTest, OneFrameRunsTheStagesInOrder) {
    engine().GetModule<StageRecorder>();
    engine::GameObject& go = world().CreateGameObject("go");
    go.AddComponent<Stages>();
    // 0.02 s frames give exactly one fixed step each.
    engine().SetFrameDelta(0.02f);
    // Destroy is called before the frame and yet the object lives through it: Start, both updates
    // and LateUpdate still run, and OnDestroy comes after taskLast, just before endOfFrame.
    engine::Destroy(go);
    engine().Step();
    EXPECT_THAT(stages, ElementsAre("input", "Start", "FixedUpdate", "physics", "ui", "Update", "tasks", "nav",
                                    "tweens", "LateUpdate", "taskLast", "OnDestroy", "endOfFrame"));
}

// The modules of a stage run in the order of their declared priority (equal ones in creation
// order), whatever the order in which they were created.
struct CreationOrderCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold no
    // spaces or punctuation.
    const char* name;
    // Called from first to last; this order is the only thing that differs between the rows.
    std::vector<std::function<void(engine::Engine&)>> create;
};

class ModuleOrderTable : public EngineLoopTest, public ::testing::WithParamInterface<CreationOrderCase> {};

// One expected list serves each row. That works because the rows all create 5a before 5b, and
// equal priorities fall back to creation order. The order is numeric: sorted as text, "10a" would
// come before "5a".
TEST_P(ModuleOrderTable, FollowsDeclaredPriority) {
    for (const auto& create : GetParam().create) create(engine());
    engine().Step();
    EXPECT_THAT(stages, ElementsAre("0a", "5a", "5b", "10a"));
}

// Gives each module type a plain function with the signature the table stores, and drops the
// reference GetModule returns.
template <class T>
void Create(engine::Engine& e) {
    e.GetModule<T>();
}

INSTANTIATE_TEST_SUITE_P(
    CreationOrders, ModuleOrderTable,
    ::testing::Values(
        CreationOrderCase{"InPriorityOrder",
                          {Create<Ranked<0>>, Create<Ranked<5>>, Create<Ranked<5, 'b'>>, Create<Ranked<10>>}},
        CreationOrderCase{"Reversed",
                          {Create<Ranked<10>>, Create<Ranked<5>>, Create<Ranked<5, 'b'>>, Create<Ranked<0>>}},
        CreationOrderCase{"Mixed", {Create<Ranked<5>>, Create<Ranked<10>>, Create<Ranked<0>>, Create<Ranked<5, 'b'>>}}),
    [](const ::testing::TestParamInfo<CreationOrderCase>& p) { return std::string(p.param.name); });

TEST_F(EngineLoopTest, AModuleRunsAtEachStageItDeclares) {
    engine().GetModule<TwoStages>();
    engine().Step();
    EXPECT_THAT(stages, ElementsAre("tasks", "taskLast"));
}

TEST_F(EngineLoopTest, AModuleCreatedDuringItsStageRunsInThatPassOnlyWhenItsTurnIsStillToCome) {
    // Priority 10 is still ahead when the creator runs at 5, so the new module gets its turn in
    // the first frame already.
    engine().GetModule<Creator<5, 10>>();
    engine().Step();
    engine().Step();
    EXPECT_THAT(stages, ElementsAre("creator", "10n", "creator", "10n"));

    // A fresh engine has none of the modules made above. The list belongs to the fixture and
    // survives the reset, so it is cleared afterwards, together with anything written during the
    // teardown.
    ResetEngine();
    stages.clear();
    // Priority 0 has already passed when the creator runs at 5, so the new module waits. Frame one
    // gives "creator"; frame two gives "0n" and then "creator".
    engine().GetModule<Creator<5, 0>>();
    engine().Step();
    engine().Step();
    EXPECT_THAT(stages, ElementsAre("creator", "0n", "creator"));
}

TEST_F(EngineLoopTest, FixedStepsFollowTheScaledTimeAccumulator) {
    struct Counter : engine::Component {
        int fixed = 0;
        void FixedUpdate() override {
            ++fixed;
            // Within a fixed step deltaTime reports the fixed step and not the length of the
            // frame.
            EXPECT_FLOAT_EQ(engine::Time::deltaTime(), engine::Time::fixedDeltaTime());
        }
    };
    auto& c = world().CreateGameObject("go").AddComponent<Counter>();
    RunFrames(60); // one second at 60 frames per second
    // One second divided into steps of 0.02 s gives 50. A frame lasts about 0.0167 s, less than a
    // step, so at least ten of the 60 frames run no fixed step.
    EXPECT_EQ(c.fixed, 50);
    engine::Time::SetTimeScale(0.0f);
    RunFrames(30);
    EXPECT_EQ(c.fixed, 50) << "time scale 0 freezes the fixed steps";
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_GT(engine::Time::unscaledDeltaTime(), 0.0f);
    EXPECT_THROW(engine::Time::SetTimeScale(-1.0f), engine::ArgumentOutOfRangeException);
}

TEST_F(EngineLoopTest, TimeAdvancesByTheFrameDelta) {
    RunFrames(30);
    // 30 frames of 1/60 s make half a second; the tolerance absorbs the rounding of the summed
    // float deltas.
    EXPECT_NEAR(engine::Time::time(), 0.5f, 1e-4);
    EXPECT_EQ(engine::Time::frameCount(), 30);
}

TEST_F(EngineLoopTest, TwoRunsWithTheSameSeedGiveTheSameState) {
    struct Walker : engine::Component {
        void Update() override {
            // A braced list is evaluated from left to right, so x is drawn before z in every
            // build. The first call takes floats and the second integers.
            transform().Translate({engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(0, 3)});
            // Makes the set of survivors depend on the seed as well as their positions. With up to
            // 20 walkers over 50 frames, about five removals can be expected in a run.
            if (engine::Random::Range(0, 200) == 0) engine::Destroy(gameObject());
        }
    };
    // Builds a new engine from the seed, lets 20 walkers run for 50 frames and returns the end
    // state as text. The strings own their data, so a result stays valid when the next run
    // replaces the engine.
    auto run = [this](std::uint64_t seed) {
        engine::EngineOptions options;
        options.seed = seed;
        ResetEngine(options);
        for (int i = 0; i < 20; ++i) world().CreateGameObject("w" + std::to_string(i)).AddComponent<Walker>();
        RunFrames(50);
        std::vector<std::string> state;
        // The results are compared element by element, so the order in which the world lists its
        // objects has to be repeatable too.
        for (auto* go : world().AllObjects()) {
            auto p = go->transform().position();
            state.push_back(go->name() + ":" + std::to_string(p.x) + "," + std::to_string(p.z));
        }
        return state;
    };
    const auto first = run(7);
    const auto second = run(7);
    const auto other = run(8);
    // Two empty results would be equal and prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST_F(EngineLoopTest, SceneActivationCanBeHeldBackAndDestroysObjectsNotKept) {
    // A Ref turns false once its object is destroyed, which is how the test sees what the scene
    // change removed. The boot callback writes to both, so they are declared before it.
    engine::Ref<engine::GameObject> kept, dropped;
    engine().scenes().Register(0, "boot", [&](engine::Engine& e) {
        kept = &e.world().CreateGameObject("kept");
        engine::DontDestroyOnLoad(*kept);
        dropped = &e.world().CreateGameObject("dropped");
    });
    engine().scenes().Register(1, "game", [](engine::Engine& e) { e.world().CreateGameObject("game object"); });
    engine().scenes().ActivateNow(0);
    auto load = engine().scenes().LoadSceneAsync(1);
    // Held back, the load stops at 0.9 however many frames pass, and the objects of the old scene
    // stay alive.
    load->allowSceneActivation = false;
    RunFrames(5);
    EXPECT_FALSE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_TRUE(dropped);
    load->allowSceneActivation = true;
    // One frame is enough to finish the load, destroy "dropped" and build the new scene.
    RunFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine().scenes().activeScene(), 1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_NE(world().Find("game object"), nullptr);
    // Only scenes 0 and 1 are registered.
    EXPECT_THROW(engine().scenes().LoadSceneAsync(9), engine::ArgumentOutOfRangeException);
}

TEST_F(EngineLoopTest, ShutdownCallbacksRunWhenTheEngineIsTornDown) {
    int resets = 0;
    // The callback captures a local by reference, so the engine holding it must be torn down
    // before the test returns; ResetEngine does that and leaves a new engine without the callback.
    engine().AddShutdownCallback([&] { ++resets; });
    ResetEngine();
    EXPECT_EQ(resets, 1);
}

} // namespace
