/*
 * Fills the catalogue it is given with one entry per configuration key.
 * RegisterConfigurationAssets names each key beside its C++ type, and the Register template takes
 * the parser from that type, so the two cannot drift apart.
 */
#include "data/assets/ConfigurationAssetKeys.h"

#include <string>

#include "data/assets/BattleData.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/ColorNPC.h"
#include "data/assets/EquipmentCharacteristicsData.h"
#include "data/assets/GameData.h"
#include "data/assets/GymBalanceData.h"
#include "data/assets/PoolData.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "data/assets/UIData.h"
#include "engine/resources/ResourceCatalogue.h"

namespace Data {

namespace {

// T needs a static FromJson taking a JsonValue; a type without one fails to compile.
template <class T>
void Register(engine::ResourceCatalogue& catalogue, std::string_view key) {
    // The string is built explicitly because a string_view does not convert to std::string
    // implicitly.
    catalogue.RegisterAsset<T>(std::string(key), {}, engine::AssetParser<T>(&T::FromJson));
}

} // namespace

// A new asset needs a line here and an entry in LoadOrder; neither list is derived from the other.
void RegisterConfigurationAssets(engine::ResourceCatalogue& catalogue) {
    Register<CharacteristicDataStanding>(catalogue, AssetKeys::CharacteristicDataStanding);
    Register<CharacteristicDataStarting>(catalogue, AssetKeys::CharacteristicDataStarting);
    Register<ProductCharacteristicsData>(catalogue, AssetKeys::ProductCharacteristics);
    Register<EquipmentCharacteristicsData>(catalogue, AssetKeys::EquipmentCharacteristicsData);
    Register<GameData>(catalogue, AssetKeys::GameData);
    Register<UIData>(catalogue, AssetKeys::UIData);
    Register<PoolData>(catalogue, AssetKeys::PoolData);
    Register<BattleData>(catalogue, AssetKeys::BattleData);
    Register<GymBalanceData>(catalogue, AssetKeys::GymBalanceData);
    Register<ColorNPC>(catalogue, AssetKeys::ColorNPC);
}

} // namespace Data
