// Routines bound to a scene object are cancelled when it is deactivated or destroyed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/task/TaskTestSupport.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::task::Task;
using ::testing::IsEmpty;
namespace task = engine::task;
using namespace tasktest;

// Lives outside the coroutine so that its values can still be read after the coroutine's frame is
// gone.
struct Probe {
    int ticks = 0;
    bool destroyed = false;
};

struct DestroyFlag {
    Probe* probe;
    ~DestroyFlag() { probe->destroyed = true; }
};

// Ticks once per frame until cancelled; its frame's local marks the probe when destroyed.
Task<> Ticker(Probe* probe) {
    DestroyFlag flag{probe};
    for (;;) {
        co_await task::Delay(0);
        ++probe->ticks;
    }
}

class BindTest : public testsupport::EngineTest {
protected:
    GameObject& parent = world().CreateGameObject("parent");
    // A child of parent, so it also counts as inactive while only the parent is switched off.
    GameObject& owner = world().CreateGameObject("owner", &parent.transform());
    // For routines still running when the test ends: their frames are destroyed with the
    // engine, after the test body, and mark their probes then.
    Probe first, second, elsewhere, unbound;
};

enum class Loss { Deactivate, DeactivateParent, Destroy, DestroyParent };

struct LossCase {
    const char* name;
    Loss loss;
    bool immediate; // cancelled inside the call (deactivation) rather than at the end of the frame
};

TEST_F(BindTest, LosingTheOwnerCancelsTheRoutineWithoutRunningItFurther) {
    const LossCase cases[] = {{"deactivated", Loss::Deactivate, true},
                              {"parent deactivated", Loss::DeactivateParent, true},
                              {"destroyed", Loss::Destroy, false},
                              {"parent destroyed", Loss::DestroyParent, false}};
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        // Each case builds its own pair in the new world; the fixture's objects were made before
        // the reset.
        GameObject& root = world().CreateGameObject("parent");
        GameObject& bound = world().CreateGameObject("owner", &root.transform());
        Probe probe;
        Task<> routine = Ticker(&probe);
        task::Bind(bound, routine);
        RunFrames(2);
        ASSERT_EQ(probe.ticks, 2);

        switch (c.loss) {
        case Loss::Deactivate:
            bound.SetActive(false);
            break;
        case Loss::DeactivateParent:
            root.SetActive(false);
            break;
        case Loss::Destroy:
            engine::Destroy(bound);
            break;
        case Loss::DestroyParent:
            engine::Destroy(root);
            break;
        }
        // Read before another frame runs: deactivation has destroyed the coroutine frame inside
        // the call, while destruction leaves it alive until the end of the next engine frame.
        EXPECT_EQ(probe.destroyed, c.immediate);
        RunFrames(1);
        EXPECT_TRUE(probe.destroyed);
        EXPECT_TRUE(routine.IsCanceled());
        // Two frames gave two ticks. With a deactivated owner the count stays at 2; a destroyed
        // one still gets the task update of frame 3 and so reaches 3.
        EXPECT_EQ(probe.ticks, c.immediate ? 2 : 3) << "a destroyed owner still ticks until the end of its frame";
        RunFrames(3);
        EXPECT_EQ(probe.ticks, c.immediate ? 2 : 3);
        EXPECT_THAT(Errors(), IsEmpty()) << "cancellations are not logged";
    }
}

TEST_F(BindTest, ReactivatingTheOwnerDoesNotBringTheRoutineBack) {
    Probe probe;
    Task<> routine = Ticker(&probe);
    task::Bind(owner, routine);
    RunFrames(1);
    owner.SetActive(false);
    // No frame runs between the two calls, yet the routine is gone, because the first call already
    // cancelled it.
    owner.SetActive(true);
    RunFrames(3);
    EXPECT_EQ(probe.ticks, 1);
    EXPECT_TRUE(routine.IsCanceled());
}

TEST_F(BindTest, BindingToAnInactiveObjectCancelsAtOnce) {
    parent.SetActive(false);
    Probe probe;
    Task<> routine = Ticker(&probe);
    // The owner's own switch is still on; it is inactive through its parent. The routine has
    // already run to its first await, so its frame exists and is destroyed here without a tick.
    task::Bind(owner, routine);
    EXPECT_TRUE(routine.IsCanceled());
    EXPECT_TRUE(probe.destroyed);
}

