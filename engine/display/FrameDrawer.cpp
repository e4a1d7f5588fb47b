/*
 * Draws a frame with OpenGL: the scene's solids, the labels and images standing in the world, the
 * particle effects and last the screen's interface. Draw collects the visible graphics once, and
 * both interface passes read that list. Each of these passes turns graphics into vertices already
 * in world or screen space, gathers them in shared lists as batches by texture, and sends them off
 * with FlushUi under a single matrix. The passes pass GL state on to one another, so the order of
 * calls and the state each one leaves matter. The GL context must be current from construction to
 * destruction.
 */
#include "engine/display/FrameDrawer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/base/Math.h"
#include "engine/display/DisplayError.h"
#include "engine/display/GlApi.h"
#include "engine/display/Meshes.h"
#include "engine/display/UiGeometry.h"
#include "engine/loop/Engine.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MediaModule.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::display {

namespace {

// The attribute locations must match those set for the meshes in the constructor. Normals have
// their own matrix because a model scaled unevenly would tilt them off the surface.
constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// The normal is turned towards the eye so that both sides of a surface are lit, as nothing is
// culled. The ambient light runs from the first colour for a normal pointing down to the second
// for one pointing up; a sideways normal gets their middle, (0.62, 0.615, 0.62). uToLight must
// have unit length.
constexpr const char* kSceneFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform int uLit;
out vec4 fragColor;
void main() {
    if (uLit == 0) { fragColor = uColor; return; }
    vec3 n = normalize(vNormal);
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(vec3(0.50, 0.47, 0.44), vec3(0.74, 0.76, 0.80), 0.5 + 0.5 * n.y);
    fragColor = vec4(uColor.rgb * (ambient + 0.45 * diffuse * uLightColor), uColor.a);
}
)";

// Positions arrive already in world or screen space, so one uToClip serves a whole pass and
// graphics with different transforms can share a batch.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uToClip;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uToClip * vec4(aPosition, 1.0);
}
)";

// The texture's red channel is coverage and scales only the alpha. uTexture is left at its initial
// value of 0, which is the unit FlushUi binds to.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r); }
)";

// The caller owns the returned shader; one that fails is deleted before the throw.
std::uint32_t Compile(GLenum kind, const char* source) {
    GlApi& g = gl();
    const GLuint shader = g.CreateShader(kind);
    g.ShaderSource(shader, 1, &source, nullptr);
    g.CompileShader(shader);
    GLint ok = 0;
    g.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        g.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        g.DeleteShader(shader);
        throw DisplayError(std::string("a shader of the display does not compile: ") + log);
    }
    return shader;
}

std::uint32_t Program(const char* vertex, const char* fragment) {
    GlApi& g = gl();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = g.CreateProgram();
    g.AttachShader(program, vs);
    g.AttachShader(program, fs);
    g.LinkProgram(program);
    // A shader still attached is only marked here and goes away together with the program.
    g.DeleteShader(vs);
    g.DeleteShader(fs);
    GLint ok = 0;
    g.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        g.GetProgramInfoLog(program, sizeof log, nullptr, log);
        g.DeleteProgram(program);
        throw DisplayError(std::string("a shader of the display does not link: ") + log);
    }
    return program;
}

