/*
 * Builds the runtime player record from its two halves and writes the changeable part back as save
 * text. The constructor copies tuning from the constant half and progress from the saved half;
 * GetDataJson reverses only the second group. A field missing from either saved list would fall
 * back to its default after a save and a load.
 */
#include "data/records/PlayerData.h"

namespace Data {

PlayerData::PlayerData(const std::shared_ptr<SimpleData>& playerDataJson,
                       const std::shared_ptr<SimpleData>& playerDataScriptable) {
    const auto& saved = HalfCast<PlayerDataJson>(playerDataJson);
    const auto& constant = HalfCast<PlayerDataScriptable>(playerDataScriptable);

    // Taken from the constant half each time a record is built, so new tuning also reaches players
    // with an existing save.
    PlayerMovementSpeed = constant.PlayerMovementSpeed;
    SpeedMovementReceptacleObject = constant.SpeedMovementReceptacleObject;
    PauseBetweenEjectionReceptacleObject = constant.PauseBetweenEjectionReceptacleObject;
    FlightCurvatureReceptacleObject = constant.FlightCurvatureReceptacleObject;
    AccelerationsProductionAClick = constant.AccelerationsProductionAClick;
    NPCStunTime = constant.NPCStunTime;
    FactorHealthShield = constant.FactorHealthShield;

    // Copied as stored, with no range check or clamping at this point.
    PlayerBackpackSize = saved.PlayerBackpackSize;
    PlayerCurrentCoin = saved.PlayerCurrentCoin;
    FameLevel = saved.FameLevel;
    NumberNextFameLevel = saved.NumberNextFameLevel;
    Health = saved.Health;
    AddedHealth = saved.AddedHealth;
    Attack = saved.Attack;
    Defense = saved.Defense;
    IdModelShield = saved.IdModelShield;
    IdModelSword = saved.IdModelSword;
    AttackSpeed = saved.AttackSpeed;
    PauseBeforeAttack = saved.PauseBeforeAttack;
    ProtectionTime = saved.ProtectionTime;
    DodgeTime = saved.DodgeTime;
}

std::string PlayerData::GetDataJson() const {
    PlayerDataJson saved;
    // The order of these assignments does not matter: the Fields list of PlayerDataJson sets the
    // key order of the file.
    saved.PlayerBackpackSize = PlayerBackpackSize;
    saved.PlayerCurrentCoin = PlayerCurrentCoin;
    saved.FameLevel = FameLevel;
    saved.NumberNextFameLevel = NumberNextFameLevel;
    saved.Health = Health;
    saved.AddedHealth = AddedHealth;
    saved.Attack = Attack;
    saved.Defense = Defense;
    saved.AttackSpeed = AttackSpeed;
    saved.PauseBeforeAttack = PauseBeforeAttack;
    saved.ProtectionTime = ProtectionTime;
    saved.DodgeTime = DodgeTime;
    saved.IdModelShield = IdModelShield;
    saved.IdModelSword = IdModelSword;
    return engine::Serialize(saved);
}

} // namespace Data
