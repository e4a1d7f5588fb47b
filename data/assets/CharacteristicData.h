#pragma once
// The two holder assets of record halves: the constant halves of the four records, and the
// new-game saved halves of the four records. The data manager keeps them apart from the
// configuration assets it hands out by type.

#include <memory>
#include <vector>

#include "data/model/DataModel.h"
#include "data/records/LevelData.h"
#include "data/records/NPCData.h"
#include "data/records/PlayerData.h"
#include "data/records/TutorialData.h"
#include "engine/storage/Json.h"

namespace Data {

// Key "CharacteristicDataStanding": the constant halves.
class CharacteristicDataStanding : public ConfigurationAsset {
public:
    CharacteristicDataStanding();

    std::shared_ptr<PlayerDataScriptable> playerData;
    std::shared_ptr<NPCDataScriptable> npcData;
    std::shared_ptr<LevelDataScriptable> leveDataScriptable;
    std::shared_ptr<TutorialDataScriptable> tutorialDataScriptable;

    // A new list of the four halves in field order (player, NPC, level, tutorial). The
    // halves are the asset's own objects.
    std::vector<std::shared_ptr<SimpleData>> GetData() const;

    // The asset from its JSON form: one object per field, under the field's name; a field
    // that the file lacks keeps its empty default.
    static CharacteristicDataStanding FromJson(const engine::JsonValue& json);
};

// Key "CharacteristicDataStarting": the new-game saved halves.
class CharacteristicDataStarting : public ConfigurationAsset {
public:
    // Starts with a tutorial of nine steps, PurchaseOfAnAnvil to GreatLoss, none completed;
    // the designer's values replace it.
    CharacteristicDataStarting();

    std::shared_ptr<PlayerDataJson> playerData;
    std::shared_ptr<NPCDataJson> npcData;
    std::shared_ptr<LevelDataJson> levelDataJson;
    std::shared_ptr<TutorialDataJson> tutorialDataJson;

    // The four halves in field order (player, NPC, level, tutorial), the asset's own objects.
    std::vector<std::shared_ptr<SimpleData>> GetData() const;

    static CharacteristicDataStarting FromJson(const engine::JsonValue& json);
};

} // namespace Data
