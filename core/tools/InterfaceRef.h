#pragma once
// InterfaceRef<I>: a handle to an object known only by one of its interfaces, kept in the
// registries of the controllers. When the object is an engine object (a component, say) the
// handle reads empty once that object is gone, like a Ref<T>; any other object is the
// registering code's to keep alive.

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace General {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    explicit InterfaceRef(I& target) : _target(&target) {
        if (const auto* object = dynamic_cast<const engine::Object*>(&target)) {
            _life = object->LifeToken();
            _tracked = true;
        }
    }

    // The object, or nullptr once its engine object has been destroyed.
    I* Get() const noexcept {
        if (_target == nullptr || (_tracked && _life.expired())) return nullptr;
        return _target;
    }

private:
    I* _target = nullptr;
    std::weak_ptr<char> _life;
    bool _tracked = false;
};

// The live objects of the list that `registry` (a map of lists of handles) holds under
// `key`, in registration order; none when it holds no list there.
template <class Map, class Key>
auto LiveEntries(const Map& registry, const Key& key) {
    using Target = std::remove_pointer_t<decltype(registry.begin()->second.front().Get())>;
    std::vector<Target*> out;
    if (const auto it = registry.find(key); it != registry.end())
        for (const auto& entry : it->second)
            if (Target* target = entry.Get()) out.push_back(target);
    return out;
}

} // namespace General
