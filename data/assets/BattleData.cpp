/*
 * Picks an arena opponent from the roster: the row at the id while there is one, otherwise a
 * random row near the end.
 */
#include "data/assets/BattleData.h"

#include <algorithm>
#include <cstddef>

#include "engine/base/Errors.h"
#include "engine/base/Random.h"

namespace Data {

NPCFighterData BattleData::GetNPCFighterData(int id) const {
    if (id < 0) {
        throw engine::ArgumentOutOfRangeException("id", "Specified argument was out of the range of valid values. "
                                                        "Actual value was " +
                                                            std::to_string(id) + ".");
    }
    if (_npcFighterData.empty()) throw engine::InvalidOperationException("The opponent roster is empty");
    const int count = MaxNumberOpponent();
    if (id <= count - 1) return _npcFighterData[static_cast<std::size_t>(id)];
    // The max keeps the lower bound from going negative: 10 rows give indexes 4 to 9, while 3 rows
    // give 0 to 2.
    const int index = engine::Random::Range(std::max(count - 6, 0), count);
    return _npcFighterData[static_cast<std::size_t>(index)];
}

} // namespace Data
