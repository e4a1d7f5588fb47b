#pragma once
// GameDataManager: the first service of the game. It loads the ten configuration assets by
// key at start-up, hands eight of them out by type, builds the runtime record of every data
// client from a constant half and a saved half when the client registers, and writes the
// saved half of every registered record back to its file whenever it is asked to save.
//
// Save files: the persistent data directory, "/", and the saved half's save name
// ("PlayerDataJson", "NPCDataJson", "LevelDataJson", "TutorialDataJson"), no extension, one
// compact JSON object each. A file is read only when the persistent integer "savesVersion"
// is 2; a save sets it to 2 after every file was written.
//
// A damaged preferences file leaves the mark unknown rather than absent: the save files
// present are then read as this version's (the mark guards only against files of an older
// format), with a console line saying so.
//
// A save file that cannot be used (it cannot be read, is larger than
// engine::File::MaxSaveFileBytes, is not valid JSON for its record, or holds a value the game
// cannot run with, such as a negative opponent index or an unknown tutorial step) never stops
// the game: it is moved aside to a free name ("<file>.corrupt", else "<file>.corrupt.1", ...)
// and that record starts from its new-game half. When it can be neither moved nor copied,
// the file is left as it is and every save skips that record (with a console line) until the
// file can be kept aside or is gone.
//
// Something other than a regular file in a save file's place (a folder, a FIFO, a link to
// nothing) cannot be read either: it is moved aside the same way, whatever the mark, so the
// record is saved again from the next save on.
//
// Save files present while the mark is not 2 are not read (the records start a new game).
// A mark of an earlier version (1) says they are of its older format, and they are replaced
// at the next save. Any other mark (absent, 0, negative, a later version) leaves it unknown
// what they hold, often this version's progress (a first save killed before the mark, a
// cleared or damaged preferences file): before the next save writes over such a file, it is
// moved to a free name ("<file>.unread", "<file>.unread.1", ...) with one console line
// naming it. When it can be neither moved nor copied, that save skips the record, as for a
// damaged file.
//
// Stale temporary files of killed writes are removed when a save file is first looked at.
//
// Console output: read and write failures print "[GameDataManager] - LoadJson: <message>"
// and "[GameDataManager] - SaveJson: <message>" on standard output.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/services/IService.h"
#include "data/assets/CharacteristicData.h"
#include "data/model/DataModel.h"
#include "engine/base/TypeName.h"
#include "engine/storage/Json.h"
#include "engine/task/Task.h"

namespace Managers {

// What registration needs to know about a saved-half type, taken from its traits.
struct SavedHalfType {
    std::type_index type;
    std::string typeName;
    std::optional<std::string> sectionName; // DataName<Half>::Name(); none when the type has no DataName
    std::shared_ptr<Data::SimpleData> (*parse)(std::string_view text);
    std::string (*findValueOutOfRange)(const Data::SimpleData& half); // empty when every value is usable
};

// What registration needs to know about a runtime record type, taken from its DataInfo.
struct RecordType {
    std::string typeName;
    std::type_index scriptableType;
    SavedHalfType json;
    std::shared_ptr<Managers::Interfaces::IData> (*construct)(const std::shared_ptr<Data::SimpleData>& json,
                                                              const std::shared_ptr<Data::SimpleData>& scriptable);
};

namespace Detail {

// Logs the missing-DataInfo message for the record type and throws NullReferenceException.
[[noreturn]] void MissingDataInfo(const std::string& recordTypeName);

template <class Half>
SavedHalfType SavedHalfTypeOf() {
    static_assert(std::is_base_of_v<Data::SimpleData, Half>, "a saved half derives from Data::SimpleData");
    std::optional<std::string> section;
    if constexpr (Data::HasDataName<Half>) section = Data::DataName<Half>::Name();
    return SavedHalfType{typeid(Half), engine::FullTypeName<Half>(), std::move(section),
                         [](std::string_view text) -> std::shared_ptr<Data::SimpleData> {
                             return std::make_shared<Half>(engine::Deserialize<Half>(text));
                         },
                         [](const Data::SimpleData& half) -> std::string {
                             if constexpr (requires(const Half& h) {
                                               { h.FindValueOutOfRange() } -> std::convertible_to<std::string>;
                                           }) {
                                 return static_cast<const Half&>(half).FindValueOutOfRange();
                             } else {
                                 return {};
                             }
                         }};
}

template <class Record>
RecordType RecordTypeOf() {
    using Info = Data::DataInfo<Record>;
    static_assert(std::is_base_of_v<Managers::Interfaces::IData, Record>, "a record implements IData");
    static_assert(std::is_constructible_v<Record, const std::shared_ptr<Data::SimpleData>&,
                                          const std::shared_ptr<Data::SimpleData>&>,
                  "a record is constructed from its saved half and its constant half");
    return RecordType{engine::FullTypeName<Record>(), typeid(typename Info::Scriptable),
                      SavedHalfTypeOf<typename Info::Json>(),
                      [](const std::shared_ptr<Data::SimpleData>& json,
                         const std::shared_ptr<Data::SimpleData>& scriptable)
                          -> std::shared_ptr<Managers::Interfaces::IData> {
                          return std::make_shared<Record>(json, scriptable);
                      }};
}

} // namespace Detail

} // namespace Managers

