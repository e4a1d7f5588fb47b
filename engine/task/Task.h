#pragma once
// Task<T>: the result of a coroutine that runs on the engine's frame loop.
//
// Rules every caller can rely on:
// - Eager start: calling a coroutine that returns Task<T> runs its body at once, inside the
//   call, up to its first co_await of a task that has not finished yet.
// - `co_await task` resumes when the task ends and gives its result, or rethrows the error the
//   task stored. Awaiting a task that has already ended continues at once, without suspending.
// - Task is a shared handle: copies name the same result, and several coroutines may await the
//   same task; they resume in the order in which they started waiting. Each awaiter gets a copy
//   of the result; a result that cannot be copied is moved out to the first awaiter.
// - Continuations run on the main thread, synchronously, at the moment the awaited task ends:
//   a delay ends at the task update stage, so the code after `co_await Delay(...)` runs there.
//   The one exception is cancellation: awaiters of a cancelled task resume at the next task
//   update stage, where co_await throws OperationCanceledException.
// - A coroutine that ends by an OperationCanceledException reads as cancelled, not faulted.
// - An error that nobody observed (through co_await, GetResult or Exception) is logged at error
//   level, with the exception's message as the text, when the last handle to the task goes.
//   Forget() drops a handle on purpose: that is how a routine is fired and forgotten.
//   Cancellations are never logged.
// - Inside a Task coroutine only tasks can be awaited (the frame loop's waits are tasks too,
//   see engine/task/Tasks.h), so every suspension is known to the scheduler.
// - Coroutine frames (the promise's operator new and delete) and task states live in the
//   engine's slabs (engine/base/SlabStorage.h): starting and finishing routines while a game
//   runs takes slots that finished ones gave back; a frame beyond the largest slot goes to
//   the heap.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/base/Errors.h"
#include "engine/base/SlabStorage.h"

namespace engine::task {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;

namespace detail {

// A node of an intrusive circular list. A node unlinks itself without knowing its list.
struct Link {
    Link* prev;
    Link* next;

    Link() noexcept : prev(this), next(this) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() { Unlink(); }

    bool Linked() const noexcept { return next != this; }
    void Unlink() noexcept {
        prev->next = next;
        next->prev = prev;
        prev = next = this;
    }
};

// The head of an intrusive list; unlinks whatever is still in it when it goes.
struct ListHead : Link {
    ListHead() noexcept = default;
    ~ListHead() { Clear(); }

