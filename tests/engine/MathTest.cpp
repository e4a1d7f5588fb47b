/*
 * Checks vector, scalar, damping, angle and rotation functions against values worked out by hand,
 * many of them in tables. Vectors are compared by component, Euler angles on the circle, and
 * rotations mostly by the angle between two quaternions, so that q and -q count as equal. Euler is
 * first checked against turns of the axes and then serves as the reference for the other rotation
 * functions. The damping tests step a value in a loop and pass the same velocity variable back in,
 * since it carries the state from step to step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace {

namespace m = engine::math;
using m::quat;
using m::vec3;

std::string Str(const vec3& v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

// Tolerance 0 asks for the exact values, though 0 and -0 still match.
void ExpectVecNear(const vec3& actual, const vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << Str(actual) << " vs " << Str(expected);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << Str(actual) << " vs " << Str(expected);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << Str(actual) << " vs " << Str(expected);
}

// Euler angles compared on the circle, so 359.9999 matches 0.
void ExpectAnglesNear(const vec3& actual, const vec3& expected, float tolerance) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(m::DeltaAngle(actual[i], expected[i]), 0.0f, tolerance)
            << "component " << i << ": " << Str(actual) << " vs " << Str(expected);
}

bool IsFinite(const quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

const vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// ---- Vectors and scalars --------------------------------------------------------------

TEST(Math, NormalizeGivesZeroAtOrBelowTheThreshold) {
    // The next float above the threshold pins the boundary: this length has to give a unit vector,
    // while one equal to the threshold gives zero.
    const float justAbove = std::nextafter(m::NormalizeEpsilon, 1.0f);
    const struct {
        vec3 v;
        vec3 expected;
    } cases[] = {
        {vec3(0.0f), vec3(0.0f)},
        {vec3(1e-6f, 0, 0), vec3(0.0f)},
        {vec3(1e-5f, 0, 0), vec3(0.0f)},
        {vec3(0, 0, -1e-5f), vec3(0.0f)},
        {vec3(justAbove, 0, 0), X},
        {vec3(0, 2e-5f, 0), Y},
        {vec3(3, 4, 0), vec3(0.6f, 0.8f, 0)},
        {vec3(0, 0, -7), -Z},
        {vec3(1e20f, 1e20f, 0), vec3(std::sqrt(0.5f), std::sqrt(0.5f), 0)}, // |v|² overflows a float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Str(c.v));
        ExpectVecNear(m::Normalize(c.v), c.expected, 1e-6f);
    }
}

TEST(Math, LengthsAndDistances) {
    EXPECT_FLOAT_EQ(m::Magnitude(vec3(3, 4, 12)), 13.0f);
    EXPECT_FLOAT_EQ(m::SqrMagnitude(vec3(3, 4, 12)), 169.0f);
    EXPECT_FLOAT_EQ(m::Distance(vec3(1, 2, 3), vec3(4, 6, 3)), 5.0f);
    // 3e20 squared is 9e40, past the largest float of about 3.4e38, so a length summed from float
    // squares would come out infinite. The result is a 3-4-5 triangle scaled by 1e20.
    EXPECT_FLOAT_EQ(m::Magnitude(vec3(3e20f, 4e20f, 0)), 5e20f);
    // 1 * 4 + 2 * -5 + 3 * 6 = 12.
    EXPECT_FLOAT_EQ(m::Dot(vec3(1, 2, 3), vec3(4, -5, 6)), 12.0f);
    // Right is Cross(up, forward) in the engine's axes.
    ExpectVecNear(m::Cross(Y, Z), X, 0.0f);
}

TEST(Math, InterpolationClampingAndSteps) {
    EXPECT_FLOAT_EQ(m::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(m::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(m::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(m::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    ExpectVecNear(m::Lerp(vec3(0), vec3(2, 4, 6), 2.0f), vec3(2, 4, 6), 0.0f);
    ExpectVecNear(m::LerpUnclamped(vec3(0), vec3(2, 4, 6), -0.5f), vec3(-1, -2, -3), 0.0f);

    EXPECT_FLOAT_EQ(m::InverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
    EXPECT_FLOAT_EQ(m::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // The ends may be given in falling order: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(m::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_EQ(m::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f); // no division by zero

    EXPECT_EQ(m::Clamp(5, 0, 3), 3);
    EXPECT_EQ(m::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(m::Clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(m::Clamp01(-0.1f), 0.0f);
    EXPECT_FLOAT_EQ(m::Clamp01(1.1f), 1.0f);

    EXPECT_FLOAT_EQ(m::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(m::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(m::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    ExpectVecNear(m::MoveTowards(vec3(0), vec3(0, 0, 10), 4.0f), vec3(0, 0, 4), 1e-6f);
    // The distance equals the allowed step of 5, so the target itself comes back, with no rounding
    // error.
    ExpectVecNear(m::MoveTowards(vec3(0), vec3(3, 4, 0), 5.0f), vec3(3, 4, 0), 0.0f);
    // With no distance left, a direction found by dividing by it would be 0 / 0.
    ExpectVecNear(m::MoveTowards(vec3(1), vec3(1), 0.0f), vec3(1), 0.0f);

    EXPECT_TRUE(m::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values: half a unit passes at a million, while 0.001 is too
    // much at 1 and even 1e-30 does not pass for 0.
    EXPECT_TRUE(m::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(m::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(m::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(m::Approximately(0.0f, 1e-30f));
}

// ---- Smooth damping -------------------------------------------------------------------

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
    const float dt = 1.0f / 60.0f;
    for (const float target : {10.0f, -10.0f}) {
        SCOPED_TRACE(target);
        float current = 0.0f, velocity = 0.0f, previousDistance = std::fabs(target);
        for (int i = 0; i < 300; ++i) {
            current = m::SmoothDamp(current, target, velocity, 0.3f, m::Infinity, dt);
            const float distance = std::fabs(target - current);
            ASSERT_LE(distance, previousDistance) << "step " << i;
            // The start is 0, so the product turns negative only if the value leaves on the side
            // away from the target, whichever sign the target has.
            ASSERT_GE(current * target, 0.0f) << "moved away at step " << i;
            ASSERT_LE(std::fabs(current), std::fabs(target)) << "overshot at step " << i;
            previousDistance = distance;
        }
        // 300 steps of 1/60 s are 5 seconds, more than sixteen times the smoothing time of 0.3.
        EXPECT_NEAR(current, target, 1e-3f);
    }

    vec3 current(0.0f), velocity(0.0f);
    const vec3 start(0.0f), target(3, -4, 12);
    for (int i = 0; i < 300; ++i) {
        const float before = m::Distance(current, target);
        current = m::SmoothDamp(current, target, velocity, 0.5f, m::Infinity, dt);
        ASSERT_LE(m::Distance(current, target), before) << "step " << i;
        // Vector form of the overshoot check: the product turns negative once `current` lies
        // beyond the plane that passes through the target at right angles to the path.
        ASSERT_GE(m::Dot(target - start, target - current), 0.0f) << "passed the target at step " << i;
    }
    ExpectVecNear(current, target, 1e-2f);
}

TEST(Math, SmoothDampCarriesVelocityBetweenSteps) {
    const float dt = 0.02f;
    float velocity = 0.0f;
    const float first = m::SmoothDamp(0.0f, 10.0f, velocity, 0.5f, m::Infinity, dt);
    EXPECT_GT(velocity, 0.0f);
    const float carried = m::SmoothDamp(first, 10.0f, velocity, 0.5f, m::Infinity, dt);
    // Repeats the second step from the same point with no velocity, so any difference between the
    // two results comes from the velocity alone.
    float fresh = 0.0f;
    const float fromRest = m::SmoothDamp(first, 10.0f, fresh, 0.5f, m::Infinity, dt);
    EXPECT_GT(carried - first, fromRest - first); // the carried velocity adds to the step

    // Never past the target: a large velocity toward it ends exactly on it, at rest.
    float fast = 1000.0f;
    // At 1000 units/s an undamped step of 0.1 s would cover 100 units, with the target only 1
    // away.
    EXPECT_EQ(m::SmoothDamp(0.0f, 1.0f, fast, 0.5f, m::Infinity, 0.1f), 1.0f);
    // A velocity left over here would push the next step past the target.
    EXPECT_EQ(fast, 0.0f);
    vec3 fastV(0, 0, 1000);
    ExpectVecNear(m::SmoothDamp(vec3(0), Z, fastV, 0.5f, m::Infinity, 0.1f), Z, 0.0f);
    ExpectVecNear(fastV, vec3(0), 0.0f);

    // The vector form carries its velocity the same way.
    vec3 v(0.0f);
    const vec3 p1 = m::SmoothDamp(vec3(0), vec3(10, 0, 0), v, 0.5f, m::Infinity, dt);
    EXPECT_GT(v.x, 0.0f);
    vec3 rest(0.0f);
    EXPECT_GT(m::SmoothDamp(p1, vec3(10, 0, 0), v, 0.5f, m::Infinity, dt).x,
              m::SmoothDamp(p1, vec3(10, 0, 0), rest, 0.5f, m::Infinity, dt).x);
}

TEST(Math, SmoothDampRespectsMaxSpeedAndZeroTime) {
    float current = 0.0f, velocity = 0.0f;
    for (int i = 0; i < 50; ++i) current = m::SmoothDamp(current, 100.0f, velocity, 0.3f, 2.0f, 0.02f);
    EXPECT_LE(current, 2.0f * 1.0f + 1e-3f); // one second at no more than 2 units/s
    // The lower bound catches a speed limit that holds the value at its start, which the upper
    // bound alone would accept.
    EXPECT_GT(current, 0.5f);

    vec3 v(0.0f), p(0.0f);
    for (int i = 0; i < 50; ++i) p = m::SmoothDamp(p, vec3(0, 100, 0), v, 0.3f, 2.0f, 0.02f);
    EXPECT_LE(p.y, 2.0f + 1e-3f);

    // A step of no time (a paused frame) changes nothing, not even at the target.
    float still = 4.0f;
    // A velocity worked out as distance over time would be 0 / 0 in this step, so both checks are
    // exact: the position and the velocity have to come back untouched.
    EXPECT_EQ(m::SmoothDamp(5.0f, 5.0f, still, 0.3f, m::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(still, 4.0f);
    vec3 stillV(1, 2, 3);
    ExpectVecNear(m::SmoothDamp(vec3(1), vec3(1), stillV, 0.3f, m::Infinity, 0.0f), vec3(1), 0.0f);
    ExpectVecNear(stillV, vec3(1, 2, 3), 0.0f);
}

// ---- Angles ---------------------------------------------------------------------------

TEST(Math, DeltaAngleIsTheShortestSignedDifference) {
    const struct {
        float a, b, expected;
    } cases[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180},  {180, 0, 180}, {0, -180, 180}, {0, 181, -179},
        {0, 540, 180},  {720, 30, 30}, {-90, 90, 180}, {45, 45, 0},   {-10, 10, 20},  {359, 1, 2},
    };
    // Results lie above -180 and up to 180: 350 - 10 = 340 turns into -20, and 181 into -179. A
    // half turn is reported as +180 in either direction, as the rows 0 to 180 and 0 to -180 show.
    for (const auto& c : cases) EXPECT_NEAR(m::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
}

TEST(Math, AngleInterpolationGoesTheShortWayAcrossZero) {
    // Halfway is 350 + 20 * 0.5 = 360, which Repeat folds to 0.
    EXPECT_NEAR(m::Repeat(m::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(m::LerpAngle(350.0f, 10.0f, 0.25f), 355.0f, 1e-4f);
    EXPECT_NEAR(m::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(m::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f, 1e-4f);

    EXPECT_NEAR(m::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    EXPECT_NEAR(m::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
    // The gap of 20 is within the step of 30, so the target comes back as it was given, as 10 and
    // not as 370.
    EXPECT_EQ(m::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);

    float velocity = 0.0f, angle = 350.0f;
    for (int i = 0; i < 300; ++i) {
        const float next = m::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, m::Infinity, 1.0f / 60.0f);
        // The short way from 350 to 10 leads up through 360. The angle has to keep rising and not
        // jump back to 0 there, so it ends near 370, which is why the final check compares on the
        // circle.
        ASSERT_GE(next, angle) << "turned the long way at step " << i;
        angle = next;
    }
    EXPECT_NEAR(m::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);

    EXPECT_FLOAT_EQ(m::Repeat(-30.0f, 360.0f), 330.0f);
    EXPECT_FLOAT_EQ(m::Repeat(725.0f, 360.0f), 5.0f);
    // Floats near 360 are about 3e-5 apart, so -1e-7 + 360 rounds to 360 itself, the end that the
    // range leaves out.
    const float tiny = m::Repeat(-1e-7f, 360.0f);
    EXPECT_TRUE(tiny >= 0.0f && tiny < 360.0f) << tiny;
}

// ---- Rotations ------------------------------------------------------------------------

TEST(Math, EulerAxesFollowTheEngineConvention) {
    const struct {
        const char* what;
        vec3 euler;
        vec3 input;
        vec3 expected;
    } cases[] = {
        {"yaw 90 turns forward to the right", vec3(0, 90, 0), Z, X},
        {"yaw -90 turns forward to the left", vec3(0, -90, 0), Z, -X},
        {"yaw 180 turns forward back", vec3(0, 180, 0), Z, -Z},
        {"pitch 90 looks down", vec3(90, 0, 0), Z, -Y},
        {"pitch -90 looks up", vec3(-90, 0, 0), Z, Y},
        {"roll 90 turns right to up", vec3(0, 0, 90), X, Y},
        {"pitch before yaw", vec3(90, 90, 0), Z, -Y},
        {"roll before yaw", vec3(0, 90, 90), X, Y},
        {"roll before pitch", vec3(90, 0, 90), X, Z},
        {"angles past 360 wrap", vec3(0, 450, 0), Z, X},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows with two angles fix the order as roll, pitch, yaw. For (90, 90, 0), pitch takes
        // forward to down and yaw leaves it there; with yaw first, forward would become right and
        // pitch would not move it.
        ExpectVecNear(m::Rotate(m::Euler(c.euler), c.input), c.expected, 1e-6f);
    }
}

TEST(Math, EulerAnglesRoundTrip) {
    // expected: the canonical angles EulerAngles gives back (pitch in [-90, 90] written in
    // [0, 360), roll 0 at the poles); absent where only the rotation is compared.
    const struct {
        vec3 euler;
        std::optional<vec3> expected;
    } cases[] = {
        {vec3(0, 0, 0), vec3(0, 0, 0)},
        {vec3(30, 45, 60), vec3(30, 45, 60)},
        {vec3(-30, -45, -60), vec3(330, 315, 300)},
        {vec3(50, 227, 0), vec3(50, 227, 0)},
        {vec3(36, 367, 0), vec3(36, 7, 0)},
        {vec3(0, 180, 0), vec3(0, 180, 0)},
        {vec3(0, 0, 180), vec3(0, 0, 180)},
        {vec3(45, 90, 270), vec3(45, 90, 270)},
        {vec3(89, 10, 20), vec3(89, 10, 20)},
        {vec3(-89.5f, 300, 5), vec3(270.5f, 300, 5)},
        {vec3(100, 0, 0), vec3(80, 180, 180)},
        // At pitch ±90 yaw and roll turn about the same axis: the turn is reported as yaw.
        {vec3(90, 30, 20), vec3(90, 10, 0)},
        {vec3(-90, 30, 20), vec3(270, 50, 0)},
        {vec3(90, 0, 0), vec3(90, 0, 0)},
        {vec3(270, 200, 0), vec3(270, 200, 0)},
        {vec3(89.999f, 120, 40), std::nullopt},
        {vec3(123, -456, 789), std::nullopt},
        {vec3(-179, 1, 359), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Str(c.euler));
        const quat q = m::Euler(c.euler);
        const vec3 back = m::EulerAngles(q);
        // 360 itself is not allowed, so an angle a hair below 0 must not be rounded up to it when
        // it is wrapped.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] >= 0.0f && back[i] < 360.0f) << Str(back);
        // Different angles can describe one rotation, as (100, 0, 0) and (80, 180, 180) do, so the
        // round trip is judged by the rotation that the returned angles build.
        EXPECT_LT(m::Angle(q, m::Euler(back)), 1e-3f) << Str(back);
        // At the poles only the combined turn survives. Looking straight down, yaw 30 and roll 20
        // work against each other and give yaw 10; looking straight up they add to 50.
        if (c.expected) ExpectAnglesNear(back, *c.expected, 1e-3f);
    }
}

TEST(Math, LookRotationPointsForwardWithUpKeptUp) {
    const struct {
        const char* what;
        vec3 forward;
        vec3 up;
        vec3 expectedEuler;
    } cases[] = {
        {"forward", Z, Y, vec3(0, 0, 0)},
        {"long forward", vec3(0, 0, 5), Y, vec3(0, 0, 0)},
        {"right", X, Y, vec3(0, 90, 0)},
        {"back", -Z, Y, vec3(0, 180, 0)},
        {"left", -X, Y, vec3(0, 270, 0)},
        {"up and right", vec3(1, 1, 0), Y, vec3(315, 90, 0)},
        {"down and forward", vec3(0, -1, 1), Y, vec3(45, 0, 0)},
        {"straight down", -Y, Y, vec3(90, 0, 0)},
        {"straight up", Y, Y, vec3(270, 0, 0)},
        {"straight down, nearly", vec3(0, -1, 1e-7f), Y, vec3(90, 0, 0)},
        {"up along +X rolls", Z, X, vec3(0, 0, 270)},
        {"back with up parallel", -Z, Z, vec3(0, 180, 0)},
        {"zero forward", vec3(0), Y, vec3(0, 0, 0)},
        {"zero up", X, vec3(0), vec3(0, 90, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Where up is zero or parallel to forward, their cross product is zero and gives no right
        // axis. Those rows expect a definite rotation all the same: straight down is pitch 90 with
        // yaw 0, and back with a parallel up is a plain yaw of 180.
        const quat q = m::LookRotation(c.forward, c.up);
        // Comes first because a NaN from dividing by a zero length would only show up below as a
        // confusing mismatch.
        ASSERT_TRUE(IsFinite(q));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Positive pitch looks down, so the row that rises by 45 degrees expects 360 - 45 = 315.
        EXPECT_LT(m::Angle(q, m::Euler(c.expectedEuler)), 1e-3f) << Str(m::EulerAngles(q));
        // A zero forward has no direction to compare; its row is covered by the expected angles
        // alone.
        if (m::Magnitude(c.forward) > 0.0f) ExpectVecNear(m::Forward(q), m::Normalize(c.forward), 1e-5f);
    }

    // Any direction: forward matches, right stays horizontal and up points upward.
    const quat q = m::LookRotation(vec3(1, 2, 3));
    ExpectVecNear(m::Forward(q), m::Normalize(vec3(1, 2, 3)), 1e-5f);
    EXPECT_NEAR(m::Right(q).y, 0.0f, 1e-6f);
    // No up was passed for this rotation, so a level right and a rising up show that the default
    // is the Y axis.
    EXPECT_GT(m::Up(q).y, 0.0f);
    EXPECT_NEAR(m::Dot(m::Up(q), m::Forward(q)), 0.0f, 1e-6f);
}

TEST(Math, QuaternionHelpers) {
    // w comes first in this constructor, so this is the rotation that turns nothing.
    const quat identity(1, 0, 0, 0);
    const quat yaw90 = m::Euler(vec3(0, 90, 0));
    ExpectVecNear(m::Forward(yaw90), X, 1e-6f);
    ExpectVecNear(m::Right(yaw90), -Z, 1e-6f);
    ExpectVecNear(m::Up(yaw90), Y, 1e-6f);

    ExpectVecNear(m::Rotate(m::AngleAxis(90.0f, vec3(0, 2, 0)), Z), X, 1e-6f); // axis need not be unit
    // A zero axis gives no direction to turn about, and the result is no rotation instead of NaN.
    EXPECT_LT(m::Angle(m::AngleAxis(90.0f, vec3(0)), identity), 1e-6f);
    EXPECT_LT(m::Angle(m::AngleAxis(-30.0f, X), m::Euler(vec3(-30, 0, 0))), 1e-4f);

    EXPECT_NEAR(m::Angle(identity, yaw90), 90.0f, 1e-4f);
    EXPECT_NEAR(m::Angle(yaw90, -yaw90), 0.0f, 1e-4f); // the same rotation
    // The two yaws are 20 apart through 180, not 340 through 0.
    EXPECT_NEAR(m::Angle(m::Euler(vec3(0, 170, 0)), m::Euler(vec3(0, -170, 0))), 20.0f, 1e-3f);
    // The half angle has a cosine only about 4e-9 below 1, less than a float can show there, so an
    // angle taken from the arc cosine would be 0 and miss the tolerance.
    EXPECT_NEAR(m::Angle(identity, m::Euler(vec3(0.01f, 0, 0))), 0.01f, 1e-4f);

    EXPECT_LT(m::Angle(m::Slerp(identity, yaw90, 0.5f), m::Euler(vec3(0, 45, 0))), 1e-3f);
    // The factor is clamped, so 3 ends at the target and does not turn on to 270.
    EXPECT_LT(m::Angle(m::Slerp(identity, yaw90, 3.0f), yaw90), 1e-3f);
    // Halfway between yaw 170 and -170 lies 180 on the short way round; the long way would give 0.
    EXPECT_LT(m::Angle(m::Slerp(m::Euler(vec3(0, 170, 0)), m::Euler(vec3(0, -170, 0)), 0.5f),
                       m::Euler(vec3(0, 180, 0))),
              1e-3f);

    EXPECT_LT(m::Angle(m::RotateTowards(identity, yaw90, 30.0f), m::Euler(vec3(0, 30, 0))), 1e-3f);
    // Only 90 degrees are left, so a step of 100 stops at the target.
    EXPECT_LT(m::Angle(m::RotateTowards(identity, yaw90, 100.0f), yaw90), 1e-4f);
    EXPECT_LT(m::Angle(m::RotateTowards(yaw90, yaw90, 5.0f), yaw90), 1e-4f);
}

TEST(Math, AnglesBetweenDirections) {
    EXPECT_NEAR(m::Angle(Z, X), 90.0f, 1e-5f);
    EXPECT_NEAR(m::Angle(Z, -Z), 180.0f, 1e-5f);
    // The lengths 2 and 3 must not affect the angle.
    EXPECT_NEAR(m::Angle(vec3(2, 0, 0), vec3(0, 0, 3)), 90.0f, 1e-5f);
    EXPECT_NEAR(m::Angle(X, vec3(1, 1e-4f, 0)), 1e-4f * m::Rad2Deg, 1e-7f); // small angles stay exact
    // A zero vector has no direction, and the angle is defined as exactly 0.
    EXPECT_EQ(m::Angle(vec3(0), X), 0.0f);

    EXPECT_NEAR(m::SignedAngle(Z, X, Y), 90.0f, 1e-5f);
    EXPECT_NEAR(m::SignedAngle(X, Z, Y), -90.0f, 1e-5f);
    // Turning the axis round flips the sign of the same turn.
    EXPECT_NEAR(m::SignedAngle(Z, X, -Y), -90.0f, 1e-5f);
    // A positive signed angle about Y is a positive yaw.
    EXPECT_NEAR(m::SignedAngle(Z, m::Forward(m::Euler(vec3(0, 40, 0))), Y), 40.0f, 1e-4f);
    EXPECT_NEAR(m::SignedAngle(Z, m::Forward(m::Euler(vec3(0, -40, 0))), Y), -40.0f, 1e-4f);
}

} // namespace
