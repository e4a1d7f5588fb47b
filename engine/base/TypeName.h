#pragma once
// Full type names with namespaces, written with points as the game's messages show them
// ("Managers.Interfaces.IUIManager"). The static form reads the name the compiler gives the
// type; the dynamic form names the run-time class of an object.

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    // "... RawTypeName() [with T = Managers::Interfaces::IUIManager; std::string_view = ...]"
    constexpr std::string_view pretty = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr auto start = pretty.find(marker) + marker.size();
    constexpr auto end = pretty.find_first_of(";]", start);
    return pretty.substr(start, end - start);
}

std::string DottedName(std::string_view cppName);
std::string Demangle(const char* mangled);
} // namespace detail

// "Ns.Sub.Type" for Ns::Sub::Type (template arguments keep their own spelling, dotted).
template <class T>
std::string FullTypeName() {
    return detail::DottedName(detail::RawTypeName<T>());
}

// The full name of the object's run-time class.
template <class T>
std::string RuntimeTypeName(const T& object) {
    return detail::DottedName(detail::Demangle(typeid(object).name()));
}

std::string TypeNameOf(const std::type_info& type);

} // namespace engine
