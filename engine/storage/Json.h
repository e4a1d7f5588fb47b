#pragma once
// JSON for save files and data assets, on nlohmann::ordered_json so that keys keep the order
// in which a record declares its fields.
//
// A record describes its fields once, in a field table that drives both reading and writing:
//
//     struct StepTutorial {
//         TutorialStep name{};
//         bool completed = false;
//         static constexpr auto Fields() {
//             return std::make_tuple(engine::Field("name", &StepTutorial::name),
//                                    engine::Field("completed", &StepTutorial::completed));
//         }
//     };
//
// (a type that cannot carry Fields() specialises engine::JsonFields<T> instead). Then
// Serialize(step) gives {"name":3,"completed":true} and Deserialize<StepTutorial>(text)
// reads it back.
//
// Value kinds: bool; every integer width (not the character types); float; double;
// std::string; enumerations, written as their underlying integer number; std::vector of any
// kind; and nested records.
//
// Reading rules: keys are matched by exact name; a missing key keeps the member's current
// (default) value; keys the record does not have are ignored; a value of the wrong JSON type,
// an integer outside the member type's range (never wrapped) or a number too large for a
// float is a FormatException that names the field path, e.g. "Benches[2].Count". Integer
// members take only integer numbers (5.0 is refused); float and double members take any
// number. A vector member is replaced as a whole by the array's elements.
//
// Writing rules: compact text with no spaces or line breaks, keys in declaration order.
// Floats and doubles are written in the shortest decimal form that reads back to the same
// value (0.1f is written 0.1), with ".0" added when that form has no fraction or exponent,
// so that 1.0f is written 1.0 and -0.0 keeps its sign; 1e-07 and 3.4e+38 use an exponent.
// NaN and infinities have no JSON form: writing one is a FormatException naming the field.

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using JsonValue = nlohmann::ordered_json;

// One row of a field table: the JSON key and the member it reads and writes.
template <class Owner, class Member>
struct JsonField {
    std::string_view Name;
    Member Owner::*Pointer;
};

template <class Owner, class Member>
constexpr JsonField<Owner, Member> Field(std::string_view name, Member Owner::*pointer) noexcept {
    return {name, pointer};
}

// The field table of T: by default T::Fields(); specialise for a type that cannot declare it.
template <class T>
struct JsonFields {
    static constexpr auto Fields() requires requires { T::Fields(); }
    { return T::Fields(); }
};

template <class T>
concept JsonRecord = std::is_class_v<T> && requires {
    JsonFields<T>::Fields();
};

// The deepest nesting of arrays and objects that ParseJson accepts: far beyond any record
// or asset, and shallow enough that building and copying a value never exhausts the stack.
inline constexpr std::size_t MaxJsonDepth = 64;
// The most members an object may have: far beyond any record or asset. Each member is
// looked up among those before it, so reading n members costs n * n / 2 comparisons.
inline constexpr std::size_t MaxJsonObjectMembers = 1024;

// Parses JSON text: the whole of it, by its size (a NUL byte is a syntax error, never the
// end of the text). A syntax error is a FormatException whose message gives the byte
// position (counted from 1), line and column and what was expected; numbers too large
// for a double, arrays or objects nested deeper than MaxJsonDepth and objects of more than
// MaxJsonObjectMembers members are refused the same way, before any value is built.
JsonValue ParseJson(std::string_view text);

// Writes a value as compact JSON text by the writing rules above. Throws FormatException
// naming the path of a NaN or infinite number or of a string that is not valid UTF-8.
std::string DumpCompact(const JsonValue& json);

namespace detail {

// The field path of the value being read or written, for error messages.
class JsonPath {
public:
    const std::string& Text() const noexcept { return _text; }
    std::size_t PushField(std::string_view name);
    std::size_t PushIndex(std::size_t index);
    void Pop(std::size_t previousSize) { _text.resize(previousSize); }

private:
    std::string _text;
};

[[noreturn]] void ThrowWrongType(const JsonPath& path, std::string_view expected, const JsonValue& found);
[[noreturn]] void ThrowOutOfRange(const JsonPath& path, const JsonValue& found, std::size_t bits, bool isSigned);
[[noreturn]] void ThrowNotFinite(const JsonPath& path, double value);

// The double stored in a JsonValue for a float: the double nearest to the float's shortest
// decimal form, so that the shortest form of that double is the float's shortest form.
double FloatToStored(float value);
// The float a JSON number stands for (range-checked); exact for every stored float.
float ReadFloat(const JsonValue& json, const JsonPath& path);
double ReadDouble(const JsonValue& json, const JsonPath& path);

template <class T>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {};

template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

template <class T>
concept IntegerType = std::integral<T> && !std::same_as<T, bool> && !CharacterType<T>;

template <class T>
inline constexpr bool UnsupportedKind = false;

// The integer type that carries an enumeration's number (a character type as a number).
template <class E>
using EnumNumber =
    std::conditional_t<std::is_signed_v<std::underlying_type_t<E>>, std::make_signed_t<std::underlying_type_t<E>>,
                       std::make_unsigned_t<std::underlying_type_t<E>>>;

template <IntegerType I>
I ReadInteger(const JsonValue& json, const JsonPath& path) {
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (std::in_range<I>(value)) return static_cast<I>(value);
    } else if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (std::in_range<I>(value)) return static_cast<I>(value);
    } else {
        ThrowWrongType(path, "an integer", json);
    }
    ThrowOutOfRange(path, json, sizeof(I) * 8, std::is_signed_v<I>);
}

