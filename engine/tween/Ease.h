#pragma once
// Easing curves of tweens. Each maps the fraction of a tween's time (0..1) to the fraction of
// its way; out-quad is the default of every tween.

namespace engine::tween {

enum class Ease {
    Linear,
    OutQuad,
    InQuad,
    OutBack, // overshoots the end, then settles on it
    InBack,  // first backs off below the start
    OutSine,
    InSine,
    InOutSine,
};

// The overshoot of the back curves.
inline constexpr float kBackOvershoot = 1.70158f;

// The eased fraction: exactly 0 for t <= 0 (and NaN), exactly 1 for t >= 1; an unknown value
// of `ease` is an ArgumentOutOfRangeException.
float Evaluate(Ease ease, float t);

} // namespace engine::tween
