/*
 * Carries each record between its save file and its client, and keeps the configuration assets in
 * a list searched by type. Init must finish first, because RegisterRecord takes the constant half
 * from one holder asset and LoadJson falls back on the other. While loading, LoadJson and
 * KeepAside only note trouble per section, in _unread and _notWritable. SaveDataClients later asks
 * MayWrite about each section, which settles those notes before SaveJson replaces the file. A bad
 * save file therefore costs a record its progress but does not fail the registration, whereas a
 * missing holder or half throws.
 */
#include "core/services/GameDataManager.h"

#include <algorithm>
#include <iostream>
#include <system_error>

#include "core/resources/ResourceLoader.h"
#include "data/assets/BattleData.h"
#include "data/assets/ColorNPC.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/assets/EquipmentCharacteristicsData.h"
#include "data/assets/GameData.h"
#include "data/assets/GymBalanceData.h"
#include "data/assets/PoolData.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "data/assets/UIData.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/storage/IntPreferences.h"
#include "engine/storage/Storage.h"

namespace Managers {

namespace {

constexpr std::string_view LoadJsonPrefix = "[GameDataManager] - LoadJson: ";
constexpr std::string_view SaveJsonPrefix = "[GameDataManager] - SaveJson: ";
// The largest size_t, which no index into _dataScriptable reaches, so the cache can also remember
// that a type has no asset.
constexpr std::size_t NoAsset = static_cast<std::size_t>(-1);
// Room in the look-up cache: the eight asset types handed out, and as many again for look-ups
// of a base type or of a type no asset is.
constexpr std::size_t CachedTypes = 16;

void PrintConsoleLine(std::string_view prefix, std::string_view message) {
    // std::endl flushes, so the line is out even when the error being reported goes on to end the
    // program.
    std::cout << prefix << message << std::endl;
}

void PrintConsoleLine(std::string_view prefix, const std::exception& error) { PrintConsoleLine(prefix, error.what()); }

// The match is exact: a half of a type derived from `type` does not count, unlike the asset
// look-up, whose dynamic_cast accepts derived types.
bool IsExactly(const Data::SimpleData& half, std::type_index type) { return std::type_index(typeid(half)) == type; }

template <class T>
engine::task::Task<std::shared_ptr<T>> Load(std::string_view key) {
    return Tools::ResourceLoader::GetResource<T>(std::string(key));
}

} // namespace

namespace Detail {

void MissingDataInfo(const std::string& recordTypeName) {
    engine::Debug::LogError(
        "[GameDataManager] - Registration: The declared class is missing an attribute 'DataInfo', class " +
        recordTypeName);
    throw engine::NullReferenceException();
}

} // namespace Detail

std::string GameDataManager::pathData() { return engine::Application::persistentDataPath().string(); }

bool GameDataManager::useOldData() {
    const engine::IntPreferences& preferences = engine::Application::preferences();
    return preferences.GetInt(SavesVersionKey, 0) == SavesVersion || preferences.StartedFromDamagedFile();
}

bool GameDataManager::SavedFilesAreCurrent() {
    const bool current = useOldData();
    const engine::IntPreferences& preferences = engine::Application::preferences();
    // With `current` true, a mark other than 2 can only come from the damaged-file half of
    // useOldData. The flag keeps the line to one per Init although every record loaded comes
    // through here.
    if (current && !_unknownMarkReported && preferences.GetInt(SavesVersionKey, 0) != SavesVersion) {
        _unknownMarkReported = true;
        PrintConsoleLine(LoadJsonPrefix, "The preferences file " + preferences.FilePath().string() +
                                             " is damaged, so the version mark of the saves is unknown; the save files "
                                             "present are read as this version's");
    }
    return current;
}

engine::task::Task<> GameDataManager::Init() {
    // Running Init again starts from nothing: clients registered before it are forgotten and are
    // saved again only after a new registration.
    _clients.clear();
    _dataScriptable.clear();
    _firstOfType.clear();
    // Reserved once, ahead of the loads: AddDataScriptable clears this vector after each asset,
    // and clear() keeps the capacity.
    _firstOfType.reserve(CachedTypes);
    _notWritable.clear();
    _unread.clear();
    _unknownMarkReported = false;
    _initialised = true;
    namespace Keys = Data::AssetKeys;
    _characteristicDataStanding = co_await Load<Data::CharacteristicDataStanding>(Keys::CharacteristicDataStanding);
    _characteristicDataStarting = co_await Load<Data::CharacteristicDataStarting>(Keys::CharacteristicDataStarting);
    AddDataScriptable(co_await Load<Data::ProductCharacteristicsData>(Keys::ProductCharacteristics));
    AddDataScriptable(co_await Load<Data::EquipmentCharacteristicsData>(Keys::EquipmentCharacteristicsData));
    AddDataScriptable(co_await Load<Data::GameData>(Keys::GameData));
    AddDataScriptable(co_await Load<Data::UIData>(Keys::UIData));
    AddDataScriptable(co_await Load<Data::PoolData>(Keys::PoolData));
    AddDataScriptable(co_await Load<Data::BattleData>(Keys::BattleData));
    AddDataScriptable(co_await Load<Data::GymBalanceData>(Keys::GymBalanceData));
    AddDataScriptable(co_await Load<Data::ColorNPC>(Keys::ColorNPC));
}

// Takes null as well, which FindDataScriptable skips. The cache is dropped because a look-up made
// between two loads may have stored NoAsset for a type that the new asset satisfies.
void GameDataManager::AddDataScriptable(std::shared_ptr<Data::ConfigurationAsset> asset) {
    _dataScriptable.push_back(std::move(asset));
    _firstOfType.clear();
}

// `type` is only the cache key and `isInstance` does the testing, so both must describe the same
// T; a mismatched pair would store a wrong index for later callers.
std::shared_ptr<Data::ConfigurationAsset> GameDataManager::FindDataScriptable(std::type_index type,
                                                                              AssetTest isInstance) {
    const auto cached = std::find_if(_firstOfType.begin(), _firstOfType.end(),
                                     [type](const auto& entry) { return entry.first == type; });
    std::size_t index = NoAsset;
    if (cached != _firstOfType.end()) {
        index = cached->second;
    } else {
        // The first match in load order wins. A look-up of ConfigurationAsset itself, whose test
        // accepts everything, gives index 0, or 1 when the first asset came back empty.
        for (std::size_t i = 0; i < _dataScriptable.size(); ++i) {
            if (_dataScriptable[i] && isInstance(*_dataScriptable[i])) {
                index = i;
                break;
            }
        }
        // A failed search is stored too, so asking again for a type without an asset does not scan
        // the list a second time.
        _firstOfType.emplace_back(type, index);
    }
    return index == NoAsset ? nullptr : _dataScriptable[index];
}

std::shared_ptr<Interfaces::IData> GameDataManager::RegisterRecord(Interfaces::IDataClient& client,
                                                                   const RecordType& type) {
    // The constant half is looked for before LoadJson runs, since LoadJson may move files aside; a
    // record type without one fails with the save files untouched.
    if (!_characteristicDataStanding) throw engine::NullReferenceException();
    std::shared_ptr<Data::SimpleData> constant;
    for (const auto& half : _characteristicDataStanding->GetData()) {
        if (half && IsExactly(*half, type.scriptableType)) {
            constant = half;
            break;
        }
    }
    if (!constant) throw engine::InvalidOperationException("Sequence contains no matching element");

    std::shared_ptr<Data::SimpleData> saved = LoadJson(type.json);
    const std::string& section = *type.json.sectionName; // LoadJson has refused a type without one

    for (const auto& entry : _clients) {
        // Clients are told apart by address, so two objects of one class are two clients.
        if (entry.first == &client) throw engine::DuplicateKeyException(engine::RuntimeTypeName(client));
    }
    // The client is added only once its record exists, so a record that cannot be built
    // leaves no client behind for the saves to fail at.
    std::shared_ptr<Interfaces::IData> record = type.construct(saved, constant);
    // The section name is copied because `type` is a temporary of Registration and ends with that
    // call.
    _clients.emplace_back(&client, section);
    return record;
}

// Returns a reference into the caller's optional, which must outlive its use; LoadJsonOrNull keeps
// a local one for this.
const std::string& GameDataManager::SectionNameOrThrow(const std::optional<std::string>& sectionName,
                                                       const std::string& typeName) {
    if (!sectionName) {
        engine::Debug::LogError(std::string(LoadJsonPrefix) +
                                "The declared class is missing an attribute 'DataName', class " + typeName);
        throw engine::NullReferenceException();
    }
    return *sectionName;
}

std::shared_ptr<Data::SimpleData> GameDataManager::LoadJson(const SavedHalfType& typeData) {
    const std::string& section = SectionNameOrThrow(typeData.sectionName, typeData.typeName);
    const std::string path = pathData() + section;
    engine::File::RemoveStaleTemporaries(path);
    std::error_code error;
    // symlink_status does not follow links, so a link to nothing counts as present and takes the
    // path that keeps it aside. The error_code overload reports failure without throwing.
    const bool entryPresent = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    // Something other than a regular file is no save of any version: it fails to read and is
    // kept aside as damaged, so that saving works again.
    if (entryPresent && (!engine::File::Exists(path) || SavedFilesAreCurrent())) {
        // A null half means the file was unusable and has been dealt with; control then drops to
        // StartingHalf below.
        if (std::shared_ptr<Data::SimpleData> half = ReadSavedHalf(typeData, path, section)) return half;
    } else if (entryPresent) {
        const engine::IntPreferences& preferences = engine::Application::preferences();
        // GetInt gives 0 both for an absent key and for a stored 0, hence the separate HasKey.
        // Mark 1 is the older format and leaves no note, so the next save overwrites the file; 0,
        // -1 or 3 puts the section in _unread.
        const int mark = preferences.GetInt(SavesVersionKey, 0);
        // An earlier version's mark says the files are of its older format: those are replaced.
        const bool olderFormat = preferences.HasKey(SavesVersionKey) && mark > 0 && mark < SavesVersion;
        if (!olderFormat)
            _unread[section] = preferences.HasKey(SavesVersionKey)
                                   ? "the version mark of the saves is " + std::to_string(mark) + ", not " +
                                         std::to_string(SavesVersion)
                                   : "the version mark of the saves is absent";
    }
    return StartingHalf(typeData);
}

// A half must both parse and pass its range test to be returned. Only engine exceptions count as a
// bad file; others pass through and leave it in place.
std::shared_ptr<Data::SimpleData> GameDataManager::ReadSavedHalf(const SavedHalfType& typeData, const std::string& path,
                                                                 const std::string& sectionName) {
    std::string problem;
    try {
        std::shared_ptr<Data::SimpleData> half =
            typeData.parse(engine::File::ReadAllText(path, engine::File::MaxSaveFileBytes));
        const std::string outOfRange = typeData.findValueOutOfRange(*half);
        if (outOfRange.empty()) return half;
        PrintConsoleLine(LoadJsonPrefix, "Value out of range: " + outOfRange);
        problem = "holds a value out of range (" + outOfRange + ")";
    } catch (const engine::Exception& error) {
        // An IOException (unreadable, too large) or a FormatException (not JSON of the record).
        PrintLoadError(error);
        problem = "cannot be read";
    }
    // Outside the try block, so that both kinds of failure end here and an error of KeepAside is
    // not reported as a load error.
    KeepAside(path, sectionName, problem);
    return nullptr;
}

// Returns the holder's own object, not a copy.
std::shared_ptr<Data::SimpleData> GameDataManager::StartingHalf(const SavedHalfType& typeData) const {
    if (!_characteristicDataStarting) throw engine::NullReferenceException();
    for (const auto& half : _characteristicDataStarting->GetData()) {
        if (half && IsExactly(*half, typeData.type)) return half;
    }
    throw engine::InvalidOperationException("Sequence contains no matching element");
}

void GameDataManager::KeepAside(const std::string& path, const std::string& sectionName, const std::string& problem) {
    const std::string lead = std::string(LoadJsonPrefix) + "The save file " + path + " " + problem;
    try {
        if (const std::optional<std::filesystem::path> kept = engine::File::KeepAside(path, CorruptSuffix)) {
            engine::Debug::LogError(lead + "; it is kept as " + kept->string() +
                                    " and the record takes its new-game values");
        } else {
            engine::Debug::LogError(lead + "; it is gone now and the record takes its new-game values");
        }
    } catch (const engine::IOException& error) {
        // MayWrite finds this entry at each save and tries the move again before anything is
        // written.
        _notWritable.insert(sectionName);
        engine::Debug::LogError(
            lead + " and could not be kept aside (" + error.what() +
            "); it is left as it is, the record takes its new-game values and is not saved over it");
    }
}

bool GameDataManager::KeepUnreadAside(const std::string& sectionName) {
    const auto unread = _unread.find(sectionName);
    if (unread == _unread.end()) return true;
    const std::string path = pathData() + sectionName;
    try {
        if (const std::optional<std::filesystem::path> kept = engine::File::KeepAside(path, UnreadSuffix))
            PrintConsoleLine(SaveJsonPrefix, "The save file " + path + " was not read (" + unread->second +
                                                 ") and its record started a new game; it is kept as " +
                                                 kept->string());
        // Without this, the next save would move aside the file this one is about to write. It
        // comes after the message, which still reads the entry's reason.
        _unread.erase(unread);
        return true;
    } catch (const engine::IOException& error) {
        PrintConsoleLine(SaveJsonPrefix, "The save file " + path + " is not written: it was not read (" +
                                             unread->second + ") and could not be kept aside (" + error.what() + ")");
        return false;
    }
}

// Called right before a write, as it may move the existing file. True means nothing worth keeping
// is left in the way; false leaves the note standing, so the next save tries again.
bool GameDataManager::MayWrite(const std::string& sectionName) {
    if (!KeepUnreadAside(sectionName)) return false;
    if (!_notWritable.contains(sectionName)) return true;
    const std::string path = pathData() + sectionName;
    try {
        if (const std::optional<std::filesystem::path> kept = engine::File::KeepAside(path, CorruptSuffix))
            engine::Debug::LogWarning(std::string(SaveJsonPrefix) + "The damaged save file " + path + " is kept as " +
                                      kept->string());
        _notWritable.erase(sectionName);
        return true;
    } catch (const engine::IOException& error) {
        PrintConsoleLine(SaveJsonPrefix, "The save file " + path +
                                             " is not written: its damaged content could not be kept aside (" +
                                             error.what() + ")");
        return false;
    }
}

void GameDataManager::PrintLoadError(const std::exception& error) { PrintConsoleLine(LoadJsonPrefix, error); }

// An absent file gives nothing, which the two table imports turn into a NullReferenceException; a
// file that fails to read is printed and thrown instead.
std::optional<std::string> GameDataManager::ReadImportFile(const std::string& sectionName) {
    const std::string path = pathData() + sectionName;
    if (!engine::File::Exists(path)) return std::nullopt;
    try {
        return engine::File::ReadAllText(path);
    } catch (const std::exception& error) {
        PrintLoadError(error);
        throw;
    }
}

void GameDataManager::SaveJson(const std::string& json, const std::string& sectionName) {
    try {
        engine::File::WriteAllText(pathData() + sectionName, json);
    } catch (const std::exception& error) {
        PrintConsoleLine(SaveJsonPrefix, error);
        // Thrown on to end SaveDataClients before it sets the mark; sections written earlier in
        // that save stay written.
        throw;
    }
}

void GameDataManager::SaveDataClients() {
    // A save before Init would write no record yet still set the mark, raising 1 to 2, and
    // older-format files would then be read as current.
    if (!_initialised) return;
    for (const auto& [client, section] : _clients) {
        // Asked of the client at each save, so a client that has replaced its record since
        // registration gets the new one written.
        const std::shared_ptr<Interfaces::IData> record = client->GetData();
        if (!record) throw engine::NullReferenceException();
        // A refused section is skipped alone; the remaining clients are still saved.
        if (MayWrite(section)) SaveJson(record->GetDataJson(), section);
    }
    // Set last: if the third write of a first save throws, the mark stays absent, and the next run
    // treats the two finished files as unread instead of mixing them with new records.
    engine::Application::preferences().SetInt(SavesVersionKey, SavesVersion);
}

} // namespace Managers
