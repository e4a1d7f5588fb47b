#pragma once
// Integer preferences: a small persistent key -> int store kept in one JSON file (one compact
// object, keys in the order they were first set), such as {"savesVersion":2}.
//
// The file is read on first use. Every change is written at once, through the atomic write
// of File::WriteAllText, and takes effect in memory only once it is on disk: when the write
// fails, IOException is thrown and the store keeps its previous values.
//
// A damaged file (unreadable, not a regular file, larger than File::MaxSaveFileBytes, not
// JSON, not an object, or holding a value that is not a 32-bit integer) is logged at error level and the store
// starts empty instead of failing; StartedFromDamagedFile() then tells a value that is
// absent from one that could not be read. The damaged file is not overwritten: before the
// next write it is moved to a free name next to it ("<file name>.corrupt", else
// "<file name>.corrupt.1", ...), so it can still be looked at or repaired; when it cannot be
// kept aside, the write fails with IOException and the file stays as it is.
//
// Temporary files left by writes of killed processes are removed when the file is first read.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/Json.h"

namespace engine {

class IntPreferences {
public:
    // The file name the engine uses inside the persistent data directory.
    static constexpr std::string_view DefaultFileName = "preferences.json";
    // Appended to the name of a damaged file kept aside.
    static constexpr std::string_view CorruptSuffix = ".corrupt";

    explicit IntPreferences(std::filesystem::path file);

    // The values of a preferences file's text; a FormatException saying why when the text
    // cannot be used (not JSON, not an object, a value that is not a 32-bit integer).
    static JsonValue ParseValues(std::string_view text);

    const std::filesystem::path& FilePath() const noexcept { return _file; }

    // The value of `key`, or `defaultValue` when the key is absent.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    // True when the file was there but damaged when it was read, so that the store started
    // empty: its values are unknown rather than absent. Stays true for this object.
    bool StartedFromDamagedFile() const;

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
    mutable bool _startedFromDamagedFile = false;
};

} // namespace engine