// With a buffer bound, GL reads the pointer argument of VertexAttribPointer as a byte offset into
// that buffer.
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// The alpha given replaces the colour's own and is not multiplied with it, so a caller that wants
// c.a must pass it.
glm::vec4 ToVec(const Color& c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// The constructor uploads one mesh for each shape listed, at the index of its enum value.
// DrawSolid looks meshes up by that value, so a shape to be drawn has to be listed here.
constexpr std::array<PrimitiveType, 6> kShapes = {PrimitiveType::Cube,    PrimitiveType::Sphere,
                                                  PrimitiveType::Capsule, PrimitiveType::Cylinder,
                                                  PrimitiveType::Plane,   PrimitiveType::Quad};

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// Screen pixels (origin bottom-left) to clip space, flat: a screen element's depth is
// never clipped.
glm::mat4 ScreenToClip(glm::ivec2 size) {
    // Matrices are indexed by column first. At a width of 1920, x 0 goes to -1, 960 to 0 and 1920
    // to 1; the third column stays zero, so z always comes out as 0. A size of zero counts as one
    // pixel to avoid dividing by zero.
    glm::mat4 m(0.0f);
    m[0][0] = 2.0f / static_cast<float>(std::max(1, size.x));
    m[1][1] = 2.0f / static_cast<float>(std::max(1, size.y));
    m[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
    return m;
}

// The canvas at the top of the graphic's tree (the one whose mode holds for it).
const Transform* RootCanvasOf(const Graphic& graphic) {
    // The walk goes on to the very top and the last canvas met wins, so nested canvases give the
    // outermost. Without any canvas the graphic's own transform is returned, not null.
    const Transform* root = &graphic.transform();
    for (const Transform* t = root; t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>() != nullptr) root = t;
    return root;
}

// The round sprites: coverage of a disc, or of a ring whose hole is this share of its
// radius, on a square texture of this side, smoothed over one texel at the edges.
constexpr int kRoundSide = 128;
constexpr float kRingInner = 0.7f;

std::vector<std::uint8_t> RoundCoverage(float inner) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kRoundSide * kRoundSide));
    const float half = kRoundSide * 0.5f;
    for (int y = 0; y < kRoundSide; ++y)
        for (int x = 0; x < kRoundSide; ++x) {
            // Distance is taken from the texel's centre to the middle of the texture: texel 0 lies
            // at 0.5 - 64 = -63.5.
            const float r =
                glm::length(glm::vec2(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half));
            // Coverage falls from 1 to 0 between radius 63 and 64, so a texel at 63.5 gets about
            // half. For the ring it likewise rises from 0 to 1 between 44.8 and 45.8, and an inner
            // of 0 leaves out the hole.
            const float outside = std::clamp(half - r, 0.0f, 1.0f);
            const float hole = inner > 0.0f ? std::clamp(r - half * inner, 0.0f, 1.0f) : 1.0f;
            pixels[static_cast<std::size_t>(y * kRoundSide + x)] =
                static_cast<std::uint8_t>(std::lround(255.0f * outside * hole));
        }
    return pixels;
}

// Makes a square, one-channel texture that the caller must delete, and leaves it bound.
std::uint32_t CoverageTexture(int side, const std::uint8_t* pixels, GLint filter) {
    GlApi& g = gl();
    GLuint texture = 0;
    g.GenTextures(1, &texture);
    g.BindTexture(GL_TEXTURE_2D, texture);
    // The rows are tightly packed, whereas GL expects them padded to 4 bytes by default.
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are uploaded, and GL's default minifying filter needs them, so the filter has to
    // be set.
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Room the drawer's lists get when it is made, so that no frame of the game grows them: the
// scene's graphics and root canvases as many as the event system's picking makes room for,
// solids and vertices for a busy square or duel with room to spare (a text's glyph takes
// six vertices, an image six, a radial fill up to 156).
constexpr std::size_t kGraphicRoom = 512;
constexpr std::size_t kCanvasRoom = 64;
constexpr std::size_t kTranslucentRoom = 256;
constexpr std::size_t kLightRoom = 16;
constexpr std::size_t kRendererRoom = 1024; // as many as the media module makes room for
constexpr std::size_t kParticleRoom = 128;
constexpr std::size_t kTriangleRoom = 256;
constexpr std::size_t kGlyphRoom = 256;
// Room for 2730 glyphs or plain images at six vertices each; a fuller frame still draws, at the
// cost of growing the list.
constexpr std::size_t kVertexRoom = 16384;
constexpr std::size_t kBatchRoom = 256;
// The white, disc and ring textures and one per atlas of the font's ladder of 23 sizes.
constexpr std::size_t kTextureRoom = 3 + 23;

// Billboards shown for each playing particle system.
constexpr int kBillboards = 8;
// In seconds; the eight billboards of an effect start 0.8 / 8 = 0.1 seconds apart.
constexpr float kBillboardLife = 0.8f;

} // namespace

