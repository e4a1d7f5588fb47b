#pragma once
// The player record: the saved state of the player (coins, fame, bought characteristics,
// equipment) joined with constant tuning (movement, flights, production, stun, shield).

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

// The saved fields, in the key order of the file "PlayerDataJson". The saved half and the
// runtime record both hold them, so the record copies them in one assignment each way.
struct PlayerSavedFields {
    // The zeros are the values of an unfilled half, not the starting values of a new player.
    int PlayerBackpackSize = 0;
    int PlayerCurrentCoin = 0;
    int FameLevel = 0;
    int NumberNextFameLevel = 0;
    float Health = 0.0f;
    int AddedHealth = 0;
    int Attack = 0;
    int Defense = 0;
    float AttackSpeed = 0.0f;
    float PauseBeforeAttack = 0.0f;
    float ProtectionTime = 0.0f;
    float DodgeTime = 0.0f;
    // Sixteen bits wide here and in the runtime record, so a model id must lie within 0 to 65535.
    // Widening one side alone would cut larger ids short when they are copied.
    std::uint16_t IdModelShield = 0;
    std::uint16_t IdModelSword = 0;

    static constexpr auto Fields() {
        using T = PlayerSavedFields;
        return std::make_tuple(engine::Field("PlayerBackpackSize", &T::PlayerBackpackSize),
                               engine::Field("PlayerCurrentCoin", &T::PlayerCurrentCoin),
                               engine::Field("FameLevel", &T::FameLevel),
                               engine::Field("NumberNextFameLevel", &T::NumberNextFameLevel),
                               engine::Field("Health", &T::Health), engine::Field("AddedHealth", &T::AddedHealth),
                               engine::Field("Attack", &T::Attack), engine::Field("Defense", &T::Defense),
                               engine::Field("AttackSpeed", &T::AttackSpeed),
                               engine::Field("PauseBeforeAttack", &T::PauseBeforeAttack),
                               engine::Field("ProtectionTime", &T::ProtectionTime),
                               engine::Field("DodgeTime", &T::DodgeTime),
                               engine::Field("IdModelShield", &T::IdModelShield),
                               engine::Field("IdModelSword", &T::IdModelSword));
    }
};

// The constant fields (movement, flights, production, stun, shield).
struct PlayerConstantFields {
    // Read when a PlayerData is built and not written back by it.
    float PlayerMovementSpeed = 0.0f;
    float SpeedMovementReceptacleObject = 0.0f;
    float PauseBetweenEjectionReceptacleObject = 0.0f;
    float FlightCurvatureReceptacleObject = 0.0f;
    float AccelerationsProductionAClick = 0.0f;
    float NPCStunTime = 0.0f;
    int FactorHealthShield = 0;

    static constexpr auto Fields() {
        using T = PlayerConstantFields;
        return std::make_tuple(engine::Field("PlayerMovementSpeed", &T::PlayerMovementSpeed),
                               engine::Field("SpeedMovementReceptacleObject", &T::SpeedMovementReceptacleObject),
                               engine::Field("PauseBetweenEjectionReceptacleObject",
                                             &T::PauseBetweenEjectionReceptacleObject),
                               engine::Field("FlightCurvatureReceptacleObject", &T::FlightCurvatureReceptacleObject),
                               engine::Field("AccelerationsProductionAClick", &T::AccelerationsProductionAClick),
                               engine::Field("NPCStunTime", &T::NPCStunTime),
                               engine::Field("FactorHealthShield", &T::FactorHealthShield));
    }
};

// Saved half, file "PlayerDataJson".
class PlayerDataJson : public SimpleData, public PlayerSavedFields {};

// Constant half.
class PlayerDataScriptable : public SimpleData, public PlayerConstantFields {};

// Runtime record, owned by the player controller, which changes it in place.
class PlayerData : public IData, public PlayerConstantFields, public PlayerSavedFields {
public:
    // The saved half first, the constant half second (see HalfCast for the errors).
    PlayerData(const std::shared_ptr<SimpleData>& playerDataJson,
               const std::shared_ptr<SimpleData>& playerDataScriptable);

    // Takes a snapshot of the saved fields as they stand at the call; later changes to the record
    // need another call to be stored.
    std::string GetDataJson() const override;
};

// Names the halves that belong to PlayerData. They must be the same types that its constructor
// casts to.
template <>
struct DataInfo<PlayerData> {
    using Json = PlayerDataJson;
    using Scriptable = PlayerDataScriptable;
};

template <>
struct DataName<PlayerDataJson> : DataNameOf<DataName<PlayerDataJson>> {
    // Names the saved half independently of the C++ class name, so renaming the class does not by
    // itself change the name used for the file.
    static constexpr std::string_view Value = "PlayerDataJson";
};

} // namespace Data
