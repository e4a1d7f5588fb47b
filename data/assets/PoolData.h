#pragma once
// Key "PoolData": the object pools, one row per pooled resource key.

#include <string>
#include <tuple>
#include <vector>

#include "common/Enumerators.h"
#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

struct PoolObj {
    std::string TypePoolItem;                        // the wrapper class, by its full name ("General.QuickMessageItem")
    Enumerators::NamePrefabAddressable NamePrefab{}; // the pool's key and the template's resource key
    int Count = 0;                                   // objects made when the pools are filled
    std::string NameSection;                         // the holder section "[NameSection]" under "[Pool]"
    int MinimalAmount = 0;                           // a take leaving this many or fewer starts a top-up
    int CreateAdditional = 0;                        // objects made by one top-up

    static constexpr auto Fields() {
        using T = PoolObj;
        return std::make_tuple(engine::Field("TypePoolItem", &T::TypePoolItem),
                               engine::Field("NamePrefab", &T::NamePrefab), engine::Field("Count", &T::Count),
                               engine::Field("NameSection", &T::NameSection),
                               engine::Field("MinimalAmount", &T::MinimalAmount),
                               engine::Field("CreateAdditional", &T::CreateAdditional));
    }
    bool operator==(const PoolObj&) const = default;
};

class PoolData : public ConfigurationAsset {
public:
    std::vector<PoolObj> PoolObjs;

    // The first row of that key; a row with every field empty or zero when none. The row is
    // the asset's own (a pool's take reads it without copying its strings).
    const PoolObj& GetDataByName(Enumerators::NamePrefabAddressable namePrefab) const {
        for (const PoolObj& row : PoolObjs) {
            if (row.NamePrefab == namePrefab) return row;
        }
        static const PoolObj none{};
        return none;
    }

    static PoolData FromJson(const engine::JsonValue& json) {
        PoolData asset;
        engine::FromJson(json, asset);
        return asset;
    }

    static constexpr auto Fields() { return std::make_tuple(engine::Field("PoolObjs", &PoolData::PoolObjs)); }
};

} // namespace Data
