/*
 * Turns pointer presses and releases into a scale pulse and events, unless OffClick is set.
 */
#include "arena/ui/page/TouchAction.h"

#include <glm/glm.hpp>

#include "engine/scene/Transform.h"

namespace UIElements::Page {

void TouchAction::SetClickTracking(bool isTracking) {
    for (const auto& image : _images)
        if (engine::Image* graphic = image.Get()) graphic->SetRaycastTarget(isTracking);
}

bool TouchAction::IsClickTracking() const {
    for (const auto& image : _images)
        if (engine::Image* graphic = image.Get()) return graphic->raycastTarget();
    return false;
}

void TouchAction::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    // Read once per press: a subscriber that sets OffClick during the Invoke below blocks later
    // presses, while the remaining subscribers still get this one.
    if (OffClick) return;
    Pulse();
    onPointerDown.Invoke();
}

void TouchAction::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    if (OffClick) return;
    onPointerUp.Invoke();
}

void TouchAction::Pulse() {
    // A new press restarts the pulse from where the last one stands.
    _pulse.Kill();
    // The way back is stored in _pulse as well, so a press during either half kills the running
    // one. Pressed at scale 0.95, the button shrinks from there to 0.9.
    _pulse = engine::tween::Scale(transform(), glm::vec3(PulseScale), PulseTime);
    _pulse.OnComplete([self = engine::Ref<TouchAction>(this)] {
        if (TouchAction* button = self.Get())
            button->_pulse = engine::tween::Scale(button->transform(), glm::vec3(1.0f), PulseTime);
    });
}

} // namespace UIElements::Page
