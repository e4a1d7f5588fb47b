// The designers' imports of the opponent roster and the gym tables: each replaces an
// asset's rows by those of an import file in the data directory, which the data manager
// reads (GameDataManager::LoadJsonOrNull). They are members of the assets but live here, with
// the service that reads the files, because data/ includes nothing of core/ but the common
// enumerations.

#include <utility>
#include <vector>

#include "core/services/GameDataManager.h"
#include "data/assets/BattleData.h"
#include "data/assets/GymBalanceData.h"
#include "engine/base/Errors.h"

namespace Data {

void BattleData::UpdateEnemyDatabase() {
    const auto table = Managers::GameDataManager::LoadJsonOrNull<NPCFighterDataUtility>();
    if (!table) throw engine::NullReferenceException();
    std::vector<NPCFighterData> roster;
    roster.reserve(table->Enemies.size());
    for (const NPCFighterDataParameterUtility& row : table->Enemies) {
        NPCFighterData fighter;
        fighter.Name = row.name;
        fighter.Health = row.healthPoints;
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
    _npcFighterData = std::move(roster);
}

void GymBalanceData::UpdateGymDatabase() {
    const auto table = Managers::GameDataManager::LoadJsonOrNull<GymBalanceDataUtility>();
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
    Attack.Balances = std::move(attack);
    Defense.Balances = std::move(defense);
    Health.Balances = std::move(health);
}

} // namespace Data
