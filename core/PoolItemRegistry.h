#pragma once
// The registry of pooled classes: the closed list of the game's PoolItem classes, each
// under its full name with namespaces ("General.QuickMessageItem", from the type itself),
// with the constructor (key, scene object) that the pool makes its wrappers with. A PoolData
// row names its wrapper class by such a name, matched without regard to case, so a data file
// can only choose among these classes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enumerators.h"

namespace engine {
class GameObject;
}

namespace General {

class PoolItem;

class PoolItemRegistry {
public:
    using Constructor = std::shared_ptr<PoolItem> (*)(Enumerators::NamePrefabAddressable name, engine::GameObject& object);
    struct PooledClass {
        std::string Name;          // full name, as engine::FullTypeName gives it
        Constructor Construct;     // runs the class's (key, scene object) constructor
    };

    PoolItemRegistry() = delete;

    // The class registered under `className` (case-insensitive), or nullptr.
    static const PooledClass* Find(std::string_view className);
    // The classes in registration order.
    static const std::vector<PooledClass>& Classes();
};

} // namespace General
