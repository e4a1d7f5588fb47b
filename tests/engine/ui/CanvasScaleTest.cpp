#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/base/Errors.h"
#include "engine/ui/Screen.h"

namespace {

using engine::Rect;

class CanvasScaleTest : public uitest::UITest {
protected:
    // A 200 x 100 button whose centre sits 860 units above the centre of a UI laid out for
    // 1080 x 1920 (where the game's top counters are).
    engine::GameObject& TopButton() {
        engine::GameObject& go = engine::CreateUIObject(world(), "Top", &canvas->transform());
        auto& rt = *go.GetComponent<engine::RectTransform>();
        rt.SetSize({200.0f, 100.0f});
        rt.SetAnchoredPosition({0.0f, 860.0f});
        go.AddComponent<engine::Image>();
        return go;
    }
    engine::Canvas& Root() { return *canvas->GetComponent<engine::Canvas>(); }
};

TEST_F(CanvasScaleTest, AReferenceResolutionScalesTheUIToFitTheScreenWhole) {
    struct Case {
        glm::ivec2 screen;
        float scale;
        glm::vec2 canvasSize; // in the UI's units
    };
    const Case cases[] = {
        {{1080, 1920}, 1.0f, {1080, 1920}},    // the reference itself: nothing changes
        {{540, 960}, 0.5f, {1080, 1920}},      // the window scaled down to fit a desktop
        {{1080, 1080}, 0.5625f, {1920, 1920}}, // wider than the reference: room at the sides
        {{2160, 3840}, 2.0f, {1080, 1920}},
    };
    engine::GameObject& button = TopButton();
    Root().SetReferenceResolution({1080.0f, 1920.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        engine::Screen::SetResolution(c.screen.x, c.screen.y);
        EXPECT_FLOAT_EQ(Root().scaleFactor(), c.scale);
        const engine::RectTransform& rt = *canvas->GetComponent<engine::RectTransform>();
        EXPECT_NEAR(rt.size().x, c.canvasSize.x, 1e-2);
        EXPECT_NEAR(rt.size().y, c.canvasSize.y, 1e-2);
        // The canvas still covers exactly the screen.
        const Rect screen = rt.screenRect();
        EXPECT_NEAR(screen.width, static_cast<float>(c.screen.x), 1e-2);
        EXPECT_NEAR(screen.height, static_cast<float>(c.screen.y), 1e-2);
        // The button keeps its place and size relative to the screen's centre, scaled.
        const Rect placed = button.GetComponent<engine::RectTransform>()->screenRect();
        const glm::vec2 centre = glm::vec2(c.screen) * 0.5f;
        EXPECT_NEAR(placed.center().x, centre.x, 1e-2);
        EXPECT_NEAR(placed.center().y, centre.y + 860.0f * c.scale, 1e-2);
        EXPECT_NEAR(placed.width, 200.0f * c.scale, 1e-2);
        // Touches find it where it is drawn.
        EXPECT_EQ(HitNames(placed.center()), std::vector<std::string>{"Top"});
    }
}

TEST_F(CanvasScaleTest, WithoutAReferenceTheCanvasIsTheScreenAtScaleOne) {
    engine::Screen::SetResolution(540, 960);
    EXPECT_FLOAT_EQ(Root().scaleFactor(), 1.0f);
    const Rect screen = canvas->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_NEAR(screen.width, 540.0f, 1e-3);
    EXPECT_NEAR(screen.height, 960.0f, 1e-3);

    // Setting one lays the canvas out at once; clearing it goes back to scale 1.
    Root().SetReferenceResolution({1080.0f, 1920.0f});
    EXPECT_NEAR(canvas->transform().localScale().x, 0.5f, 1e-6);
    Root().SetReferenceResolution({0.0f, 0.0f});
    EXPECT_NEAR(canvas->transform().localScale().x, 1.0f, 1e-6);
}

TEST_F(CanvasScaleTest, AReferenceResolutionMustBePositiveOnBothSides) {
    for (glm::vec2 wrong : {glm::vec2(-1.0f, 1920.0f), glm::vec2(1080.0f, 0.0f), glm::vec2(NAN, 1.0f)})
        EXPECT_THROW(Root().SetReferenceResolution(wrong), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(Root().referenceResolution(), glm::vec2(0.0f));
}

TEST_F(CanvasScaleTest, ACanvasInsideAnotherIsNotScaled) {
    Root().SetReferenceResolution({1080.0f, 1920.0f});
    engine::GameObject& inner = engine::CreateUIObject(world(), "Inner", &canvas->transform());
    auto& innerCanvas = inner.AddComponent<engine::Canvas>();
    innerCanvas.SetReferenceResolution({100.0f, 100.0f});
    engine::Screen::SetResolution(540, 960);
    EXPECT_FLOAT_EQ(innerCanvas.scaleFactor(), 1.0f);
    EXPECT_NEAR(inner.transform().lossyScale().x, 0.5f, 1e-6); // only the root's scale
}

} // namespace
