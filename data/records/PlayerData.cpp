/*
 * Joins the player's saved and constant halves into one record, and writes only the saved fields
 * back out as JSON.
 */
#include "data/records/PlayerData.h"

namespace Data {

PlayerData::PlayerData(const std::shared_ptr<SimpleData>& playerDataJson,
                       const std::shared_ptr<SimpleData>& playerDataScriptable) {
    const auto& saved = HalfCast<PlayerDataJson>(playerDataJson);
    const auto& constant = HalfCast<PlayerDataScriptable>(playerDataScriptable);
    // Each cast selects one base, so neither assignment touches the other's fields.
    static_cast<PlayerConstantFields&>(*this) = constant;
    static_cast<PlayerSavedFields&>(*this) = saved;
}

std::string PlayerData::GetDataJson() const {
    PlayerDataJson saved;
    static_cast<PlayerSavedFields&>(saved) = *this;
    return engine::Serialize(saved);
}

} // namespace Data
