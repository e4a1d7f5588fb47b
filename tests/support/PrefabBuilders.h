#pragma once
// Prefab builders for tests: a template whose root carries one component.

#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

// A UI object named `name` whose root carries a default-constructed T.
template <class T>
engine::PrefabBuilder UIComponentPrefab(const char* name) {
    return [name](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
        auto& go = engine::CreateUIObject(w, name, parent);
        go.AddComponent<T>();
        return go;
    };
}

} // namespace testsupport
