#pragma once
// Key "BattleData": the arena's tuning and the opponent roster, and the import of the roster
// from the designers' "EnemyData" table.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/Enumerators.h"
#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

// One arena opponent; each field means what the NPC record's field of that name means.
struct NPCFighterData {
    std::string Name;
    float Health = 0.0f;
    float Armor = 0.0f;
    float Attack = 0.0f;
    float AttackDuration = 0.0f;
    float ProtectionDuration = 0.0f;
    float IdleDuration = 0.0f;
    int Money = 0;
    int Exp = 0;
    int WeaponModel = 0;
    int ShieldModel = 0;
    int HelmetModel = 0;
    int IdColor = 0;
    int IdAvatar = 0;
    bool IsBoss = false;
    Enumerators::NPCArchetype Archetype{};

    static constexpr auto Fields() {
        using T = NPCFighterData;
        return std::make_tuple(engine::Field("Name", &T::Name), engine::Field("Health", &T::Health),
                               engine::Field("Armor", &T::Armor), engine::Field("Attack", &T::Attack),
                               engine::Field("AttackDuration", &T::AttackDuration),
                               engine::Field("ProtectionDuration", &T::ProtectionDuration),
                               engine::Field("IdleDuration", &T::IdleDuration), engine::Field("Money", &T::Money),
                               engine::Field("Exp", &T::Exp), engine::Field("WeaponModel", &T::WeaponModel),
                               engine::Field("ShieldModel", &T::ShieldModel),
                               engine::Field("HelmetModel", &T::HelmetModel), engine::Field("IdColor", &T::IdColor),
                               engine::Field("IdAvatar", &T::IdAvatar), engine::Field("IsBoss", &T::IsBoss),
                               engine::Field("Archetype", &T::Archetype));
    }
    bool operator==(const NPCFighterData&) const = default;
};

// One row of the "EnemyData" import table.
struct NPCFighterDataParameterUtility {
    int id = 0;
    std::string name;
    float healthPoints = 0.0f;
    float attack = 0.0f;
    float defense = 0.0f;
    float speed = 0.0f;
    float attackDuration = 0.0f;
    float protectionDuration = 0.0f;
    float idleDuration = 0.0f;
    int money = 0;
    int exp = 0;
    int weaponModel = 0;
    int shieldModel = 0;
    int helmetModel = 0;
    int IdColor = 0;
    int IdAvatar = 0;
    bool IsBoss = false;

    static constexpr auto Fields() {
        using T = NPCFighterDataParameterUtility;
        return std::make_tuple(engine::Field("id", &T::id), engine::Field("name", &T::name),
                               engine::Field("healthPoints", &T::healthPoints), engine::Field("attack", &T::attack),
                               engine::Field("defense", &T::defense), engine::Field("speed", &T::speed),
                               engine::Field("attackDuration", &T::attackDuration),
                               engine::Field("protectionDuration", &T::protectionDuration),
                               engine::Field("idleDuration", &T::idleDuration), engine::Field("money", &T::money),
                               engine::Field("exp", &T::exp), engine::Field("weaponModel", &T::weaponModel),
                               engine::Field("shieldModel", &T::shieldModel),
                               engine::Field("helmetModel", &T::helmetModel), engine::Field("IdColor", &T::IdColor),
                               engine::Field("IdAvatar", &T::IdAvatar), engine::Field("IsBoss", &T::IsBoss));
    }
};

// The root of the "EnemyData" import table.
struct NPCFighterDataUtility {
    std::vector<NPCFighterDataParameterUtility> Enemies;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Enemies", &NPCFighterDataUtility::Enemies));
    }
};

template <>
struct DataName<NPCFighterDataUtility> : DataNameOf<DataName<NPCFighterDataUtility>> {
    static constexpr std::string_view Value = "EnemyData";
};

class BattleData : public ConfigurationAsset {
public:
    float MarkerMovementTime = 0.0f;    // seconds before the opponent's first decision in the first duel
    int RepetitionFighterStatesMax = 0; // cap on repeating one action in a row (never 1)
    float CooldownAttack = 0.0f;        // seconds of the attack button's cooldown
    float CooldownProtection = 0.0f;    // seconds of the protection button's cooldown
    float CooldownDodge = 0.0f;         // seconds of both dodge buttons' cooldown

    const std::vector<NPCFighterData>& npcFighterData() const { return _npcFighterData; }
    // The roster's length.
    int MaxNumberOpponent() const { return static_cast<int>(_npcFighterData.size()); }

    // The row at index `id` while it is within the roster; past the roster, a row drawn with
    // equal chances among the last six (among all rows of a shorter roster) from the shared
    // random source. A negative id is an ArgumentOutOfRangeException "id", an empty roster
    // an InvalidOperationException.
    NPCFighterData GetNPCFighterData(int id) const;

    // Replaces the roster by the rows of the "EnemyData" file in the data directory, in file
    // order, each with the Normal archetype. A missing file is a NullReferenceException and a
    // damaged one the data manager's read error; the roster is then left as it was.
    // The file is read by the reader the game's tables install (the data manager's
    // LoadJsonOrNull); with none installed there is no file.
    void UpdateEnemyDatabase();
    using EnemyImportReader = std::shared_ptr<NPCFighterDataUtility> (*)();
    static void SetEnemyImportReader(EnemyImportReader reader) noexcept { _enemyImportReader = reader; }

    static BattleData FromJson(const engine::JsonValue& json) {
        BattleData asset;
        engine::FromJson(json, asset);
        return asset;
    }

    static constexpr auto Fields() {
        using T = BattleData;
        return std::make_tuple(engine::Field("MarkerMovementTime", &T::MarkerMovementTime),
                               engine::Field("RepetitionFighterStatesMax", &T::RepetitionFighterStatesMax),
                               engine::Field("CooldownAttack", &T::CooldownAttack),
                               engine::Field("CooldownProtection", &T::CooldownProtection),
                               engine::Field("CooldownDodge", &T::CooldownDodge),
                               engine::Field("_npcFighterData", &T::_npcFighterData));
    }

private:
    static inline EnemyImportReader _enemyImportReader = nullptr;
    std::vector<NPCFighterData> _npcFighterData;
};

} // namespace Data
