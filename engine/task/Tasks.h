#pragma once
// The frame-loop waits and combinators of tasks, and the binding of routines to scene objects.
// Each function that returns a Task returns at once; an argument error or a missing engine is
// stored in the returned task (and thrown where it is awaited), never thrown by the call.
//
// When Delay, WaitUntil and NextLastStage end: engine/task/TaskScheduler.h.
// - WhenAll(tasks): ends when every task has ended; faults with the error of the first faulted
//   or cancelled task in list order. WhenAny(tasks): ends when the first task ends, with the
//   index of that task, or with its error when it failed; later endings are ignored.
// - Bind(owner, routine): the routine is cancelled when its owner is deactivated or destroyed.

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

#include "engine/task/Task.h"

namespace engine {
class GameObject;
}

namespace engine::task {

// Tasks that have already ended.
Task<> CompletedTask();
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    auto* state = new detail::TaskState<std::decay_t<T>>();
    Task<std::decay_t<T>> task(state, detail::AddRefTag{});
    state->value.emplace(std::forward<T>(value));
    state->Finish(TaskStatus::Succeeded);
    return task;
}
// Faulted (cancelled when the error is an OperationCanceledException).
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    if (!error) error = std::make_exception_ptr(ArgumentNullException("error"));
    auto* state = new detail::StateOf<T>();
    Task<T> task(state, detail::AddRefTag{});
    state->Finish(TaskStatus::Faulted, std::move(error));
    return task;
}

// Ends after `milliseconds` (>= 0, else ArgumentOutOfRangeException) of scaled time.
Task<> Delay(int milliseconds);
// Ends when `predicate` (not empty, else ArgumentNullException) returns true.
Task<> WaitUntil(std::function<bool()> predicate);
// Ends at the next task last stage, after LateUpdate.
Task<> NextLastStage();

// Ends when every task has ended (at once for an empty list).
Task<> WhenAll(std::vector<Task<>> tasks);
// Ends with the index of the first task to end; an empty list is an ArgumentException.
Task<std::size_t> WhenAny(std::vector<Task<>> tasks);

// Binds a routine to a scene object: when the object is deactivated (in the hierarchy) or
// destroyed, the routine is cancelled. A routine parked in a co_await is destroyed at once
// without running further (only its locals' destructors run); one that is running (it
// deactivated its own owner) stops at its next co_await. Tasks it was awaiting run on unless
// they are bound too. Binding to an object that is inactive cancels the routine at once; a
// finished routine is left alone. A task can be bound to one object only
// (InvalidOperationException); an empty task is an ArgumentNullException.
void Bind(GameObject& owner, const Task<>& routine);

} // namespace engine::task
