#pragma once
// The slide-in of the game's popups: the panel is put on the first of three points (off
// screen), moved to the second (an overshoot), then to the third (its rest), in world
// positions and without snapping. The arena's win and lose popups end with a short shake of
// the panel's position. The panel goes to the start point at once, or, for the message
// popup, in the slide's first step (the tween stage after the call). Also the one-press
// arming of the arena popups' buttons.

#include <array>
#include <functional>

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace UIElements::Popup {

// Start, overshoot and rest of a slide.
using SlidePoints = std::array<engine::Ref<engine::Transform>, 3>;

struct SlideTimes {
    float first = 0.0f;  // start to overshoot
    float second = 0.0f; // overshoot to rest
    float shake = 0.0f;  // the shake at the rest (0: none)
};

// The characteristics and coliseum popups: 0.25 s, then 1/6 s.
inline constexpr SlideTimes SoftSlide{0.25f, 1.0f / 6.0f, 0.0f};
// The win and lose popups: 0.25 s, 0.125 s, then a 0.125 s shake (0.5 s in all).
inline constexpr SlideTimes ShakenSlide{0.25f, 0.125f, 0.125f};
// The shake's strength in pixels, swings per second and direction spread in degrees.
inline const glm::vec3 SlideShakeStrength{0.0f, 10.0f, 0.0f};
inline constexpr int SlideShakeVibrato = 10;
inline constexpr float SlideShakeRandomness = 90.0f;

// When the panel goes to the start point.
enum class SlideStart { AtOnce, FirstStep };

// Places `media` on the first point (at once, or in the slide's first step) and returns the
// running slide. A missing panel or point is a NullReferenceException naming `popup`.
engine::tween::Sequence SlideIn(const char* popup, const engine::Ref<engine::Transform>& media,
                                const SlidePoints& points, const SlideTimes& times,
                                SlideStart start = SlideStart::AtOnce);

// Gives `button` one listener that removes every listener of the button, then runs `action`:
// the button acts on its first press only, until it is armed again.
void ArmOnce(engine::Button& button, std::function<void()> action);

} // namespace UIElements::Popup
