#pragma once
// FrameDrawer: draws what the engine's scene holds into the current OpenGL context, in two
// passes.
//
// The 3D view of the main camera (engine/media/MediaModule.h): the camera's background
// colour, then every visible renderer as its primitive solid at its object's world pose
// and scale in its colour, lit by the first directional light (a soft sky-and-ground
// ambient plus the light's diffuse share, both sides of flat shapes lit alike), opaque ones
// first, then the translucent ones from the farthest to the nearest; then each playing
// particle system as a few billboards of its colour rising and fading round its object.
// The projection uses the view's own proportions; the camera component is not changed.
// Without a main camera the view shows only its background.
//
// Then the UI: every shown graphic of the root canvases (engine/ui/Canvas.h) in drawing
// order, in screen pixels: images as their (possibly rotated or scaled) rectangles in their
// colour and effective alpha, cut to their fill; texts with the font, centred in their
// rectangle. Sprites are drawn as plain colour: the game has no images.
//
// Drawing reads the scene and changes nothing in it, so a windowed run does what a headless
// one does.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/display/Font.h"
#include "engine/media/Renderer.h"

namespace engine {
class Camera;
class Engine;
} // namespace engine

namespace engine::display {

// What the last Draw drew.
struct DrawStats {
    int renderers = 0;
    int effects = 0;
    int images = 0;
    int texts = 0;
};

// The camera's projection and view for a view of `size` pixels.
glm::mat4 ViewProjection(const Camera& camera, glm::ivec2 size);
// Where a world point shows in a view of `size` (pixels, origin bottom-left); z is the
// depth in front of the camera (negative: behind it).
glm::vec3 WorldToScreen(const Camera& camera, glm::ivec2 size, const glm::vec3& world);

class FrameDrawer {
public:
    // Needs the window's context current; a DisplayError when a shader does not build.
    // Without a font (none given and no DejaVu font installed) texts are not drawn.
    explicit FrameDrawer(std::unique_ptr<Font> font = nullptr);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    void Draw(Engine& engine, glm::ivec2 size);
    const DrawStats& stats() const noexcept { return _stats; }
    bool hasFont() const noexcept { return _font != nullptr; }

private:
    struct Mesh {
        std::uint32_t vao = 0, vbo = 0;
        int count = 0;
    };
    struct UiVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct UiBatch {
        std::uint32_t texture;
        int first, count;
    };

    void DrawScene(Engine& engine, glm::ivec2 size);
    void DrawSolid(PrimitiveType shape, const glm::mat4& model, const glm::vec4& color, bool lit);
    void DrawUi(Engine& engine, glm::ivec2 size);
    void AddTriangles(const std::vector<glm::vec2>& local, const glm::mat4& toScreen, const glm::vec4& color);
    void AddVertices(std::uint32_t texture, const UiVertex* vertices, int count);
    std::uint32_t TextureOf(GlyphAtlas& atlas);

    std::unique_ptr<Font> _font;
    std::array<Mesh, 6> _meshes{};
    std::uint32_t _sceneProgram = 0, _uiProgram = 0;
    std::uint32_t _uiVao = 0, _uiVbo = 0, _white = 0;
    struct {
        int model, viewProjection, normalMatrix, color, toLight, lightColor, eye, lit;
    } _scene{};
    int _uiScreen = 0;
    std::vector<UiVertex> _uiVertices;
    std::vector<UiBatch> _uiBatches;
    std::vector<std::uint32_t> _textures;
    DrawStats _stats;
};

} // namespace engine::display
