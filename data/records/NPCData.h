#pragma once
// The NPC record: the customers' tuning and the current arena opponent (its roster index and
// a copy of its roster row).

#include <memory>
#include <string>
#include <tuple>

#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

// The saved fields (the current opponent), in the key order of the file "NPCDataJson". The
// saved half and the runtime record both hold them, so the record copies them in one
// assignment each way.
struct NPCSavedFields {
    // Starts at 0, which FindValueOutOfRange accepts; negative values are the ones it reports.
    int IdNPC = 0;
    std::string Name;
    float Health = 0.0f;
    float Armor = 0.0f;
    float Attack = 0.0f;
    float AttackDuration = 0.0f;
    float ProtectionDuration = 0.0f;
    float IdleDuration = 0.0f;
    int Money = 0;
    int Exp = 0;
    int IdColor = 0;
    int IdAvatar = 0;
    bool IsBoss = false;
    int WeaponModel = 0;
    int ShieldModel = 0;
    int HelmetModel = 0;
    int Archetype = 0; // an NPCArchetype as its number

    static constexpr auto Fields() {
        using T = NPCSavedFields;
        return std::make_tuple(engine::Field("IdNPC", &T::IdNPC), engine::Field("Name", &T::Name),
                               engine::Field("Health", &T::Health), engine::Field("Armor", &T::Armor),
                               engine::Field("Attack", &T::Attack), engine::Field("AttackDuration", &T::AttackDuration),
                               engine::Field("ProtectionDuration", &T::ProtectionDuration),
                               engine::Field("IdleDuration", &T::IdleDuration), engine::Field("Money", &T::Money),
                               engine::Field("Exp", &T::Exp), engine::Field("IdColor", &T::IdColor),
                               engine::Field("IdAvatar", &T::IdAvatar), engine::Field("IsBoss", &T::IsBoss),
                               engine::Field("WeaponModel", &T::WeaponModel),
                               engine::Field("ShieldModel", &T::ShieldModel),
                               engine::Field("HelmetModel", &T::HelmetModel),
                               engine::Field("Archetype", &T::Archetype));
    }
};

// The constant fields (the customers' tuning).
struct NPCConstantFields {
    // These zeros only hold until the half is filled; the NPCData constructor copies whatever is
    // here without checking it.
    float NPCTimeDoNothing = 0.0f;
    float AttackSpeed = 0.0f;
    int NPCPoolSize = 0;
    float BossSize = 0.0f;
    int MinimumNumberNPCShop = 0;
    float ProductFlySpeed = 0.0f;
    float CoinFlySpeed = 0.0f;
    float PauseBetweenEjectionCoin = 0.0f;

    static constexpr auto Fields() {
        using T = NPCConstantFields;
        return std::make_tuple(engine::Field("NPCTimeDoNothing", &T::NPCTimeDoNothing),
                               engine::Field("AttackSpeed", &T::AttackSpeed),
                               engine::Field("NPCPoolSize", &T::NPCPoolSize), engine::Field("BossSize", &T::BossSize),
                               engine::Field("MinimumNumberNPCShop", &T::MinimumNumberNPCShop),
                               engine::Field("ProductFlySpeed", &T::ProductFlySpeed),
                               engine::Field("CoinFlySpeed", &T::CoinFlySpeed),
                               engine::Field("PauseBetweenEjectionCoin", &T::PauseBetweenEjectionCoin));
    }
};

// Saved half, file "NPCDataJson".
class NPCDataJson : public SimpleData, public NPCSavedFields {
public:
    // A value that would break the game when the record is built from a saved file (the
    // roster is indexed by IdNPC), described for the log; empty when there is none.
    std::string FindValueOutOfRange() const;
};

// Constant half.
class NPCDataScriptable : public SimpleData, public NPCConstantFields {};

// Runtime record, owned by the NPC controller.
class NPCData : public IData, public NPCConstantFields, public NPCSavedFields {
public:
    // Both parameters have the same type, so the compiler does not notice swapped arguments: the
    // saved half goes first, the constant half second.
    NPCData(const std::shared_ptr<SimpleData>& npcDataJson, const std::shared_ptr<SimpleData>& npcDataScriptable);

    // Serializes the present values of the saved fields only, in the shape of NPCDataJson.
    std::string GetDataJson() const override;
};

// Lets templates find both halves from the runtime type at compile time.
template <>
struct DataInfo<NPCData> {
    using Json = NPCDataJson;
    using Scriptable = NPCDataScriptable;
};

// The specialization hands itself to its base as a template argument, which lets the base use the
// Value defined below.
template <>
struct DataName<NPCDataJson> : DataNameOf<DataName<NPCDataJson>> {
    static constexpr std::string_view Value = "NPCDataJson";
};

} // namespace Data
