/*
 * Checks that a seeded random source gives repeatable sequences, keeps its ranges and spreads its
 * draws evenly, and that the engine-wide source behaves like a separate one with the same seed.
 * The statistical tests use fixed seeds, so their tolerances meet the same draws on each run and a
 * new failure points to a changed generator or mapping rather than to chance. Tests of the shared
 * static source go through a fixture that resets it afterwards; the others make their own sources.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "engine/base/Random.h"

namespace {

using engine::Random;
using engine::RandomSource;
namespace m = engine::math;

// Mixes the three kinds of draw in a fixed order, so two sources compare equal only if each kind
// advances them alike; n rounds give 3n numbers.
std::vector<float> Draws(RandomSource& r, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.Value());
        out.push_back(static_cast<float>(r.Range(-1000, 1000)));
        out.push_back(r.Range(-5.0f, 5.0f));
    }
    return out;
}

TEST(RandomSource, SameSeedGivesTheSameSequence) {
    RandomSource a(123), b(123), c(124);
    const auto first = Draws(a, 50);
    EXPECT_EQ(first, Draws(b, 50));
    EXPECT_NE(first, Draws(c, 50));
    a.Seed(123); // re-seeding restarts the sequence
    EXPECT_EQ(Draws(a, 50), first);
    RandomSource d, e(RandomSource::DefaultSeed);
    EXPECT_EQ(Draws(d, 20), Draws(e, 20));
}

// Fixed outputs: a change of generator, seeding or range mapping would change every
// seeded run of the game on every platform.
TEST(RandomSource, SequenceIsFixedAcrossPlatforms) {
    RandomSource r(42);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(r.Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{41, 96, 0, 53, 65, 59, 68, 52}));

    // Scaling by 16777215 and rounding turns the floats into whole numbers that compare exactly.
    // They agree with the integers above for the same seed: 6940762 / 16777215 is about 0.4137,
    // and the first draw from 0 to 100 was 41.
    r.Seed(42);
    std::vector<long> steps;
    for (int i = 0; i < 3; ++i) steps.push_back(std::lround(static_cast<double>(r.Value()) * 16777215.0));
    EXPECT_EQ(steps, (std::vector<long>{6940762, 16270330, 66840}));
}

TEST(RandomSource, IntRangeExcludesTheMaximum) {
    const struct { int min, max; } ranges[] = {{0, 6}, {-3, 2}, {7, 8}, {-10, -7}};
    RandomSource r(7);
    for (const auto& c : ranges) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        std::map<int, int> counts;
        // Draws grow with the width of the range, so each value is expected about 6000 times: {0,
        // 6} takes 36000 draws for six values, {7, 8} takes 6000 that must all be 7.
        const int draws = 6000 * (c.max - c.min);
        for (int i = 0; i < draws; ++i) ++counts[r.Range(c.min, c.max)];
        ASSERT_EQ(static_cast<int>(counts.size()), c.max - c.min) << "every value in [min, max) appears";
        EXPECT_EQ(counts.begin()->first, c.min);
        EXPECT_EQ(counts.rbegin()->first, c.max - 1);
        for (const auto& [value, count] : counts) EXPECT_NEAR(count, 6000, 600) << "value " << value;
    }
}

TEST(RandomSource, IntRangeWithMaxNotAboveMinGivesMin) {
    RandomSource r;
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(-2, -9), -2);
    // The width of this range, 4294967295, does not fit an int, so a mapping that subtracts in int
    // would overflow here.
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomSource, FloatRangeStaysWithinBothEnds) {
    const struct {
        float min, max;
    } ranges[] = {{0, 1},
                  {-5, 5},
                  {0.1f, 0.3f},
                  {2, 2},
                  {10, -10},
                  {-1e-3f, 1e-3f},
                  {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}};
    RandomSource r(99);
    for (const auto& c : ranges) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = r.Range(c.min, c.max);
            // A NaN fails both comparisons and an infinity fails one, so this also catches
            // overflow in the range that spans the finite floats.
            ASSERT_TRUE(v >= lo && v <= hi) << v;
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The draws spread over the whole range (its width taken in double: it may not fit a float).
        const double width = static_cast<double>(hi) - lo;
        EXPECT_LE(seenLo, lo + width * 0.01);
        EXPECT_GE(seenHi, hi - width * 0.01);
    }
}

TEST(RandomSource, ValueIsUniformInTheUnitInterval) {
    RandomSource r(2024);
    const int n = 200000;
    double sum = 0.0;
    int below = 0;
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float v = r.Value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        sum += v;
        below += v < 0.25f;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    EXPECT_NEAR(static_cast<double>(below) / n, 0.25, 0.005);
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(RandomSource, PointsInAndOnTheUnitShapes) {
    RandomSource r(5);
    const int n = 20000;
    m::vec3 insideSum(0.0f), onSum(0.0f);
    float insideMax = 0.0f, circleMax = 0.0f;
    for (int i = 0; i < n; ++i) {
        const m::vec3 inside = r.InsideUnitSphere();
        ASSERT_LE(m::Magnitude(inside), 1.0f);
        insideSum += inside;
        insideMax = std::max(insideMax, m::Magnitude(inside));

        const m::vec3 on = r.OnUnitSphere();
        ASSERT_NEAR(m::Magnitude(on), 1.0f, 1e-5f);
        onSum += on;

        const m::vec2 disc = r.InsideUnitCircle();
        ASSERT_LE(std::hypot(disc.x, disc.y), 1.0f);
        circleMax = std::max(circleMax, std::hypot(disc.x, disc.y));
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(insideSum[i] / n, 0.0f, 0.02f);
        EXPECT_NEAR(onSum[i] / n, 0.0f, 0.02f);
    }
    // With points uniform by volume, about 3% lie beyond 0.99 (1 - 0.99^3), some 590 of 20000, so
    // points crowded near the centre would show here.
    EXPECT_GT(insideMax, 0.99f);
    EXPECT_GT(circleMax, 0.99f);
}

class RandomGlobal : public ::testing::Test {
protected:
    // The source is shared by the whole program, so a seed left by one test would carry over into
    // the next.
    void TearDown() override { Random::Reset(); }
};

TEST_F(RandomGlobal, InitStateSeedsTheEngineWideSource) {
    Random::InitState(77);
    RandomSource same(77);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(Random::Range(0, 1000), same.Range(0, 1000));
        ASSERT_EQ(Random::Range(0.0f, 3.0f), same.Range(0.0f, 3.0f));
        ASSERT_EQ(Random::Value(), same.Value());
    }
    EXPECT_EQ(&Random::Source(), &Random::Source());
}

TEST_F(RandomGlobal, ResetReturnsToTheDefaultSequence) {
    Random::InitState(1);
    // Moves the source off its start, so Reset must restore both the seed and the position.
    Random::Value();
    Random::Reset();
    RandomSource fresh;
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Random::Range(0, 1 << 30), fresh.Range(0, 1 << 30));
}

} // namespace