namespace Managers::Interfaces {

class IGameDataManager {
public:
    virtual ~IGameDataManager() = default;

    // The first configuration asset, in load order, that is a T (or of a type derived from
    // T); nothing when none is. The two holder assets are never handed out.
    template <class T>
    std::shared_ptr<T> GetDataScriptable() {
        static_assert(std::is_base_of_v<Data::ConfigurationAsset, T>,
                      "configuration assets derive from ConfigurationAsset");
        return std::static_pointer_cast<T>(FindDataScriptable(typeid(T), [](const Data::ConfigurationAsset& asset) {
            if constexpr (std::is_same_v<T, Data::ConfigurationAsset>) {
                return true;
            } else {
                return dynamic_cast<const T*>(&asset) != nullptr;
            }
        }));
    }

    // Registers `client` for saving and returns its new record of type T; the client joins
    // the saves only once its record exists, so a failed registration saves nothing. The
    // client must outlive the manager's saves (the controllers live for the whole run).
    template <class T>
    std::shared_ptr<T> Registration(IDataClient& client) {
        if constexpr (!Data::HasDataInfo<T>) {
            Managers::Detail::MissingDataInfo(engine::FullTypeName<T>());
        } else {
            return std::static_pointer_cast<T>(RegisterRecord(client, Managers::Detail::RecordTypeOf<T>()));
        }
    }

    // Writes every registered record, in registration order, then sets the version mark.
    virtual void SaveDataClients() = 0;

protected:
    using AssetTest = bool (*)(const Data::ConfigurationAsset&);
    virtual std::shared_ptr<Data::ConfigurationAsset> FindDataScriptable(std::type_index type,
                                                                         AssetTest isInstance) = 0;
    virtual std::shared_ptr<IData> RegisterRecord(IDataClient& client, const RecordType& type) = 0;
};

} // namespace Managers::Interfaces

namespace Managers {

class GameDataManager final : public Interfaces::IService, public Interfaces::IGameDataManager {
public:
    // The name of the persistent integer that marks the save files as complete.
    static constexpr std::string_view SavesVersionKey = "savesVersion";
    // The mark's value once every file of a save was written.
    static constexpr int SavesVersion = 2;
    // Appended to a save file that cannot be used, when it is moved aside.
    static constexpr std::string_view CorruptSuffix = ".corrupt";
    // Appended to a save file that was not read because of the mark, when it is moved aside.
    static constexpr std::string_view UnreadSuffix = ".unread";

    // Sets nothing: all the work happens in Init.
    GameDataManager() = default;

    // Loads the ten configuration assets by key, one after the other, in this order:
    // CharacteristicDataStanding and CharacteristicDataStarting (kept apart), then
    // ProductCharacteristics, EquipmentCharacteristicsData, GameData, UIData, PoolData,
    // BattleData, GymBalanceData and ColorNPC (handed out by type, in this order). A key the
    // resources do not know leaves an empty entry, silently; an error of a load ends Init
    // with that error.
    engine::task::Task<> Init() override;

    // Does nothing: the assets and the client table live as long as the process.
    void Dispose() override {}

    void SaveDataClients() override;

