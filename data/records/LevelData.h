#pragma once
// The level record: which workbenches and gym apparatus have been bought, and what every
// storage point holds.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/Enumerators.h"
#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

// Saved row of one bench.
struct BenchDataJson {
    std::uint16_t idName = 0;    // the InteractiveObjectName number of the bench
    bool isActivation = false;   // the workbench has been bought
    std::uint16_t idProduct = 0; // kept and saved; no rule of the game reads it

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("idName", &BenchDataJson::idName),
                               engine::Field("isActivation", &BenchDataJson::isActivation),
                               engine::Field("idProduct", &BenchDataJson::idProduct));
    }
};

// Saved row of one storage point: one model id per stored object, in storage order (0 for
// objects without a model, such as material and coins).
struct ReceptacleDataJson {
    std::string id;
    std::vector<int> idMod;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("id", &ReceptacleDataJson::id),
                               engine::Field("idMod", &ReceptacleDataJson::idMod));
    }
    bool operator==(const ReceptacleDataJson&) const = default;
};

// Constant row of one bench: its zone time and storage capacities.
struct BenchDataScriptable {
    Enumerators::InteractiveObjectName name{};
    float timeZoneActivation = 0.0f;
    std::uint16_t receptacleVolumeForMaterials = 0;
    std::uint16_t receptacleVolumeForProducts = 0;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("name", &BenchDataScriptable::name),
                               engine::Field("timeZoneActivation", &BenchDataScriptable::timeZoneActivation),
                               engine::Field("receptacleVolumeForMaterials",
                                             &BenchDataScriptable::receptacleVolumeForMaterials),
                               engine::Field("receptacleVolumeForProducts",
                                             &BenchDataScriptable::receptacleVolumeForProducts));
    }
};

// Saved half, file "LevelDataJson".
class LevelDataJson : public SimpleData {
public:
    std::vector<BenchDataJson> BenchData;
    std::vector<ReceptacleDataJson> ReceptacleData;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("BenchData", &LevelDataJson::BenchData),
                               engine::Field("ReceptacleData", &LevelDataJson::ReceptacleData));
    }
};

// Constant half.
class LevelDataScriptable : public SimpleData {
public:
    std::vector<BenchDataScriptable> BenchData;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("BenchData", &LevelDataScriptable::BenchData));
    }
};

// Runtime bench: the saved state joined with the constant row of the same name.
struct BenchData {
    BenchData(const BenchDataJson& benchDataJson, const BenchDataScriptable& benchDataScriptable);

    Enumerators::InteractiveObjectName name{};
    bool isActivation = false;
    std::uint16_t idProduct = 0;
    float timeZoneActivation = 0.0f;
    std::uint16_t receptacleVolumeForMaterials = 0;
    std::uint16_t receptacleVolumeForProducts = 0;
};

// Runtime record, owned by the level controller.
class LevelData : public IData {
public:
    // One bench per constant bench row, in the constant order, joined with the first saved
    // row of the same name; saved rows that match no constant row are dropped. A constant
    // row without a saved row gives a bench not bought, with product 0. The storage rows
    // are copied from the saved half in their order.
    LevelData(const std::shared_ptr<SimpleData>& leveDataJson, const std::shared_ptr<SimpleData>& leveDataScriptable);

    std::string GetDataJson() const override;

    std::vector<BenchData> Benches;
    std::vector<ReceptacleDataJson> ReceptacleData;
};

template <>
struct DataInfo<LevelData> {
    using Json = LevelDataJson;
    using Scriptable = LevelDataScriptable;
};

template <>
struct DataName<LevelDataJson> : DataNameOf<DataName<LevelDataJson>> {
    static constexpr std::string_view Value = "LevelDataJson";
};

} // namespace Data
