// Task<T> itself: eager start, stored results and errors, awaiting, sharing, unobserved errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/task/TaskScheduler.h"
#include "engine/task/TaskTestSupport.h"
#include "support/EngineFixture.h"

namespace {

using engine::task::Task;
using engine::task::TaskStatus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace task = engine::task;
using namespace tasktest;

// Exercises a coroutine task type through small helper coroutines that the tests start, park and
// then drive with RunFrames. A call runs the coroutine at once up to an await that is not
// finished; later frames resume it and store its value, error or cancellation in state shared by
// the task's copies. The tests read that state through GetResult, Status, Exception or another
// co_await. What was read matters for the error log, so several tests end by checking Errors().
class TaskTest : public testsupport::EngineTest {};

// The log is passed as a pointer that the suspended coroutine keeps using, so the vector has to
// outlive the task.
Task<> Logged(std::vector<std::string>* log) {
    log->push_back("start");
    co_await task::Delay(0);
    log->push_back("resumed");
}

TEST_F(TaskTest, StartsEagerlyAndRunsToItsFirstUnfinishedAwait) {
    std::vector<std::string> log;
    Task<> routine = Logged(&log);
    EXPECT_THAT(log, ElementsAre("start"));
    EXPECT_EQ(routine.Status(), TaskStatus::Pending);
    RunFrames(1);
    EXPECT_THAT(log, ElementsAre("start", "resumed"));
    EXPECT_TRUE(routine.IsCompletedSuccessfully());
}

// Both arguments are already running when Sum is called, so their waits overlap. Which operand is
// awaited first does not affect the sum.
Task<int> Sum(Task<int> a, Task<int> b) { co_return co_await a + co_await b; }

// Only InvalidOperationException becomes text. An error of another type would leave the coroutine
// and be stored in the returned task.
Task<std::string> ErrorText(Task<> awaited) {
    try {
        co_await awaited;
    } catch (const engine::InvalidOperationException& e) {
        co_return std::string("invalid operation: ") + e.what();
    }
    co_return "no error";
}

TEST_F(TaskTest, AwaitGivesTheResultOrRethrowsTheStoredError) {
    // Finished tasks continue at once, without a frame.
    Task<int> immediate = Sum(task::FromResult(2), task::FromResult(3));
    ASSERT_TRUE(immediate.IsCompleted());
    EXPECT_EQ(immediate.GetResult(), 5);

    Task<int> later = Sum(DelayedValue(0, 4), DelayedValue(20, 6));
    EXPECT_FALSE(later.IsCompleted());
    // The waits are 0 and 20 milliseconds, and both must be over after two frames: 4 + 6 = 10.
    RunFrames(2);
    EXPECT_EQ(later.GetResult(), 10);

    Task<std::string> caught = ErrorText(FailAfter(0, "broken"));
    RunFrames(1);
    EXPECT_EQ(caught.GetResult(), "invalid operation: broken");
    EXPECT_EQ(ErrorText(task::CompletedTask()).GetResult(), "no error");
    EXPECT_THAT(Errors(), IsEmpty()) << "awaited errors are observed, not logged";
}

TEST_F(TaskTest, StoredErrorKeepsItsTypeForEveryReader) {
    Task<> failed = FailAfter(0, "late");
    RunFrames(1);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), engine::InvalidOperationException);
    // GetResult has already thrown once here. Reading the error must not use it up, so Exception()
    // still yields the same type.
    EXPECT_THROW(std::rethrow_exception(failed.Exception()), engine::InvalidOperationException);
    Task<int> fromError = task::FromException<int>(std::make_exception_ptr(engine::KeyNotFoundException("k")));
    EXPECT_THROW(fromError.GetResult(), engine::KeyNotFoundException);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(TaskTest, PendingAndEmptyTasksRefuseToAnswer) {
    Task<int> pending = DelayedValue(10, 1);
    EXPECT_THROW(pending.GetResult(), engine::InvalidOperationException);
    Task<int> empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_THROW((void)empty.Status(), engine::InvalidOperationException);
    // Awaiting an empty task is an error stored in the awaiting task.
    Task<std::string> awaitingEmpty = ErrorText(Task<>());
    // No frame is run, because the await fails before anything is suspended and ErrorText finishes
    // within its own call.
    EXPECT_EQ(awaitingEmpty.GetResult(), "invalid operation: An empty task cannot be awaited.");
}

// The name is taken by value so that the coroutine frame owns it. A reference to the caller's
// temporary string would dangle once the first await suspends.
Task<> AppendAfter(Task<int> awaited, std::vector<std::string>* log, std::string name) {
    const int value = co_await awaited;
    log->push_back(name + "=" + std::to_string(value));
}

