/*
 * Picks arena opponents from the roster and rebuilds that roster from the import table. Both work
 * on the same list: the import replaces it in one step at its end, and a lookup returns a copy, so
 * an opponent already handed out keeps its values after a later import.
 */
#include "data/assets/BattleData.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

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
    // With 20 rows, ids 0 to 19 returned above and id 20 draws from indexes 14 to 19. With 4 rows,
    // max(-2, 0) starts the draw at 0.
    const int index = engine::Random::Range(std::max(count - 6, 0), count);
    return _npcFighterData[static_cast<std::size_t>(index)];
}

void BattleData::UpdateEnemyDatabase() {
    const auto table = _enemyImportReader != nullptr ? _enemyImportReader() : nullptr;
    if (!table) throw engine::NullReferenceException();
    std::vector<NPCFighterData> roster;
    roster.reserve(table->Enemies.size());
    for (const NPCFighterDataParameterUtility& row : table->Enemies) {
        NPCFighterData fighter;
        fighter.Name = row.name;
        fighter.Health = row.healthPoints;
        // The table's defense column becomes Armor; its id and speed columns are not carried over.
        fighter.Armor = row.defense;
        fighter.Attack = row.attack;
        fighter.AttackDuration = row.attackDuration;
        fighter.ProtectionDuration = row.protectionDuration;
        fighter.IdleDuration = row.idleDuration;
        fighter.Money = row.money;
        fighter.Exp = row.exp;
        fighter.WeaponModel = row.weaponModel;
        fighter.ShieldModel = row.shieldModel;
        fighter.HelmetModel = row.helmetModel;
        fighter.IdColor = row.IdColor;
        fighter.IdAvatar = row.IdAvatar;
        fighter.IsBoss = row.IsBoss;
        fighter.Archetype = Enumerators::NPCArchetype::Normal;
        roster.push_back(std::move(fighter));
    }
    // Reached only when every row has been converted, so an exception before this keeps the old
    // roster.
    _npcFighterData = std::move(roster);
}

} // namespace Data
