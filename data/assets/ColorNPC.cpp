/*
 * Searches the loaded rows in order for a colour and draws a material by random index, both
 * returning copies.
 */
#include "data/assets/ColorNPC.h"

#include <cstddef>

#include "engine/base/Errors.h"
#include "engine/base/Random.h"

namespace Data {

engine::Color ColorNPC::GetColorById(int id) const {
    for (const ColorType& row : _colors) {
        if (row.id == id) return row.color;
    }
    if (_colors.empty()) throw engine::InvalidOperationException("The colour table is empty");
    return _colors.front().color;
}

Material ColorNPC::GetRandomMaterialPresenter() const {
    if (_materials.empty()) throw engine::InvalidOperationException("The material list is empty");
    // The upper bound passed is the size itself: three materials give Range(0, 3), for indices 0
    // to 2.
    const int index = engine::Random::Range(0, static_cast<int>(_materials.size()));
    return _materials[static_cast<std::size_t>(index)];
}

} // namespace Data
