/*
 * Builds the popups' slide as one tween sequence and arms buttons for a single press. SlideIn
 * checks the panel and all three points before it creates or moves anything, so a failed call
 * leaves the panel where it was.
 */
#include "core/ui/PopupSlide.h"

#include <string>

#include "engine/base/Errors.h"

namespace UIElements::Popup {

engine::tween::Sequence SlideIn(const char* popup, const engine::Ref<engine::Transform>& media,
                                const SlidePoints& points, const SlideTimes& times, SlideStart start) {
    engine::Transform* panel = media.Get();
    if (panel == nullptr) throw engine::NullReferenceException(std::string(popup) + " has no panel to slide");
    for (const engine::Ref<engine::Transform>& point : points)
        if (!point) throw engine::NullReferenceException(std::string(popup) + " lacks a point of its slide");

    engine::tween::Sequence slide = engine::tween::NewSequence();
    if (start == SlideStart::AtOnce) {
        panel->SetPosition(points[0]->position());
    } else {
        // Copied during the call, so moving the point before the first step runs does not change
        // the start.
        const glm::vec3 from = points[0]->position();
        // The panel is looked up again because this step runs later, when it may be gone.
        slide.AppendCallback([media, from] {
            if (engine::Transform* t = media.Get()) t->SetPosition(from);
        });
    }
    slide.Append(engine::tween::Move(*panel, points[1]->position(), times.first));
    slide.Append(engine::tween::Move(*panel, points[2]->position(), times.second));
    if (times.shake > 0.0f)
        slide.Append(engine::tween::ShakePosition(*panel, times.shake, SlideShakeStrength, SlideShakeVibrato,
                                                  SlideShakeRandomness, true));
    return slide;
}

void ArmOnce(engine::Button& button, std::function<void()> action) {
    engine::Ref<engine::Button> self(&button);
    button.onClick.AddListener(engine::Delegate<>([self, action = std::move(action)] {
        // Off before the action runs: a second tap, even in the same frame, finds nothing.
        if (engine::Button* pressed = self.Get()) pressed->onClick.RemoveAllListeners();
        // Running last lets the action arm the button again without its new listener being
        // removed.
        if (action) action();
    }));
}

} // namespace UIElements::Popup
