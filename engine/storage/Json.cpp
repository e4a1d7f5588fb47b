#include "engine/storage/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/Errors.h"

namespace engine {

namespace {

// Floats at or beyond this magnitude round to infinity (halfway between FLT_MAX and 2^128).
constexpr double kFloatOverflow = 340282356779733661637539395458142568448.0; // 2^128 - 2^103

// Shortest decimal text of a number by std::to_chars, without the ".0" rule.
template <class F>
std::string ShortestText(F value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A JSON number for a finite double: its shortest round-trip form, with ".0" added when that
// form is an integer, so the number stays a floating-point number (and -0.0 keeps its sign).
void AppendDouble(double value, std::string& out) {
    std::string text = ShortestText(value);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    out += text;
}

template <class I>
void AppendInteger(I value, std::string& out) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Message text never carries broken UTF-8 or control characters copied from a bad input:
// each such byte becomes '?'.
std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        bool valid = length > 0 && i + length <= text.size() && !(length == 1 && lead < 0x20);
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

// A short description of a JSON value for messages: primitives as their text, containers
// by kind.
std::string Describe(const JsonValue& value) {
    switch (value.type()) {
    case JsonValue::value_t::object:
        return "an object";
    case JsonValue::value_t::array:
        return "an array";
    case JsonValue::value_t::null:
        return "null";
    case JsonValue::value_t::number_float: {
        std::string out;
        const double number = value.get<double>();
        if (std::isfinite(number))
            AppendDouble(number, out);
        else
            out = fmt::format("{}", number);
        return out;
    }
    case JsonValue::value_t::string: {
        std::string text = value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
        constexpr std::size_t kLimit = 40;
        if (text.size() > kLimit) {
            std::size_t cut = kLimit;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            text = text.substr(0, cut) + "...";
        }
        return PrintableText(text);
    }
    default:
        return PrintableText(value.dump(-1, ' ', false, JsonValue::error_handler_t::replace));
    }
}

std::string Where(const detail::JsonPath& path) {
    return path.Text().empty() ? std::string("the top level") : fmt::format("\"{}\"", PrintableText(path.Text()));
}

void AppendString(const std::string& text, std::string& out, const detail::JsonPath& path) {
    try {
        out += JsonValue(text).dump();
    } catch (const JsonValue::type_error&) {
        throw FormatException(fmt::format("Cannot write JSON value at {}: the string is not valid UTF-8", Where(path)));
    }
}

void Dump(const JsonValue& value, std::string& out, detail::JsonPath& path) {
    switch (value.type()) {
    case JsonValue::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            const std::size_t mark = path.PushField(it.key());
            AppendString(it.key(), out, path);
            out += ':';
            Dump(it.value(), out, path);
            path.Pop(mark);
        }
        out += '}';
        return;
    }
    case JsonValue::value_t::array: {
        out += '[';
        for (std::size_t index = 0; index < value.size(); ++index) {
            if (index > 0) out += ',';
            const std::size_t mark = path.PushIndex(index);
            Dump(value[index], out, path);
            path.Pop(mark);
        }
        out += ']';
        return;
    }
    case JsonValue::value_t::string:
        AppendString(value.get_ref<const std::string&>(), out, path);
        return;
    case JsonValue::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case JsonValue::value_t::null:
        out += "null";
        return;
    case JsonValue::value_t::number_integer:
        AppendInteger(value.get<std::int64_t>(), out);
        return;
    case JsonValue::value_t::number_unsigned:
        AppendInteger(value.get<std::uint64_t>(), out);
        return;
    case JsonValue::value_t::number_float: {
        const double number = value.get<double>();
        if (!std::isfinite(number)) detail::ThrowNotFinite(path, number);
        AppendDouble(number, out);
        return;
    }
    case JsonValue::value_t::binary:
    case JsonValue::value_t::discarded:
        break;
    }
    throw FormatException(
        fmt::format("Cannot write JSON value at {}: {} has no JSON text", Where(path), value.type_name()));
}

} // namespace

