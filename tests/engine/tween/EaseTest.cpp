// Easing curves: exact end points, their characteristic shapes, clamping.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Errors.h"
#include "engine/tween/Ease.h"

namespace {

using engine::tween::Ease;
using engine::tween::Evaluate;

// Checks easing functions that map a time fraction to a progress value. A table pairs each curve
// with its value at one half, and a single loop applies the same end point, shape and clamping
// checks to every row. Separate tests sample the overshoot of the two back curves and pass a value
// outside the enumeration.
struct EaseCase {
    const char* name;
    Ease ease;
    float half; // value at t = 0.5
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndHasItsShape) {
    // About 0.7071, so out-sine is expected at 0.7071 and in-sine at 1 - 0.7071 = 0.2929.
    const float sinQuarter = std::sin(3.14159265f / 4.0f);
    const EaseCase cases[] = {
        {"linear", Ease::Linear, 0.5f},
        {"out-quad", Ease::OutQuad, 0.75f},
        {"in-quad", Ease::InQuad, 0.25f},
        // 1 + 2.70158 * (-0.125) + 1.70158 * 0.25
        {"out-back", Ease::OutBack, 1.0876975f},
        // 2.70158 * 0.125 - 1.70158 * 0.25
        {"in-back", Ease::InBack, -0.0876975f},
        {"out-sine", Ease::OutSine, sinQuarter},
        {"in-sine", Ease::InSine, 1.0f - sinQuarter},
        {"in-out-sine", Ease::InOutSine, 0.5f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << "exactly 1, so the end value is reached exactly";
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_EQ(Evaluate(c.ease, -2.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 3.0f), 1.0f);
        // NaN compares false with every bound, so it needs a defined result of its own: the start
        // of the curve.
        EXPECT_EQ(Evaluate(c.ease, std::nanf("")), 0.0f);
    }
}

TEST(EaseTest, BackCurvesOvershootByTheStandardAmount) {
    // Out-back peaks where its derivative is zero: 1 + 0.1 overshoot for s = 1.70158.
    float peak = 0.0f;
    float dip = 0.0f;
    // Steps of 0.001 land close to both extremes, near t = 0.58 for out-back and its mirror image
    // t = 0.42 for in-back.
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        peak = std::max(peak, Evaluate(Ease::OutBack, t));
        dip = std::min(dip, Evaluate(Ease::InBack, t));
    }
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
    EXPECT_NEAR(dip, -0.1f, 1e-3f);
}

TEST(EaseTest, AnUnknownCurveIsRefused) {
    EXPECT_THROW(Evaluate(static_cast<Ease>(99), 0.5f), engine::ArgumentOutOfRangeException);
}

} // namespace