    // The persistent data directory exactly as the platform reports it (no separator at its
    // end); file sections ("/PlayerDataJson") are appended to it.
    static std::string pathData();
    // True when the persistent integer "savesVersion" is 2 (an absent key reads as 0), or
    // when the preferences file that holds it is damaged, so that the mark is unknown.
    static bool useOldData();

    // The file named by T's DataName read into a new T, or nothing when there is no file.
    // No version test and no new-game default: for the designers' import tables. A type
    // without DataName logs the LoadJson message and is a NullReferenceException; a read or
    // parse error prints the LoadJson console line and is thrown again.
    template <class T>
    static std::shared_ptr<T> LoadJsonOrNull();

private:
    std::shared_ptr<Data::ConfigurationAsset> FindDataScriptable(std::type_index type, AssetTest isInstance) override;
    std::shared_ptr<Interfaces::IData> RegisterRecord(Interfaces::IDataClient& client, const RecordType& type) override;

    // The saved half of a record: from its file when the file exists and the mark is 2,
    // else the new-game half of the starting holder.
    std::shared_ptr<Data::SimpleData> LoadJson(const SavedHalfType& typeData);
    // The save file's half, or nothing when the file cannot be used (it is then kept aside).
    std::shared_ptr<Data::SimpleData> ReadSavedHalf(const SavedHalfType& typeData, const std::string& path,
                                                    const std::string& sectionName);
    std::shared_ptr<Data::SimpleData> StartingHalf(const SavedHalfType& typeData) const;
    static void SaveJson(const std::string& json, const std::string& sectionName);
    // useOldData, printing once why when the mark is unknown.
    bool SavedFilesAreCurrent();

    // Moves an unusable save file aside so that the next save does not destroy it; when it
    // cannot, the section is kept from being written.
    void KeepAside(const std::string& path, const std::string& sectionName, const std::string& problem);
    // False while the section's file holds bytes that could not be kept aside: damaged ones,
    // or a file that was not read.
    bool MayWrite(const std::string& sectionName);
    // Moves a file that was not read aside before its first save; false when it cannot.
    bool KeepUnreadAside(const std::string& sectionName);

    void AddDataScriptable(std::shared_ptr<Data::ConfigurationAsset> asset);

    static const std::string& SectionNameOrThrow(const std::optional<std::string>& sectionName,
                                                 const std::string& typeName);
    static std::optional<std::string> ReadImportFile(const std::string& sectionName);
    static void PrintLoadError(const std::exception& error);

    // Start-up state, made by Init.
    bool _initialised = false;
    std::shared_ptr<Data::CharacteristicDataStanding> _characteristicDataStanding;
    std::shared_ptr<Data::CharacteristicDataStarting> _characteristicDataStarting;
    std::vector<std::shared_ptr<Data::ConfigurationAsset>> _dataScriptable;
    // Registered clients and their file sections, in registration order.
    std::vector<std::pair<Interfaces::IDataClient*, std::string>> _clients;
    // Per asset type asked for, the index in _dataScriptable of its first instance (npos for
    // none); forgotten whenever the list changes. A short list searched in order: Init gives
    // it room for every type the game asks for, so that a first look-up in the middle of a
    // game (the gym's tables at the first visit) allocates nothing.
    std::vector<std::pair<std::type_index, std::size_t>> _firstOfType;
    // Sections whose file is damaged and could not be kept aside: not written.
    std::unordered_set<std::string> _notWritable;
    // Sections whose file was present but not read (the mark is not 2), and why: kept aside
    // before their first save.
    std::unordered_map<std::string, std::string> _unread;
    bool _unknownMarkReported = false;
};

template <class T>
std::shared_ptr<T> GameDataManager::LoadJsonOrNull() {
    std::optional<std::string> section;
    if constexpr (Data::HasDataName<T>) section = Data::DataName<T>::Name();
    const std::string& sectionName = SectionNameOrThrow(section, engine::FullTypeName<T>());
    const std::optional<std::string> text = ReadImportFile(sectionName);
    if (!text) return nullptr;
    try {
        return std::make_shared<T>(engine::Deserialize<T>(*text));
    } catch (const std::exception& error) {
        PrintLoadError(error);
        throw;
    }
}

} // namespace Managers