TEST_F(BindTest, OnlyTheBoundRoutinesOfTheObjectAreCancelled) {
    GameObject& other = world().CreateGameObject("other");
    task::Bind(owner, Ticker(&first));
    task::Bind(owner, Ticker(&second));
    task::Bind(other, Ticker(&elsewhere));
    Task<> unboundRoutine = Ticker(&unbound);
    RunFrames(1);
    owner.SetActive(false);
    RunFrames(1);
    EXPECT_TRUE(first.destroyed);
    EXPECT_TRUE(second.destroyed);
    EXPECT_FALSE(elsewhere.destroyed);
    EXPECT_EQ(elsewhere.ticks, 2);
    EXPECT_EQ(unbound.ticks, 2);
}

// Awaiting a cancelled task throws at the co_await, so the catch block notes the frame in which
// the awaiter was resumed.
Task<std::string> AwaitOutcome(Task<> awaited) {
    try {
        co_await awaited;
        co_return "completed";
    } catch (const engine::OperationCanceledException&) {
        co_return "cancelled at frame " + std::to_string(engine::Time::frameCount());
    }
}

TEST_F(BindTest, AwaitersOfACancelledRoutineResumeAtTheNextTaskUpdateStage) {
    Probe probe;
    Task<> routine = Ticker(&probe);
    task::Bind(owner, routine);
    Task<std::string> awaiter = AwaitOutcome(routine);
    RunFrames(1);
    owner.SetActive(false); // between frames 1 and 2
    EXPECT_FALSE(awaiter.IsCompleted()) << "no code runs inside the deactivation";
    // Frame 1 is over when the owner is switched off, so the awaiter first gets to run in the task
    // update of frame 2, which its text records.
    RunFrames(1);
    EXPECT_EQ(awaiter.GetResult(), "cancelled at frame 2");
}

// Deactivates its own owner in the middle of its body.
Task<> StopsItsOwner(GameObject* self, Probe* probe) {
    DestroyFlag flag{probe};
    co_await task::Delay(0);
    // The frame of a running coroutine cannot be destroyed under it, so cancellation takes hold
    // only at the next co_await, and the second increment is not reached.
    self->SetActive(false);
    ++probe->ticks; // still runs: the body is on the stack
    co_await task::Delay(0);
    ++probe->ticks;
}

TEST_F(BindTest, ARoutineThatDeactivatesItsOwnerStopsAtItsNextAwait) {
    Probe probe;
    Task<> routine = StopsItsOwner(&owner, &probe);
    // The call above ran the body up to its first await, so the binding is in place before frame 1
    // switches the owner off.
    task::Bind(owner, routine);
    RunFrames(1);
    EXPECT_EQ(probe.ticks, 1);
    EXPECT_TRUE(probe.destroyed);
    EXPECT_TRUE(routine.IsCanceled());
    RunFrames(2);
    EXPECT_EQ(probe.ticks, 1);
}

TEST_F(BindTest, AWaitCanBeBoundDirectly) {
    // The predicate stays false, so cancellation is the only way this wait can end.
    Task<> wait = task::WaitUntil([] { return false; });
    task::Bind(owner, wait);
    engine::Destroy(owner);
    RunFrames(1);
    EXPECT_TRUE(wait.IsCanceled());
}

TEST_F(BindTest, MisuseIsRefused) {
    Probe probe;
    Task<> routine = Ticker(&probe);
    task::Bind(owner, routine);
    // A routine that already has an owner cannot be bound to a second object.
    EXPECT_THROW(task::Bind(parent, routine), engine::InvalidOperationException);
    EXPECT_THROW(task::Bind(owner, Task<>()), engine::ArgumentNullException);
    // A finished task is left alone.
    Task<> done = task::CompletedTask();
    task::Bind(owner, done);
    // Also cancels the ticker bound above, so its frame is destroyed while the probe it points to
    // still exists.
    owner.SetActive(false);
    EXPECT_TRUE(done.IsCompletedSuccessfully());
}

} // namespace
