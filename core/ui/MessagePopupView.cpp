/*
 * Shows the popup by activating its object and then starting a slide whose first step places the
 * panel.
 */
#include "core/ui/MessagePopupView.h"

#include "core/ui/PopupSlide.h"

namespace UIElements::Popup {

void MessagePopupView::Show() {
    gameObject().SetActive(true);
    _slide = SlideIn("MessagePopup", _media, _pointAniamtion, {FirstMoveTime, SecondMoveTime}, SlideStart::FirstStep);
}

void MessagePopupView::Show(std::function<void()> /*callback*/) { Show(); }

} // namespace UIElements::Popup
