// Frame-loop timing of delays, wait-until predicates, last-stage waits and the combinators.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/task/TaskScheduler.h"
#include "engine/task/TaskTestSupport.h"
#include "support/EngineFixture.h"

namespace {

using engine::task::Task;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace task = engine::task;
using namespace tasktest;

class TaskSchedulerTest : public testsupport::EngineTest {
protected:
    // Replaces the engine, so frame counting starts again and each frame then adds the given
    // number of seconds before scaling.
    void ResetWithFrameDelta(float seconds) {
        engine::EngineOptions options;
        options.frameDelta = seconds;
        ResetEngine(options);
    }
    // Steps one frame at a time until RecordEnd has stored the frame in which the task ended. The
    // starting value -1 doubles as "not yet", and is what comes back if maxFrames frames were not
    // enough.
    std::int64_t FrameWhenDone(Task<> awaited, int maxFrames = 100) {
        std::int64_t frame = -1;
        RecordEnd(std::move(awaited), &frame).Forget();
        for (int i = 0; i < maxFrames && frame < 0; ++i) RunFrames(1);
        return frame;
    }
};

struct DelayCase {
    float frameDelta;
    float timeScale;
    int milliseconds;
    std::int64_t frame; // the frame whose task update stage ends the delay
};

TEST_F(TaskSchedulerTest, DelaysEndAtTheFirstStageWhereScaledTimeReachesThem) {
    // At 1/60 s a frame adds about 16.7 ms: 16 ms is reached in frame 1, 17 ms needs frame 2
    // (33.3), and 101 ms needs frame 7 (116.7) because frame 6 stops at 100. Scale 0.5 halves the
    // step to 8.3 ms, so 100 ms takes 12 frames.
    const DelayCase cases[] = {
        {1.0f / 60, 1.0f, 0, 1},
        {1.0f / 60, 1.0f, 1, 1},
        {1.0f / 60, 1.0f, 16, 1},
        {1.0f / 60, 1.0f, 17, 2},
        {1.0f / 60, 1.0f, 99, 6},
        {1.0f / 60, 1.0f, 100, 6},
        {1.0f / 60, 1.0f, 101, 7},
        {1.0f / 60, 0.5f, 100, 12},
        {1.0f / 60, 2.0f, 100, 3},
        {0.1f, 1.0f, 250, 3},
        {0.1f, 1.0f, 1000, 10},
        // 0.01f is a hair under 10 ms: whole frames still count as whole.
        {0.01f, 1.0f, 10, 1},
        {0.01f, 1.0f, 100, 10},
        {0.01f, 1.0f, 101, 11},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.milliseconds << " ms at " << c.frameDelta << " s per frame, scale "
                                        << c.timeScale);
        ResetWithFrameDelta(c.frameDelta);
        engine::Time::SetTimeScale(c.timeScale);
        EXPECT_EQ(FrameWhenDone(task::Delay(c.milliseconds)), c.frame);
    }
}

TEST_F(TaskSchedulerTest, TimeScaleZeroFreezesADelay) {
    Task<> delay = task::Delay(100);
    RunFrames(3); // 50 ms counted
    engine::Time::SetTimeScale(0.0f);
    RunFrames(100);
    EXPECT_FALSE(delay.IsCompleted());
    engine::Time::SetTimeScale(1.0f);
    // The count goes on from 50 ms: two frames bring it to about 83 ms, the third to 100.
    RunFrames(2);
    EXPECT_FALSE(delay.IsCompleted());
    RunFrames(1);
    EXPECT_TRUE(delay.IsCompletedSuccessfully());
}

TEST_F(TaskSchedulerTest, ANegativeDelayIsAnErrorStoredInTheTask) {
    Task<> delay = task::Delay(-1);
    // No frame has run: the call itself does not throw, the task it returns is already faulted,
    // and GetResult throws the stored error.
    EXPECT_TRUE(delay.IsFaulted());
    EXPECT_THROW(delay.GetResult(), engine::ArgumentOutOfRangeException);
}

struct StartCase {
    Point point;
    std::int64_t frame;
};

TEST_F(TaskSchedulerTest, AZeroDelayNeverEndsInTheFrameItStarts) {
    // Started before frame 1, the delay ends in frame 1. Started in Update of frame 1 it still
    // waits for frame 2, although that frame's task update is yet to come.
    const StartCase cases[] = {{Point::BetweenFrames, 1},
                               {Point::Update, 2},
                               {Point::TaskUpdate, 2},
                               {Point::LateUpdate, 2},
                               {Point::LastStage, 2}};
    for (const StartCase& c : cases) {
        SCOPED_TRACE(Name(c.point));
        ResetEngine();
        std::int64_t frame = -1;
        RunAt(world(), c.point, [&frame] { RecordEnd(task::Delay(0), &frame).Forget(); });
        RunFrames(3);
        EXPECT_EQ(frame, c.frame);
    }
}

