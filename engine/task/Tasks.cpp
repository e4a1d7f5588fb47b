/*
 * Starts the frame-loop waits, combines tasks and ties routines to scene objects. Delay, WaitUntil
 * and NextLastStage look up the scheduler of the running engine and hand the wait to it; errors
 * found here come back inside a faulted task. WhenAll is a coroutine that awaits its list in turn,
 * while WhenAny hooks one listener per input into a state of its own. Bind puts the routine on a
 * list kept by a component of the owner, which cancels what is on it.
 */
#include "engine/task/Tasks.h"

#include <memory>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/task/TaskScheduler.h"

namespace engine::task {

namespace {

TaskScheduler* SchedulerOrNull() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->GetModule<TaskScheduler>() : nullptr;
}

Task<> NoEngine() { return FromException(std::make_exception_ptr(InvalidOperationException("No engine is running"))); }

// Ends with the first of its inputs to end. It holds its inputs and listens to each of them;
// when it ends, or when its last handle goes first, it stops listening and lets them go.
class WhenAnyState final : public detail::TaskState<std::size_t> {
public:
    // The listener array is sized from _inputs, so _inputs must stay declared before _listeners.
    // The inputs link to the listeners by address, which the heap array keeps fixed.
    explicit WhenAnyState(std::vector<Task<>> inputs)
        : _inputs(std::move(inputs)), _listeners(std::make_unique<Listener[]>(_inputs.size())) {
        for (std::size_t i = 0; i < _inputs.size(); ++i) {
            _listeners[i].owner = this;
            _listeners[i].index = i;
        }
    }
    ~WhenAnyState() override { Detach(); }

    // Called once the state is owned by a handle.
    void Listen() noexcept {
        // Looks for an input that has already ended before hooking up. The lowest such index wins:
        // with inputs 1 and 2 both ended, the result is 1.
        for (std::size_t i = 0; i < _inputs.size(); ++i) {
            if (!_inputs[i].RawState()->IsPending()) {
                Won(i);
                return;
            }
        }
        for (std::size_t i = 0; i < _inputs.size(); ++i) _inputs[i].RawState()->AddWaiter(_listeners[i]);
    }

protected:
    void OnCancel() noexcept override { Detach(); }

private:
    struct Listener : detail::Continuation {
        Listener() noexcept : Continuation(&Fire) {}
        WhenAnyState* owner = nullptr;
        std::size_t index = 0;
    };

    static void Fire(detail::Continuation& self) noexcept {
        auto& listener = static_cast<Listener&>(self);
        listener.owner->Won(listener.index);
    }

    void Won(std::size_t index) noexcept {
        if (!IsPending()) return;
        // A reference of its own keeps the state alive until Release, even if the last handle goes
        // during Detach or Finish.
        AddRef();
        detail::TaskStateBase& winner = *_inputs[index].RawState();
        if (winner.Status() == TaskStatus::Succeeded) {
            value = index;
            Detach();
            Finish(TaskStatus::Succeeded);
        } else {
            // Error and status are read before Detach, which lets the inputs go and may destroy
            // the winner.
            std::exception_ptr error = winner.ObserveError();
            const TaskStatus outcome = winner.Status();
            Detach();
            Finish(outcome, std::move(error));
        }
        Release();
    }

    // Unlinks before clearing, since the listeners hang in lists that belong to the inputs. A
    // second call finds _inputs empty and does nothing, so the destructor may follow a win or a
    // cancel.
    void Detach() noexcept {
        for (std::size_t i = 0; i < _inputs.size(); ++i) _listeners[i].Unlink();
        _inputs.clear();
    }

    std::vector<Task<>> _inputs;
    std::unique_ptr<Listener[]> _listeners;
};

// Keeps the routines bound to its object and cancels them when the object goes inactive or
// away. Added to the object on the first Bind.
class BoundRoutines final : public Component {
public:
    ~BoundRoutines() override { CancelAll(); }
    // The link is part of the task state itself, and no reference is taken here.
    void Add(detail::TaskStateBase& state) noexcept { _routines.PushBack(state.bindLink); }

protected:
    void OnDisable() override { CancelAll(); }

private:
    void CancelAll() noexcept {
        // Takes the head afresh each round and unlinks it before Cancel, because cancelling can
        // run destructors that change this list.
        while (!_routines.Empty()) {
            auto& link = static_cast<detail::BindLink&>(*_routines.next);
            link.Unlink();
            link.state->Cancel();
        }
    }

    detail::ListHead _routines;
};

} // namespace

Task<> CompletedTask() {
    auto* state = new detail::TaskStateBase();
    Task<> task(state, detail::AddRefTag{});
    state->Finish(TaskStatus::Succeeded);
    return task;
}

Task<> Delay(int milliseconds) {
    // Checked before the engine is looked up, so a negative delay reports its argument error even
    // when no engine runs.
    if (milliseconds < 0)
        return FromException(
            std::make_exception_ptr(ArgumentOutOfRangeException("milliseconds", "A delay cannot be negative.")));
    TaskScheduler* scheduler = SchedulerOrNull();
    if (scheduler == nullptr) return NoEngine();
    return scheduler->StartDelay(milliseconds);
}

Task<> WaitUntil(std::function<bool()> predicate) {
    if (!predicate) return FromException(std::make_exception_ptr(ArgumentNullException("predicate")));
    TaskScheduler* scheduler = SchedulerOrNull();
    if (scheduler == nullptr) return NoEngine();
    return scheduler->StartWaitUntil(std::move(predicate));
}

Task<> NextLastStage() {
    TaskScheduler* scheduler = SchedulerOrNull();
    if (scheduler == nullptr) return NoEngine();
    return scheduler->StartLastStageWait();
}

// The list is taken by value so that it lives in the coroutine frame across the awaits. Awaiting
// in turn adds no time: delays of 300 ms and 100 ms started together end this with the 300 ms one.
Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    for (const Task<>& task : tasks) {
        if (!task.valid()) {
            if (!first) first = std::make_exception_ptr(ArgumentException("The list holds an empty task.", "tasks"));
            continue;
        }
        try {
            co_await task;
        } catch (...) {
            // Keeps the first error in list order, not in time, and goes on so that the later
            // tasks are awaited too.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

Task<std::size_t> WhenAny(std::vector<Task<>> tasks) {
    if (tasks.empty())
        return FromException<std::size_t>(
            std::make_exception_ptr(ArgumentException("WhenAny needs at least one task.", "tasks")));
    // Listen reads the state behind each input, so an empty task has to be turned away before the
    // state is built.
    for (const Task<>& task : tasks)
        if (!task.valid())
            return FromException<std::size_t>(
                std::make_exception_ptr(ArgumentException("The list holds an empty task.", "tasks")));
    auto* state = new WhenAnyState(std::move(tasks));
    Task<std::size_t> result(state, detail::AddRefTag{});
    state->Listen();
    return result;
}

void Bind(GameObject& owner, const Task<>& routine) {
    if (!routine.valid()) throw ArgumentNullException("routine");
    detail::TaskStateBase& state = *routine.RawState();
    if (!state.IsPending()) return;
    // Tested before the owner's activity: a pending routine that is already bound throws here,
    // even if the new owner is inactive.
    if (state.bindLink.Linked()) throw InvalidOperationException("The routine is already bound to an object.");
    if (!owner.activeInHierarchy()) {
        state.Cancel();
        return;
    }
    auto* bound = owner.GetComponent<BoundRoutines>();
    if (bound == nullptr) bound = &owner.AddComponent<BoundRoutines>();
    bound->Add(state);
}

} // namespace engine::task