template <class T>
JsonValue WriteValue(const T& value, JsonPath& path);
template <class T>
void ReadValue(const JsonValue& json, T& value, JsonPath& path);

template <class T>
JsonValue WriteValue(const T& value, JsonPath& path) {
    if constexpr (std::same_as<T, bool>) {
        return JsonValue(value);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(!std::same_as<std::underlying_type_t<T>, bool>, "an enumeration based on bool has no JSON form");
        return WriteValue(static_cast<EnumNumber<T>>(value), path);
    } else if constexpr (IntegerType<T>) {
        if constexpr (std::is_signed_v<T>)
            return JsonValue(static_cast<std::int64_t>(value));
        else
            return JsonValue(static_cast<std::uint64_t>(value));
    } else if constexpr (std::same_as<T, float>) {
        if (!std::isfinite(value)) ThrowNotFinite(path, value);
        return JsonValue(FloatToStored(value));
    } else if constexpr (std::same_as<T, double>) {
        if (!std::isfinite(value)) ThrowNotFinite(path, value);
        return JsonValue(value);
    } else if constexpr (std::same_as<T, std::string>) {
        return JsonValue(value);
    } else if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        JsonValue array = JsonValue::array();
        std::size_t index = 0;
        for (const Element& element : value) {
            const std::size_t mark = path.PushIndex(index++);
            array.push_back(WriteValue(element, path));
            path.Pop(mark);
        }
        return array;
    } else if constexpr (JsonRecord<T>) {
        JsonValue object = JsonValue::object();
        std::apply(
            [&](const auto&... field) {
                (([&] {
                     const std::size_t mark = path.PushField(field.Name);
                     object[field.Name] = WriteValue(value.*(field.Pointer), path);
                     path.Pop(mark);
                 }()),
                 ...);
            },
            JsonFields<T>::Fields());
        return object;
    } else {
        static_assert(UnsupportedKind<T>, "no JSON form for this type: use bool, integers, float, double, "
                                          "std::string, enumerations, std::vector or a record with a field table");
    }
}

template <class T>
void ReadValue(const JsonValue& json, T& value, JsonPath& path) {
    if constexpr (std::same_as<T, bool>) {
        if (!json.is_boolean()) ThrowWrongType(path, "true or false", json);
        value = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(!std::same_as<std::underlying_type_t<T>, bool>, "an enumeration based on bool has no JSON form");
        value = static_cast<T>(ReadInteger<EnumNumber<T>>(json, path));
    } else if constexpr (IntegerType<T>) {
        value = ReadInteger<T>(json, path);
    } else if constexpr (std::same_as<T, float>) {
        value = ReadFloat(json, path);
    } else if constexpr (std::same_as<T, double>) {
        value = ReadDouble(json, path);
    } else if constexpr (std::same_as<T, std::string>) {
        if (!json.is_string()) ThrowWrongType(path, "a string", json);
        value = json.get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        if (!json.is_array()) ThrowWrongType(path, "an array", json);
        T elements;
        elements.reserve(json.size());
        for (std::size_t index = 0; index < json.size(); ++index) {
            Element element{};
            const std::size_t mark = path.PushIndex(index);
            ReadValue(json[index], element, path);
            path.Pop(mark);
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
    } else if constexpr (JsonRecord<T>) {
        if (!json.is_object()) ThrowWrongType(path, "an object", json);
        std::apply(
            [&](const auto&... field) {
                (([&] {
                     const auto found = json.find(field.Name);
                     if (found == json.end()) return;
                     const std::size_t mark = path.PushField(field.Name);
                     ReadValue(*found, value.*(field.Pointer), path);
                     path.Pop(mark);
                 }()),
                 ...);
            },
            JsonFields<T>::Fields());
    } else {
        static_assert(UnsupportedKind<T>, "no JSON form for this type: use bool, integers, float, double, "
                                          "std::string, enumerations, std::vector or a record with a field table");
    }
}

} // namespace detail

// The JSON value of `value` by the writing rules above.
template <class T>
JsonValue ToJson(const T& value) {
    detail::JsonPath path;
    return detail::WriteValue(value, path);
}

// Reads `json` into `value` by the reading rules above. On a FormatException `value` is left
// as it was (when T can be copied), so a failed read never leaves a half-filled record.
template <class T>
void FromJson(const JsonValue& json, T& value) {
    detail::JsonPath path;
    if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
        T result = value;
        detail::ReadValue(json, result, path);
        value = std::move(result);
    } else {
        detail::ReadValue(json, value, path);
    }
}

// Compact JSON text of `value`: DumpCompact(ToJson(value)).
template <class T>
std::string Serialize(const T& value) {
    return DumpCompact(ToJson(value));
}

// A new T (value-initialised, so members keep their defaults) read from JSON text.
template <class T>
T Deserialize(std::string_view text) {
    const JsonValue json = ParseJson(text);
    T value{};
    detail::JsonPath path;
    detail::ReadValue(json, value, path);
    return value;
}

} // namespace engine
