#pragma once
// The vocabulary shared by all game data: saved records and their halves, the traits that
// pair a record with its halves and name its save file, and the base of the designers'
// configuration assets.
//
// A runtime record (PlayerData, NPCData, LevelData, TutorialData) is built from two halves:
// a saved half (the type whose name ends in Json, written to and read from a save file) and
// a constant half (the type whose name ends in Scriptable, designer tuning that is never
// saved). Both halves derive from SimpleData. The pairing is declared once per record:
//
//     template <> struct DataInfo<PlayerData> {
//         using Json = PlayerDataJson;
//         using Scriptable = PlayerDataScriptable;
//     };
//
// and every saved half names its save file:
//
//     template <> struct DataName<PlayerDataJson> : DataNameOf<DataName<PlayerDataJson>> {
//         static constexpr std::string_view Value = "PlayerDataJson";
//     };
//     DataName<PlayerDataJson>::Name() == "/PlayerDataJson"
//
// A record copies the rows of its constant half (the new-game asset), so playing never
// changes the asset.
//
// A type without these traits compiles; the data manager reports the missing trait at run
// time, naming the type with its full name (engine::FullTypeName).

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Errors.h"
#include "engine/base/TypeName.h"

namespace Managers::Interfaces {

// A runtime record.
class IData {
public:
    virtual ~IData() = default;
    // The compact JSON text of the record's saved half.
    virtual std::string GetDataJson() const = 0;
};

// A controller whose record is saved: it keeps the record that registration returned and
// hands that same object out here.
class IDataClient {
public:
    virtual ~IDataClient() = default;
    virtual std::shared_ptr<IData> GetData() = 0;
};

} // namespace Managers::Interfaces

namespace Data {

using Managers::Interfaces::IData;
using Managers::Interfaces::IDataClient;

// The empty base of every saved and constant record half.
class SimpleData {
public:
    SimpleData() = default;
    SimpleData(const SimpleData&) = default;
    SimpleData(SimpleData&&) = default;
    SimpleData& operator=(const SimpleData&) = default;
    SimpleData& operator=(SimpleData&&) = default;
    virtual ~SimpleData() = default;
};

// The base of every designer-made configuration asset, so that the data manager can keep
// them in one list and hand them out by type.
class ConfigurationAsset {
public:
    ConfigurationAsset() = default;
    ConfigurationAsset(const ConfigurationAsset&) = default;
    ConfigurationAsset(ConfigurationAsset&&) = default;
    ConfigurationAsset& operator=(const ConfigurationAsset&) = default;
    ConfigurationAsset& operator=(ConfigurationAsset&&) = default;
    virtual ~ConfigurationAsset() = default;
};

// The halves of a runtime record: specialise with `using Json = ...; using Scriptable = ...;`.
template <class Record>
struct DataInfo {};

template <class Record>
concept HasDataInfo = requires {
    typename DataInfo<Record>::Json;
    typename DataInfo<Record>::Scriptable;
};

// The save name of a saved half: specialise with `static constexpr std::string_view Value`
// and derive from DataNameOf to get Name().
template <class Half>
struct DataName {};

template <class Self>
struct DataNameOf {
    // "/" followed by the save name: the file section appended to the data directory.
    static std::string Name() {
        std::string name;
        name.reserve(Self::Value.size() + 1);
        name += '/';
        name += Self::Value;
        return name;
    }
};

template <class Half>
concept HasDataName = requires {
    { DataName<Half>::Name() } -> std::same_as<std::string>;
};

// A record's view of one of its halves, handed to its constructor untyped: an absent half is
// a NullReferenceException, a half of another type an InvalidCastException.
template <class Half>
const Half& HalfCast(const std::shared_ptr<SimpleData>& half) {
    if (!half) throw engine::NullReferenceException();
    const auto* typed = dynamic_cast<const Half*>(half.get());
    if (typed == nullptr) {
        throw engine::InvalidCastException("Unable to cast object of type '" + engine::RuntimeTypeName(*half) +
                                           "' to type '" + engine::FullTypeName<Half>() + "'.");
    }
    return *typed;
}

} // namespace Data
