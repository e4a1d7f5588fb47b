#pragma once
// Type-level declarations that the resource loader reads: the resource key of a view's
// template (PrefabInfo), a presenter type that replaces the one a view would create
// (OverrideTypes) and a pool id (OverrideTypesPool, read by nothing).
//
// A view type declares them as static members / member aliases:
//     static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::InGameSquarePage};
//     using OverrideTypes = Tools::OverrideTypes<SomePresenter, SomeView>;

#include <string_view>
#include <type_traits>

#include "common/Enumerators.h"

namespace Tools {

class PrefabInfo {
public:
    // The key as given.
    constexpr explicit PrefabInfo(std::string_view location) : _location(location) {}
    // The member's declared name is the key ("InGameSquarePage").
    constexpr explicit PrefabInfo(Enumerators::NamePrefabAddressable key) : _location(Enumerators::NameOf(key)) {}

    constexpr std::string_view Location() const noexcept { return _location; }

private:
    std::string_view _location;
};

template <class T>
concept HasPrefabInfo = requires {
    { T::Prefab } -> std::convertible_to<const PrefabInfo&>;
};

template <class TPresenter, class TView>
struct OverrideTypes {
    using Presenter = TPresenter;
    using View = TView;
};

class OverrideTypesPool {
public:
    constexpr explicit OverrideTypesPool(std::string_view id) : _id(id) {}
    constexpr std::string_view Id() const noexcept { return _id; }

private:
    std::string_view _id;
};

namespace Detail {
template <class TV, class TP>
struct PresenterOf {
    using type = TP;
};
template <class TV, class TP>
    requires requires { typename TV::OverrideTypes::Presenter; }
struct PresenterOf<TV, TP> {
    using type = typename TV::OverrideTypes::Presenter;
};
} // namespace Detail

// The presenter type a view of type TV creates: its OverrideTypes presenter when it carries
// one, else TP.
template <class TV, class TP>
using PresenterTypeOf = typename Detail::PresenterOf<TV, TP>::type;

} // namespace Tools