TEST_F(TaskTest, CopiesShareOneResultAndEveryAwaiterResumesInTurn) {
    std::vector<std::string> log;
    Task<int> shared = DelayedValue(0, 7);
    // Both coroutines park on the same task before it finishes. They must resume in the order in
    // which they began to wait, and within the same frame.
    Task<> first = AppendAfter(shared, &log, "first");
    Task<> second = AppendAfter(shared, &log, "second");
    Task<int> copy = shared;
    RunFrames(1);
    EXPECT_THAT(log, ElementsAre("first=7", "second=7"));
    EXPECT_EQ(copy.GetResult(), 7);
    EXPECT_TRUE(copy == shared);
    // Any task reads as a Task<> that ignores its result.
    Task<> asVoid = copy;
    EXPECT_TRUE(asVoid.IsCompletedSuccessfully());
}

Task<std::unique_ptr<int>> MakeBox(int value) {
    co_await task::Delay(0);
    co_return std::make_unique<int>(value);
}

// A unique_ptr cannot be copied, so initializing the local from the await compiles only if the
// result is moved out of the task.
Task<int> Unbox(Task<std::unique_ptr<int>> box) {
    std::unique_ptr<int> value = co_await box;
    co_return *value;
}

TEST_F(TaskTest, MoveOnlyResultsMoveToTheAwaiter) {
    Task<int> unboxed = Unbox(MakeBox(9));
    RunFrames(1);
    EXPECT_EQ(unboxed.GetResult(), 9);
}

TEST_F(TaskTest, UnobservedErrorsAreLoggedWhenTheLastHandleGoes) {
    // Fire and forget: logged when the routine fails, and the frame goes on.
    FailAfter(0, "forgotten").Forget();
    // Waits for the same frame as the failing routine and was started after it, so it shows that
    // later continuations still run.
    Task<int> other = DelayedValue(0, 1);
    EXPECT_NO_THROW(RunFrames(1));
    EXPECT_THAT(Errors(), ElementsAre("forgotten"));
    EXPECT_TRUE(other.IsCompletedSuccessfully()) << "an error in one continuation does not stop the others";

    // Kept, never looked at, then dropped: logged at the drop.
    ClearLog();
    {
        // The inner scope decides when the handle is destroyed. The error exists after the frame
        // below, but it is reported only at the closing brace.
        Task<> kept = FailAfter(0, "dropped");
        RunFrames(1);
        EXPECT_THAT(Errors(), IsEmpty());
    }
    EXPECT_THAT(Errors(), ElementsAre("dropped"));

    // Looked at through Exception(): not logged.
    ClearLog();
    {
        Task<> inspected = FailAfter(0, "inspected");
        RunFrames(1);
        EXPECT_TRUE(inspected.Exception() != nullptr);
    }
    EXPECT_THAT(Errors(), IsEmpty());
}

// The co_return is never reached, yet it is what makes this function a coroutine. Without it the
// throw would escape from the call itself.
Task<> Throwing() {
    throw engine::ArgumentException("bad start", "value");
    co_return;
}

TEST_F(TaskTest, AnErrorBeforeTheFirstAwaitIsStoredNotThrown) {
    Task<> failed;
    // The task is declared outside the macro so that the assigned handle is still there for the
    // checks that follow.
    EXPECT_NO_THROW(failed = Throwing());
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), engine::ArgumentException);
}

Task<> CancelsItself() {
    co_await task::Delay(0);
    throw engine::OperationCanceledException();
}

TEST_F(TaskTest, EndingByCancellationReadsAsCancelledAndIsNotLogged) {
    Task<> canceled = CancelsItself();
    RunFrames(1);
    EXPECT_TRUE(canceled.IsCanceled());
    canceled.Forget();
    EXPECT_THAT(Errors(), IsEmpty());
}

// Lives in the test rather than in the coroutine frame, so it can still be read after that frame
// is destroyed.
struct Probe {
    int ticks = 0;
    bool destroyed = false;
};

struct DestroyFlag {
    Probe* probe;
    ~DestroyFlag() { probe->destroyed = true; }
};

// The loop has no exit of its own, so the flag's destructor runs only if the parked frame is
// destroyed or an exception leaves the await.
Task<> Ticker(Probe* probe) {
    DestroyFlag flag{probe};
    for (;;) {
        co_await task::Delay(0);
        ++probe->ticks;
    }
}

TEST_F(TaskTest, EngineTeardownDestroysParkedRoutinesAndWaits) {
    Probe probe;
    Ticker(&probe).Forget();
    Task<> delay = task::Delay(1000);
    Task<> until = task::WaitUntil([] { return false; });
    RunFrames(3);
    // The initial call parks without counting. Each frame then resumes the routine once, and its
    // new Delay(0) waits for the next frame, which gives 3.
    EXPECT_EQ(probe.ticks, 3);
    // Only Ticker is a suspended coroutine here. The delay and the WaitUntil are pending too, but
    // no coroutine awaits them, so they do not count.
    EXPECT_EQ(engine().GetModule<task::TaskScheduler>().SuspendedRoutineCount(), 1u);
    ResetEngine();
    EXPECT_TRUE(probe.destroyed) << "the routine's frame (and its locals) went with the engine";
    EXPECT_TRUE(delay.IsCanceled());
    EXPECT_TRUE(until.IsCanceled());
    EXPECT_THAT(Errors(), IsEmpty());
}

} // namespace