// The projection is left-handed with z forward and a clip depth of -1 to 1, so clip.w is the depth
// in front of the camera. The field of view is vertical and in degrees.
glm::mat4 ViewProjection(const Camera& camera, glm::ivec2 size) {
    const float aspect = static_cast<float>(std::max(1, size.x)) / static_cast<float>(std::max(1, size.y));
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView()), aspect,
                                                       camera.nearClipPlane(), camera.farClipPlane());
    return projection * camera.worldToCameraMatrix();
}

// Gives pixels from the bottom left, with the depth in z. A z of zero or less means the point is
// not in front of the camera and its x and y should not be used as a place on the screen. At a
// width of 1280 a point straight ahead has x 640.
glm::vec3 WorldToScreen(const Camera& camera, glm::ivec2 size, const glm::vec3& world) {
    const glm::vec4 clip = ViewProjection(camera, size) * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / (std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f);
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x), (ndc.y * 0.5f + 0.5f) * static_cast<float>(size.y),
            clip.w};
}

// The font may be null, in which case texts are left out and everything else still draws.
FrameDrawer::FrameDrawer(std::unique_ptr<Font> font) : _font(std::move(font)) {
    GlApi& g = gl();
    _sceneProgram = Program(kSceneVertex, kSceneFragment);
    _uiProgram = Program(kUiVertex, kUiFragment);
    auto uniform = [&](std::uint32_t program, const char* name) { return g.GetUniformLocation(program, name); };
    // The values must follow the order of the fields in _scene.
    _scene = {uniform(_sceneProgram, "uModel"),        uniform(_sceneProgram, "uViewProjection"),
              uniform(_sceneProgram, "uNormalMatrix"), uniform(_sceneProgram, "uColor"),
              uniform(_sceneProgram, "uToLight"),      uniform(_sceneProgram, "uLightColor"),
              uniform(_sceneProgram, "uEye"),          uniform(_sceneProgram, "uLit")};
    _uiToClip = uniform(_uiProgram, "uToClip");

    for (std::size_t i = 0; i < kShapes.size(); ++i) {
        const std::vector<MeshVertex> vertices = BuildMesh(kShapes[i]);
        Mesh& mesh = _meshes[static_cast<std::size_t>(kShapes[i])];
        g.GenVertexArrays(1, &mesh.vao);
        g.GenBuffers(1, &mesh.vbo);
        g.BindVertexArray(mesh.vao);
        // The buffer must be bound before the attribute pointers are set, because the vertex array
        // records the buffer bound at that moment.
        g.BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        g.EnableVertexAttribArray(0);
        g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
        g.EnableVertexAttribArray(1);
        g.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
        mesh.count = static_cast<int>(vertices.size());
    }

    // Only the vertex layout is fixed here; FlushUi fills the same buffer anew, so these pointers
    // stay valid.
    g.GenVertexArrays(1, &_uiVao);
    g.GenBuffers(1, &_uiVbo);
    g.BindVertexArray(_uiVao);
    g.BindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
    g.EnableVertexAttribArray(2);
    g.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));
    g.BindVertexArray(0);

    _textures.reserve(kTextureRoom);
    const std::uint8_t white = 255;
    // One texel of full coverage lets a plain image go through the same shader as text and show
    // its bare colour.
    _white = CoverageTexture(1, &white, GL_NEAREST);
    _disc = CoverageTexture(kRoundSide, RoundCoverage(0.0f).data(), GL_LINEAR);
    _ring = CoverageTexture(kRoundSide, RoundCoverage(kRingInner).data(), GL_LINEAR);
    // _textures lists what the destructor deletes; TextureOf adds the glyph atlases to it.
    _textures.insert(_textures.end(), {_white, _disc, _ring});

    _graphics.Reserve(kGraphicRoom, kCanvasRoom);
    _lights.reserve(kLightRoom);
    _renderers.reserve(kRendererRoom);
    _particles.reserve(kParticleRoom);
    _translucent.reserve(kTranslucentRoom);
    _world.reserve(kGraphicRoom);
    _triangles.reserve(kTriangleRoom);
    _glyphs.reserve(kGlyphRoom);
    _uiVertices.reserve(kVertexRoom);
    _uiBatches.reserve(kBatchRoom);
}

