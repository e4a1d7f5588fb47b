/*
 * Answers gym price and limit lookups by scanning rows in stored order, so the first match wins;
 * the import refills those same rows in file order, without sorting them.
 */
#include "data/assets/GymBalanceData.h"

#include <utility>
#include <vector>

#include "engine/base/Errors.h"

namespace Data {

int GymBalance::GetCost(int currentBonus) const {
    for (const Balance& row : Balances) {
        // The comparison is strict: with limits 10 and 20, a bonus of 10 skips the first row and
        // takes the second row's cost.
        if (row.limit > currentBonus) return row.cost;
    }
    return MissingRow;
}

int GymBalance::GetLimit(int level) const {
    for (const Balance& row : Balances) {
        if (row.level == level) return row.limit;
    }
    return MissingRow;
}

int GymBalance::GetComingChange(int limit) const {
    for (const Balance& row : Balances) {
        if (row.limit > limit) return row.level;
    }
    return MissingRow;
}

void GymBalanceData::UpdateGymDatabase() {
    const auto table = _trainingImportReader != nullptr ? _trainingImportReader() : nullptr;
    if (!table) throw engine::NullReferenceException();
    std::vector<Balance> attack;
    std::vector<Balance> defense;
    std::vector<Balance> health;
    for (const GymBalanceDataParameterUtility& row : table->Training) {
        const Balance balance{row.level, row.price, row.bonus};
        if (row.type == "attack")
            attack.push_back(balance);
        else if (row.type == "defense")
            defense.push_back(balance);
        else if (row.type == "health")
            health.push_back(balance);
    }
    // Assigned only after the whole table is read, so an exception above leaves the old rows
    // intact. A type with no imported rows ends up empty, and its lookups then return MissingRow.
    Attack.Balances = std::move(attack);
    Defense.Balances = std::move(defense);
    Health.Balances = std::move(health);
}

} // namespace Data
