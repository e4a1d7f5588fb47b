/*
 * Scans a characteristic's rows in file order, so the order of the rows decides which one answers.
 */
#include "data/assets/GymBalanceData.h"

#include "engine/base/Errors.h"

namespace Data {

int GymBalance::GetCost(int currentBonus) const {
    for (const Balance& row : Balances) {
        // Strictly greater: with limits 10 and 20, a bonus of 10 takes the second row's cost.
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

} // namespace Data