// Any name other than the two round sprites is drawn as a solid shape.
std::uint32_t FrameDrawer::SpriteTexture(const std::string& sprite) const {
    if (sprite == DiscSprite) return _disc;
    if (sprite == RingSprite) return _ring;
    return _white;
}

FrameDrawer::~FrameDrawer() {
    GlApi& g = gl();
    for (Mesh& mesh : _meshes) {
        g.DeleteBuffers(1, &mesh.vbo);
        g.DeleteVertexArrays(1, &mesh.vao);
    }
    g.DeleteBuffers(1, &_uiVbo);
    g.DeleteVertexArrays(1, &_uiVao);
    // This includes the glyph atlases' textures, which the font knows by name but does not delete.
    g.DeleteTextures(static_cast<GLsizei>(_textures.size()), _textures.data());
    g.DeleteProgram(_sceneProgram);
    g.DeleteProgram(_uiProgram);
}

// The scene goes first because it clears the frame, and the screen's graphics then cover it. They
// are drawn even when there is no camera. The passes flags leave out the world or the screen
// graphics, but the collecting takes place either way.
void FrameDrawer::Draw(Engine& engine, glm::ivec2 size, DrawPasses passes) {
    _stats = {};
    gl().Viewport(0, 0, size.x, size.y);
    CollectVisibleGraphics(engine.world(), _graphics);
    DrawScene(engine, size, passes.worldUi);
    if (passes.screenUi) DrawUi(size);
}

