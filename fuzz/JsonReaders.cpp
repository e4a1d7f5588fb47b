/*
 * Runs one input text through each JSON reader and checks that accepted data survives being
 * written and read again. ReadAll parses the text once as a gate; only well-formed JSON reaches
 * the typed readers, which take either the raw text or the parsed value. A FormatException on the
 * input ends that reader quietly, while a failed round trip throws ContractBroken through Broken
 * and ends the whole run. The standing holder loaded by the constructor supplies the constant
 * halves for the records and is only read afterwards.
 */
#include "fuzz/JsonReaders.h"

#include <typeindex>

#include "core/services/GameDataManager.h"
#include "data/assets/BattleData.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/ColorNPC.h"
#include "data/assets/EquipmentCharacteristicsData.h"
#include "data/assets/GameData.h"
#include "data/assets/GymBalanceData.h"
#include "data/assets/PoolData.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "data/assets/UIData.h"
#include "data/records/LevelData.h"
#include "data/records/NPCData.h"
#include "data/records/PlayerData.h"
#include "data/records/TutorialData.h"
#include "engine/base/Errors.h"
#include "engine/storage/IntPreferences.h"
#include "engine/storage/Json.h"
#include "engine/storage/Storage.h"

namespace fuzzing {

namespace {

[[noreturn]] void Broken(std::string_view reader, const std::string& what) {
    throw ContractBroken(std::string(reader) + ": " + what);
}

// The generic reader: what it accepts writes text that parses to the same value.
void ReadValue(const engine::JsonValue& value) {
    // Three things are checked: the written text parses, it gives an equal value, and writing that
    // value yields the same text.
    const std::string written = engine::DumpCompact(value);
    engine::JsonValue again;
    try {
        again = engine::ParseJson(written);
    } catch (const engine::FormatException& error) {
        Broken("ParseJson", "its own text " + written + " does not parse: " + error.what());
    }
    if (again != value) Broken("ParseJson", "its own text " + written + " parses to another value");
    if (engine::DumpCompact(again) != written) Broken("ParseJson", "writing " + written + " again changes it");
}

void ReadPreferences(std::string_view text) {
    engine::JsonValue values;
    try {
        values = engine::IntPreferences::ParseValues(text);
    } catch (const engine::FormatException&) {
        return;
    }
    // The first written form is the reference, not the input, whose spacing or number spelling may
    // legitimately differ.
    const std::string written = engine::DumpCompact(values);
    // The Broken call inside this try is not swallowed below: ContractBroken derives from
    // std::logic_error, and the handler takes only FormatException.
    try {
        if (engine::DumpCompact(engine::IntPreferences::ParseValues(written)) != written)
            Broken("IntPreferences", "its own text " + written + " reads back otherwise");
    } catch (const engine::FormatException& error) {
        Broken("IntPreferences", "its own text " + written + " is refused: " + error.what());
    }
}

// A save file as the data manager reads it: the saved half, its range check, the record
// built from it; the record's save text must read back into a record that writes it again.
template <class Record>
void ReadRecord(std::string_view text, const Data::CharacteristicDataStanding& standing) {
    // The record type's table entry supplies parsing, range check and construction, so this one
    // template serves all four records.
    const Managers::RecordType type = Managers::Detail::RecordTypeOf<Record>();
    std::shared_ptr<Data::SimpleData> constant;
    for (const auto& half : standing.GetData()) {
        if (!half) continue;
        const Data::SimpleData& value = *half;
        // Matches on the dynamic type of the half, as typeid on a reference to a polymorphic
        // object gives it. The loop does not stop at a match, so the last one would be used.
        if (std::type_index(typeid(value)) == type.scriptableType) constant = half;
    }
    if (!constant) Broken(type.typeName, "the standing holder has no constant half");

    std::shared_ptr<Data::SimpleData> saved;
    try {
        saved = type.json.parse(text);
    } catch (const engine::FormatException&) {
        return;
    }
    // A text that parses but holds a value out of range counts as refused, and no record is built
    // from it.
    if (!type.json.findValueOutOfRange(*saved).empty()) return;
    // The constant half does not come from the save text, so the same one is passed to both
    // constructions and the two texts can differ only through the saved half.
    const std::string written = type.construct(saved, constant)->GetDataJson();
    std::shared_ptr<Data::SimpleData> again;
    try {
        again = type.json.parse(written);
    } catch (const engine::FormatException& error) {
        Broken(type.typeName, "its save text " + written + " cannot be read: " + error.what());
    }
    // The record's own output must pass the same range check as the input, or a game could write a
    // save that it later refuses.
    if (const std::string problem = type.json.findValueOutOfRange(*again); !problem.empty())
        Broken(type.typeName, "its save text " + written + " holds a value out of range: " + problem);
    if (type.construct(again, constant)->GetDataJson() != written)
        Broken(type.typeName, "its save text " + written + " reads back otherwise");
}

// An import table as LoadJsonOrNull reads it.
template <class Table>
void ReadTable(std::string_view text) {
    Table table;
    try {
        table = engine::Deserialize<Table>(text);
    } catch (const engine::FormatException&) {
        return;
    }
    const std::string written = engine::Serialize(table);
    // This second read stands outside the try, so a refusal of the table's own text leaves as a
    // FormatException instead of being taken for a refused input.
    if (engine::Serialize(engine::Deserialize<Table>(written)) != written)
        Broken(engine::FullTypeName<Table>(), "its text " + written + " reads back otherwise");
}

// A configuration asset as the resource catalogue reads it.
template <class Asset>
void ReadAsset(const engine::JsonValue& json) {
    // Assets are only read, with no round trip: the check is that FromJson either succeeds or
    // throws FormatException. Other exceptions pass through.
    try {
        (void)Asset::FromJson(json);
    } catch (const engine::FormatException&) {}
}

// The fold over the comma operator reads the assets from left to right, each from the same parsed
// value.
template <class... Assets>
void ReadAssets(const engine::JsonValue& json) {
    (ReadAsset<Assets>(json), ...);
}

} // namespace

// A standing file that is not valid JSON makes construction fail with the parser's
// FormatException, before any input is read.
JsonReaders::JsonReaders(const std::string& standingAssetFile)
    : _standing(std::make_unique<Data::CharacteristicDataStanding>(Data::CharacteristicDataStanding::FromJson(
          engine::ParseJson(engine::File::ReadAllText(standingAssetFile))))) {}

// Defined here because the unique_ptr needs the complete CharacteristicDataStanding to delete it,
// and the header only declares that class.
JsonReaders::~JsonReaders() = default;

void JsonReaders::ReadAll(std::string_view text) const {
    engine::JsonValue json;
    try {
        json = engine::ParseJson(text);
    } catch (const engine::FormatException&) {
        // Every reader starts with this parse; one of them shows that it refuses the text too
        // (the others would only repeat the same parse).
        bool refused = false;
        // A flag is used so that Broken is called after the handlers; a text refused by ParseJson
        // must be refused here as well.
        try {
            (void)engine::IntPreferences::ParseValues(text);
        } catch (const engine::FormatException&) {
            refused = true;
        }
        if (!refused) Broken("IntPreferences", "accepts a text that ParseJson refuses");
        return;
    }
    // The generic round trip comes first, so a fault in the parser or writer is reported as such
    // and not under the name of a record or table.
    ReadValue(json);
    ReadPreferences(text);
    ReadRecord<Data::PlayerData>(text, *_standing);
    ReadRecord<Data::NPCData>(text, *_standing);
    ReadRecord<Data::LevelData>(text, *_standing);
    ReadRecord<Data::TutorialData>(text, *_standing);
    ReadTable<Data::NPCFighterDataUtility>(text);
    ReadTable<Data::GymBalanceDataUtility>(text);
    ReadAssets<Data::CharacteristicDataStanding, Data::CharacteristicDataStarting, Data::ProductCharacteristicsData,
               Data::EquipmentCharacteristicsData, Data::GameData, Data::UIData, Data::PoolData, Data::BattleData,
               Data::GymBalanceData, Data::ColorNPC>(json);
}

} // namespace fuzzing
