/*
 * Controls taps through _isClick: OnPointerClick clears it, plays the press sequence and raises
 * ClickEvent, and the sequence's completion sets it again. Show opens this gate. Hide closes it
 * through Reset, which also kills the sequence so that its completion cannot reopen a hidden
 * popup.
 */
#include "square/production/InteractiveMiniGamePopup.h"

#include <glm/glm.hpp>

namespace UIElements::Popup {

void InteractiveMiniGamePopup::Show() {
    _clickMessage = HintTaps;
    // A hint still shrinking from the last showing would otherwise carry on over the new one.
    _hintShrink.Kill();
    _message->transform().SetLocalScale(glm::vec3(1.0f));
    gameObject().SetActive(true);
    _isClick = true;
}

void InteractiveMiniGamePopup::Show(std::function<void()> /*callback*/) { Show(); }

void InteractiveMiniGamePopup::Hide() {
    gameObject().SetActive(false);
    Reset();
}

void InteractiveMiniGamePopup::Reset() {
    if (engine::GameObject* overlay = _foldingScreen.Get()) overlay->SetActive(false);
    _isClick = false;
    StopPress();
}

void InteractiveMiniGamePopup::ActivationFoldingScreen() { _foldingScreen->SetActive(true); }

void InteractiveMiniGamePopup::StopPress() {
    _press.Kill();
    if (engine::Transform* bottom = _bottom.Get()) {
        engine::tween::Kill(*bottom);
        // A press stopped halfway would otherwise leave the button between 0.9 and 1.
        bottom->SetLocalScale(glm::vec3(1.0f));
    }
}

void InteractiveMiniGamePopup::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    if (!_isClick) return;
    _isClick = false;
    StopPress();

    engine::Transform& bottom = *_bottom;
    _press = engine::tween::NewSequence();
    _press.Append(engine::tween::Scale(bottom, PressedScale, PressHalfTime));
    _press.Append(engine::tween::Scale(bottom, 1.0f, PressHalfTime));
    engine::Ref<InteractiveMiniGamePopup> self(this);
    _press.OnComplete([self] {
        if (InteractiveMiniGamePopup* popup = self.Get()) popup->_isClick = true;
    });

    // Raised at once, without waiting for the press animation to end.
    ClickEvent.Invoke();

    // Three taps bring the counter from 3 to 0 and the fourth finds 0; after that it is negative,
    // so the shrink cannot start again before Show.
    if (_clickMessage == 0) _hintShrink = engine::tween::Scale(_message->transform(), 0.0f, HintShrinkTime);
    --_clickMessage;
}

} // namespace UIElements::Popup
