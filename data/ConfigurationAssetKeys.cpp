/*
 * Tells a resource catalogue how to build each configuration asset from JSON. One template pairs a
 * key with a type's FromJson, and the single public function applies it to ten types, the two
 * holders of record halves among them.
 */
#include "data/ConfigurationAssetKeys.h"

#include <string>

#include "data/BattleData.h"
#include "data/CharacteristicData.h"
#include "data/ColorNPC.h"
#include "data/EquipmentCharacteristicsData.h"
#include "data/GameData.h"
#include "data/GymBalanceData.h"
#include "data/PoolData.h"
#include "data/ProductCharacteristicsData.h"
#include "data/UIData.h"
#include "engine/resources/ResourceCatalogue.h"

namespace Data {

namespace {

// T has to offer a static FromJson that fits engine::AssetParser<T>; a type without one fails to
// compile. The key arrives as a view and is copied into a string for the catalogue.
template <class T>
void Register(engine::ResourceCatalogue& catalogue, std::string_view key) {
    catalogue.RegisterAsset<T>(std::string(key), {}, engine::AssetParser<T>(&T::FromJson));
}

} // namespace

// Type and key on a line must belong together: the compiler cannot check the pair, and a mismatch
// would register the wrong parser for that key.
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
