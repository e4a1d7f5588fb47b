/*
 * Checks that color equality covers alpha as well as the three color channels, and that only the
 * clamped interpolation limits its factor to 0 to 1.
 */
#include <gtest/gtest.h>

#include "engine/base/Color.h"

namespace {

using engine::Color;

TEST(Color, DefaultsToOpaqueWhiteAndComparesEveryChannel) {
    EXPECT_EQ(Color(), Color(1, 1, 1, 1));
    EXPECT_EQ(Color(0, 0, 0), Color(0, 0, 0, 1));
    EXPECT_NE(Color(1, 0, 0, 1), Color(1, 0, 0, 0.5f));
    EXPECT_NE(Color(1, 0, 0, 1), Color(0, 1, 0, 1));
    EXPECT_NE(Color(0, 0, 1, 1), Color(0, 0, 0, 1));
}

TEST(Color, LerpClampsAndLerpUnclampedExtrapolates) {
    const Color black(0, 0, 0, 0), red(1, 0.5f, 0, 1);
    EXPECT_EQ(Color::Lerp(black, red, 0.5f), Color(0.5f, 0.25f, 0, 0.5f));
    EXPECT_EQ(Color::Lerp(black, red, 0.0f), black);
    EXPECT_EQ(Color::Lerp(black, red, 1.0f), red);
    EXPECT_EQ(Color::Lerp(black, red, 2.0f), red);
    EXPECT_EQ(Color::Lerp(black, red, -1.0f), black);
    // Factor 2 goes twice the way from black: green is 0 + 0.5 * 2 = 1.
    EXPECT_EQ(Color::LerpUnclamped(black, red, 2.0f), Color(2, 1, 0, 2));
}

} // namespace