    bool Empty() const noexcept { return next == this; }
    void PushBack(Link& node) noexcept {
        node.Unlink();
        node.prev = prev;
        node.next = this;
        prev->next = &node;
        prev = &node;
    }
    // Moves every node of `other` to the end of this list.
    void SpliceBack(ListHead& other) noexcept {
        if (other.Empty()) return;
        Link* first = other.next;
        Link* last = other.prev;
        other.prev = other.next = &other;
        first->prev = prev;
        last->next = this;
        prev->next = first;
        prev = last;
    }
    void Clear() noexcept {
        while (!Empty()) next->Unlink();
    }
};

// Someone who waits for a task to end: a suspended coroutine or a combinator.
struct Continuation : Link {
    using FireFn = void (*)(Continuation&) noexcept;
    explicit Continuation(FireFn onEnd) noexcept : fire(onEnd) {}
    FireFn fire;
};

class TaskStateBase;

// Entry of a task in the list of routines bound to a scene object.
struct BindLink : Link {
    TaskStateBase* state = nullptr;
};

struct PromiseBase;

// The shared state of a task: its outcome, its waiters and a reference count (the handles,
// the coroutine frame that computes it, the scheduler while it waits there).
class TaskStateBase {
public:
    TaskStateBase() noexcept { bindLink.state = this; }
    virtual ~TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    static void* operator new(std::size_t size) { return slab::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { slab::Free(block, size); }

    void AddRef() noexcept { ++_refs; }
    // Drops a reference; the last one logs an unobserved error and frees the state.
    void Release() noexcept;
    int RefCount() const noexcept { return _refs; }

    TaskStatus Status() const noexcept { return _status; }
    bool IsPending() const noexcept { return _status == TaskStatus::Pending; }

    void AddWaiter(Continuation& waiter) noexcept { _waiters.PushBack(waiter); }
    // Ends the task with an outcome (and error) and resumes its waiters; ignored when the task
    // has already ended.
    void Finish(TaskStatus outcome, std::exception_ptr error = {}) noexcept;
    // Cancels a pending task: see Cancel() in Task.cpp for frames that are running.
    void Cancel() noexcept;

    // Marks the outcome observed and rethrows the error of a faulted or cancelled task.
    void ThrowIfFailed();
    std::exception_ptr ObserveError() noexcept {
        _observed = true;
        return _error;
    }
    void StoreError(std::exception_ptr error) noexcept { _error = std::move(error); }
    bool HasError() const noexcept { return static_cast<bool>(_error); }
    const std::exception_ptr& PeekError() const noexcept { return _error; }

    PromiseBase* promise = nullptr; // the coroutine computing this task, while its frame lives
    BindLink bindLink;

protected:
    // Called by Cancel() for a pending task that no coroutine computes.
    virtual void OnCancel() noexcept {}
    // Called once when the task ends, before its waiters resume.
    virtual void OnFinished() noexcept {}

private:
    int _refs = 0;
    TaskStatus _status = TaskStatus::Pending;
    bool _observed = false;
    std::exception_ptr _error;
    ListHead _waiters;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};

template <class U>
using StateOf = std::conditional_t<std::is_void_v<U>, TaskStateBase, TaskState<U>>;

struct AddRefTag {};
struct AdoptTag {};

void CompleteFrame(PromiseBase& promise) noexcept;
void CancelSuspendedFrame(PromiseBase& promise) noexcept;
void NoteSuspended(PromiseBase& promise) noexcept;

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) const noexcept {
        CompleteFrame(handle.promise());
    }
    void await_resume() const noexcept {}
};

template <class U>
class TaskAwaiter;

// Entry of a live coroutine frame in its scheduler's registry (torn down with the engine).
struct RegistryLink : Link {
    PromiseBase* promise = nullptr;
};

struct PromiseBase {
    explicit PromiseBase(TaskStateBase* taskState) noexcept : state(taskState) {
        state->AddRef();
        state->promise = this;
        registryLink.promise = this;
    }
    ~PromiseBase() {
        state->promise = nullptr;
        registryLink.Unlink();
        state->Release();
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    static void* operator new(std::size_t size) { return slab::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { slab::Free(block, size); }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { state->StoreError(std::current_exception()); }

    template <class U>
    TaskAwaiter<U> await_transform(const Task<U>& task);

    TaskStateBase* state;
    std::coroutine_handle<> handle;
    RegistryLink registryLink;
    bool suspended = false;       // parked in a co_await (its body is not on the stack)
    bool cancelRequested = false; // cancelled while running: ends at its next co_await
};

template <class U>
class TaskAwaiter : public Continuation {
public:
    TaskAwaiter(PromiseBase& promise, StateOf<U>* state) noexcept
        : Continuation(&Fire), _promise(promise), _state(state) {
        _state->AddRef();
    }
    ~TaskAwaiter() {
        Unlink();
        _state->Release();
    }
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;

    bool await_ready() const noexcept { return !_promise.cancelRequested && !_state->IsPending(); }

    std::coroutine_handle<> await_suspend(std::coroutine_handle<> handle) noexcept {
        if (_promise.cancelRequested) {
            // The frame (and this awaiter with it) is gone after this call.
            CancelSuspendedFrame(_promise);
            return std::noop_coroutine();
        }
        _handle = handle;
        _state->AddWaiter(*this);
        _promise.suspended = true;
        NoteSuspended(_promise);
        return std::noop_coroutine();
    }

    U await_resume() {
        _promise.suspended = false;
        _state->ThrowIfFailed();
        if constexpr (!std::is_void_v<U>) {
            if constexpr (std::is_copy_constructible_v<U>)
                return *_state->value;
            else
                return std::move(*_state->value);
        }
    }

private:
    static void Fire(Continuation& self) noexcept { static_cast<TaskAwaiter&>(self)._handle.resume(); }

    PromiseBase& _promise;
    StateOf<U>* _state;
    std::coroutine_handle<> _handle;
};

template <class T>
struct Promise final : PromiseBase {
    Promise() : PromiseBase(new TaskState<T>()) {}
    Task<T> get_return_object() noexcept;
    template <class V = T>
        requires std::is_convertible_v<V&&, T>
    void return_value(V&& value) { static_cast<TaskState<T>*>(state)->value.emplace(std::forward<V>(value)); }
};

template <>
struct Promise<void> final : PromiseBase {
    Promise() : PromiseBase(new TaskStateBase()) {}
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
};

} // namespace detail

// A handle to the outcome of a coroutine or of a frame-loop wait. Default-constructed handles
// are empty: awaiting one or asking it anything but valid() throws InvalidOperationException.
template <class T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "tasks hold values, not references");
    using State = detail::StateOf<T>;

public:
    using promise_type = detail::Promise<T>;
    using value_type = T;

