/*
 * Builds the runtime record from its saved and constant halves, and copies the saved fields back
 * out to write them as JSON.
 */
#include "data/records/NPCData.h"

namespace Data {

std::string NPCDataJson::FindValueOutOfRange() const {
    // Only negative indexes are reported: 0 passes, and -1 gives "IdNPC is -1".
    if (IdNPC < 0) return "IdNPC is " + std::to_string(IdNPC);
    return {};
}

NPCData::NPCData(const std::shared_ptr<SimpleData>& npcDataJson, const std::shared_ptr<SimpleData>& npcDataScriptable) {
    const auto& saved = HalfCast<NPCDataJson>(npcDataJson);
    const auto& constant = HalfCast<NPCDataScriptable>(npcDataScriptable);
    static_cast<NPCConstantFields&>(*this) = constant;
    static_cast<NPCSavedFields&>(*this) = saved;
}

std::string NPCData::GetDataJson() const {
    NPCDataJson saved;
    static_cast<NPCSavedFields&>(saved) = *this;
    return engine::Serialize(saved);
}

} // namespace Data
