/*
 * Hides a callable's type behind a byte buffer and a pointer to a table of four functions made for
 * that type. The constructor fills the buffer and picks the table; from then on calling, copying,
 * moving and destroying go through the table, which knows whether the buffer holds the callable or
 * a pointer to it. A null table pointer means empty, and then the buffer's bytes have no meaning.
 * Each object owns its callable alone: a copy duplicates it, a move leaves the source empty.
 */
#pragma once
// InlineFunction<R(Args...), N>: a copyable callable like std::function, except that it keeps
// any callable of up to N bytes inside itself (a lambda holding a Ref or two, a std::function),
// so making, copying, moving and calling one allocates nothing. A larger callable, or one
// whose move may throw, goes to the heap. Calling an empty one is std::bad_function_call.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t N = 48>
class InlineFunction;

namespace detail {
// Marks the callable types that can themselves be empty, so that wrapping a null pointer or an
// empty std::function gives an empty object and not one that looks callable.
template <class T>
struct IsNullableCallable : std::bool_constant<std::is_pointer_v<T> || std::is_member_pointer_v<T>> {};
template <class S>
struct IsNullableCallable<std::function<S>> : std::true_type {};
template <class S, std::size_t M>
struct IsNullableCallable<InlineFunction<S, M>> : std::true_type {};
} // namespace detail

template <class R, class... Args, std::size_t N>
class InlineFunction<R(Args...), N> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InlineFunction(F&& callable) {
        using D = std::decay_t<F>;
        if constexpr (detail::IsNullableCallable<D>::value) {
            if (!callable) return;
        }
        if constexpr (kInline<D>) {
            ::new (static_cast<void*>(_storage)) D(std::forward<F>(callable));
        } else {
            ::new (static_cast<void*>(_storage)) D*(new D(std::forward<F>(callable)));
        }
        _ops = &kOps<D>;
    }

    InlineFunction(const InlineFunction& other) {
        if (other._ops) other._ops->copy(other._storage, _storage);
        _ops = other._ops;
    }
    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    // Copies first, so that a copy that throws leaves the current callable in place; the steps
    // after it cannot throw.
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            InlineFunction copy(other);
            Reset();
            TakeFrom(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        // Without this test a self-move would destroy the callable and then find nothing to take.
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }

    R operator()(Args... args) const {
        if (_ops == nullptr) throw std::bad_function_call();
        return _ops->invoke(_storage, std::forward<Args>(args)...);
    }

private:
    // The move must not throw because TakeFrom is noexcept. With N = 48, a 40-byte callable with a
    // noexcept move stays in the buffer, while a 64-byte one leaves only its pointer there.
    template <class D>
    static constexpr bool kInline = sizeof(D) <= N &&
                                    alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept; // leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };

    // The one place that tells the two layouts apart for reading: the buffer is either a D or a
    // D*. The storage must hold a live D.
    template <class D>
    static D& Target(void* storage) noexcept {
        if constexpr (kInline<D>)
            return *std::launder(static_cast<D*>(storage));
        else
            return **std::launder(static_cast<D**>(storage));
    }

    template <class D>
    static constexpr Ops kOps = {
        [](void* storage, Args&&... args) -> R { return std::invoke(Target<D>(storage), std::forward<Args>(args)...); },
        [](const void* from, void* to) {
            const D& source = Target<D>(const_cast<void*>(from));
            if constexpr (kInline<D>)
                ::new (to) D(source);
            else
                ::new (to) D*(new D(source));
        },
        [](void* from, void* to) noexcept {
            // An inline callable is moved and its old copy destroyed at once, as the source's
            // table pointer is cleared afterwards and nothing else would destroy it. For a heap
            // callable only the pointer changes hands.
            if constexpr (kInline<D>) {
                D& source = Target<D>(from);
                ::new (to) D(std::move(source));
                source.~D();
            } else {
                ::new (to) D*(*std::launder(static_cast<D**>(from)));
            }
        },
        [](void* storage) noexcept {
            if constexpr (kInline<D>)
                Target<D>(storage).~D();
            else
                delete &Target<D>(storage);
        },
    };

    // Expects this object to be empty: it overwrites the buffer without destroying what is there,
    // so assignments call Reset first.
    void TakeFrom(InlineFunction& other) noexcept {
        if (other._ops) other._ops->move(other._storage, _storage);
        _ops = other._ops;
        other._ops = nullptr;
    }
    void Reset() noexcept {
        // Cleared first: the callable's destructor may reach this object again.
        const Ops* ops = _ops;
        _ops = nullptr;
        if (ops) ops->destroy(_storage);
    }

    // At least pointer-sized, so that even a tiny N can hold the heap pointer: N = 1 gives 8 bytes
    // where pointers take 8. Mutable because the const call operator runs the callable as
    // non-const, which may change its own state.
    alignas(std::max_align_t) mutable unsigned char _storage[N < sizeof(void*) ? sizeof(void*) : N];
    const Ops* _ops = nullptr;
};

} // namespace engine
