#pragma once
// UIManager: the service that creates every page and popup once, at start-up, under the UI
// canvas, keeps them for the whole run and finds, shows and hides them by type. Look-ups walk
// the lists in creation order and take the first element of the requested type (or of a type
// derived from it).
//
// What is created comes from one ordered table, given at construction (the game's own is
// Game::UIRows in game/): a page row creates a presenter/view pair by the view's resource
// key, a popup row a popup component by its key.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "core/resources/ResourceLoader.h"
#include "core/roles/IUIElement.h"
#include "core/services/IService.h"
#include "core/services/IUIManager.h"
#include "engine/base/Errors.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"

namespace Managers {

// One created element: a page (its presenter, owned) or a popup (a component of its instance).
struct UIElementHandle {
    std::shared_ptr<Interfaces::IUIElement> page;
    Interfaces::IUIPopup* popup = nullptr;
    engine::Ref<engine::Component> popupComponent;
};

struct UIRow {
    enum class Kind { Page, Popup };
    Kind kind = Kind::Popup;
    std::string key;
    std::function<engine::task::Task<UIElementHandle>(engine::Ref<engine::Transform> canvas)> create;

    // A page: the presenter/view pair of the view type's resource key.
    template <class TP, class TV>
    static UIRow Page() {
        UIRow row;
        row.kind = Kind::Page;
        row.key = Tools::ResourceLoader::GetLocation<TV>("");
        row.create = [](engine::Ref<engine::Transform> canvas) -> engine::task::Task<UIElementHandle> {
            std::shared_ptr<TP> presenter = co_await Tools::ResourceLoader::Instantiate<TP, TV>(canvas, "");
            UIElementHandle handle;
            handle.page = presenter;
            co_return handle;
        };
        return row;
    }

    // A popup: the component T of the template of the key.
    template <class T>
    static UIRow Popup(Enumerators::NamePrefabAddressable key) {
        return Popup<T>(std::string(Enumerators::NameOf(key)));
    }

    // A popup under a key of its own (tests use this to stand in for a game popup).
    template <class T>
    static UIRow Popup(std::string key) {
        UIRow row;
        row.kind = Kind::Popup;
        row.key = std::move(key);
        row.create = [key = row.key](engine::Ref<engine::Transform> canvas) -> engine::task::Task<UIElementHandle> {
            engine::Ref<T> popup = co_await Tools::ResourceLoader::Instantiate<T>(key, canvas);
            UIElementHandle handle;
            if (T* component = popup.Get()) {
                handle.popup = component;
                handle.popupComponent = engine::Ref<engine::Component>(component);
            }
            co_return handle;
        };
        return row;
    }
};

class UIManager final : public Interfaces::IUIManager {
public:
    using CanvasSource = std::function<engine::GameObject*()>;

    // `table` in creation order; `canvasSource` gives the canvas at Init (none: no canvas).
    explicit UIManager(std::vector<UIRow> table, CanvasSource canvasSource = {});

    engine::task::Task<> Init() override;
    void Dispose() override {}

    engine::Ref<engine::GameObject> Canvas() const override { return _canvas; }
    void SetCanvas(engine::Ref<engine::GameObject> canvas) override { _canvas = std::move(canvas); }
    Interfaces::IUIElement* CurrentPage() const override { return _currentPage; }

    void ResetAll() override;
    void HideAllPages() override;
    void HideAllPopups() override;
    std::vector<Interfaces::IUIElement*> Pages() const override;
    std::vector<Interfaces::IUIPopup*> Popups() const override;
    Interfaces::IUIElement* FindPage(bool (*matches)(Interfaces::IUIElement*)) const override;
    Interfaces::IUIPopup* FindPopup(bool (*matches)(Interfaces::IUIPopup*)) const override;

protected:
    void SetCurrentPage(Interfaces::IUIElement* page, bool hideAll) override;

private:
    Interfaces::IUIPopup& PopupAt(std::size_t index) const;
    Interfaces::IUIElement& PageAt(std::size_t index) const;

    std::vector<UIRow> _table;
    CanvasSource _canvasSource;
    engine::Ref<engine::GameObject> _canvas;
    std::vector<std::shared_ptr<Interfaces::IUIElement>> _uiPages;
    std::vector<UIElementHandle> _uiPopups;
    Interfaces::IUIElement* _currentPage = nullptr;
};

} // namespace Managers
