/*
 * Turns the table rows into live pages and popups and keeps them in two separate lists that every
 * later operation walks. Init awaits each row's factory in turn and leaves everything hidden until
 * SetCurrentPage or a popup's Show. Bulk operations throw on a missing element, while type
 * look-ups skip it.
 */
#include "core/services/UIManager.h"

namespace Managers {

UIManager::UIManager(std::vector<UIRow> table, CanvasSource canvasSource)
    : _table(std::move(table)), _canvasSource(std::move(canvasSource)) {}

engine::task::Task<> UIManager::Init() {
    // Without a source, a canvas given earlier through SetCanvas stays in use.
    if (_canvasSource) _canvas = _canvasSource();
    _uiPages.clear();
    _uiPopups.clear();
    // One element after another: each lands as the last child of the canvas, so later ones
    // are drawn over earlier ones.
    for (const UIRow& row : _table) {
        // Resolved again for each row, because the canvas may change while a factory is awaited;
        // without one the parent stays empty.
        engine::Ref<engine::Transform> parent;
        if (engine::GameObject* canvas = _canvas.Get()) parent = &canvas->transform();
        UIElementHandle handle = co_await row.create(parent);
        if (row.kind == UIRow::Kind::Page)
            _uiPages.push_back(std::move(handle.page));
        else
            _uiPopups.push_back(std::move(handle));
    }
    HideAllPopups();
    HideAllPages();
}

// The index counts pages only: for rows page, popup, page, the second page is index 1, not 2.
// Callers keep it below the list size.
Interfaces::IUIElement& UIManager::PageAt(std::size_t index) const {
    Interfaces::IUIElement* page = _uiPages[index].get();
    if (page == nullptr)
        throw engine::NullReferenceException("The page of row " + std::to_string(index) + " is missing");
    return *page;
}

Interfaces::IUIPopup& UIManager::PopupAt(std::size_t index) const {
    const UIElementHandle& handle = _uiPopups[index];
    // The raw pointer is used only while the component reference still tests true.
    if (handle.popup == nullptr || !handle.popupComponent)
        throw engine::NullReferenceException("The popup of row " + std::to_string(index) + " is missing");
    return *handle.popup;
}

void UIManager::HideAllPages() {
    for (std::size_t i = 0; i < _uiPages.size(); ++i) PageAt(i).Hide();
}

void UIManager::HideAllPopups() {
    for (std::size_t i = 0; i < _uiPopups.size(); ++i) PopupAt(i).Hide();
}

void UIManager::ResetAll() {
    for (std::size_t i = 0; i < _uiPages.size(); ++i) PageAt(i).Reset();
    for (std::size_t i = 0; i < _uiPopups.size(); ++i) PopupAt(i).Reset();
}

std::vector<Interfaces::IUIElement*> UIManager::Pages() const {
    std::vector<Interfaces::IUIElement*> out;
    out.reserve(_uiPages.size());
    for (const auto& page : _uiPages) out.push_back(page.get());
    return out;
}

std::vector<Interfaces::IUIPopup*> UIManager::Popups() const {
    std::vector<Interfaces::IUIPopup*> out;
    out.reserve(_uiPopups.size());
    // A missing popup keeps its slot as nullptr, so positions match _uiPopups.
    for (const auto& handle : _uiPopups) out.push_back(handle.popupComponent ? handle.popup : nullptr);
    return out;
}

Interfaces::IUIElement* UIManager::FindPage(bool (*matches)(Interfaces::IUIElement*)) const {
    for (const auto& page : _uiPages)
        if (page && matches(page.get())) return page.get();
    return nullptr;
}

Interfaces::IUIPopup* UIManager::FindPopup(bool (*matches)(Interfaces::IUIPopup*)) const {
    for (const auto& handle : _uiPopups)
        if (handle.popupComponent && handle.popup != nullptr && matches(handle.popup)) return handle.popup;
    return nullptr;
}

void UIManager::SetCurrentPage(Interfaces::IUIElement* page, bool hideAll) {
    if (hideAll)
        HideAllPages();
    else if (_currentPage != nullptr)
        _currentPage->Hide();
    // With no match the previous page stays current and is shown again after being hidden.
    if (page != nullptr) _currentPage = page;
    if (_currentPage == nullptr) throw engine::MissingReferenceException("There is no page to show");
    _currentPage->Show();
}

} // namespace Managers
