#pragma once
// Multicast callbacks. Subscribing appends (the same callback may stand twice);
// unsubscribing removes the last equal entry and ignores an absent one; a raise calls the
// entries present when it starts, in order, so subscriptions made or removed during a raise
// only affect later raises; an exception thrown by a callback ends that raise and
// propagates to the raiser.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/InlineFunction.h"
#include "engine/base/Ref.h"
#include "engine/base/SlabStorage.h"

namespace engine {

namespace detail {
// Room for any pointer to member function of a class without virtual bases.
struct MemberFnDummy {
    void Fn();
};
using MethodBytes = std::array<unsigned char, sizeof(&MemberFnDummy::Fn)>;

template <class M>
MethodBytes MethodIdentity(M method) {
    static_assert(sizeof(M) <= sizeof(MethodBytes), "unsupported member function pointer");
    MethodBytes bytes{};
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
}

inline std::uint64_t NextDelegateId() {
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace detail

// A callback with an identity. Two delegates are equal when they call the same member
// function on the same object, the same free function, or are copies of one delegate made
// from a lambda (or share an explicit key). A delegate of a member function holds the object
// and the function themselves, and one of a callable keeps a callable of up to
// kCallableInlineSize bytes (a lambda holding a few handles and a std::function) inside
// itself: making and copying either allocates nothing.
template <class... Args>
class Delegate {
public:
    static constexpr std::size_t kCallableInlineSize = 64;

    Delegate() noexcept {}

    template <class T>
    Delegate(T* object, void (T::*method)(Args...))
        : _target(object), _method(detail::MethodIdentity(method)), _invoke(&CallMember<T, void (T::*)(Args...)>) {}

    template <class T>
    Delegate(const T* object, void (T::*method)(Args...) const)
        : _target(object), _method(detail::MethodIdentity(method)),
          _invoke(&CallMember<const T, void (T::*)(Args...) const>) {}

    Delegate(void (*function)(Args...))
        : _target(reinterpret_cast<const void*>(function)), _call(function), _invoke(&CallFunction) {}

    // A callable with a fresh identity: keep the delegate to unsubscribe it later.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && std::is_invocable_v<F&, Args...> &&
                 !std::is_pointer_v<std::decay_t<F>>)
    Delegate(F&& callable) : _id(detail::NextDelegateId()), _call(std::forward<F>(callable)), _invoke(&CallFunction) {}

    // A member function of an engine object (Object), called only while the object lives: a
    // raise that still holds the delegate after the object is gone does nothing. It equals
    // the plain delegate of the same object and function, and makes and copies without
    // allocating.
    template <class T>
    static Delegate Guarded(T* object, void (T::*method)(Args...)) {
        return Guarded(std::weak_ptr<const void>(static_cast<const Object*>(object)->LifeToken()), object, method);
    }
    // The same for an object whose life a shared pointer tells (`owner`, e.g. its own
    // weak_from_this()).
    template <class T>
    static Delegate Guarded(std::weak_ptr<const void> owner, T* object, void (T::*method)(Args...)) {
        Delegate d(object, method);
        d._guard = std::move(owner);
        d._invoke = &CallGuarded<T, void (T::*)(Args...)>;
        return d;
    }

    // A callable identified by an explicit key (e.g. the subscribing object).
    template <class F>
    static Delegate Keyed(const void* key, std::uint64_t tag, F&& callable) {
        Delegate d;
        d._target = key;
        d._id = tag;
        d._call = Callable(std::forward<F>(callable));
        d._invoke = &CallFunction;
        return d;
    }

    explicit operator bool() const noexcept { return _invoke != nullptr && (_invoke != &CallFunction || _call); }
    void operator()(Args... args) const {
        if (_invoke == nullptr) throw std::bad_function_call();
        _invoke(*this, std::forward<Args>(args)...);
    }

    // The object a member-function delegate calls, the function of a free one, the key of a
    // keyed one; nullptr for a lambda.
    const void* target() const noexcept { return _target; }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a._target == b._target && a._method == b._method && a._id == b._id;
    }

private:
    using Invoker = void (*)(const Delegate&, Args...);
    using Callable = InlineFunction<void(Args...), kCallableInlineSize>;

    template <class T, class M>
    static void CallMember(const Delegate& d, Args... args) {
        M method;
        std::memcpy(&method, d._method.data(), sizeof(M));
        T* object = static_cast<T*>(const_cast<void*>(d._target));
        (object->*method)(std::forward<Args>(args)...);
    }
    template <class T, class M>
    static void CallGuarded(const Delegate& d, Args... args) {
        if (!d._guard.expired()) CallMember<T, M>(d, std::forward<Args>(args)...);
    }
    static void CallFunction(const Delegate& d, Args... args) { d._call(std::forward<Args>(args)...); }

