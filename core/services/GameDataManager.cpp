#include "core/services/GameDataManager.h"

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
constexpr std::size_t NoAsset = static_cast<std::size_t>(-1);

void PrintConsoleLine(std::string_view prefix, const std::exception& error) {
    std::cout << prefix << error.what() << std::endl;
}

bool IsExactly(const Data::SimpleData& half, std::type_index type) { return std::type_index(typeid(half)) == type; }

template <class T>
engine::task::Task<std::shared_ptr<T>> Load(std::string_view key) {
    return Tools::ResourceLoader::GetResource<T>(std::string(key));
}

} // namespace

namespace Detail {

void MissingDataInfo(const std::string& recordTypeName) {
    engine::Debug::LogError("[GameDataManager] - Registration: The declared class is missing an attribute 'DataInfo', class " +
                            recordTypeName);
    throw engine::NullReferenceException();
}

} // namespace Detail

std::string GameDataManager::pathData() { return engine::Application::persistentDataPath().string(); }

bool GameDataManager::useOldData() {
    return engine::Application::preferences().GetInt(SavesVersionKey, 0) == SavesVersion;
}

engine::task::Task<> GameDataManager::Init() {
    _clients.clear();
    _dataScriptable.clear();
    _firstOfType.clear();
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

void GameDataManager::AddDataScriptable(std::shared_ptr<Data::ConfigurationAsset> asset) {
    _dataScriptable.push_back(std::move(asset));
    _firstOfType.clear();
}

std::shared_ptr<Data::ConfigurationAsset> GameDataManager::FindDataScriptable(std::type_index type, AssetTest isInstance) {
    std::size_t index = NoAsset;
    if (const auto cached = _firstOfType.find(type); cached != _firstOfType.end()) {
        index = cached->second;
    } else {
        for (std::size_t i = 0; i < _dataScriptable.size(); ++i) {
            if (_dataScriptable[i] && isInstance(*_dataScriptable[i])) {
                index = i;
                break;
            }
        }
        _firstOfType.emplace(type, index);
    }
    return index == NoAsset ? nullptr : _dataScriptable[index];
}

std::shared_ptr<Interfaces::IData> GameDataManager::RegisterRecord(Interfaces::IDataClient& client,
                                                                   const RecordType& type) {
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
        if (entry.first == &client) throw engine::DuplicateKeyException(engine::RuntimeTypeName(client));
    }
    // The client is added only once its record exists, so a record that cannot be built
    // leaves no client behind for the saves to fail at.
    std::shared_ptr<Interfaces::IData> record = type.construct(saved, constant);
    _clients.emplace_back(&client, section);
    return record;
}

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
    const std::string path = pathData() + SectionNameOrThrow(typeData.sectionName, typeData.typeName);
    if (engine::File::Exists(path) && useOldData()) {
        std::shared_ptr<Data::SimpleData> half;
        try {
            half = typeData.parse(engine::File::ReadAllText(path));
        } catch (const engine::IOException& error) {
            PrintLoadError(error);
            KeepAside(path, "cannot be read");
            return StartingHalf(typeData);
        } catch (const engine::FormatException& error) {
            PrintLoadError(error);
            KeepAside(path, "cannot be read");
            return StartingHalf(typeData);
        }
        if (const std::string problem = typeData.findValueOutOfRange(*half); !problem.empty()) {
            KeepAside(path, "holds a value out of range (" + problem + ")");
            return StartingHalf(typeData);
        }
        return half;
    }
    return StartingHalf(typeData);
}

std::shared_ptr<Data::SimpleData> GameDataManager::StartingHalf(const SavedHalfType& typeData) const {
    if (!_characteristicDataStarting) throw engine::NullReferenceException();
    for (const auto& half : _characteristicDataStarting->GetData()) {
        if (half && IsExactly(*half, typeData.type)) return half;
    }
    throw engine::InvalidOperationException("Sequence contains no matching element");
}

void GameDataManager::KeepAside(const std::string& path, const std::string& problem) {
    const std::string kept = path + std::string(CorruptSuffix);
    std::error_code error;
    std::filesystem::rename(path, kept, error);
    if (error) {
        engine::Debug::LogError(std::string(LoadJsonPrefix) + "The save file " + path + " " + problem +
                                " and could not be kept aside (" + error.message() +
                                "); the record takes its new-game values");
        return;
    }
    engine::Debug::LogError(std::string(LoadJsonPrefix) + "The save file " + path + " " + problem + "; it is kept as " +
                            kept + " and the record takes its new-game values");
}

void GameDataManager::PrintLoadError(const std::exception& error) { PrintConsoleLine(LoadJsonPrefix, error); }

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
        throw;
    }
}

void GameDataManager::SaveDataClients() {
    if (!_initialised) return;
    for (const auto& [client, section] : _clients) {
        const std::shared_ptr<Interfaces::IData> record = client->GetData();
        if (!record) throw engine::NullReferenceException();
        SaveJson(record->GetDataJson(), section);
    }
    engine::Application::preferences().SetInt(SavesVersionKey, SavesVersion);
}

} // namespace Managers
