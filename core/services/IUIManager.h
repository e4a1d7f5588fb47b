#pragma once
// IUIManager: the service that keeps the game's pages and popups, made once under the UI
// canvas at start-up, and finds, shows and hides them by type.
//
// An element is "of type T" when it is an object of class T or of a class derived from it;
// every look-up walks the elements in creation order and stops at the first match.

#include <vector>

#include "core/roles/IUIElement.h"
#include "core/services/IService.h"
#include "engine/base/Errors.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeName.h"
#include "engine/scene/GameObject.h"

namespace Managers::Interfaces {

class IUIManager : public IService {
public:
    // The canvas under which pages and popups are created.
    virtual engine::Ref<engine::GameObject> Canvas() const = 0;
    virtual void SetCanvas(engine::Ref<engine::GameObject> canvas) = 0;
    // The page made current by the last SetPage; nullptr before the first.
    virtual IUIElement* CurrentPage() const = 0;

    // Hides every page (hideAll) or else the current page, makes the first page of type T
    // current (the current page stays when there is none) and shows the current page.
    template <class T>
    void SetPage(bool hideAll) {
        SetCurrentPage(FindPage(&IsA<T, IUIElement>), hideAll);
    }
    // The first page of type T, or nullptr.
    template <class T>
    T* GetPage() const {
        return dynamic_cast<T*>(FindPage(&IsA<T, IUIElement>));
    }
    // Show() of the first popup of type T; a MissingReferenceException when there is none.
    template <class T>
    void DrawPopup() {
        IUIPopup* popup = FindPopup(&IsA<T, IUIPopup>);
        if (popup == nullptr)
            throw engine::MissingReferenceException("There is no popup of type " + engine::FullTypeName<T>());
        popup->Show();
    }
    // Hide() of the first popup of type T; nothing when there is none.
    template <class T>
    void HidePopup() {
        if (IUIPopup* popup = FindPopup(&IsA<T, IUIPopup>)) popup->Hide();
    }
    // The first popup of type T, or nullptr.
    template <class T>
    T* GetPopup() const {
        return dynamic_cast<T*>(FindPopup(&IsA<T, IUIPopup>));
    }

    // Reset() of every page, then of every popup.
    virtual void ResetAll() = 0;
    // Hide() of every page (the current page stays current).
    virtual void HideAllPages() = 0;
    // Hide() of every popup.
    virtual void HideAllPopups() = 0;

    // The pages and the popups in creation order.
    virtual std::vector<IUIElement*> Pages() const = 0;
    virtual std::vector<IUIPopup*> Popups() const = 0;
    // The first page or popup, in creation order, that `matches` (never called with
    // nullptr), or nullptr. The defaults go through Pages() and Popups(); a manager that
    // keeps its elements overrides them so that a look-up allocates nothing.
    virtual IUIElement* FindPage(bool (*matches)(IUIElement*)) const { return FirstOf(Pages(), matches); }
    virtual IUIPopup* FindPopup(bool (*matches)(IUIPopup*)) const { return FirstOf(Popups(), matches); }

protected:
    // SetPage<T> with the page it found (nullptr for none).
    virtual void SetCurrentPage(IUIElement* page, bool hideAll) = 0;

private:
    template <class T, class E>
    static bool IsA(E* element) {
        return dynamic_cast<T*>(element) != nullptr;
    }
    template <class E>
    static E* FirstOf(const std::vector<E*>& elements, bool (*matches)(E*)) {
        for (E* element : elements)
            if (element != nullptr && matches(element)) return element;
        return nullptr;
    }
};

} // namespace Managers::Interfaces
