#pragma once
// Key "ProductCharacteristics": the swords and shields that workbenches make and customers
// buy.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "common/Enumerators.h"
#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

struct ProductCharacteristics {
    std::string name;                            // a designer's label
    std::uint16_t idMod = 0;                     // model id: the model shown, and what storage saves record
    Enumerators::NamePrefabAddressable prefab{}; // not used by the game
    int price = 0;                               // coins a customer pays for it
    std::uint16_t level = 0;                     // the fame level at which workbenches make it

    static constexpr auto Fields() {
        using T = ProductCharacteristics;
        return std::make_tuple(engine::Field("name", &T::name), engine::Field("idMod", &T::idMod),
                               engine::Field("prefab", &T::prefab), engine::Field("price", &T::price),
                               engine::Field("level", &T::level));
    }
    bool operator==(const ProductCharacteristics&) const = default;
};

class ProductCharacteristicsData : public ConfigurationAsset {
public:
    std::vector<ProductCharacteristics> Sword;
    std::vector<ProductCharacteristics> Shield;

    // The row a workbench makes at a fame level: the row of that level, else the highest
    // row below it (for a list sorted by rising level), else the last row, which is also
    // the answer for a level below the first row. `productType` must be Sword or Shield
    // (else ArgumentOutOfRangeException "productType"); an empty list is an
    // InvalidOperationException.
    ProductCharacteristics GetProductByLevel(int level, Enumerators::ReceptacleObjectType productType) const;

    // The first row of that model id; InvalidOperationException when there is none.
    ProductCharacteristics GetProductById(int id, Enumerators::ReceptacleObjectType productType) const;

    static ProductCharacteristicsData FromJson(const engine::JsonValue& json) {
        ProductCharacteristicsData asset;
        engine::FromJson(json, asset);
        return asset;
    }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Sword", &ProductCharacteristicsData::Sword),
                               engine::Field("Shield", &ProductCharacteristicsData::Shield));
    }

private:
    const std::vector<ProductCharacteristics>& ListOf(Enumerators::ReceptacleObjectType productType) const;
};

} // namespace Data
