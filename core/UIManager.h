#pragma once
// UIManager: the service that creates every page and popup once, at start-up, under the UI
// canvas, keeps them for the whole run and finds, shows and hides them by type. Look-ups walk
// the lists in creation order and take the first element of the requested type (or of a type
// derived from it).
//
// What is created comes from one ordered table (UIManager::GameTable): a page row creates a
// presenter/view pair by the view's resource key, a popup row a popup component by its key.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Enumerators.h"
#include "core/IService.h"
#include "core/IUIElement.h"
#include "core/ResourceLoader.h"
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
        UIRow row;
        row.kind = Kind::Popup;
        row.key = std::string(Enumerators::NameOf(key));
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

namespace Interfaces {

class IUIManager : public IService {
public:
    virtual engine::GameObject* Canvas() const = 0;
    virtual void SetCanvas(engine::GameObject* canvas) = 0;
    virtual IUIElement* CurrentPage() const = 0;

    // Hides all pages (hideAll) or the current one, makes the first page of type T current
    // when there is one and shows the current page.
    template <class T>
    void SetPage(bool hideAll) {
        SetPageWhere([](IUIElement& page) { return dynamic_cast<T*>(&page) != nullptr; }, hideAll);
    }
    template <class T>
    T* GetPage() const {
        for (IUIElement* page : Pages())
            if (T* typed = dynamic_cast<T*>(page)) return typed;
        return nullptr;
    }
    // Shows the first popup of type T; a MissingReferenceException when there is none.
    template <class T>
    void DrawPopup() {
        T* popup = GetPopup<T>();
        if (popup == nullptr)
            throw engine::MissingReferenceException("There is no popup of type " + engine::FullTypeName<T>());
        static_cast<IUIPopup&>(*popup).Show();
    }
    // Hides the first popup of type T, if any.
    template <class T>
    void HidePopup() {
        if (T* popup = GetPopup<T>()) static_cast<IUIPopup&>(*popup).Hide();
    }
    template <class T>
    T* GetPopup() const {
        for (IUIPopup* popup : Popups())
            if (T* typed = dynamic_cast<T*>(popup)) return typed;
        return nullptr;
    }

    virtual void ResetAll() = 0;
    virtual void HideAllPages() = 0;
    virtual void HideAllPopups() = 0;

    // The pages and popups in creation order (nullptr where a resource was missing).
    virtual std::vector<IUIElement*> Pages() const = 0;
    virtual std::vector<IUIPopup*> Popups() const = 0;

protected:
    virtual void SetPageWhere(const std::function<bool(IUIElement&)>& isWanted, bool hideAll) = 0;
};

} // namespace Interfaces

class UIManager final : public Interfaces::IUIManager {
public:
    using CanvasSource = std::function<engine::GameObject*()>;

    // The game's table, in creation order: the two pages, then the ten popups.
    static std::vector<UIRow> GameTable();

    // `canvasSource` gives the canvas at Init (the entry component's canvas by default).
    explicit UIManager(std::vector<UIRow> table = GameTable(), CanvasSource canvasSource = {});

    engine::task::Task<> Init() override;
    void Dispose() override {}

    engine::GameObject* Canvas() const override { return _canvas.Get(); }
    void SetCanvas(engine::GameObject* canvas) override { _canvas = canvas; }
    Interfaces::IUIElement* CurrentPage() const override { return _currentPage; }

    void ResetAll() override;
    void HideAllPages() override;
    void HideAllPopups() override;
    std::vector<Interfaces::IUIElement*> Pages() const override;
    std::vector<Interfaces::IUIPopup*> Popups() const override;

protected:
    void SetPageWhere(const std::function<bool(Interfaces::IUIElement&)>& isWanted, bool hideAll) override;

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