// Expects the scene program in use with its view and light uniforms set, and draws under whatever
// depth and blend state the caller has chosen. The mesh's vertex array stays bound.
void FrameDrawer::DrawSolid(PrimitiveType shape, const glm::mat4& model, const glm::vec4& color, bool lit) {
    GlApi& g = gl();
    const glm::mat3 linear(model);
    const float det = glm::determinant(linear);
    // The inverse below needs a determinant other than zero. A scale of (1, 0, 1) gives 0 and is
    // skipped, as is a uniform scale under 0.0001; the negated test also catches a determinant
    // that is not a number.
    if (!(std::abs(det) > 1e-12f) || !std::isfinite(det)) return; // flattened to nothing: nothing shows
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    g.UniformMatrix4fv(_scene.model, 1, GL_FALSE, glm::value_ptr(model));
    g.UniformMatrix3fv(_scene.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    g.Uniform4fv(_scene.color, 1, glm::value_ptr(color));
    g.Uniform1i(_scene.lit, lit ? 1 : 0);
    const Mesh& mesh = _meshes[static_cast<std::size_t>(shape)];
    g.BindVertexArray(mesh.vao);
    g.DrawArrays(GL_TRIANGLES, 0, mesh.count);
}

void FrameDrawer::DrawScene(Engine& engine, glm::ivec2 size, bool worldUi) {
    GlApi& g = gl();
    MediaModule& media = engine.GetModule<MediaModule>();
    const Camera* camera = media.mainCamera();
    const Color background = camera != nullptr ? camera->backgroundColor() : Color(0.0f, 0.0f, 0.0f, 1.0f);
    g.ClearColor(background.r, background.g, background.b, 1.0f);
    // Clearing obeys the depth mask, so with writes off the last frame's depth would remain.
    g.DepthMask(GL_TRUE);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera == nullptr) return;

    // Without a directional light the light's colour stays black and only the ambient part shows.
    glm::vec3 toLight(0.0f, 1.0f, 0.0f);
    glm::vec3 lightColor(0.0f);
    media.CollectLights(_lights);
    for (const Light* light : _lights) {
        // The first enabled directional light wins and the rest are ignored. Its forward axis is
        // the way the light travels, hence the minus sign for the direction towards it.
        if (!light->isActiveAndEnabled() || light->type() != LightType::Directional) continue;
        toLight = -glm::normalize(light->transform().forward());
        lightColor = glm::vec3(light->color().r, light->color().g, light->color().b) * light->intensity();
        break;
    }
    const glm::vec3 eye = camera->transform().position();

    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    // Quads and planes must show from behind as well; the fragment shader turns their normals.
    g.Disable(GL_CULL_FACE);
    g.Disable(GL_BLEND);
    g.UseProgram(_sceneProgram);
    g.UniformMatrix4fv(_scene.viewProjection, 1, GL_FALSE, glm::value_ptr(ViewProjection(*camera, size)));
    g.Uniform3fv(_scene.toLight, 1, glm::value_ptr(toLight));
    g.Uniform3fv(_scene.lightColor, 1, glm::value_ptr(lightColor));
    g.Uniform3fv(_scene.eye, 1, glm::value_ptr(eye));

    _translucent.clear();
    media.CollectRenderers(_renderers);
    for (const Renderer* renderer : _renderers) {
        if (!renderer->isVisible()) continue;
        const Color color = renderer->color();
        if (color.a <= 0.0f) continue;
        // From 0.999 up a renderer counts as opaque: it is drawn at once with alpha 1 and writes
        // depth, so the order among these does not matter. The others wait until all the opaque
        // ones are in the depth buffer.
        if (color.a < 0.999f) {
            _translucent.push_back({glm::distance(eye, renderer->transform().position()), renderer});
            continue;
        }
        DrawSolid(renderer->shape(), renderer->transform().localToWorldMatrix(), ToVec(color, 1.0f), true);
        ++_stats.renderers;
    }

    g.Enable(GL_BLEND);
    // The separate alpha factors keep the frame opaque: alpha 0.5 over 1 gives 0.5 + 0.5 * 1 = 1,
    // where the colour factors would give 0.75.
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent things are still hidden by solids but must not hide what is blended after them.
    g.DepthMask(GL_FALSE);
    // Farthest first, as blending needs. The distance is to the object's position, not to its
    // nearest surface.
    std::sort(_translucent.begin(), _translucent.end(),
              [](const Translucent& a, const Translucent& b) { return a.distance > b.distance; });
    for (const Translucent& item : _translucent) {
        const Color color = item.renderer->color();
        DrawSolid(item.renderer->shape(), item.renderer->transform().localToWorldMatrix(), ToVec(color, color.a), true);
        ++_stats.renderers;
    }
    if (worldUi) {
        DrawWorldUi(*camera, size);
        // The labels may have switched to the interface's program, and DrawSolid sets its uniforms
        // on the one in use. The view and light values set earlier are kept by the scene program.
        g.UseProgram(_sceneProgram);
    }

    // Particles: billboards facing the camera, each rising and fading over its short life.
    const glm::mat4 facing = glm::mat4_cast(camera->transform().rotation());
    media.CollectPlayingEffects(_particles);
    for (const ParticleSystem* effect : _particles) {
        if (!effect->isActiveAndEnabled() || !effect->isPlaying()) continue;
        const glm::vec3 origin = effect->transform().position();
        const Color color = effect->color();
        for (int i = 0; i < kBillboards; ++i) {
            // The age runs from 0 to just under 1 and starts over. At time 0.25 billboard 3 has
            // (0.25 + 0.3) / 0.8 = 0.6875.
            const float age =
                std::fmod(effect->time() + kBillboardLife * static_cast<float>(i) / kBillboards, kBillboardLife) /
                kBillboardLife;
            const float angle = 2.0f * math::Pi * static_cast<float>(i) / kBillboards + 0.7f * static_cast<float>(i);
            // The height climbs from 0.3 to 0.9 and slows to a stop at the end, while the
            // billboard drifts up to 0.6 outwards.
            const glm::vec3 offset(std::cos(angle) * 0.6f * age, 0.3f + 1.2f * age - 0.6f * age * age,
                                   std::sin(angle) * 0.6f * age);
            // The side shrinks from 0.30 at the start to 0.08 at the end.
            const float side = 0.08f + 0.22f * (1.0f - age);
            const glm::mat4 model =
                glm::scale(glm::translate(glm::mat4(1.0f), origin + offset) * facing, glm::vec3(side, side, side));
            // Blending is still on and depth writes still off from the translucent pass. The alpha
            // reaches zero as the age nears 1, so the jump back to the start does not show as a
            // disappearance.
            DrawSolid(PrimitiveType::Quad, model, ToVec(color, color.a * (1.0f - age)), false);
        }
        ++_stats.effects;
    }
    g.DepthMask(GL_TRUE);
    g.BindVertexArray(0);
}

