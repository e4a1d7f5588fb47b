#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/Text.h"

namespace {

using engine::Rect;
using ::testing::ElementsAreArray;

// back: the whole screen; panel (340..740 x 760..1160) with its icon (490..590 x 910..1010)
// and an inactive cover over the icon; overlay (600..800 x 760..960), a later sibling over
// the panel; ghost over everything without catching touches; a group that blocks no
// raycasts around "blocked" (0..200 x 0..200); a disabled image (0..200 x 1700..1900); an
// image outside any canvas over the whole screen.
class RaycastTest : public uitest::UITest {
protected:
    // Creation order is sibling order and so decides what lies on top: "overlay" must come after
    // "panel" for the expected lists to hold.
    RaycastTest() {
        AddImage("back", {0, 0, 1080, 1920});
        panel = &AddImage("panel", {340, 760, 400, 400}).gameObject();
        // AddImage takes screen coordinates even for a child and subtracts the parent's corner:
        // 490 - 340 and 910 - 760 anchor the icon at (150, 150) inside the panel.
        AddImage("icon", {490, 910, 100, 100}, panel);
        AddImage("cover", {490, 910, 100, 100}, panel).gameObject().SetActive(false);
        AddImage("overlay", {600, 760, 200, 200});
        AddImage("ghost", {0, 0, 1080, 1920}).SetRaycastTarget(false);
        engine::GameObject& group = engine::CreateUIObject(world(), "group", &canvas->transform());
        group.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
        AddImage("blocked", {0, 0, 200, 200}, &group);
        AddImage("disabled", {0, 1700, 200, 200}).SetEnabled(false);
        engine::GameObject& loose = engine::CreateUIObject(world(), "loose", nullptr);
        loose.GetComponent<engine::RectTransform>()->SetSizeDelta({5000, 5000});
        loose.AddComponent<engine::Image>();
    }
    engine::GameObject* panel = nullptr;
};

struct HitCase {
    const char* what;
    glm::vec2 point;
    std::vector<std::string> expected;
};

TEST_F(RaycastTest, FindsEveryElementThatCatchesTouchesTopMostFirst) {
    // Edges are half-open: left and bottom belong to the element, right and top do not. So {0, 0}
    // and x = 1079.5 hit "back", but x = 1080 hits nothing.
    const HitCase cases[] = {
        {"child over parent over background", {540, 960}, {"icon", "panel", "back"}},
        {"later sibling over earlier one", {700, 900}, {"overlay", "panel", "back"}},
        {"group without raycasts hides its child from hits", {100, 100}, {"back"}},
        {"disabled image is not hit", {100, 1800}, {"back"}},
        {"bottom-left pixel is inside", {0, 0}, {"back"}},
        {"last pixel inside, the edge outside", {1079.5f, 1919.5f}, {"back"}},
        {"beyond the right edge", {1080, 500}, {}},
        {"off screen", {-1, 500}, {}},
    };
    for (const auto& c : cases) EXPECT_THAT(HitNames(c.point), ElementsAreArray(c.expected)) << c.what;
}

TEST_F(RaycastTest, InactiveParentHidesItsChildren) {
    panel->SetActive(false);
    EXPECT_THAT(HitNames({540, 960}), ElementsAreArray({"back"}));
    // The icon returns with its parent, while the cover stays hidden because its own active flag
    // is still off.
    panel->SetActive(true);
    EXPECT_THAT(HitNames({540, 960}), ElementsAreArray({"icon", "panel", "back"}));
}

TEST_F(RaycastTest, DisabledCanvasHidesEverything) {
    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_TRUE(HitNames({540, 960}).empty());
}

TEST_F(RaycastTest, SiblingOrderDecidesWhatIsOnTop) {
    // Moving the panel last puts it (and its icon) over the overlay.
    panel->transform().SetAsLastSibling();
    EXPECT_THAT(HitNames({700, 900}), ElementsAreArray({"panel", "overlay", "back"}));
}

TEST_F(RaycastTest, TextCatchesTouchesLikeAnImage) {
    engine::GameObject& label = engine::CreateUIObject(world(), "label", &canvas->transform());
    // With the default centred anchors and pivot the label covers 490..590 x 940..980, so the
    // point hits it and the icon beneath.
    label.GetComponent<engine::RectTransform>()->SetSizeDelta({100, 40});
    label.AddComponent<engine::Text>().SetText("Coins");
    EXPECT_THAT(HitNames({540, 960}), ElementsAreArray({"label", "icon", "panel", "back"}));
}

TEST_F(RaycastTest, TransparentImageStillCatchesTouches) {
    // Neither the image's own alpha nor the group's takes part in hit testing; only
    // SetBlocksRaycasts(false) shields a group. The point lies on the panel but beside the icon.
    panel->GetComponent<engine::Image>()->SetAlpha(0.0f);
    panel->AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
    EXPECT_THAT(HitNames({360, 780}), ElementsAreArray({"panel", "back"}));
}

TEST_F(RaycastTest, ScaledAndRotatedElementsAreHitOnTheirShape) {
    engine::RectTransform& rt = *panel->GetComponent<engine::RectTransform>();
    // Pivot at the bottom-left corner (340, 760): half scale keeps 340..540 x 760..960.
    rt.SetLocalScale({0.5f, 0.5f, 1.0f});
    // The icon shrinks with its parent to 415..465 x 835..885, so this point hits the panel alone.
    EXPECT_THAT(HitNames({530, 950}), ElementsAreArray({"panel", "back"}));
    EXPECT_THAT(HitNames({560, 950}), ElementsAreArray({"back"}));
    // Turned 90 degrees counter-clockwise about the pivot: it now spans x -60..340.
    rt.SetLocalScale({1, 1, 1});
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    // Turned back into the panel's own axes, the point is (140, 140) from the pivot: inside the
    // panel, just short of the icon that starts at 150.
    EXPECT_THAT(HitNames({200, 900}), ElementsAreArray({"panel", "back"}));
    EXPECT_THAT(HitNames({540, 900}), ElementsAreArray({"back"}));
    // A zero scale is degenerate and contains nothing.
    panel->transform().SetLocalEulerAngles({0, 0, 0});
    rt.SetLocalScale({0, 1, 1});
    // The pivot corner stays in place under scaling, so it would still be a hit if the width were
    // not zero.
    EXPECT_THAT(HitNames({340, 760}), ElementsAreArray({"back"}));
}

TEST_F(RaycastTest, VisibleGraphicsCarryDrawingOrderAndGroupAlpha) {
    engine::GameObject& group = canvas->transform().Find("group")->gameObject();
    group.GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    std::vector<std::string> order;
    // Stays at -1, and fails the check below, if "blocked" is not listed at all.
    float blockedAlpha = -1;
    for (const auto& v : engine::CollectVisibleGraphics(world())) {
        order.push_back(v.graphic->gameObject().name());
        if (order.back() == "blocked") blockedAlpha = v.alpha;
    }
    // "ghost" and "blocked" are drawn although they catch no touches; the inactive, disabled and
    // canvas-less images are left out.
    EXPECT_THAT(order, ElementsAreArray({"back", "panel", "icon", "overlay", "ghost", "blocked"}));
    EXPECT_FLOAT_EQ(blockedAlpha, 0.5f);
}

} // namespace

