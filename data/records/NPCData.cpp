/*
 * Copies the NPC record between its saved and constant halves and the flat runtime object, field
 * by field. The constructor reads both halves, while GetDataJson fills a fresh saved half and
 * serializes it. The two lists of saved fields must mirror each other, or a value is lost between
 * saving and loading.
 */
#include "data/records/NPCData.h"

namespace Data {

std::string NPCDataJson::FindValueOutOfRange() const {
    // Only a negative index is reported: -1 gives "IdNPC is -1", while 0 passes. The upper end
    // depends on the roster's size, which is not known here.
    if (IdNPC < 0) return "IdNPC is " + std::to_string(IdNPC);
    return {};
}

NPCData::NPCData(const std::shared_ptr<SimpleData>& npcDataJson, const std::shared_ptr<SimpleData>& npcDataScriptable) {
    const auto& saved = HalfCast<NPCDataJson>(npcDataJson);
    const auto& constant = HalfCast<NPCDataScriptable>(npcDataScriptable);

    // AttackSpeed belongs to this constant group, although the other attack values come from the
    // save.
    NPCTimeDoNothing = constant.NPCTimeDoNothing;
    NPCPoolSize = constant.NPCPoolSize;
    MinimumNumberNPCShop = constant.MinimumNumberNPCShop;
    ProductFlySpeed = constant.ProductFlySpeed;
    CoinFlySpeed = constant.CoinFlySpeed;
    PauseBetweenEjectionCoin = constant.PauseBetweenEjectionCoin;
    BossSize = constant.BossSize;
    AttackSpeed = constant.AttackSpeed;

    IdNPC = saved.IdNPC;
    Name = saved.Name;
    Health = saved.Health;
    Armor = saved.Armor;
    Attack = saved.Attack;
    AttackDuration = saved.AttackDuration;
    ProtectionDuration = saved.ProtectionDuration;
    IdleDuration = saved.IdleDuration;
    Money = saved.Money;
    Exp = saved.Exp;
    IdColor = saved.IdColor;
    IdAvatar = saved.IdAvatar;
    IsBoss = saved.IsBoss;
    WeaponModel = saved.WeaponModel;
    ShieldModel = saved.ShieldModel;
    HelmetModel = saved.HelmetModel;
    Archetype = saved.Archetype;
}

std::string NPCData::GetDataJson() const {
    // Constant tuning has no place in this object, so run-time changes to it are not saved.
    NPCDataJson saved;
    saved.IdNPC = IdNPC;
    saved.Name = Name;
    saved.Health = Health;
    saved.Armor = Armor;
    saved.Attack = Attack;
    saved.AttackDuration = AttackDuration;
    saved.ProtectionDuration = ProtectionDuration;
    saved.IdleDuration = IdleDuration;
    saved.Money = Money;
    saved.Exp = Exp;
    saved.IdColor = IdColor;
    saved.IdAvatar = IdAvatar;
    saved.IsBoss = IsBoss;
    saved.WeaponModel = WeaponModel;
    saved.ShieldModel = ShieldModel;
    saved.HelmetModel = HelmetModel;
    saved.Archetype = Archetype;
    return engine::Serialize(saved);
}

} // namespace Data
