#pragma once
// The registry of pooled classes: the closed list of the game's PoolItem classes, each
// under its full name with namespaces ("General.QuickMessageItem", from the type itself),
// with the constructor (key, scene object) that the pool makes its wrappers with. A PoolData
// row names its wrapper class by such a name, matched without regard to case, so a data file
// can only choose among these classes. The list is the game's (Game::PooledClasses in
// game/), installed once per process at start-up; until then the registry is empty.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/Enumerators.h"
#include "core/pools/PoolItem.h"
#include "engine/base/TypeName.h"

namespace General {

class PoolItemRegistry {
public:
    using Constructor = std::shared_ptr<PoolItem> (*)(Enumerators::NamePrefabAddressable name,
                                                      engine::GameObject& object);
    struct PooledClass {
        std::string Name;      // full name, as engine::FullTypeName gives it
        Constructor Construct; // runs the class's (key, scene object) constructor
    };

    PoolItemRegistry() = delete;

    // The class registered under `className` (case-insensitive), or nullptr.
    static const PooledClass* Find(std::string_view className);
    // The classes in registration order.
    static const std::vector<PooledClass>& Classes();

    // Replaces the list of classes.
    static void Install(std::vector<PooledClass> classes);

    // The entries of the classes T..., in that order.
    template <class... T>
    static std::vector<PooledClass> Of() {
        static_assert((std::is_base_of_v<PoolItem, T> && ...), "pooled classes derive from PoolItem");
        return {PooledClass{engine::FullTypeName<T>(), &Construct<T>}...};
    }

private:
    template <class T>
    static std::shared_ptr<PoolItem> Construct(Enumerators::NamePrefabAddressable name, engine::GameObject& object) {
        return std::make_shared<T>(name, object);
    }

    static std::vector<PooledClass>& Installed();
};

} // namespace General