// Uploads an atlas the first time it is used. GL hands out no texture named 0, so 0 can stand for
// not yet uploaded; changes made to the pixels after that would not reach the screen.
std::uint32_t FrameDrawer::TextureOf(GlyphAtlas& atlas) {
    if (atlas.texture != 0) return atlas.texture;
    GlApi& g = gl();
    GLuint texture = 0;
    g.GenTextures(1, &texture);
    g.BindTexture(GL_TEXTURE_2D, texture);
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels.data());
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas.texture = texture;
    _textures.push_back(texture);
    return texture;
}

// Joins vertices only to the last batch, so the drawing order is kept: 12 vertices of a glyph
// atlas, 6 white and 6 of the atlas again make three batches, starting at 0, 12 and 18.
void FrameDrawer::AddVertices(std::uint32_t texture, const UiVertex* vertices, int count) {
    if (count <= 0) return;
    if (_uiBatches.empty() || _uiBatches.back().texture != texture)
        _uiBatches.push_back({texture, static_cast<int>(_uiVertices.size()), 0});
    _uiVertices.insert(_uiVertices.end(), vertices, vertices + count);
    _uiBatches.back().count += count;
}

void FrameDrawer::AddTriangles(const std::vector<glm::vec2>& local, const Rect& rect, std::uint32_t texture,
                               const glm::mat4& toTarget, const glm::vec4& color) {
    // A rectangle without width or height would otherwise divide by zero.
    const glm::vec2 size = glm::max(glm::abs(rect.size()), glm::vec2(1e-12f));
    for (const glm::vec2& p : local) {
        // The sprite is mapped over the whole rectangle, so a partly filled image cuts it off
        // instead of squeezing it. With x from -50 to 50, a point at 0 gets u 0.5.
        const glm::vec2 uv = texture == _white ? glm::vec2(0.5f) : (p - rect.min()) / size;
        const UiVertex vertex{glm::vec3(toTarget * glm::vec4(p, 0.0f, 1.0f)), uv, color};
        AddVertices(texture, &vertex, 1);
    }
}

