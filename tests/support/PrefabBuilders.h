#pragma once
// Prefab builders for tests: a template whose root carries one component, and the UI
// manager's row of a popup made from such a template under a test key of its own.

#include <string>

#include "core/ResourceLoader.h"
#include "core/UIManager.h"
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

// A popup row creating the component T of the template of `key` (keys the game's own rows
// use belong to the game's templates).
template <class T>
Managers::UIRow PopupRow(std::string key) {
    Managers::UIRow row;
    row.kind = Managers::UIRow::Kind::Popup;
    row.key = key;
    row.create = [key](engine::Ref<engine::Transform> canvas) -> engine::task::Task<Managers::UIElementHandle> {
        engine::Ref<T> popup = co_await Tools::ResourceLoader::Instantiate<T>(key, canvas);
        Managers::UIElementHandle handle;
        if (T* component = popup.Get()) {
            handle.popup = component;
            handle.popupComponent = engine::Ref<engine::Component>(component);
        }
        co_return handle;
    };
    return row;
}

} // namespace testsupport
