#include "engine/task/Task.h"

#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/task/TaskScheduler.h"

namespace engine::task::detail {

namespace {

bool IsCancellation(const std::exception_ptr& error) noexcept {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ReportUnobserved(const std::exception_ptr& error) noexcept {
    try {
        Debug::LogException(error);
    } catch (...) {}
}

void ResumeAll(ListHead& waiters) noexcept {
    while (!waiters.Empty()) {
        auto& waiter = static_cast<Continuation&>(*waiters.next);
        waiter.Unlink();
        waiter.fire(waiter);
    }
}

} // namespace

void TaskStateBase::Release() noexcept {
    if (--_refs > 0) return;
    if (_status == TaskStatus::Faulted && !_observed) ReportUnobserved(_error);
    delete this;
}

void TaskStateBase::Finish(TaskStatus outcome, std::exception_ptr error) noexcept {
    if (_status != TaskStatus::Pending || outcome == TaskStatus::Pending) return;
    AddRef();
    if (error) _error = std::move(error);
    if (outcome == TaskStatus::Faulted && IsCancellation(_error)) outcome = TaskStatus::Canceled;
    if (outcome == TaskStatus::Canceled && !_error) _error = std::make_exception_ptr(OperationCanceledException());
    _status = outcome;
    bindLink.Unlink();
    OnFinished();

    TaskScheduler* scheduler = TaskScheduler::TryCurrent();
    if (scheduler != nullptr && scheduler->shuttingDown())
        _waiters.Clear(); // their frames are being destroyed: nobody runs any more
    else if (outcome == TaskStatus::Canceled && scheduler != nullptr)
        scheduler->DeferCanceledWaiters(_waiters);
    else
        ResumeAll(_waiters);
    Release();
}

// A frame parked in a co_await is destroyed at once (its locals' destructors run, nothing
// else); a frame whose body is running is flagged and ends at its next co_await.
void TaskStateBase::Cancel() noexcept {
    if (_status != TaskStatus::Pending) return;
    if (promise != nullptr) {
        if (promise->suspended)
            CancelSuspendedFrame(*promise);
        else
            promise->cancelRequested = true;
        return;
    }
    AddRef();
    OnCancel();
    Finish(TaskStatus::Canceled);
    Release();
}

void TaskStateBase::ThrowIfFailed() {
    _observed = true;
    if ((_status == TaskStatus::Faulted || _status == TaskStatus::Canceled) && _error) std::rethrow_exception(_error);
}

void CompleteFrame(PromiseBase& promise) noexcept {
    TaskStateBase* state = promise.state;
    state->AddRef();
    const TaskStatus outcome = state->HasError() ? TaskStatus::Faulted : TaskStatus::Succeeded;
    std::coroutine_handle<> handle = promise.handle;
    handle.destroy(); // the frame is not needed once its outcome is in the state
    state->Finish(outcome);
    state->Release();
}

void CancelSuspendedFrame(PromiseBase& promise) noexcept {
    TaskStateBase* state = promise.state;
    state->AddRef();
    std::coroutine_handle<> handle = promise.handle;
    handle.destroy();
    state->Finish(TaskStatus::Canceled);
    state->Release();
}

void NoteSuspended(PromiseBase& promise) noexcept {
    if (promise.registryLink.Linked()) return;
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return;
    try {
        engine->GetModule<TaskScheduler>().RegisterFrame(promise.registryLink);
    } catch (...) {
        // Without a scheduler the frame is simply not torn down with the engine.
    }
}

} // namespace engine::task::detail