// Adds a graphic's vertices to the shared lists and tells whether it was handled. toTarget leads
// to world or screen space as the pass requires, and pixelsPerUnit serves only to choose a text's
// atlas. The alpha passed in is used in place of the colour's own.
bool FrameDrawer::AddGraphic(Graphic& graphic, float alpha, const glm::mat4& toTarget, float pixelsPerUnit) {
    const Rect rect = graphic.rectTransform().rect();
    const glm::vec4 color = ToVec(graphic.color(), alpha);
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        ImageTriangles(rect, image->type(), image->fillMethod(), image->fillOrigin(), image->fillClockwise(),
                       image->fillAmount(), _triangles);
        AddTriangles(_triangles, rect, SpriteTexture(image->sprite()), toTarget, color);
        ++_stats.images;
        return true;
    }
    const auto* text = dynamic_cast<const Text*>(&graphic);
    // A graphic that is neither an image nor a text adds nothing.
    if (text == nullptr || _font == nullptr || text->text().empty()) return false;
    // The size the text has on the screen picks the atlas.
    const float fontSize = static_cast<float>(text->fontSize());
    // Text of one pixel or less is left out, and so is a size that is not a number. At fontSize 24
    // and 1.4 pixels per unit the text is 33.6 pixels high and takes the 36 pixel atlas.
    if (!(fontSize * pixelsPerUnit > 1.0f)) return false;
    GlyphAtlas& atlas = _font->AtlasFor(fontSize * pixelsPerUnit);
    const std::uint32_t texture = TextureOf(atlas);
    _font->Layout(text->text(), rect, fontSize, atlas, _glyphs);
    for (const PlacedGlyph& glyph : _glyphs) {
        auto at = [&](float x, float y, float u, float v) {
            return UiVertex{glm::vec3(toTarget * glm::vec4(x, y, 0.0f, 1.0f)), {u, v}, color};
        };
        // Two triangles sharing the diagonal from min to max. The lower corners take uvMax.y
        // because the atlas's rows run downwards while the label's y runs up.
        const UiVertex quad[6] = {
            at(glyph.min.x, glyph.min.y, glyph.uvMin.x, glyph.uvMax.y),
            at(glyph.max.x, glyph.min.y, glyph.uvMax.x, glyph.uvMax.y),
            at(glyph.max.x, glyph.max.y, glyph.uvMax.x, glyph.uvMin.y),
            at(glyph.min.x, glyph.min.y, glyph.uvMin.x, glyph.uvMax.y),
            at(glyph.max.x, glyph.max.y, glyph.uvMax.x, glyph.uvMin.y),
            at(glyph.min.x, glyph.max.y, glyph.uvMin.x, glyph.uvMin.y),
        };
        AddVertices(texture, quad, 6);
    }
    ++_stats.texts;
    return true;
}

// Draws the gathered lists under the depth and blend state set by the caller. It does not empty
// them; each pass clears them before it starts gathering.
void FrameDrawer::FlushUi(const glm::mat4& toClip) {
    if (_uiVertices.empty()) return;
    GlApi& g = gl();
    g.UseProgram(_uiProgram);
    g.UniformMatrix4fv(_uiToClip, 1, GL_FALSE, glm::value_ptr(toClip));
    g.BindVertexArray(_uiVao);
    g.BindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    // Replaces the whole content of the buffer, so batch.first counts from this pass's first
    // vertex.
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiVertices.size() * sizeof(UiVertex)), _uiVertices.data(),
                 GL_STREAM_DRAW);
    g.ActiveTexture(GL_TEXTURE0);
    // Batches must be drawn in list order, since later ones blend over earlier ones.
    for (const UiBatch& batch : _uiBatches) {
        g.BindTexture(GL_TEXTURE_2D, batch.texture);
        g.DrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    g.BindVertexArray(0);
}

