/*
 * Keeps an in-memory JSON object of integers in step with one file. Public methods that touch the
 * values first go through EnsureLoaded, which reads the file on the first call and falls back to
 * an empty object when it is damaged. Changes are made on a copy that Store writes out before it
 * replaces the values in memory.
 */
#include "engine/storage/IntPreferences.h"

#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/storage/Storage.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// The unsigned test comes first because nlohmann also counts unsigned numbers as integers: read as
// int64, 18446744073709551615 would turn into -1 and pass. A float such as 2.0 is refused.
bool FitsInt(const JsonValue& value) {
    if (value.is_number_unsigned()) return std::in_range<int>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::in_range<int>(value.get<std::int64_t>());
    return false;
}

} // namespace

JsonValue IntPreferences::ParseValues(std::string_view text) {
    JsonValue values = ParseJson(text);
    if (!values.is_object()) throw FormatException("the file does not hold a JSON object");
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!FitsInt(it.value()))
            throw FormatException(fmt::format("the value of \"{}\" is not a 32-bit integer", it.key()));
    return values;
}

IntPreferences::IntPreferences(fs::path file) : _file(std::move(file)), _values(JsonValue::object()) {}

void IntPreferences::EnsureLoaded() const {
    if (_loaded) return;
    // Set before reading, so a damaged file is parsed and logged once, not on each access.
    _loaded = true;
    _values = JsonValue::object();
    File::RemoveStaleTemporaries(_file);
    // Anything in the file's place counts: a directory or a FIFO there is a damaged file, so
    // that its values read as unknown rather than absent.
    std::error_code ignored;
    if (!fs::exists(_file, ignored)) return;
    try {
        _values = ParseValues(File::ReadAllText(_file, File::MaxSaveFileBytes));
    } catch (const Exception& error) {
        _damaged = true;
        _startedFromDamagedFile = true;
        Debug::LogError(fmt::format("[IntPreferences] - The preferences file \"{}\" is damaged and is ignored: {}",
                                    _file.string(), error.what()));
    }
}

int IntPreferences::GetInt(std::string_view key, int defaultValue) const {
    EnsureLoaded();
    const auto found = _values.find(key);
    // get<int> needs no range check here: ParseValues and SetInt let only int-sized values in.
    return found == _values.end() ? defaultValue : found->get<int>();
}

bool IntPreferences::HasKey(std::string_view key) const {
    EnsureLoaded();
    return _values.contains(key);
}

bool IntPreferences::StartedFromDamagedFile() const {
    EnsureLoaded();
    return _startedFromDamagedFile;
}

void IntPreferences::SetInt(std::string_view key, int value) {
    EnsureLoaded();
    // Edited as a copy, so a throw from Store leaves _values as it was.
    JsonValue values = _values;
    values[key] = value;
    Store(std::move(values));
}

void IntPreferences::DeleteKey(std::string_view key) {
    EnsureLoaded();
    if (!_values.contains(key)) return;
    JsonValue values = _values;
    values.erase(values.find(key));
    Store(std::move(values));
}

// Writes even when the store is already empty, so a damaged file is moved aside here too, whereas
// DeleteKey returns early.
void IntPreferences::DeleteAll() {
    EnsureLoaded();
    Store(JsonValue::object());
}

void IntPreferences::Store(JsonValue values) {
    // Serialised first: a key that is not valid UTF-8 throws before any file is touched.
    const std::string text = DumpCompact(values);
    if (_damaged) {
        std::optional<fs::path> aside;
        try {
            aside = File::KeepAside(_file, CorruptSuffix);
        } catch (const IOException& error) {
            throw IOException(fmt::format("Could not keep the damaged preferences file \"{}\" aside, so it is not "
                                          "overwritten: {}",
                                          _file.string(), error.what()));
        }
        if (aside)
            Debug::LogWarning(
                fmt::format("[IntPreferences] - The damaged preferences file was kept as \"{}\"", aside->string()));
        // Cleared only after the move succeeded, so a failed move is tried again at the next
        // write.
        _damaged = false;
    }
    File::WriteAllText(_file, text);
    _values = std::move(values);
}

} // namespace engine
