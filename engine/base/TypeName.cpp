/*
 * Turns compiler type names into dotted ones: a mangled name is first demangled, then each "::"
 * becomes a point.
 */
#include "engine/base/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {
namespace detail {

std::string DottedName(std::string_view cppName) {
    std::string out;
    out.reserve(cppName.size());
    for (std::size_t i = 0; i < cppName.size(); ++i) {
        // A lone colon is copied; for "A::B" the extra step skips the second colon, giving "A.B".
        if (cppName[i] == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += cppName[i];
        }
    }
    return out;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    // The ABI call mallocs its result, so free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

} // namespace detail

std::string TypeNameOf(const std::type_info& type) { return detail::DottedName(detail::Demangle(type.name())); }

} // namespace engine
