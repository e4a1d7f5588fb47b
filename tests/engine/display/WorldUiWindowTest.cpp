// World-space canvases drawn in a window (ctest runs these on a virtual display): a world
// canvas's image shows in the 3D view at its place, hidden by a solid in front of it, while
// a canvas flattened to nothing, one with a scale that is not a number and one behind the
// camera draw nothing, log nothing and leave the frame as the solids alone make it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "engine/display/Font.h"
#include "engine/display/FrameDrawer.h"
#include "engine/display/Screenshot.h"
#include "engine/display/Window.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using engine::display::FrameDrawer;
using engine::display::RgbaImage;
using engine::display::Window;

constexpr glm::ivec2 kSize(320, 480);
const engine::Color kBackground(0.1f, 0.2f, 0.3f, 1.0f);
const engine::Color kRed(1.0f, 0.0f, 0.0f, 1.0f);

class GameWindowWorldUi : public testsupport::EngineTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            GTEST_SKIP() << "no display; ctest runs these under Xvfb (scripts/xvfb-run.sh)";
        window = std::make_unique<Window>(engine::display::WindowOptions{.size = kSize, .vsync = false});
        const auto font = engine::display::Font::FindDefault();
        ASSERT_TRUE(font.has_value()) << "no DejaVu font installed";
        drawer = std::make_unique<FrameDrawer>(std::make_unique<engine::display::Font>(*font));
        engine::GameObject& eye = world().CreateGameObject("Main Camera");
        eye.SetTag(engine::Camera::kMainCameraTag);
        camera = &eye.AddComponent<engine::Camera>();
        camera->SetBackgroundColor(kBackground);
        // At the origin, looking along +z.
    }
    void TearDown() override {
        drawer.reset();
        window.reset();
        EngineTest::TearDown();
    }

    // A world canvas 1 m square (100 units at a scale of 0.01) at `position`, a red image
    // filling it.
    engine::GameObject& RedPanel(glm::vec3 position) {
        engine::GameObject& canvas = engine::CreateUIObject(world(), "Panel", nullptr);
        canvas.transform().SetLocalPosition(position);
        canvas.transform().SetLocalScale(glm::vec3(0.01f));
        engine::RectTransform::Of(canvas).SetSize({100.0f, 100.0f});
        canvas.AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
        engine::GameObject& child = engine::CreateUIObject(world(), "Image", &canvas.transform());
        engine::RectTransform::Of(child).SetSize({100.0f, 100.0f});
        child.AddComponent<engine::Image>().SetColor(kRed);
        engine::GameObject& label = engine::CreateUIObject(world(), "Label", &canvas.transform());
        engine::RectTransform::Of(label).SetSize({100.0f, 40.0f});
        engine::RectTransform::Of(label).SetAnchoredPosition({0.0f, -30.0f}); // below the centre
        label.AddComponent<engine::Text>().SetText("99");
        return canvas;
    }

    RgbaImage Draw() {
        drawer->Draw(engine(), window->drawableSize());
        RgbaImage image = engine::display::ReadFramebuffer(window->drawableSize());
        window->Present();
        return image;
    }
    glm::u8vec4 Centre(const RgbaImage& image) const { return image.At(image.width / 2, image.height / 2); }

    std::unique_ptr<Window> window;
    std::unique_ptr<FrameDrawer> drawer;
    engine::Camera* camera = nullptr;
};

bool IsRed(glm::u8vec4 p) { return p.r > 230 && p.g < 30 && p.b < 30; }
bool IsBackground(glm::u8vec4 p) { return std::abs(p.r - 26) < 4 && std::abs(p.g - 51) < 4 && std::abs(p.b - 77) < 4; }

TEST_F(GameWindowWorldUi, AWorldCanvasShowsAtItsPlaceBehindTheSolidsInFrontOfIt) {
    ASSERT_EQ(window->drawableSize(), kSize);
    engine::GameObject& panel = RedPanel({0.0f, 0.0f, 5.0f});
    RunFrames(1);
    RgbaImage shot = Draw();
    EXPECT_TRUE(IsRed(Centre(shot))) << int(Centre(shot).r) << " " << int(Centre(shot).g) << " " << int(Centre(shot).b);
    EXPECT_EQ(drawer->stats().worldGraphics, 2); // the image and its label
    // The panel is 1 m across at 5 m: it covers a small part of the view around the centre.
    EXPECT_TRUE(IsBackground(shot.At(5, 5)));

    // A solid between the camera and the panel hides it.
    engine::GameObject& wall = world().CreateGameObject("Wall");
    wall.transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    wall.AddComponent<engine::Renderer>(engine::PrimitiveType::Cube,
                                        std::make_shared<engine::Material>("Wall", engine::Color(0.0f, 1.0f, 0.0f)));
    RunFrames(1);
    shot = Draw();
    EXPECT_FALSE(IsRed(Centre(shot)));
    EXPECT_GT(Centre(shot).g, 100);
    (void)panel;
}

TEST_F(GameWindowWorldUi, AFlattenedOrBrokenCanvasOrOneBehindTheCameraDrawsNothingAndLogsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 scale;
    };
    const Case cases[] = {
        {"zero scale", {0.0f, 0.0f, 5.0f}, glm::vec3(0.0f)},
        {"flattened to a line", {0.0f, 0.0f, 5.0f}, {0.01f, 0.0f, 0.01f}},
        {"scale not a number", {0.0f, 0.0f, 5.0f}, {nan, 0.01f, 0.01f}},
        {"infinite scale", {0.0f, 0.0f, 5.0f}, glm::vec3(inf)},
        {"place not a number", {nan, 0.0f, 5.0f}, glm::vec3(0.01f)},
        {"behind the camera", {0.0f, 0.0f, -5.0f}, glm::vec3(0.01f)},
        {"nearer than the near plane", {0.0f, 0.0f, 0.1f}, glm::vec3(0.001f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject& panel = RedPanel(c.position);
        panel.transform().SetLocalScale(c.scale);
        RunFrames(1);
        for (int frame = 0; frame < 3; ++frame) {
            const RgbaImage shot = Draw();
            EXPECT_EQ(drawer->stats().worldGraphics, 0);
            int red = 0;
            for (int y = 0; y < shot.height; y += 4)
                for (int x = 0; x < shot.width; x += 4) red += IsRed(shot.At(x, y)) ? 1 : 0;
            EXPECT_EQ(red, 0);
            EXPECT_TRUE(IsBackground(Centre(shot)));
        }
        EXPECT_TRUE(LogEntries().empty());
        engine::Destroy(&panel);
        RunFrames(1);
    }

    // Broken canvases beside a sound one leave it drawn in its place.
    for (int i = 0; i < 4; ++i) RedPanel({nan, 0.0f, 5.0f + static_cast<float>(i)});
    RedPanel({0.0f, 0.0f, 5.0f});
    RunFrames(1);
    const RgbaImage shot = Draw();
    EXPECT_TRUE(IsRed(Centre(shot)));
    EXPECT_EQ(drawer->stats().worldGraphics, 2);
    EXPECT_TRUE(LogEntries().empty());
}

} // namespace
