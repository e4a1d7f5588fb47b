#pragma once
// ComponentSnapshot: the components of an object, taken as handles before callbacks run on
// them (a callback may add, remove or destroy components; a removed one reads as empty).
// The usual few are kept inline, so that taking a snapshot allocates nothing; an object
// with more than kInline components puts the rest in a list in the engine's slabs
// (engine/base/SlabStorage.h), which takes no heap block either once the slabs have room.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine {

class ComponentSnapshot {
public:
    static constexpr std::size_t kInline = 8;

    explicit ComponentSnapshot(const GameObject& object) {
        for (const auto& c : object.components()) {
            if (_count < kInline)
                _inline[_count] = Ref<Component>(c.get());
            else
                _more.emplace_back(c.get());
            ++_count;
        }
    }

    std::size_t size() const noexcept { return _count; }
    // Component i of the snapshot, or nullptr when it is gone.
    Component* Get(std::size_t i) const noexcept { return i < kInline ? _inline[i].Get() : _more[i - kInline].Get(); }

private:
    std::array<Ref<Component>, kInline> _inline;
    std::vector<Ref<Component>, slab::Allocator<Ref<Component>>> _more;
    std::size_t _count = 0;
};

} // namespace engine
