#pragma once
// TaskScheduler: the engine module that runs the frame-loop waits of tasks.
//
// Timing (stages as in engine/loop/FrameStage.h):
// - TaskUpdate stage, in this order:
//   1. awaiters of tasks cancelled since the previous stage resume (co_await throws
//      OperationCanceledException);
//   2. every delay and wait-until predicate is checked, in the order the waits began;
//   3. the continuations of the waits found ready run, in that same order.
// - A delay of D milliseconds started in frame N adds the scaled frame delta (deltaTime x 1000,
//   in double precision) of each task update stage from frame N+1 on, and ends at the first
//   of those stages where the sum is >= D (less one microsecond, which absorbs the rounding of
//   float frame deltas: ten frames of 0.01f end a 100 ms delay). It never ends in frame N,
//   whatever the stage it started at; Delay(0) ends at the next frame's stage; a time scale of
//   0 freezes it.
// - A wait-until predicate is evaluated once per task update stage, from the first such stage
//   after the call: a call before the TaskUpdate stage of frame N (in Update, say) is first
//   evaluated in frame N; a call at that stage or later in frame N is first evaluated in
//   frame N+1. It ends at the first evaluation that returns true; an exception thrown by the
//   predicate ends the wait with that error.
// - A last-stage wait ends at the next pass of the TaskLast stage: the same frame when it is
//   made before that stage, the next frame when it is made during it.
// - Engine teardown destroys every suspended routine frame without running it further and
//   cancels every wait still pending.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/loop/EngineModule.h"
#include "engine/task/Task.h"

namespace engine::task {

class TaskScheduler final : public EngineModule {
public:
    static constexpr StageSlot kStages[] = {{FrameStage::TaskUpdate, 0}, {FrameStage::TaskLast, 0}};

    explicit TaskScheduler(Engine& engine);
    ~TaskScheduler() override;

    // The scheduler of the running engine, created on first use; InvalidOperationException
    // when no engine runs.
    static TaskScheduler& Current();
    // The scheduler of the running engine when one was created, else nullptr.
    static TaskScheduler* TryCurrent() noexcept;

    void OnTaskUpdate() override;
    void OnTaskLast() override;
    void OnShutdown() override;

    // Waits that have not ended yet (delays, predicates, last-stage waits).
    std::size_t PendingWaitCount() const noexcept;
    // Coroutine frames parked in a co_await.
    std::size_t SuspendedRoutineCount() const noexcept;
    bool shuttingDown() const noexcept { return _shuttingDown; }

    // The waits behind Delay, WaitUntil and NextLastStage (engine/task/Tasks.h).
    Task<> StartDelay(int milliseconds);
    Task<> StartWaitUntil(std::function<bool()> predicate);
    Task<> StartLastStageWait();

    // Bookkeeping used by tasks.
    void DeferCanceledWaiters(detail::ListHead& waiters) noexcept;
    void RegisterFrame(detail::RegistryLink& link) noexcept { _frames.PushBack(link); }

private:
    struct Wait {
        detail::TaskStateBase* state;     // holds one reference
        std::function<bool()>* predicate; // null for a delay
        std::int64_t frame;               // frame in which the wait began
        std::uint64_t pass;               // task update stages begun before it
        double elapsedMs;
        double durationMs;
    };
    struct Ready {
        detail::TaskStateBase* state;
        std::exception_ptr error;
    };

    void ResumeCanceled() noexcept;
    void DestroyFrames() noexcept;
    void ReleaseWaits() noexcept;

    std::vector<Wait> _waits;
    std::vector<Ready> _ready;
    std::vector<detail::TaskStateBase*> _lastStage;
    std::vector<detail::TaskStateBase*> _lastStageRunning;
    detail::ListHead _canceledWaiters;
    detail::ListHead _frames;
    std::uint64_t _updatePasses = 0;
    bool _shuttingDown = false;
};

} // namespace engine::task
