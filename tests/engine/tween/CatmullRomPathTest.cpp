// Catmull-Rom paths: through every point, constant speed, exact ends, degenerate inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/tween/CatmullRomPath.h"

namespace {

using engine::tween::CatmullRomPath;

// Checks a curve built from a list of points and a resolution, evaluated by a fraction of its
// length from 0 to 1. Knot fractions link the two views: each gives the fraction at which an input
// point is reached. The tests cover the passage through the points, the evenness of equal
// fractions, and inputs with one, repeated or no points.
TEST(CatmullRomPathTest, PassesThroughEveryPointAndEndsExactlyOnTheLast) {
    const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 3, 0}, {5, 3, 4}, {6, -1, 2}};
    const CatmullRomPath path(points, 10);
    EXPECT_EQ(path.Evaluate(0.0f), points.front());
    EXPECT_EQ(path.Evaluate(1.0f), points.back());
    float previous = -1.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const float fraction = path.KnotFraction(i);
        EXPECT_GT(fraction, previous);
        previous = fraction;
        const glm::vec3 at = path.Evaluate(fraction);
        EXPECT_NEAR(glm::distance(at, points[i]), 0.0f, 1e-4f);
    }
}

TEST(CatmullRomPathTest, EqualFractionsCoverEqualLengthsOfTheCurve) {
    // Points on an arc at 0, 10, 20 and 90 degrees: walking the curve's parameter would spend a
    // third of the time on each segment, whatever its length.
    std::vector<glm::vec3> points;
    for (float degrees : {0.0f, 10.0f, 20.0f, 90.0f})
        points.push_back({5.0f * std::cos(glm::radians(degrees)), 5.0f * std::sin(glm::radians(degrees)), 0.0f});
    const CatmullRomPath path(points, 10);
    float shortest = 1e9f;
    float longest = 0.0f;
    float total = 0.0f;
    glm::vec3 last = path.Evaluate(0.0f);
    // Starts at 1 because the point at fraction 0 is already in last; the 40 steps end exactly at
    // fraction 1.
    for (int i = 1; i <= 40; ++i) {
        const glm::vec3 next = path.Evaluate(static_cast<float>(i) / 40.0f);
        const float step = glm::distance(last, next);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
        total += step;
        last = next;
    }
    EXPECT_LT(longest / shortest, 1.25f) << "steps along the curve stay close to equal";
    // The sum of 40 straight chords stands in for the curve's length, hence the one percent
    // tolerance.
    EXPECT_NEAR(total, path.Length(), path.Length() * 0.01f);
    // The short segments take a short share of the way.
    EXPECT_NEAR(path.KnotFraction(1), 0.11f, 0.02f);
    // On the arc itself this would be 20 / 90 = 0.222. The curve is not the arc between its
    // points, so the expected share differs.
    EXPECT_NEAR(path.KnotFraction(2), 0.25f, 0.02f);
}

TEST(CatmullRomPathTest, DegenerateInputs) {
    const std::vector<glm::vec3> single = {{1, 2, 3}};
    const CatmullRomPath one(single, 10);
    EXPECT_EQ(one.Evaluate(0.5f), single[0]);
    EXPECT_EQ(one.Length(), 0.0f);

    const std::vector<glm::vec3> repeated = {{1, 1, 1}, {1, 1, 1}, {4, 1, 1}};
    const CatmullRomPath twice(repeated, 10);
    EXPECT_EQ(twice.Evaluate(1.0f), repeated.back());
    // The repeated point adds no length, which leaves 4 - 1 = 3.
    EXPECT_NEAR(twice.Length(), 3.0f, 1e-3f);

    const std::vector<glm::vec3> none;
    EXPECT_THROW(CatmullRomPath(none, 10), engine::ArgumentException);
    // The point list is valid here, so the zero resolution is the only reason to refuse.
    EXPECT_THROW(CatmullRomPath(single, 0), engine::ArgumentOutOfRangeException);
}

} // namespace
