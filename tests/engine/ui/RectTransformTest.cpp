/*
 * Compares the rectangles that RectTransform computes on the screen with ones worked out by hand.
 * Anchors are fractions of the parent's rectangle, the pivot is a fraction of the element's own,
 * and sizeDelta is added to the distance between the anchors; y grows upwards from the bottom-left
 * corner. The tests set these values on objects under a canvas and read screenRect back, some of
 * them after changing the resolution or a parent's transform. The resolution is engine state that
 * Screen's static calls read and write, and it starts at 1080 x 1920.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/Screen.h"

namespace {

using engine::Rect;
using RectTransformTest = uitest::UITest;

// Allows 0.001 pixel of rounding on each of the four values; `what` names the failing case of a
// table.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreen) {
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);
    ExpectRect(canvas->GetComponent<engine::RectTransform>()->screenRect(), {0, 0, 1080, 1920});
}

// One layout and its rectangle on two screens. For the top-right case x is 1080 - 10 - 100 = 970,
// then 1920 - 10 - 100 = 1810; for the stretched one the width is 1080 - 40 = 1040, then 1880.
struct AnchorCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;    // on the 1080 x 1920 screen
    Rect afterResize; // on a 1920 x 1080 screen
};

TEST_F(RectTransformTest, ElementsAreLaidOutByAnchorsAndFollowThemOnResize) {
    const AnchorCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {440, 910, 200, 100},
         {860, 490, 200, 100}},
        {"bottom-left corner, offset",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {20, 30},
         {20, 30, 100, 50},
         {20, 30, 100, 50}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-10, -10},
         {970, 1860, 100, 50},
         {1810, 1020, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -40},
         {0, 0},
         {20, 20, 1040, 1880},
         {20, 20, 1880, 1040}},
        {"stretched across the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 150},
         {0, 0},
         {0, 0, 1080, 150},
         {0, 0, 1920, 150}},
    };
    std::vector<engine::RectTransform*> rects;
    for (const auto& c : cases) {
        auto& rt = *engine::CreateUIObject(world(), c.what, &canvas->transform()).GetComponent<engine::RectTransform>();
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        rects.push_back(&rt);
        ExpectRect(rt.screenRect(), c.expected, c.what);
    }
    // No frame runs between the resize and the checks, so screenRect must reflect the new
    // resolution at once.
    engine::Screen::SetResolution(1920, 1080);
    ExpectRect(canvas->GetComponent<engine::RectTransform>()->screenRect(), {0, 0, 1920, 1080});
    for (std::size_t i = 0; i < rects.size(); ++i) {
        ExpectRect(rects[i]->screenRect(), cases[i].afterResize, cases[i].what);
        // A resize moves the rectangle but must leave the stored offset exactly as it was set.
        EXPECT_EQ(rects[i]->anchoredPosition(), cases[i].anchoredPosition) << cases[i].what;
    }
}

TEST_F(RectTransformTest, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
    auto& rt = *engine::CreateUIObject(world(), "box", &canvas->transform()).GetComponent<engine::RectTransform>();
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({10, 20});
    rt.SetPivot({0, 0});
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(10, 20));
    // The offset now places the bottom-left corner instead of the centre: 540 + 10 and 960 + 20.
    // With the centred pivot the corner was at (500, 930).
    ExpectRect(rt.screenRect(), {550, 980, 100, 100});
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(10, 20));
    // With both anchors in the canvas's corner the same offset is measured from (0, 0).
    ExpectRect(rt.screenRect(), {10, 20, 100, 100});
}

TEST_F(RectTransformTest, SetSizeAccountsForStretchedAnchors) {
    auto& rt = *engine::CreateUIObject(world(), "bar", &canvas->transform()).GetComponent<engine::RectTransform>();
    rt.SetAnchorMin({0, 0.5f});
    rt.SetAnchorMax({1, 0.5f});
    rt.SetSize({500, 40});
    // The horizontal anchors already span 1080 pixels, so a width of 500 is stored as -580. The
    // vertical anchors coincide, so the height is stored as it is.
    EXPECT_EQ(rt.sizeDelta(), glm::vec2(500 - 1080, 40));
    EXPECT_EQ(rt.size(), glm::vec2(500, 40));
}

TEST_F(RectTransformTest, PositionIsInScreenPixelsUnderTheCanvas) {
    // The joystick places its base at the pointer's coordinates directly.
    auto& base = *engine::CreateUIObject(world(), "base", &canvas->transform()).GetComponent<engine::RectTransform>();
    base.SetSizeDelta({200, 200});
    base.SetPosition({500, 300, 0});
    // The position is that of the pivot, here the centre, so the corner lies 100 pixels to the
    // left of it and below.
    ExpectRect(base.screenRect(), {400, 200, 200, 200});
    auto& knob = *engine::CreateUIObject(world(), "knob", &base.transform()).GetComponent<engine::RectTransform>();
    knob.SetSizeDelta({50, 50});
    knob.SetLocalPosition({100, 0, 0});
    // The knob's local position counts from the base's pivot: 500 + 100 - 25 = 575 and 300 - 25 =
    // 275.
    ExpectRect(knob.screenRect(), {575, 275, 50, 50});
}

TEST_F(RectTransformTest, RootCanvasIgnoresItsParentsTransform) {
    auto& holder = world().CreateGameObject("holder");
    // Shift, scale and rotation are all set, so that if one of them reached the canvas its
    // rectangle would no longer match the screen.
    holder.transform().SetPosition({300, -40, 7});
    holder.transform().SetLocalScale({2, 2, 2});
    holder.transform().SetLocalEulerAngles({0, 0, 30});
    auto& second = engine::CreateUIObject(world(), "SecondCanvas", &holder.transform());
    second.AddComponent<engine::Canvas>();
    ExpectRect(second.GetComponent<engine::RectTransform>()->screenRect(), {0, 0, 1080, 1920});
    // Moving the parent later is undone at the next UI stage.
    holder.transform().SetPosition({0, 0, 0});
    RunFrames(1);
    ExpectRect(second.GetComponent<engine::RectTransform>()->screenRect(), {0, 0, 1080, 1920});
}

TEST_F(RectTransformTest, ScreenSizeMustBePositiveAndBelongsToOneEngine) {
    EXPECT_THROW(engine::Screen::SetResolution(0, 100), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(engine::Screen::SetResolution(100, -1), engine::ArgumentOutOfRangeException);
    engine::Screen::SetResolution(640, 480);
    EXPECT_EQ(engine::Screen::width(), 640);
    // The 640 x 480 goes away with the engine it was set on, and Screen answers with the starting
    // size again.
    ResetEngine();
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);
}

} // namespace
