#pragma once
// CopyFieldsByName(from, to): assigns each field of `to`'s field table from the field of the
// same name in `from`'s, an enumeration to an integer as its number; a field of `to` with no
// counterpart of the same name and kind keeps its value. Both types declare their field
// table (Fields(), engine/storage/Json.h), so a copy between two records that share fields
// (an arena opponent's roster row and the NPC record, say) follows their lists and never
// lists the fields again.

#include <tuple>
#include <type_traits>

#include "engine/storage/Json.h"

namespace Data {

namespace detail {

template <class From, class To, class Source, class Target>
void CopyIfSameName(const From& from, To& to, const Source& source, const Target& target) {
    using S = std::remove_cvref_t<decltype(from.*(source.Pointer))>;
    using D = std::remove_cvref_t<decltype(to.*(target.Pointer))>;
    if constexpr (std::is_same_v<S, D>) {
        if (source.Name == target.Name) to.*(target.Pointer) = from.*(source.Pointer);
    } else if constexpr (std::is_enum_v<S> && std::is_integral_v<D>) {
        if (source.Name == target.Name) to.*(target.Pointer) = static_cast<D>(from.*(source.Pointer));
    }
}

} // namespace detail

template <class From, class To>
void CopyFieldsByName(const From& from, To& to) {
    std::apply(
        [&](const auto&... targets) {
            std::apply(
                [&](const auto&... sources) {
                    auto copyTo = [&](const auto& target) { (detail::CopyIfSameName(from, to, sources, target), ...); };
                    (copyTo(targets), ...);
                },
                From::Fields());
        },
        To::Fields());
}

} // namespace Data
