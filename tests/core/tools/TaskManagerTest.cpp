/*
 * These tests step a real engine frame by frame and check on which frame waits, delayed actions
 * and the repeating Tick end or fire. Time moves just when a test steps the engine, so the results
 * are exact frame counts and do not depend on the clock. The wait and action tests that count time
 * switch to one-millisecond frames first, while the Tick tests keep the default frame length and
 * count 60 frames to a beat. The formatting tests at the end need no engine and compare texts from
 * tables.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/tools/TaskManager.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/Tasks.h"
#include "support/EngineFixture.h"

namespace {

using engine::task::Task;
using Tools::TaskManager;

class TaskManagerTest : public testsupport::EngineTest {
protected:
    // Frames of exactly one millisecond make frame numbers read as milliseconds.
    void UseMillisecondFrames() { engine().SetFrameDelta(0.001f); }

    // Frames run until the task completes, or -1 when it did not within `limit`.
    int FramesUntilDone(const Task<>& task, int limit = 2000) {
        // Steps first and checks afterwards, so the least it returns is 1, even for a task that
        // was already over. The count starts at the current frame: calls in a row on different
        // tasks have to be added up.
        for (int frame = 1; frame <= limit; ++frame) {
            engine().Step();
            if (task.IsCompleted()) return frame;
        }
        return -1;
    }
};

// Records where in the frame something happened.
class Probe : public engine::Component {
public:
    // May stay empty, in which case LateUpdate does nothing.
    std::function<void()> onLateUpdate;

protected:
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

TEST_F(TaskManagerTest, WaitUntilDelayTruncatesToWholeMilliseconds) {
    UseMillisecondFrames();
    struct Case {
        float seconds;
        int frames;
    };
    // The cut is towards zero: 0.0999 s is 99.9 ms and waits 99 frames, 0.0015 s is 1.5 ms and
    // waits 1. By the same rule -0.0005 s becomes 0 ms and is accepted like a zero wait, where
    // rounding down would make it -1 ms.
    for (const Case& c : {Case{0.0999f, 99}, Case{0.1f, 100}, Case{0.0015f, 1}, Case{0.0f, 1}, Case{-0.0005f, 1}}) {
        SCOPED_TRACE(c.seconds);
        Task<> wait = TaskManager::WaitUntilDelay(c.seconds);
        EXPECT_EQ(FramesUntilDone(wait), c.frames);
        EXPECT_TRUE(wait.IsCompletedSuccessfully());
    }
}

TEST_F(TaskManagerTest, WaitUntilDelayRefusesDurationsItCannotCount) {
    // -0.001 s is the first whole negative millisecond. At the other end 3.0e6 s is 3,000,000,000
    // ms, more than a signed 32-bit integer holds.
    for (float seconds :
         {-0.001f, -5.0f, std::numeric_limits<float>::quiet_NaN(), 3.0e6f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(seconds);
        Task<> wait = TaskManager::WaitUntilDelay(seconds);
        // The call itself does not throw: the refusal arrives in the returned task and surfaces at
        // GetResult.
        ASSERT_TRUE(wait.IsFaulted());
        try {
            wait.GetResult();
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "seconds");
        }
    }
}

TEST_F(TaskManagerTest, WaitUntilChecksThePredicateOncePerFrame) {
    int checks = 0;
    // The count must hit 3 exactly. A check already made during the call would end the wait at
    // frame 2, and two checks in a frame would also bring it forward.
    Task<> wait = TaskManager::WaitUntil([&] { return ++checks == 3; });
    EXPECT_EQ(FramesUntilDone(wait), 3);
    EXPECT_EQ(checks, 3);
}

TEST_F(TaskManagerTest, WaitUntilATaskEndsWithItAndCarriesItsError) {
    UseMillisecondFrames();
    Task<> delayed = TaskManager::WaitUntilDelay(0.005f);
    Task<> wait = TaskManager::WaitUntil(delayed);
    // Still 5, so waiting on another task adds no frame of its own.
    EXPECT_EQ(FramesUntilDone(wait), 5);

    Task<> failed = engine::task::FromException(std::make_exception_ptr(engine::InvalidOperationException("broken")));
    Task<> waitFailed = TaskManager::WaitUntil(failed);
    RunFrames(1);
    EXPECT_TRUE(waitFailed.IsFaulted());
    EXPECT_THROW(waitFailed.GetResult(), engine::InvalidOperationException);
}

TEST_F(TaskManagerTest, WaitUntilNextFrameEndsAfterLateUpdate) {
    Task<> wait = TaskManager::WaitUntilNextFrame();
    // Starts as true so that the test also fails if the probe's LateUpdate never runs.
    bool doneAtLateUpdate = true;
    world().CreateGameObject("probe").AddComponent<Probe>().onLateUpdate = [&] {
        doneAtLateUpdate = wait.IsCompleted();
    };
    RunFrames(1);
    EXPECT_FALSE(doneAtLateUpdate);
    EXPECT_TRUE(wait.IsCompleted());
}

TEST_F(TaskManagerTest, WaitAnyEndsWithTheFirstAndWaitAllWithTheLast) {
    UseMillisecondFrames();
    Task<> any = TaskManager::WaitAny({TaskManager::WaitUntilDelay(0.010f), TaskManager::WaitUntilDelay(0.004f)});
    Task<> all = TaskManager::WaitAll({TaskManager::WaitUntilDelay(0.010f), TaskManager::WaitUntilDelay(0.004f)});
    // This uses up 4 of the 10 frames that the longer delay needs, which leaves 6 for the other
    // task.
    EXPECT_EQ(FramesUntilDone(any), 4);
    EXPECT_FALSE(all.IsCompleted());
    EXPECT_EQ(FramesUntilDone(all), 6);

    // With nothing to wait for, "all" is fulfilled without a frame, while "any" can never be and
    // ends in an error.
    EXPECT_TRUE(TaskManager::WaitAll({}).IsCompletedSuccessfully());
    Task<> anyOfNone = TaskManager::WaitAny({});
    EXPECT_THROW(anyOfNone.GetResult(), engine::ArgumentException);
}

TEST_F(TaskManagerTest, ExecuteFormsRunTheirActionWhenTheWaitEnds) {
    UseMillisecondFrames();
    std::vector<std::string> calls;
    // Shared by reference with the actions below and set before each step, so an action reports
    // the frame in which it runs.
    int frame = 0;
    bool ready = false;
    TaskManager::ExecuteAfterDelay(0.003f, [&] { calls.push_back("delay@" + std::to_string(frame)); });
    TaskManager::ExecuteWhen([&] { return ready; }, [&] { calls.push_back("when@" + std::to_string(frame)); });
    TaskManager::ExecuteInNextFrame([&] { calls.push_back("next@" + std::to_string(frame)); });
    TaskManager::PostLateUpdate([&] { calls.push_back("post@" + std::to_string(frame)); });
    // No action: nothing to call, and nothing fails.
    TaskManager::ExecuteAfterDelay(0.001f, {});
    for (frame = 1; frame <= 5; ++frame) {
        // Set before the step, so the predicate sees it in frame 4 and its action runs in that
        // same frame.
        if (frame == 4) ready = true;
        engine().Step();
    }
    EXPECT_THAT(calls, ::testing::ElementsAre("next@1", "post@1", "delay@3", "when@4"));
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(TaskManagerTest, AnActionKeepsWhatItHoldsUntilItRuns) {
    UseMillisecondFrames();
    std::vector<std::string> calls;
    const std::function<void(const std::string&)> record = [&calls](const std::string& text) { calls.push_back(text); };
    const engine::Ref<engine::GameObject> kept(world().CreateGameObject("kept"));
    const engine::Ref<engine::GameObject> gone(world().CreateGameObject("gone"));
    // The action owns copies of the reference and of the recorder. A reference turns false once
    // its object is destroyed, so the action can ask before using it.
    TaskManager::ExecuteAfterDelay(0.003f, [kept, record] { record(kept ? "kept: alive" : "kept: gone"); });
    TaskManager::ExecuteAfterDelay(0.003f, [gone, record] { record(gone ? "gone: alive" : "gone: gone"); });
    TaskManager::ExecuteInNextFrame(std::function<void()>{}); // an empty std::function is no action
    // Destroyed after the action was scheduled: the reference was alive when captured and has to
    // notice the change by itself.
    engine::Destroy(gone.Get());
    RunFrames(5);
    EXPECT_THAT(calls, ::testing::ElementsAre("kept: alive", "gone: gone"));
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(TaskManagerTest, AnErrorOfAFireAndForgetActionIsLogged) {
    TaskManager::ExecuteInNextFrame([] { throw engine::InvalidOperationException("action failed"); });
    RunFrames(1);
    // No task is handed to the caller here, so the log is where the error can be seen.
    EXPECT_THAT(Errors(), ::testing::ElementsAre("action failed"));
}

// ---- Tick ------------------------------------------------------------------------------

class TickTest : public TaskManagerTest {
public:
    // Public because the cases of a later test reach the handlers through a TickTest reference,
    // which protected access would not allow from a derived test class.
    int first = 0;
    int second = 0;
    engine::Delegate<> firstHandler{[this] { ++first; }};
    engine::Delegate<> secondHandler{[this] { ++second; }};

protected:
    // One beat: 1000 ms of 1/60 s frames.
    void RunBeat() { RunFrames(60); }
};

TEST_F(TickTest, ANewHandlerRunsTwiceAtOnceWhenNoLoopRunsAndOnceWhenOneDoes) {
    TaskManager::Tick += firstHandler;
    EXPECT_EQ(first, 2) << "by the registration and by the loop's first beat";
    EXPECT_TRUE(TaskManager::Ticking());

    TaskManager::Tick += secondHandler;
    // The loop is already running, so just the registration calls it; its next call comes with the
    // beat that both handlers share.
    EXPECT_EQ(second, 1);

    RunFrames(59);
    EXPECT_EQ(first, 2);
    RunFrames(1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 2);
}

TEST_F(TickTest, AddingAHandlerAgainKeepsOneRegistration) {
    TaskManager::Tick += firstHandler;
    TaskManager::Tick += firstHandler;
    // Two calls from the first registration and one from the second, which runs the handler at
    // once although it is already registered.
    EXPECT_EQ(first, 3);
    RunBeat();
    EXPECT_EQ(first, 4) << "one call per beat";
}

TEST_F(TickTest, TheLoopEndsAtTheBeatThatFindsNoHandler) {
    struct Case {
        const char* what;
        std::function<void(TickTest&)> empty;
    };
    for (const Case& c : {Case{"last handler removed", [](TickTest& t) { TaskManager::Tick -= t.firstHandler; }},
                          Case{"Destroy", [](TickTest&) { TaskManager::Destroy(); }}}) {
        SCOPED_TRACE(c.what);
        // Both cases run in one engine. The count reaches 2 again in the second one because the
        // first left no loop behind, so a new one starts.
        first = 0;
        TaskManager::Tick += firstHandler;
        c.empty(*this);
        EXPECT_TRUE(TaskManager::Ticking()) << "until its next beat";
        RunBeat();
        EXPECT_FALSE(TaskManager::Ticking());
        EXPECT_EQ(first, 2);
    }
}

TEST_F(TickTest, AHandlerErrorEndsTheLoopAndALaterRegistrationStartsANewOne) {
    // Off during registration, which calls the handler straight away; the error is meant to come
    // from the loop's beat.
    bool fail = false;
    engine::Delegate<> failing([&] {
        if (fail) throw engine::InvalidOperationException("tick failed");
    });
    TaskManager::Tick += failing;
    fail = true;
    RunBeat();
    EXPECT_FALSE(TaskManager::Ticking());
    EXPECT_THAT(Errors(), ::testing::ElementsAre("tick failed"));

    // The failed handler is still registered. Left in place, it would throw again in the first
    // beat of the new loop.
    TaskManager::Tick -= failing;
    TaskManager::Tick += firstHandler;
    EXPECT_EQ(first, 2);
    EXPECT_TRUE(TaskManager::Ticking());
}

TEST_F(TickTest, HandlersAndTheLoopGoWithTheEngine) {
    TaskManager::Tick += firstHandler;
    ResetEngine();
    EXPECT_FALSE(TaskManager::Ticking());
    TaskManager::Tick += secondHandler;
    // Two calls show that no loop was carried over: with one still running, the registration alone
    // would give 1.
    EXPECT_EQ(second, 2) << "a loop starts in the new run";
    RunBeat();
    EXPECT_EQ(first, 2) << "the old run's handler is gone";
    EXPECT_EQ(second, 3);
}

// ---- Time texts ------------------------------------------------------------------------

TEST(TaskManagerFormat, FormatTime) {
    struct Case {
        std::uint32_t seconds;
        bool alwaysShowHours;
        bool alwaysShowMinutes;
        bool isStatic;
        std::string text;
    };
    // A part that is zero is dropped unless its flag asks for it, so 3600 s gives "01:00" as hours
    // and seconds. When not static, the text shows one second less: 61 s becomes 60 s, "01:00",
    // and 0 stays 0 instead of wrapping around.
    const Case cases[] = {
        {3725, false, false, true, "01:02:05"}, {3725, false, false, false, "01:02:04"},
        {59, false, false, true, "59"},         {59, false, true, true, "00:59"},
        {3600, false, false, true, "01:00"},    {90000, false, false, true, "25:00"},
        {86400, false, false, true, "00"},      {0, true, true, true, "00:00:00"},
        {0, false, false, false, "00"},         {61, false, false, false, "01:00"},
        {5, true, false, true, "00:05"},        {360000, false, false, true, "100:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, hours " << c.alwaysShowHours << ", minutes "
                                        << c.alwaysShowMinutes << ", static " << c.isStatic);
        EXPECT_EQ(TaskManager::FormatTime(c.seconds, c.alwaysShowHours, c.alwaysShowMinutes, c.isStatic), c.text);
    }
}

TEST(TaskManagerFormat, FormatRewardLifeTime) {
    struct Case {
        std::uint32_t seconds;
        bool isStatic;
        bool longForm;
        std::string text;
    };
    // The long form starts above 3600 s, and the second is taken off before that choice: 3601 s
    // not static counts as 3600 s and stays short, "60:00". Hours run on past a day, as 90061 s is
    // 25 h, 1 min and 1 s.
    const Case cases[] = {
        {3600, true, false, "60:00"},   {3601, true, true, "01:00:01"},  {3601, false, false, "60:00"},
        {7199, true, true, "01:59:59"}, {59, true, false, "00:59"},      {0, true, false, "00:00"},
        {0, false, false, "00:00"},     {90061, true, true, "25:01:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, static " << c.isStatic);
        const auto [longForm, text] = TaskManager::FormatRewardLifeTime(c.seconds, c.isStatic);
        EXPECT_EQ(longForm, c.longForm);
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
