/*
 * Joins the saved and constant halves of the level record into runtime benches, and turns that
 * runtime state back into save text. The constructor walks the constant rows and looks up a saved
 * row for each by its number, so the constant half decides which benches exist. GetDataJson writes
 * back only the saved fields of each bench; the tuning is taken afresh from the constant half
 * whenever a record is built.
 */
#include "data/records/LevelData.h"

namespace Data {

BenchData::BenchData(const BenchDataJson& benchDataJson, const BenchDataScriptable& benchDataScriptable)
    : name(benchDataScriptable.name), isActivation(benchDataJson.isActivation), idProduct(benchDataJson.idProduct),
      timeZoneActivation(benchDataScriptable.timeZoneActivation),
      receptacleVolumeForMaterials(benchDataScriptable.receptacleVolumeForMaterials),
      receptacleVolumeForProducts(benchDataScriptable.receptacleVolumeForProducts) {}

LevelData::LevelData(const std::shared_ptr<SimpleData>& leveDataJson,
                     const std::shared_ptr<SimpleData>& leveDataScriptable) {
    const auto& saved = HalfCast<LevelDataJson>(leveDataJson);
    const auto& constant = HalfCast<LevelDataScriptable>(leveDataScriptable);

    Benches.reserve(constant.BenchData.size());
    for (const BenchDataScriptable& row : constant.BenchData) {
        // Narrowed in the same way as in GetDataJson. The two casts must stay alike, or a written
        // row would no longer match its bench.
        const auto number = static_cast<std::uint16_t>(row.name);
        const BenchDataJson* match = nullptr;
        for (const BenchDataJson& savedRow : saved.BenchData) {
            if (savedRow.idName == number) {
                match = &savedRow;
                break;
            }
        }
        // A save without a row for this bench (an older or edited file) cannot say it was
        // bought: the bench starts as not bought rather than leaving the level unbuildable.
        const BenchDataJson notBought{number, false, 0};
        // BenchData copies the fields it needs, so neither the pointer into the saved rows nor the
        // local fallback row has to outlive this pass.
        Benches.emplace_back(match != nullptr ? *match : notBought, row);
    }
    ReceptacleData = saved.ReceptacleData;
}

std::string LevelData::GetDataJson() const {
    LevelDataJson saved;
    saved.BenchData.reserve(Benches.size());
    for (const BenchData& bench : Benches) {
        saved.BenchData.push_back({static_cast<std::uint16_t>(bench.name), bench.isActivation, bench.idProduct});
    }
    saved.ReceptacleData = ReceptacleData;
    return engine::Serialize(saved);
}

} // namespace Data