// A world-space canvas keeps the rectangle and place it is given and is drawn in the 3D
// pass; its graphics are never touch targets, even where they cover the touched point.
TEST_F(RaycastTest, WorldCanvasKeepsItsRectangleAndIsNeverPicked) {
    engine::GameObject& sign = engine::CreateUIObject(world(), "Sign", nullptr);
    auto& signCanvas = sign.AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
    auto& rt = *sign.GetComponent<engine::RectTransform>();
    rt.SetSizeDelta({5000, 5000});
    sign.transform().SetLocalPosition({540, 960, 0});
    // The price stretches over the sign's rectangle, whatever size that has.
    auto& price = *AddImage("price", {0, 0, 1080, 1920}, &sign).gameObject().GetComponent<engine::RectTransform>();
    price.SetAnchorMin({0, 0});
    price.SetAnchorMax({1, 1});
    price.SetSizeDelta({0, 0});
    price.SetAnchoredPosition({0, 0});
    RunFrames(1);
    EXPECT_EQ(rt.sizeDelta(), glm::vec2(5000, 5000));
    EXPECT_EQ(sign.transform().localPosition(), glm::vec3(540, 960, 0));
    EXPECT_TRUE(signCanvas.isWorldSpace());
    EXPECT_THAT(HitNames({540, 960}), ElementsAreArray({"icon", "panel", "back"}));
    bool listed = false;
    for (const auto& v : engine::CollectVisibleGraphics(world()))
        if (v.graphic->gameObject().name() == "price") listed = v.worldSpace;
    EXPECT_TRUE(listed);

    // Turned into a screen canvas it covers the screen and is picked like any other.
    signCanvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(rt.sizeDelta(), glm::vec2(1080, 1920));
    EXPECT_THAT(HitNames({540, 960}), ElementsAreArray({"price", "icon", "panel", "back"}));
}
