#pragma once
// InterfaceRef<I>: a handle to an object known only by one of its interfaces, kept in the
// registries of the controllers. When the object is an engine object (a component, say) the
// handle reads empty once that object is gone, like a Ref<T>; any other object is the
// registering code's to keep alive.

#include <memory>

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

} // namespace General
