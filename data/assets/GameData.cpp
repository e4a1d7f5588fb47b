/*
 * Finds a fame level's row by linear search and builds the asset from JSON.
 */
#include "data/assets/GameData.h"

#include "engine/base/Errors.h"

namespace Data {

PlayerUpgrade GameData::GetPlayerUpgrade(int level) const {
    for (const PlayerUpgrade& row : _playerUpgrades) {
        if (row.Level == level) return row;
    }
    if (_playerUpgrades.empty()) throw engine::InvalidOperationException("Sequence contains no elements");
    // With rows 1 to 3, level 9 gets row 3, and so does level 0.
    return _playerUpgrades.back();
}

GameData GameData::FromJson(const engine::JsonValue& json) {
    GameData asset;
    engine::FromJson(json, asset);
    return asset;
}

} // namespace Data
