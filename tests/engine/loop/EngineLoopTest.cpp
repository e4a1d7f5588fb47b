#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/loop/Engine.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string>* g_stages = nullptr;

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

class Stages : public engine::Component {
protected:
    void Start() override { g_stages->push_back("Start"); }
    void FixedUpdate() override { g_stages->push_back("FixedUpdate"); }
    void Update() override { g_stages->push_back("Update"); }
    void LateUpdate() override { g_stages->push_back("LateUpdate"); }
    void OnDestroy() override { g_stages->push_back("OnDestroy"); }
};

class EngineLoopTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> stages;
    void SetUp() override { g_stages = &stages; }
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
    engine::Destroy(go);
    engine().Step();
    EXPECT_THAT(stages, ElementsAre("input", "Start", "FixedUpdate", "physics", "ui", "Update", "tasks", "nav",
                                    "tweens", "LateUpdate", "taskLast", "OnDestroy", "endOfFrame"));
}

TEST_F(EngineLoopTest, FixedStepsFollowTheScaledTimeAccumulator) {
    struct Counter : engine::Component {
        int fixed = 0;
        void FixedUpdate() override {
            ++fixed;
            EXPECT_FLOAT_EQ(engine::Time::deltaTime(), engine::Time::fixedDeltaTime());
        }
    };
    auto& c = world().CreateGameObject("go").AddComponent<Counter>();
    RunFrames(60); // one second at 60 frames per second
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
    EXPECT_NEAR(engine::Time::time(), 0.5f, 1e-4);
    EXPECT_EQ(engine::Time::frameCount(), 30);
}

TEST_F(EngineLoopTest, TwoRunsWithTheSameSeedGiveTheSameState) {
    struct Walker : engine::Component {
        void Update() override {
            transform().Translate({engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(0, 3)});
            if (engine::Random::Range(0, 200) == 0) engine::Destroy(gameObject());
        }
    };
    auto run = [this](std::uint64_t seed) {
        engine::EngineOptions options;
        options.seed = seed;
        ResetEngine(options);
        for (int i = 0; i < 20; ++i) world().CreateGameObject("w" + std::to_string(i)).AddComponent<Walker>();
        RunFrames(50);
        std::vector<std::string> state;
        for (auto* go : world().AllObjects()) {
            auto p = go->transform().position();
            state.push_back(go->name() + ":" + std::to_string(p.x) + "," + std::to_string(p.z));
        }
        return state;
    };
    const auto first = run(7);
    const auto second = run(7);
    const auto other = run(8);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST_F(EngineLoopTest, SceneActivationCanBeHeldBackAndDestroysObjectsNotKept) {
    engine::Ref<engine::GameObject> kept, dropped;
    engine().scenes().Register(0, "boot", [&](engine::Engine& e) {
        kept = &e.world().CreateGameObject("kept");
        engine::DontDestroyOnLoad(*kept);
        dropped = &e.world().CreateGameObject("dropped");
    });
    engine().scenes().Register(1, "game", [](engine::Engine& e) { e.world().CreateGameObject("game object"); });
    engine().scenes().ActivateNow(0);
    auto load = engine().scenes().LoadSceneAsync(1);
    load->allowSceneActivation = false;
    RunFrames(5);
    EXPECT_FALSE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_TRUE(dropped);
    load->allowSceneActivation = true;
    RunFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine().scenes().activeScene(), 1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_NE(world().Find("game object"), nullptr);
    EXPECT_THROW(engine().scenes().LoadSceneAsync(9), engine::ArgumentOutOfRangeException);
}

TEST_F(EngineLoopTest, ShutdownCallbacksRunWhenTheEngineIsTornDown) {
    int resets = 0;
    engine().AddShutdownCallback([&] { ++resets; });
    ResetEngine();
    EXPECT_EQ(resets, 1);
}

} // namespace