    const void* _target = nullptr;
    detail::MethodBytes _method{};
    std::uint64_t _id = 0;
    Callable _call;                   // callables and free functions only
    std::weak_ptr<const void> _guard; // what tells the object's life, for Guarded delegates
    Invoker _invoke = nullptr;
};

// Entries live in one list. Outside a raise, subscribing appends to it in place (amortised
// O(1)) and unsubscribing erases from it; a raise holds the list it started with, so a
// change made while one runs is made on a copy that later raises use. A raise allocates
// nothing, and neither does a change during one once the event has been changed during a
// raise before: the list a finished raise held is kept and reused for the next copy (its
// entries are dropped at the next raise or change). The lists, their shared owners and their
// entries live in the engine's slabs (engine/base/SlabStorage.h): the first subscription of
// an event, or its first copy during a raise, takes slots that freed lists gave back.
template <class... Args>
class Event {
public:
    using DelegateType = Delegate<Args...>;

    void Add(const DelegateType& d) { Writable().push_back(d); }
    // A delegate made for the call is moved in, so a callable it holds (a std::function with
    // its own heap block, say) is not copied.
    void Add(DelegateType&& d) { Writable().push_back(std::move(d)); }
    template <class T, class M>
    void Add(T* object, M method) {
        Add(DelegateType(object, method));
    }

    void Remove(const DelegateType& d) {
        if (!_entries) return;
        for (auto i = _entries->size(); i-- > 0;) {
            if ((*_entries)[i] == d) {
                List& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    template <class T, class M>
    void Remove(T* object, M method) {
        Remove(DelegateType(object, method));
    }

    Event& operator+=(const DelegateType& d) {
        Add(d);
        return *this;
    }
    Event& operator+=(DelegateType&& d) {
        Add(std::move(d));
        return *this;
    }
    Event& operator-=(const DelegateType& d) {
        Remove(d);
        return *this;
    }

    // Calls the entries present now, in order.
    void Invoke(Args... args) const {
        DropSpareEntries();
        if (!_entries || _entries->empty()) return;
        const std::shared_ptr<const List> held = _entries;
        for (const auto& d : *held) d(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    std::size_t Count() const noexcept { return _entries ? _entries->size() : 0; }
    // The targets of the entries (Delegate::target), in the order a raise calls them.
    std::vector<const void*> Targets() const {
        std::vector<const void*> targets;
        if (_entries)
            for (const auto& d : *_entries) targets.push_back(d.target());
        return targets;
    }
    bool HasSubscribers() const noexcept { return Count() > 0; }
    // Outside a raise the list is emptied in place; during one, the raise keeps the list it
    // holds and the event goes on with the spare list (emptied) when there is one.
    void Clear() {
        DropSpareEntries();
        if (!_entries) return;
        if (_entries.use_count() == 1) {
            _entries->clear();
        } else if (_spare && _spare.use_count() == 1) {
            std::swap(_entries, _spare);
        } else if (!_spare) {
            // The held list becomes the spare: the next change reuses its room.
            _spare = std::move(_entries);
        } else {
            _entries.reset();
        }
    }

private:
    using List = std::vector<DelegateType, slab::Allocator<DelegateType>>;
    static std::shared_ptr<List> NewList() { return std::allocate_shared<List>(slab::Allocator<List>{}); }

    // The list to change: this event's own, or a copy of it while a raise (or a copy of the
    // event) still holds it. The copy goes into the spare list when no one holds that any
    // more; the held list becomes the spare.
    List& Writable() {
        DropSpareEntries();
        if (!_entries) {
            _entries = _spare && _spare.use_count() == 1 ? std::move(_spare) : NewList();
        } else if (_entries.use_count() > 1) {
            std::shared_ptr<List> copy = _spare && _spare.use_count() == 1 ? std::move(_spare) : NewList();
            copy->assign(_entries->begin(), _entries->end());
            _spare = std::move(_entries);
            _entries = std::move(copy);
        }
        return *_entries;
    }

    // Empties the spare list once no raise holds it (keeping its room), so that the callables
    // it held are released at the next raise or change.
    void DropSpareEntries() const {
        if (_spare && _spare.use_count() == 1) _spare->clear();
    }

    std::shared_ptr<List> _entries;
    mutable std::shared_ptr<List> _spare; // a list a raise held, for the next change during a raise
};

} // namespace engine