namespace {

// Where the text must stop being read before nlohmann sees it: a NUL byte (its lexer would
// take it for the end of the input and accept whatever came before), an array or object
// opening past the depth limit (building such a value recurses once per level), or a member
// of an object past the member limit (each member is looked up among those before it).
struct StopPoint {
    std::size_t index;
    std::string_view what;
};

std::optional<StopPoint> FindStopPoint(std::string_view text) {
    // Per open container (index 1 is the outermost): whether it is an object, and how many
    // members it has so far (one ':' each at its own level).
    std::array<bool, MaxJsonDepth + 1> isObject{};
    std::array<std::size_t, MaxJsonDepth + 1> members{};
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') return StopPoint{i, "a NUL character is not allowed in JSON text"};
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > MaxJsonDepth) return StopPoint{i, "arrays and objects are nested too deeply"};
            isObject[depth] = c == '{';
            members[depth] = 0;
            break;
        case ']':
        case '}':
            if (depth > 0) --depth;
            break;
        case ':':
            if (depth > 0 && isObject[depth] && ++members[depth] > MaxJsonObjectMembers)
                return StopPoint{i, "an object has too many members"};
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

[[noreturn]] void ThrowStopped(std::string_view text, const StopPoint& stop) {
    const std::string_view before = text.substr(0, stop.index);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    throw FormatException(fmt::format("Invalid JSON text at byte {}, line {}, column {}: {}", stop.index + 1, line,
                                      stop.index - lineStart + 1, stop.what));
}

[[noreturn]] void ThrowParseError(const JsonValue::parse_error& error) {
    // nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 8: <what>".
    std::string what = error.what();
    if (const auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
    constexpr std::string_view kLead = "parse error at ";
    if (what.starts_with(kLead))
        throw FormatException(
            fmt::format("Invalid JSON text at byte {}, {}", error.byte, PrintableText(what.substr(kLead.size()))));
    throw FormatException(fmt::format("Invalid JSON text at byte {}: {}", error.byte, PrintableText(what)));
}

} // namespace

JsonValue ParseJson(std::string_view text) {
    // The text up to a stop point is parsed first, so that an error before it is reported as
    // nlohmann finds it; only a head that is whole, or ends where the stop point begins, gives
    // the stop point's own error.
    const std::optional<StopPoint> stop = FindStopPoint(text);
    const std::string_view head = stop ? text.substr(0, stop->index) : text;
    try {
        JsonValue value = JsonValue::parse(head.begin(), head.end());
        if (!stop) return value;
    } catch (const JsonValue::parse_error& error) {
        if (!stop || error.byte <= stop->index) ThrowParseError(error);
    } catch (const JsonValue::exception& error) {
        // For example a number too large for a double.
        std::string what = error.what();
        if (const auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        throw FormatException(fmt::format("Invalid JSON text: {}", PrintableText(what)));
    }
    ThrowStopped(text, *stop);
}

std::string DumpCompact(const JsonValue& json) {
    std::string out;
    detail::JsonPath path;
    Dump(json, out, path);
    return out;
}

namespace detail {

std::size_t JsonPath::PushField(std::string_view name) {
    const std::size_t previous = _text.size();
    if (!_text.empty()) _text += '.';
    _text += name;
    return previous;
}

std::size_t JsonPath::PushIndex(std::size_t index) {
    const std::size_t previous = _text.size();
    _text += '[';
    _text += std::to_string(index);
    _text += ']';
    return previous;
}

void ThrowWrongType(const JsonPath& path, std::string_view expected, const JsonValue& found) {
    throw FormatException(
        fmt::format("Invalid JSON value at {}: expected {}, found {}", Where(path), expected, Describe(found)));
}

void ThrowOutOfRange(const JsonPath& path, const JsonValue& found, std::size_t bits, bool isSigned) {
    throw FormatException(fmt::format("Invalid JSON value at {}: {} is out of the range of a {}-bit {} integer",
                                      Where(path), Describe(found), bits, isSigned ? "signed" : "unsigned"));
}

void ThrowNotFinite(const JsonPath& path, double value) {
    throw FormatException(fmt::format("Cannot write JSON value at {}: {} is not a JSON number", Where(path), value));
}

double FloatToStored(float value) {
    const std::string text = ShortestText(value);
    double stored = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), stored);
    return stored;
}

float ReadFloat(const JsonValue& json, const JsonPath& path) {
    if (json.is_number_unsigned()) return static_cast<float>(json.get<std::uint64_t>());
    if (json.is_number_integer()) return static_cast<float>(json.get<std::int64_t>());
    if (!json.is_number_float()) ThrowWrongType(path, "a number", json);
    const double number = json.get<double>();
    if (!std::isfinite(number) || std::fabs(number) >= kFloatOverflow)
        throw FormatException(fmt::format("Invalid JSON value at {}: {} is out of the range of a 32-bit float",
                                          Where(path), Describe(json)));
    // Converting the double to the nearest float is off by one step for a few floats whose
    // shortest text lies almost halfway between two floats (7.038531e-26 is one): the text
    // rounds to one float, the double parsed from it to the other. The float whose shortest
    // form parses to exactly this double is the one that was written.
    constexpr float kMax = std::numeric_limits<float>::max();
    const float nearest = number > kMax ? kMax : number < -kMax ? -kMax : static_cast<float>(number);
    if (FloatToStored(nearest) == number) return nearest;
    for (const float neighbour : {std::nextafter(nearest, std::numeric_limits<float>::infinity()),
                                  std::nextafter(nearest, -std::numeric_limits<float>::infinity())}) {
        if (std::isfinite(neighbour) && FloatToStored(neighbour) == number) return neighbour;
    }
    return nearest;
}

double ReadDouble(const JsonValue& json, const JsonPath& path) {
    if (!json.is_number()) ThrowWrongType(path, "a number", json);
    const double number = json.get<double>();
    if (!std::isfinite(number))
        throw FormatException(fmt::format("Invalid JSON value at {}: {} is out of the range of a 64-bit float",
                                          Where(path), Describe(json)));
    return number;
}

} // namespace detail

} // namespace engine
