/*
 * Builds two holders of characteristic data, each made of four shared parts for player, NPC, level
 * and tutorial. A holder starts with default parts, and FromJson reads the file into a plain
 * struct of values, then moves each value into a new shared object. GetData hands out the holder's
 * own parts, so a change made through its list shows in the holder too.
 */
#include "data/assets/CharacteristicData.h"

#include <tuple>

#include "common/Enumerators.h"

namespace Data {

namespace {

// The JSON form of the holders: the halves as values, so that a fault in a file is reported
// with its full field path ("playerData.FameLevel").
struct StandingFile {
    PlayerDataScriptable playerData;
    NPCDataScriptable npcData;
    LevelDataScriptable leveDataScriptable;
    TutorialDataScriptable tutorialDataScriptable;

    static constexpr auto Fields() {
        // The strings name the parts in the JSON, so they must keep matching existing files even
        // if a member is renamed.
        return std::make_tuple(engine::Field("playerData", &StandingFile::playerData),
                               engine::Field("npcData", &StandingFile::npcData),
                               engine::Field("leveDataScriptable", &StandingFile::leveDataScriptable),
                               engine::Field("tutorialDataScriptable", &StandingFile::tutorialDataScriptable));
    }
};

struct StartingFile {
    PlayerDataJson playerData;
    NPCDataJson npcData;
    LevelDataJson levelDataJson;
    TutorialDataJson tutorialDataJson;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("playerData", &StartingFile::playerData),
                               engine::Field("npcData", &StartingFile::npcData),
                               engine::Field("levelDataJson", &StartingFile::levelDataJson),
                               engine::Field("tutorialDataJson", &StartingFile::tutorialDataJson));
    }
};

} // namespace

// Creates every part up front, so a default holder has no null part and GetData can be used on it
// at once.
CharacteristicDataStanding::CharacteristicDataStanding()
    : playerData(std::make_shared<PlayerDataScriptable>()), npcData(std::make_shared<NPCDataScriptable>()),
      leveDataScriptable(std::make_shared<LevelDataScriptable>()),
      tutorialDataScriptable(std::make_shared<TutorialDataScriptable>()) {}

std::vector<std::shared_ptr<SimpleData>> CharacteristicDataStanding::GetData() const {
    return {playerData, npcData, leveDataScriptable, tutorialDataScriptable};
}

CharacteristicDataStanding CharacteristicDataStanding::FromJson(const engine::JsonValue& json) {
    StandingFile file;
    // Reading comes before the asset is made: if it throws, no partly filled holder gets out.
    engine::FromJson(json, file);
    CharacteristicDataStanding asset;
    // Replaces the object made by the constructor instead of writing into it, as do the next three
    // lines.
    asset.playerData = std::make_shared<PlayerDataScriptable>(std::move(file.playerData));
    asset.npcData = std::make_shared<NPCDataScriptable>(std::move(file.npcData));
    asset.leveDataScriptable = std::make_shared<LevelDataScriptable>(std::move(file.leveDataScriptable));
    asset.tutorialDataScriptable = std::make_shared<TutorialDataScriptable>(std::move(file.tutorialDataScriptable));
    return asset;
}

CharacteristicDataStarting::CharacteristicDataStarting()
    : playerData(std::make_shared<PlayerDataJson>()), npcData(std::make_shared<NPCDataJson>()),
      levelDataJson(std::make_shared<LevelDataJson>()), tutorialDataJson(std::make_shared<TutorialDataJson>()) {
    // Gives a new holder one row for each tutorial step, in the order Values yields them, with the
    // flag false.
    for (const auto step : Enumerators::Values<Enumerators::TutorialStep>()) {
        tutorialDataJson->Steps.push_back({step, false});
    }
}

std::vector<std::shared_ptr<SimpleData>> CharacteristicDataStarting::GetData() const {
    return {playerData, npcData, levelDataJson, tutorialDataJson};
}

CharacteristicDataStarting CharacteristicDataStarting::FromJson(const engine::JsonValue& json) {
    // Made before the read, unlike in the standing holder, because its constructor supplies the
    // default tutorial rows.
    CharacteristicDataStarting asset;
    StartingFile file;
    file.tutorialDataJson = *asset.tutorialDataJson; // the nine rows hold unless the file replaces them
    engine::FromJson(json, file);
    asset.playerData = std::make_shared<PlayerDataJson>(std::move(file.playerData));
    asset.npcData = std::make_shared<NPCDataJson>(std::move(file.npcData));
    asset.levelDataJson = std::make_shared<LevelDataJson>(std::move(file.levelDataJson));
    // Holds the file's rows or the defaults, since both pass through the same struct. The defaults
    // were copied into it, so the asset's own rows stay unchanged until this assignment.
    asset.tutorialDataJson = std::make_shared<TutorialDataJson>(std::move(file.tutorialDataJson));
    return asset;
}

} // namespace Data