    Task() noexcept = default;
    Task(State* state, detail::AddRefTag) noexcept : _state(state) {
        if (_state) _state->AddRef();
    }
    Task(State* state, detail::AdoptTag) noexcept : _state(state) {}
    Task(const Task& other) noexcept : Task(other._state, detail::AddRefTag{}) {}
    Task(Task&& other) noexcept : _state(std::exchange(other._state, nullptr)) {}
    Task& operator=(Task other) noexcept {
        std::swap(_state, other._state);
        return *this;
    }
    ~Task() {
        if (_state) _state->Release();
    }

    // Any task reads as a Task<> that ignores its result.
    template <class U>
        requires(std::is_void_v<T> && !std::is_void_v<U>)
    Task(const Task<U>& other)
    noexcept : Task(other.RawState(), detail::AddRefTag{}) {}

    bool valid() const noexcept { return _state != nullptr; }

    TaskStatus Status() const { return Checked().Status(); }
    // True once the task ended, whichever way.
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The stored error (null while pending or after success); counts as observing it.
    std::exception_ptr Exception() const { return Checked().ObserveError(); }

    // The result of a finished task, or its error rethrown; InvalidOperationException while
    // the task is pending.
    decltype(auto) GetResult() const {
        State& state = Checked();
        if (state.IsPending()) throw InvalidOperationException("The task has not completed yet.");
        state.ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state.value);
    }

    // Drops this handle: the task runs on, and an error that nobody observes is logged.
    void Forget() noexcept {
        if (_state) std::exchange(_state, nullptr)->Release();
    }

    State* RawState() const noexcept { return _state; }

    friend bool operator==(const Task& a, const Task& b) noexcept { return a._state == b._state; }

private:
    State& Checked() const {
        if (_state == nullptr) throw InvalidOperationException("The task is empty.");
        return *_state;
    }

    State* _state = nullptr;
};

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    handle = std::coroutine_handle<Promise>::from_promise(*this);
    return Task<T>(static_cast<TaskState<T>*>(state), AddRefTag{});
}

inline Task<void> Promise<void>::get_return_object() noexcept {
    handle = std::coroutine_handle<Promise>::from_promise(*this);
    return Task<void>(state, AddRefTag{});
}

template <class U>
TaskAwaiter<U> PromiseBase::await_transform(const Task<U>& task) {
    if (!task.valid()) throw InvalidOperationException("An empty task cannot be awaited.");
    return TaskAwaiter<U>(*this, task.RawState());
}

} // namespace detail

} // namespace engine::task
