/*
 * Picks a product row by level or by model id. Both lookups first go through ListOf, which turns
 * the product type into one of the two lists and rejects other types, so that check comes before
 * any search.
 */
#include "data/assets/ProductCharacteristicsData.h"

#include <cstddef>

#include "engine/base/Errors.h"

namespace Data {

const std::vector<ProductCharacteristics>&
ProductCharacteristicsData::ListOf(Enumerators::ReceptacleObjectType productType) const {
    switch (productType) {
    case Enumerators::ReceptacleObjectType::Shield:
        return Shield;
    case Enumerators::ReceptacleObjectType::Sword:
        return Sword;
    default:
        throw engine::ArgumentOutOfRangeException(
            "productType", "Specified argument was out of the range of valid values. Actual value was " +
                               Enumerators::ToString(productType) + ".");
    }
}

ProductCharacteristics
ProductCharacteristicsData::GetProductByLevel(int level, Enumerators::ReceptacleObjectType productType) const {
    const auto& list = ListOf(productType);
    if (list.empty()) throw engine::InvalidOperationException("Sequence contains no elements");
    for (const ProductCharacteristics& row : list) {
        if (row.level == level) return row;
    }
    // Starts at 1 so that i - 1 is valid. With levels 1, 3 and 6, level 4 stops at 6 and returns
    // row 3; level 0 finds no such pair and falls through to row 6.
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].level > level && list[i - 1].level < level) return list[i - 1];
    }
    return list.back();
}

ProductCharacteristics ProductCharacteristicsData::GetProductById(int id,
                                                                  Enumerators::ReceptacleObjectType productType) const {
    for (const ProductCharacteristics& row : ListOf(productType)) {
        if (row.idMod == id) return row;
    }
    // An empty list ends here too, as the loop then never runs.
    throw engine::InvalidOperationException("Sequence contains no matching element");
}

} // namespace Data