// Sorts the world's graphics from far to near, gathers those that can be seen and blends them over
// the solids.
void FrameDrawer::DrawWorldUi(const Camera& camera, glm::ivec2 size) {
    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 viewProjection = ViewProjection(camera, size);
    const float nearPlane = camera.nearClipPlane();
    // Pixels one metre shows high at a depth of one metre.
    const float pixelsPerMetre =
        static_cast<float>(std::max(1, size.y)) * 0.5f / std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    const glm::vec3 eye = camera.transform().position();

    _world.clear();
    for (const VisibleGraphic& shown : _graphics.visible) {
        if (!shown.worldSpace || !(shown.alpha > 0.0f)) continue;
        // A place that is not a number sorts as the nearest (its graphics are left out below).
        const float distance = glm::distance(eye, RootCanvasOf(*shown.graphic)->position());
        // All graphics of a canvas share its root's distance, so they stay in the order collected;
        // order settles ties because std::sort does not keep equal items in place. A distance that
        // is not a number would break the comparison. The pointer into _graphics holds until the
        // next Draw refills the list.
        _world.push_back({std::isfinite(distance) ? distance : 0.0f, static_cast<int>(_world.size()), &shown});
    }
    if (_world.empty()) return;
    std::sort(_world.begin(), _world.end(), [](const WorldGraphic& a, const WorldGraphic& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });

    _uiVertices.clear();
    _uiBatches.clear();
    for (const WorldGraphic& item : _world) {
        Graphic& graphic = *item.shown->graphic;
        const glm::mat4 model = graphic.transform().localToWorldMatrix();
        if (!Finite(model)) continue;
        // A rectangle flattened to a line or a point shows nothing.
        const float area = glm::length(glm::cross(glm::vec3(model[0]), glm::vec3(model[1])));
        if (!(area > 1e-12f) || !std::isfinite(area)) continue;
        // Wholly behind the camera (or nearer than its near plane): nothing to draw.
        const Rect rect = graphic.rectTransform().rect();
        // View z grows forwards, so the graphic is dropped only when its farthest corner is not
        // beyond the near plane; one that crosses the plane is kept and clipped by GL.
        float farthest = -std::numeric_limits<float>::infinity();
        for (const glm::vec2 corner :
             {rect.min(), rect.max(), glm::vec2(rect.x, rect.y + rect.height), glm::vec2(rect.x + rect.width, rect.y)})
            farthest = std::max(farthest, (view * model * glm::vec4(corner, 0.0f, 1.0f)).z);
        if (!(farthest > nearPlane)) continue;
        // The centre may lie behind the camera although a corner does not; the near plane then
        // stands in, which keeps the division below positive.
        const float depth = std::max((view * model * glm::vec4(rect.center(), 0.0f, 1.0f)).z, nearPlane);
        // With 1080 pixels of height and a 60 degree view a metre at one metre is about 935 pixels
        // high. A unit of 0.01 metres at depth 5 is then about 1.87 pixels, so fontSize 24 comes
        // to about 45 pixels and takes the 48 pixel atlas.
        const float pixelsPerUnit = glm::length(glm::vec3(model[1])) * pixelsPerMetre / depth;
        if (AddGraphic(graphic, item.shown->alpha, model, pixelsPerUnit)) ++_stats.worldGraphics;
    }
    if (_uiVertices.empty()) return;

    // Over the solids, hidden where a solid stands in front, leaving the depth as it is so
    // that overlapping labels blend in their order.
    GlApi& g = gl();
    g.Enable(GL_DEPTH_TEST);
    g.DepthMask(GL_FALSE);
    g.Enable(GL_BLEND);
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A ground image lies a hair above the ground: it must not flicker into it.
    g.Enable(GL_POLYGON_OFFSET_FILL);
    g.PolygonOffset(-1.0f, -2.0f);
    FlushUi(viewProjection);
    // The particles drawn next must not be pulled forward too.
    g.Disable(GL_POLYGON_OFFSET_FILL);
}

// There is no sorting here: graphics cover one another in the order they were collected.
void FrameDrawer::DrawUi(glm::ivec2 size) {
    _uiVertices.clear();
    _uiBatches.clear();
    for (const VisibleGraphic& shown : _graphics.visible) {
        if (shown.alpha <= 0.0f || shown.worldSpace) continue;
        // For these graphics the transform's world units are screen pixels, which is what
        // ScreenToClip expects.
        const glm::mat4 toScreen = shown.graphic->transform().localToWorldMatrix();
        // The length of the y axis is the scale of the text's height: at 1.5, fontSize 24 takes
        // the 36 pixel atlas.
        AddGraphic(*shown.graphic, shown.alpha, toScreen, glm::length(glm::vec2(toScreen[1])));
    }
    if (_uiVertices.empty()) return;

    GlApi& g = gl();
    // The scene's depth must not hide the interface; with the test off, nothing is written to the
    // depth buffer either.
    g.Disable(GL_DEPTH_TEST);
    g.Enable(GL_BLEND);
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    FlushUi(ScreenToClip(size));
}

} // namespace engine::display