TEST_F(TaskSchedulerTest, APredicateIsFirstEvaluatedAtTheNextTaskUpdateStage) {
    // Unlike a zero delay, a wait begun in Update is checked in the same frame. One begun during
    // the task update stage itself has to wait for the stage of frame 2.
    const StartCase cases[] = {{Point::BetweenFrames, 1},
                               {Point::Update, 1},
                               {Point::TaskUpdate, 2},
                               {Point::LateUpdate, 2},
                               {Point::LastStage, 2}};
    for (const StartCase& c : cases) {
        SCOPED_TRACE(Name(c.point));
        ResetEngine();
        std::vector<std::int64_t> evaluated;
        std::int64_t done = -1;
        RunAt(world(), c.point, [&] {
            auto predicate = [&evaluated] {
                evaluated.push_back(engine::Time::frameCount());
                return evaluated.size() == 3;
            };
            RecordEnd(task::WaitUntil(predicate), &done).Forget();
        });
        // The latest case ends in frame 4, so six frames also show that the predicate is not
        // called again once it has returned true.
        RunFrames(6);
        EXPECT_THAT(evaluated, ElementsAre(c.frame, c.frame + 1, c.frame + 2)) << "once per stage";
        EXPECT_EQ(done, c.frame + 2);
    }
}

TEST_F(TaskSchedulerTest, APredicateErrorEndsTheWaitWithThatError) {
    Task<> wait = task::WaitUntil([]() -> bool { throw engine::KeyNotFoundException("no such key"); });
    Task<> empty = task::WaitUntil(nullptr);
    RunFrames(1);
    EXPECT_TRUE(wait.IsFaulted());
    EXPECT_THROW(wait.GetResult(), engine::KeyNotFoundException);
    EXPECT_THROW(empty.GetResult(), engine::ArgumentNullException);
}

// Records the frame's LateUpdate calls in a shared log.
class LateLogger : public engine::Component {
public:
    // Has to be set before the first frame runs, because LateUpdate writes through it.
    std::vector<std::string>* log = nullptr;

protected:
    void LateUpdate() override { log->push_back(std::to_string(engine::Time::frameCount()) + ":LateUpdate"); }
};

TEST_F(TaskSchedulerTest, NextLastStageContinuesAfterLateUpdate) {
    // The last stage follows LateUpdate, so a wait begun as late as LateUpdate still ends in frame
    // 1; one begun in the last stage itself moves to frame 2.
    const StartCase cases[] = {{Point::BetweenFrames, 1},
                               {Point::Update, 1},
                               {Point::TaskUpdate, 1},
                               {Point::LateUpdate, 1},
                               {Point::LastStage, 2}};
    for (const StartCase& c : cases) {
        SCOPED_TRACE(Name(c.point));
        ResetEngine();
        std::vector<std::string> log;
        world().CreateGameObject("late").AddComponent<LateLogger>().log = &log;
        RunAt(world(), c.point, [&log] {
            Then(task::NextLastStage(), [&log] {
                log.push_back(std::to_string(engine::Time::frameCount()) + ":continued");
            }).Forget();
        });
        RunFrames(2);
        if (c.frame == 1)
            EXPECT_THAT(log, ElementsAre("1:LateUpdate", "1:continued", "2:LateUpdate"));
        else
            EXPECT_THAT(log, ElementsAre("1:LateUpdate", "2:LateUpdate", "2:continued"));
    }
}

TEST_F(TaskSchedulerTest, ContinuationsRunAfterEveryWaitOfTheStageWasChecked) {
    // Two waits of the same stage: the second predicate sees the state before the first
    // wait's continuation changed it, and continuations run in the order the waits began.
    std::vector<std::string> log;
    bool flag = false;
    // This wait starts first, so its continuation would set the flag before the second predicate
    // ran if waits were checked and continued one by one.
    Then(task::Delay(0), [&] {
        flag = true;
        log.push_back("delay");
    }).Forget();
    Then(task::WaitUntil([&] {
             log.push_back(flag ? "saw flag" : "saw no flag");
             return true;
         }),
         [&] { log.push_back("until"); })
        .Forget();
    RunFrames(1);
    EXPECT_THAT(log, ElementsAre("saw no flag", "delay", "until"));
}

