#pragma once
// Integer preferences: a small persistent key -> int store kept in one JSON file (one compact
// object, keys in the order they were first set), such as {"savesVersion":2}.
//
// The file is read on first use. Every change is written at once, through the atomic write
// of File::WriteAllText, and takes effect in memory only once it is on disk: when the write
// fails, IOException is thrown and the store keeps its previous values.
//
// A damaged file (unreadable, not JSON, not an object, or holding a value that is not a
// 32-bit integer) is logged at error level and the store starts empty instead of failing.
// The damaged file is not overwritten: before the next write it is renamed to
// "<file name>.corrupt", next to it, so it can still be looked at or repaired.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/Json.h"

namespace engine {

class IntPreferences {
public:
    // The file name the engine uses inside the persistent data directory.
    static constexpr std::string_view DefaultFileName = "preferences.json";

    explicit IntPreferences(std::filesystem::path file);

    const std::filesystem::path& FilePath() const noexcept { return _file; }

    // The value of `key`, or `defaultValue` when the key is absent.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool HasKey(std::string_view key) const;

    // Each of these writes the file before returning. Throws IOException when it cannot.
    void SetInt(std::string_view key, int value);
    // Removing an absent key changes nothing and writes nothing.
    void DeleteKey(std::string_view key);
    void DeleteAll();

private:
    void EnsureLoaded() const;
    void Store(JsonValue values);

    std::filesystem::path _file;
    mutable JsonValue _values;
    mutable bool _loaded = false;
    mutable bool _damaged = false; // the file on disk is damaged and must be kept aside
};

} // namespace engine
