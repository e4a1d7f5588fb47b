/*
 * Answers whether the button reacts right now and passes a click on to the onClick listeners when
 * it does.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Button::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && EffectiveGroupState(gameObject()).interactable;
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    if (IsInteractable()) onClick.Invoke();
}

} // namespace engine
