#pragma once
// Key "EquipmentCharacteristicsData": the swords and shields the player wears. The starting
// sword and shield are model 0 with catalogue rows of id 0; every forged product has a
// non-zero model id. A model id without a catalogue row is equipped with no power and logged.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

struct EquipmentCharacteristics {
    std::string name;        // not used by the game
    std::uint16_t idMod = 0; // model id, the key of the player's saved IdModelSword and IdModelShield
    float power = 0.0f;      // a sword's power adds to the damage, a shield's to the armour
    std::uint16_t level = 0; // not used by the game

    static constexpr auto Fields() {
        using T = EquipmentCharacteristics;
        return std::make_tuple(engine::Field("name", &T::name), engine::Field("idMod", &T::idMod),
                               engine::Field("power", &T::power), engine::Field("level", &T::level));
    }
    bool operator==(const EquipmentCharacteristics&) const = default;
};

class EquipmentCharacteristicsData : public ConfigurationAsset {
public:
    std::vector<EquipmentCharacteristics> Sword;
    std::vector<EquipmentCharacteristics> Shield;

    // The first row of that model id, or nothing.
    std::optional<EquipmentCharacteristics> GetEquipmentSword(std::uint16_t id) const { return Find(Sword, id); }
    std::optional<EquipmentCharacteristics> GetEquipmentShield(std::uint16_t id) const { return Find(Shield, id); }

    static EquipmentCharacteristicsData FromJson(const engine::JsonValue& json) {
        EquipmentCharacteristicsData asset;
        engine::FromJson(json, asset);
        return asset;
    }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Sword", &EquipmentCharacteristicsData::Sword),
                               engine::Field("Shield", &EquipmentCharacteristicsData::Shield));
    }

private:
    static std::optional<EquipmentCharacteristics> Find(const std::vector<EquipmentCharacteristics>& list,
                                                        std::uint16_t id) {
        for (const EquipmentCharacteristics& row : list) {
            if (row.idMod == id) return row;
        }
        return std::nullopt;
    }
};

} // namespace Data
