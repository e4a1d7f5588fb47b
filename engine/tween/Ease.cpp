/*
 * Computes the easing curves in closed form. Both ends are cut off before the switch, so the
 * formulas run just for t strictly between 0 and 1 and their rounding cannot shift a tween's start
 * or end.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/base/Errors.h"

namespace engine::tween {

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float kHalfPi = 1.57079632679489662f;
    constexpr float kPi = 3.14159265358979324f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InQuad:
        return t * t;
    // Passes 1 on the way: t = 0.5 gives u = -0.5 and a result of about 1.088.
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InBack:
        return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    }
    throw ArgumentOutOfRangeException("ease");
}

} // namespace engine::tween
