#pragma once
// Object: the base of everything that a Ref<T> can point at (scene objects, components,
// tween targets). Ref<T>: a non-owning handle that reads as empty once its object is gone.
//
// An object made with new (a GameObject, a component), and the life token every object
// shares with its handles, live in the engine's slabs (engine/base/SlabStorage.h): making and
// destroying them while a game runs takes no heap block once the slabs have room.

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/SlabStorage.h"

namespace engine {

class Object {
public:
    Object() : _lifeToken(std::allocate_shared<char>(slab::Allocator<char>{}, 0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ENGINE_SLAB_ALLOCATED

    // Shared with every Ref to this object; expires when the object is deleted.
    const std::shared_ptr<char>& LifeToken() const noexcept { return _lifeToken; }

private:
    std::shared_ptr<char> _lifeToken;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object) {
        if (object) _token = static_cast<const Object*>(object)->LifeToken();
    }
    Ref(T& object) : Ref(&object) {}

    template <class U>
        requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : _ptr(other.Get()) {
            if (_ptr) _token = static_cast<const Object*>(_ptr)->LifeToken();
        }

        // Alive test: false for an empty handle and for a destroyed object.
        explicit operator bool() const noexcept { return _ptr != nullptr && !_token.expired(); }
        bool Alive() const noexcept { return static_cast<bool>(*this); }

        // The object, or nullptr when the handle is empty or its object is gone.
        T* Get() const noexcept { return *this ? _ptr : nullptr; }

        T* operator->() const { return &Checked(); }
        T& operator*() const { return Checked(); }

        // A handle of a derived or related type; empty when the object is not of that type.
        template <class U>
        Ref<U> As() const {
            return Ref<U>(dynamic_cast<U*>(Get()));
        }

        void Reset() noexcept {
            _ptr = nullptr;
            _token.reset();
        }

        // Two handles are equal when they name the same live object or are both empty/dead.
        friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Get() == b.Get(); }
        friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return !a; }
        friend bool operator==(const Ref& a, const T* b) noexcept { return a.Get() == b; }

    private:
        T& Checked() const {
            if (_ptr == nullptr) throw NullReferenceException();
            if (_token.expired()) throw MissingReferenceException();
            return *_ptr;
        }

        T* _ptr = nullptr;
        std::weak_ptr<char> _token;
};

// Lists of handles that engine modules keep (the enabled colliders, agents, cameras...).

// Appends a handle to the item unless the list has one already.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Get() == &item; }))
        list.emplace_back(item);
}

// Removes the item's handle, and those whose object is gone.
template <class T>
void RemoveAndPrune(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

} // namespace engine
