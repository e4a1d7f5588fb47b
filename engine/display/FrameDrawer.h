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
// The graphics of world-space canvases (engine/ui/Canvas.h) are part of the 3D view: after
// the solids, each at its transform in the world, depth-tested against the solids (a wall
// hides a label behind it) without writing depth, blended, canvas by canvas from the
// farthest to the nearest and in drawing order within a canvas. A world graphic whose
// transform is flattened (a zero scale) or not finite, or that lies wholly behind the
// camera, draws nothing.
//
// Then the screen UI: every shown graphic of the screen-space root canvases in drawing
// order, in screen pixels. Both kinds are built alike: images as their (possibly rotated or
// scaled) rectangles in their colour and effective alpha, cut to their fill; texts with the
// font, centred in their rectangle, from the atlas of the size they show at on the screen.
// The engine's own round sprites (engine/ui/Image.h: disc, ring) are coverage textures
// made here; other sprites are drawn as plain colour: the game has no images.
//
// Drawing reads the scene and changes nothing in it, so a windowed run does what a headless
// one does.
//
// A frame allocates nothing once the drawer's lists have grown to the scene: the shown
// graphics are collected into the drawer's kept GraphicLists (engine/ui/Canvas.h), and the
// translucent solids, the world graphics in their order, an image's triangles, a text's
// glyphs, the vertices and the batches all go into lists it keeps and refills. They are
// given room for a full game screen when the drawer is made.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/display/Font.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine {
class Camera;
class Engine;
class Graphic;
} // namespace engine

namespace engine::display {

// What the last Draw drew.
struct DrawStats {
    int renderers = 0;
    int effects = 0;
    int images = 0;        // of both passes
    int texts = 0;         // of both passes
    int worldGraphics = 0; // images and texts drawn in the 3D view
};

// The parts of a frame to draw; all of them by default (the display benchmark times them
// apart).
struct DrawPasses {
    bool worldUi = true;
    bool screenUi = true;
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

    void Draw(Engine& engine, glm::ivec2 size, DrawPasses passes = {});
    const DrawStats& stats() const noexcept { return _stats; }

private:
    struct Mesh {
        std::uint32_t vao = 0, vbo = 0;
        int count = 0;
    };
    struct UiVertex {
        glm::vec3 position; // screen pixels or world metres, as the pass's projection takes it
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct UiBatch {
        std::uint32_t texture;
        int first, count;
    };

    struct WorldGraphic {
        float distance; // of its root canvas from the camera
        int order;      // drawing order
        const VisibleGraphic* shown;
    };
    struct Translucent {
        float distance;
        const Renderer* renderer;
    };

    void DrawScene(Engine& engine, glm::ivec2 size, bool worldUi);
    void DrawSolid(PrimitiveType shape, const glm::mat4& model, const glm::vec4& color, bool lit);
    void DrawWorldUi(const Camera& camera, glm::ivec2 size);
    void DrawUi(glm::ivec2 size);
    // Adds one graphic's triangles; `toTarget` carries its rectangle's space into the
    // pass's, where one unit of it shows `pixelsPerUnit` pixels high. False when nothing
    // of it is drawn.
    bool AddGraphic(Graphic& graphic, float alpha, const glm::mat4& toTarget, float pixelsPerUnit);
    // The triangles of an image of `rect` with `texture` stretched over the rectangle.
    void AddTriangles(const std::vector<glm::vec2>& local, const Rect& rect, std::uint32_t texture,
                      const glm::mat4& toTarget, const glm::vec4& color);
    std::uint32_t SpriteTexture(const std::string& sprite) const;
    void AddVertices(std::uint32_t texture, const UiVertex* vertices, int count);
    void FlushUi(const glm::mat4& toClip);
    std::uint32_t TextureOf(GlyphAtlas& atlas);

    std::unique_ptr<Font> _font;
    std::array<Mesh, 6> _meshes{};
    std::uint32_t _sceneProgram = 0, _uiProgram = 0;
    std::uint32_t _uiVao = 0, _uiVbo = 0, _white = 0, _disc = 0, _ring = 0;
    struct {
        int model, viewProjection, normalMatrix, color, toLight, lightColor, eye, lit;
    } _scene{};
    int _uiToClip = 0;
    GraphicLists _graphics;                  // this frame's (visible), collected once for both passes
    std::vector<Light*> _lights;             // this frame's, from the media module
    std::vector<Renderer*> _renderers;       // this frame's, from the media module
    std::vector<ParticleSystem*> _particles; // this frame's playing effects
    std::vector<Translucent> _translucent;
    std::vector<WorldGraphic> _world;
    std::vector<glm::vec2> _triangles; // an image's
    std::vector<PlacedGlyph> _glyphs;  // a text's
    std::vector<UiVertex> _uiVertices;
    std::vector<UiBatch> _uiBatches;
    std::vector<std::uint32_t> _textures;
    DrawStats _stats;
};

} // namespace engine::display
