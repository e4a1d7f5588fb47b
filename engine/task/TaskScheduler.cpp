#include "engine/task/TaskScheduler.h"

#include "engine/loop/Engine.h"

namespace engine::task {

namespace {

// Frame deltas are floats: 0.01f is 9.99999977 ms. A microsecond of slack keeps a delay of a
// whole number of frames from needing one frame more.
constexpr double kDelayToleranceMs = 0.001;

// The state of a wait-until: the predicate lives here, at a stable address, for as long as
// the scheduler evaluates it.
class UntilState final : public detail::TaskStateBase {
public:
    explicit UntilState(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

} // namespace

TaskScheduler::TaskScheduler(Engine& engine) : EngineModule(engine) {}

TaskScheduler::~TaskScheduler() {
    _shuttingDown = true;
    DestroyFrames();
    ReleaseWaits();
    _canceledWaiters.Clear();
    _frames.Clear();
}

TaskScheduler& TaskScheduler::Current() { return Engine::CurrentModule<TaskScheduler>(); }

TaskScheduler* TaskScheduler::TryCurrent() noexcept { return Engine::FindCurrentModule<TaskScheduler>(); }

Task<> TaskScheduler::StartDelay(int milliseconds) {
    auto* state = new detail::TaskStateBase();
    Task<> task(state, detail::AddRefTag{});
    _waits.push_back(
        {state, nullptr, engine().timeState().frameCount, _updatePasses, 0.0, static_cast<double>(milliseconds)});
    state->AddRef();
    return task;
}

Task<> TaskScheduler::StartWaitUntil(std::function<bool()> predicate) {
    auto* state = new UntilState(std::move(predicate));
    Task<> task(state, detail::AddRefTag{});
    _waits.push_back({state, &state->predicate, engine().timeState().frameCount, _updatePasses, 0.0, 0.0});
    state->AddRef();
    return task;
}

Task<> TaskScheduler::StartLastStageWait() {
    auto* state = new detail::TaskStateBase();
    Task<> task(state, detail::AddRefTag{});
    _lastStage.push_back(state);
    state->AddRef();
    return task;
}

void TaskScheduler::DeferCanceledWaiters(detail::ListHead& waiters) noexcept { _canceledWaiters.SpliceBack(waiters); }

void TaskScheduler::ResumeCanceled() noexcept {
    // Only the awaiters gathered before this stage; later cancellations wait for the next one.
    detail::ListHead batch;
    batch.SpliceBack(_canceledWaiters);
    while (!batch.Empty()) {
        auto& waiter = static_cast<detail::Continuation&>(*batch.next);
        waiter.Unlink();
        waiter.fire(waiter);
    }
}

void TaskScheduler::OnTaskUpdate() {
    ++_updatePasses;
    const std::int64_t frame = engine().timeState().frameCount;
    const double deltaMs = static_cast<double>(engine().timeState().deltaTime) * 1000.0;

    ResumeCanceled();

    // Check every wait in the order the waits began. Predicates are user code: they may start
    // new waits (appended, and not due in this stage) or cancel waits (left for the next scan).
    const std::size_t count = _waits.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Wait wait = _waits[i];
        bool ready = false;
        std::exception_ptr error;
        if (wait.predicate == nullptr) {
            // A cancelled delay is noticed when it falls due: the scan stays within _waits.
            if (wait.frame < frame) {
                wait.elapsedMs += deltaMs;
                ready = wait.elapsedMs >= wait.durationMs - kDelayToleranceMs;
            }
            if (!ready) {
                _waits[kept++] = wait;
                continue;
            }
        } else if (wait.state->IsPending() && wait.pass < _updatePasses) {
            try {
                ready = (*wait.predicate)();
            } catch (...) {
                ready = true;
                error = std::current_exception();
            }
        }
        if (!wait.state->IsPending()) {
            if (wait.predicate != nullptr) *wait.predicate = nullptr;
            wait.state->Release();
        } else if (ready) {
            if (wait.predicate != nullptr) *wait.predicate = nullptr;
            _ready.push_back({wait.state, std::move(error)});
        } else {
            _waits[kept++] = wait;
        }
    }
    for (std::size_t i = count; i < _waits.size(); ++i) _waits[kept++] = _waits[i];
    _waits.resize(kept);

    // Then their continuations, in the same order.
    for (std::size_t i = 0; i < _ready.size(); ++i) {
        Ready ready = std::move(_ready[i]);
        if (ready.error)
            ready.state->Finish(TaskStatus::Faulted, std::move(ready.error));
        else
            ready.state->Finish(TaskStatus::Succeeded);
        ready.state->Release();
    }
    _ready.clear();
}

void TaskScheduler::OnTaskLast() {
    // Waits made while this stage runs belong to the next frame's pass.
    std::swap(_lastStage, _lastStageRunning);
    for (std::size_t i = 0; i < _lastStageRunning.size(); ++i) {
        detail::TaskStateBase* state = _lastStageRunning[i];
        state->Finish(TaskStatus::Succeeded);
        state->Release();
    }
    _lastStageRunning.clear();
}

void TaskScheduler::OnShutdown() {
    _shuttingDown = true;
    DestroyFrames();
    ReleaseWaits();
    _canceledWaiters.Clear();
}

std::size_t TaskScheduler::PendingWaitCount() const noexcept {
    std::size_t count = 0;
    for (const Wait& wait : _waits)
        if (wait.state->IsPending()) ++count;
    for (const detail::TaskStateBase* state : _lastStage)
        if (state->IsPending()) ++count;
    return count;
}

std::size_t TaskScheduler::SuspendedRoutineCount() const noexcept {
    std::size_t count = 0;
    for (const detail::Link* link = _frames.next; link != &_frames; link = link->next)
        if (static_cast<const detail::RegistryLink*>(link)->promise->suspended) ++count;
    return count;
}

void TaskScheduler::DestroyFrames() noexcept {
    // Destroying a frame runs its locals' destructors, which may end or start other work:
    // look for a parked frame afresh each time.
    for (;;) {
        detail::PromiseBase* victim = nullptr;
        for (detail::Link* link = _frames.next; link != &_frames; link = link->next) {
            detail::PromiseBase* promise = static_cast<detail::RegistryLink*>(link)->promise;
            if (promise->suspended) {
                victim = promise;
                break;
            }
        }
        if (victim == nullptr) return;
        detail::CancelSuspendedFrame(*victim);
    }
}

void TaskScheduler::ReleaseWaits() noexcept {
    auto waits = std::move(_waits);
    _waits.clear();
    for (Wait& wait : waits) {
        wait.state->Finish(TaskStatus::Canceled);
        wait.state->Release();
    }
    auto ready = std::move(_ready);
    _ready.clear();
    for (Ready& entry : ready) {
        entry.state->Finish(TaskStatus::Canceled);
        entry.state->Release();
    }
    for (auto* list : {&_lastStage, &_lastStageRunning}) {
        auto states = std::move(*list);
        list->clear();
        for (detail::TaskStateBase* state : states) {
            state->Finish(TaskStatus::Canceled);
            state->Release();
        }
    }
}

} // namespace engine::task
