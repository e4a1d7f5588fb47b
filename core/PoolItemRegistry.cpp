/*
 * Turns a list of wrapper types into a table of names and constructor functions, and finds a row
 * by its name.
 */
#include "core/PoolItemRegistry.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "arena/markers/MarkerFighterItem.h"
#include "core/PoolItem.h"
#include "engine/base/TypeName.h"
#include "square/storage/ReceptacleObject.h"

namespace General {

namespace {

// Every instance has the same signature, so its address fits the table's Constructor pointer
// whatever T is.
template <class T>
std::shared_ptr<PoolItem> Construct(Enumerators::NamePrefabAddressable name, engine::GameObject& object) {
    return std::make_shared<T>(name, object);
}

template <class... T>
std::vector<PoolItemRegistry::PooledClass> Register() {
    static_assert((std::is_base_of_v<PoolItem, T> && ...), "pooled classes derive from PoolItem");
    return {PoolItemRegistry::PooledClass{engine::FullTypeName<T>(), &Construct<T>}...};
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Given both ends, std::equal rejects different lengths, so a mere prefix does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter: tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// Built on first use and unchanged afterwards, so pointers returned by Find stay valid.
const std::vector<PoolItemRegistry::PooledClass>& PoolItemRegistry::Classes() {
    // The game's pooled classes.
    static const std::vector<PooledClass> classes = Register<PoolItem, ParticlesItem, QuickMessageItem, ReceptacleObject, ProductReceptacleObject, MarkerFighterItem>();
    return classes;
}

const PoolItemRegistry::PooledClass* PoolItemRegistry::Find(std::string_view className) {
    for (const PooledClass& pooled : Classes())
        if (EqualsIgnoringCase(pooled.Name, className)) return &pooled;
    return nullptr;
}

} // namespace General