struct CombinatorCase {
    const char* name;
    std::vector<int> delays; // milliseconds; -1 marks a task failing after 20 ms
    bool any;
    std::int64_t frame;
    std::size_t winner; // WhenAny only
    bool faulted;
};

std::string ErrorMessage(const Task<>& finished) {
    try {
        finished.GetResult();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

// Turns the -1 of the table into a task that fails after 20 ms, which with 10 ms frames is frame
// 2.
Task<> Input(int delay) { return delay < 0 ? FailAfter(20, "input failed") : engine::task::Delay(delay); }

TEST_F(TaskSchedulerTest, WhenAllAndWhenAnyEndWithTheirInputs) {
    // With 10 ms frames a 50 ms input ends in frame 5. WhenAll waits for it even after the failure
    // in frame 2; WhenAny ends in frame 2 with index 1, the failing input. Two 20 ms inputs end
    // together, and the lower index wins.
    const CombinatorCase cases[] = {
        {"all waits for the last", {30, 10, 50}, false, 5, 0, false},
        {"all of nothing ends at once", {}, false, 0, 0, false},
        {"all reports a failure after the rest", {50, -1}, false, 5, 0, true},
        {"any ends with the first", {30, 10, 50}, true, 1, 1, false},
        {"any picks the earlier of a tie", {20, 20}, true, 2, 0, false},
        {"any fails with a failing winner", {50, -1}, true, 2, 1, true},
    };
    for (const CombinatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWithFrameDelta(0.01f);
        std::vector<Task<>> inputs;
        for (int delay : c.delays) inputs.push_back(Input(delay));
        Task<std::size_t> any;
        Task<> combined;
        if (c.any) {
            any = task::WhenAny(inputs);
            combined = any;
        } else {
            combined = task::WhenAll(inputs);
        }
        // WhenAll of an empty list is complete before a frame has run, which the table writes as
        // frame 0.
        std::int64_t frame = combined.IsCompleted() ? 0 : FrameWhenDone(combined);
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(combined.IsFaulted(), c.faulted);
        if (c.faulted) {
            EXPECT_THROW(combined.GetResult(), engine::InvalidOperationException);
        } else if (c.any) {
            EXPECT_EQ(any.GetResult(), c.winner);
        }
        // Drops these handles and lets the slower inputs finish, so that an error nobody had
        // looked at would show up in the log. Six frames are enough for the 50 ms input.
        inputs.clear();
        RunFrames(6);
        EXPECT_THAT(Errors(), IsEmpty());
    }
}

TEST_F(TaskSchedulerTest, WhenAllReportsTheFirstFailureInListOrder) {
    ResetWithFrameDelta(0.01f);
    // The 10 ms task fails in frame 1 and the 30 ms one in frame 3. WhenAll waits until the last
    // input ends and then reports by position in the list.
    Task<> all = task::WhenAll({FailAfter(30, "first in list"), FailAfter(10, "first in time"), task::Delay(20)});
    RunFrames(3);
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_EQ(ErrorMessage(all), "first in list");
}

TEST_F(TaskSchedulerTest, WhenAnyRefusesAnEmptyListAndIgnoresLaterEndings) {
    Task<std::size_t> none = task::WhenAny({});
    EXPECT_THROW(none.GetResult(), engine::ArgumentException);

    ResetWithFrameDelta(0.01f);
    // The delay wins in frame 1 with index 0; the other input fails in frame 2, after the result
    // is settled.
    Task<std::size_t> any = task::WhenAny({task::Delay(10), FailAfter(20, "loser failed")});
    RunFrames(1);
    EXPECT_EQ(any.GetResult(), 0u);
    RunFrames(2);
    // Nobody holds the losing task any more and nobody looked at its error.
    EXPECT_THAT(Errors(), ElementsAre("loser failed"));
}

TEST_F(TaskSchedulerTest, SteadyWaitsAreCountedAndReleased) {
    auto& scheduler = engine().GetModule<task::TaskScheduler>();
    Task<> a = task::Delay(1000);
    Task<> b = task::WaitUntil([] { return false; });
    Task<> c = task::NextLastStage();
    EXPECT_EQ(scheduler.PendingWaitCount(), 3u);
    RunFrames(1);
    // Only the last-stage wait has ended: the delay needs 1000 ms and the predicate stays false.
    EXPECT_EQ(scheduler.PendingWaitCount(), 2u);
}

} // namespace
