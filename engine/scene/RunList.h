#pragma once
// RunList: the components that take part in one frame callback's pass (FixedUpdate, Update
// or LateUpdate), in creation order. The World keeps one per callback and changes it as
// components start, are enabled, disabled and destroyed, so a pass visits only the
// components it calls.
//
// A pass walks the list in creation order while its callbacks change it: a component put
// in behind the one being called is called in the same pass, one put in ahead of it is
// not, one taken out before its turn is not called. Taking a component out leaves a hole
// (filled again if it comes back before the list is compacted); the holes are compacted
// away, outside a pass, once they make up a quarter of the list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class RunList {
public:
    // `serial` orders the components (their creation order) and identifies this one.
    void Insert(Component& component, std::uint64_t serial) {
        if (_entries.empty() || serial > _entries.back().serial) {
            _entries.push_back({serial, &component});
            return;
        }
        const auto it = Find(serial);
        if (it != _entries.end() && it->serial == serial) {
            if (it->component == nullptr) --_holes;
            it->component = &component;
            return;
        }
        _entries.insert(it, {serial, &component});
        ++_moves;
    }

    void Erase(std::uint64_t serial) noexcept {
        const auto it = Find(serial);
        if (it == _entries.end() || it->serial != serial || it->component == nullptr) return;
        it->component = nullptr;
        ++_holes;
        CompactWhenSparse();
    }

    // Calls f(component) for every component of the list, in order.
    template <class F>
    void ForEach(F&& f) {
        CompactWhenSparse();
        ++_passes;
        std::uint64_t moves = _moves;
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            Component* component = _entries[i].component;
            if (component == nullptr) continue;
            const std::uint64_t serial = _entries[i].serial;
            f(*component);
            if (_moves != moves) {
                // Entries were put in ahead: carry on after this component's place.
                moves = _moves;
                i = static_cast<std::size_t>(Find(serial + 1) - _entries.begin()) - 1;
            }
        }
        --_passes;
    }

    void Clear() noexcept {
        _entries.clear();
        _holes = 0;
        ++_moves;
    }

    std::size_t size() const noexcept { return _entries.size() - _holes; }

private:
    struct Entry {
        std::uint64_t serial;
        Component* component; // null: a hole
    };

    // The first entry whose serial is not less than `serial`.
    std::vector<Entry>::iterator Find(std::uint64_t serial) noexcept {
        return std::lower_bound(_entries.begin(), _entries.end(), serial,
                                [](const Entry& e, std::uint64_t s) { return e.serial < s; });
    }

    void CompactWhenSparse() noexcept {
        if (_passes > 0 || _holes == 0 || _holes * 4 < _entries.size()) return;
        std::erase_if(_entries, [](const Entry& e) { return e.component == nullptr; });
        _holes = 0;
        ++_moves;
    }

    std::vector<Entry> _entries;
    std::size_t _holes = 0;
    std::uint64_t _moves = 0; // changes whenever entries change places
    int _passes = 0;          // passes under way (a callback may run a frame of its own)
};

} // namespace engine
