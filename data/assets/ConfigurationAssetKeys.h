#pragma once
// The resource keys of the ten configuration assets, in the order the data manager loads
// them, and their registration in the resource catalogue: one place that pairs each key
// with its asset type and its parser, for the game and the tests alike.

#include <array>
#include <string_view>

namespace engine {
class ResourceCatalogue;
}

namespace Data {

namespace AssetKeys {
inline constexpr std::string_view CharacteristicDataStanding = "CharacteristicDataStanding";
inline constexpr std::string_view CharacteristicDataStarting = "CharacteristicDataStarting";
// The one key that differs from its type's name (ProductCharacteristicsData).
inline constexpr std::string_view ProductCharacteristics = "ProductCharacteristics";
inline constexpr std::string_view EquipmentCharacteristicsData = "EquipmentCharacteristicsData";
inline constexpr std::string_view GameData = "GameData";
inline constexpr std::string_view UIData = "UIData";
inline constexpr std::string_view PoolData = "PoolData";
inline constexpr std::string_view BattleData = "BattleData";
inline constexpr std::string_view GymBalanceData = "GymBalanceData";
inline constexpr std::string_view ColorNPC = "ColorNPC";

// All ten, in load order.
inline constexpr std::array<std::string_view, 10> LoadOrder = {CharacteristicDataStanding,
                                                               CharacteristicDataStarting,
                                                               ProductCharacteristics,
                                                               EquipmentCharacteristicsData,
                                                               GameData,
                                                               UIData,
                                                               PoolData,
                                                               BattleData,
                                                               GymBalanceData,
                                                               ColorNPC};
} // namespace AssetKeys

// Registers the ten keys, each with its asset type, its file (the key + ".json" under the
// catalogue's asset root) and its parser.
void RegisterConfigurationAssets(engine::ResourceCatalogue& catalogue);

} // namespace Data
