#include "engine/storage/IntPreferences.h"

#include <cstdint>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/storage/Storage.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

bool FitsInt(const JsonValue& value) {
    if (value.is_number_unsigned()) return std::in_range<int>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::in_range<int>(value.get<std::int64_t>());
    return false;
}

// Why the file's content cannot be used, or an empty string when it can.
std::string ProblemWith(const JsonValue& values) {
    if (!values.is_object()) return "the file does not hold a JSON object";
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!FitsInt(it.value())) return fmt::format("the value of \"{}\" is not a 32-bit integer", it.key());
    return {};
}

fs::path CorruptPathFor(const fs::path& file) {
    fs::path aside = file;
    aside += ".corrupt";
    return aside;
}

} // namespace

IntPreferences::IntPreferences(fs::path file) : _file(std::move(file)), _values(JsonValue::object()) {}

void IntPreferences::EnsureLoaded() const {
    if (_loaded) return;
    _loaded = true;
    _values = JsonValue::object();
    if (!File::Exists(_file)) return;
    std::string problem;
    try {
        JsonValue parsed = ParseJson(File::ReadAllText(_file));
        problem = ProblemWith(parsed);
        if (problem.empty()) _values = std::move(parsed);
    } catch (const Exception& error) {
        problem = error.what();
    }
    if (!problem.empty()) {
        _damaged = true;
        Debug::LogError(fmt::format("[IntPreferences] - The preferences file \"{}\" is damaged and is ignored: {}", _file.string(), problem));
    }
}

int IntPreferences::GetInt(std::string_view key, int defaultValue) const {
    EnsureLoaded();
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->get<int>();
}

bool IntPreferences::HasKey(std::string_view key) const {
    EnsureLoaded();
    return _values.contains(key);
}

void IntPreferences::SetInt(std::string_view key, int value) {
    EnsureLoaded();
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

void IntPreferences::DeleteAll() {
    EnsureLoaded();
    Store(JsonValue::object());
}

void IntPreferences::Store(JsonValue values) {
    const std::string text = DumpCompact(values);
    if (_damaged) {
        const fs::path aside = CorruptPathFor(_file);
        std::error_code error;
        fs::rename(_file, aside, error);
        if (error && error != std::errc::no_such_file_or_directory)
            throw IOException(fmt::format("Could not keep the damaged preferences file \"{}\" as \"{}\": {}", _file.string(),
                                          aside.string(), error.message()));
        if (!error) Debug::LogWarning(fmt::format("[IntPreferences] - The damaged preferences file was kept as \"{}\"", aside.string()));
        _damaged = false;
    }
    File::WriteAllText(_file, text);
    _values = std::move(values);
}

} // namespace engine
