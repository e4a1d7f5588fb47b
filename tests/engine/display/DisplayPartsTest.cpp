// The display's parts that need no window: the solids, the images' fills, the font's
// layout, the window's fitted size, the pacing of engine frames and the mouse as touch 0.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/display/DisplayError.h"
#include "engine/display/DisplayLoop.h"
#include "engine/display/Font.h"
#include "engine/display/Meshes.h"
#include "engine/display/MouseInput.h"
#include "engine/display/UiGeometry.h"
#include "engine/display/Window.h"

namespace {

using engine::FillMethod;
using engine::ImageType;
using engine::PrimitiveType;
using engine::Rect;
using engine::TouchPhase;
using namespace engine::display;

// ---- Solids -----------------------------------------------------------------------------

TEST(DisplayMeshes, EachShapeHasItsUnitSizeAndOutwardNormals) {
    // half gives the box a mesh must fill round the origin, the same distance either way on each
    // axis; closed marks the solids, whose normals can be checked against the vertex positions.
    struct Case {
        PrimitiveType shape;
        glm::vec3 half; // half extents of the bounding box
        bool closed;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {0.5f, 0.5f, 0.5f}, true},    {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}, true}, {PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}, true},
        {PrimitiveType::Plane, {5.0f, 0.0f, 5.0f}, false},  {PrimitiveType::Quad, {0.5f, 0.5f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const std::vector<MeshVertex> mesh = BuildMesh(c.shape);
        ASSERT_FALSE(mesh.empty());
        EXPECT_EQ(mesh.size() % 3, 0u);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            // A solid round the origin has outward normals that agree with the direction from the
            // origin, as on the top of the cube: (0.5, 0.5, 0.5) with (0, 1, 0) gives 0.5. On the
            // flat shapes the product is 0 whichever side they face, so it says nothing about
            // them, and their facing is checked after the loop.
            if (c.closed) {
                EXPECT_GE(glm::dot(v.normal, v.position), 0.0f) << "normal points inward";
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], -c.half[axis], 1e-4f);
            EXPECT_NEAR(hi[axis], c.half[axis], 1e-4f);
        }
    }
    // The flat shapes face where the renderer's documentation says: the plane up, the quad -Z.
    EXPECT_EQ(BuildMesh(PrimitiveType::Plane).front().normal, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(BuildMesh(PrimitiveType::Quad).front().normal, glm::vec3(0.0f, 0.0f, -1.0f));
}

// ---- Image fills ------------------------------------------------------------------------

// The area-weighted centre of a triangle list.
glm::vec2 Centroid(const std::vector<glm::vec2>& t) {
    // Weights each triangle's centre by its area, so the answer does not depend on how the shape
    // was cut: areas 1 and 3 with centres at x = 0 and x = 4 give x = 3. An empty list gives (0,
    // 0) rather than a division by zero.
    glm::vec2 sum(0.0f);
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const float a = TrianglesArea({t[i], t[i + 1], t[i + 2]});
        sum += a * (t[i] + t[i + 1] + t[i + 2]) / 3.0f;
        area += a;
    }
    return area > 0.0f ? sum / area : glm::vec2(0.0f);
}

TEST(DisplayImageFill, AFilledImageShowsItsFillAmountFromItsOrigin) {
    // A 200 x 100 rectangle round its pivot; centroids are given in its own 0..1 fractions.
    const Rect rect{-100.0f, -50.0f, 200.0f, 100.0f};
    struct Case {
        const char* what;
        ImageType type;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;       // share of the rectangle shown
        glm::vec2 centre; // centroid of what shows, in fractions of the rectangle
    };
    // The meaning of origin depends on the method: 0 is left for Horizontal but bottom for
    // Vertical and Radial360, and top is 1 for Vertical but 2 for Radial360. An eighth of a turn
    // from the top is the triangle (0.5, 0.5), (0.5, 1), (1, 1), whose centroid is (2/3, 5/6). It
    // reaches the corner even in this 200 x 100 rectangle, where the true angle is more than 45
    // degrees, so the sweep works as in a square stretched to the rectangle.
    const Case cases[] = {
        {"simple ignores the fill", ImageType::Simple, FillMethod::Radial360, 0, true, 0.1f, 1.0f, {0.5f, 0.5f}},
        {"full", ImageType::Filled, FillMethod::Radial360, 2, true, 1.0f, 1.0f, {0.5f, 0.5f}},
        {"horizontal from the left", ImageType::Filled, FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.15f, 0.5f}},
        {"horizontal from the right", ImageType::Filled, FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.85f, 0.5f}},
        {"vertical from the bottom", ImageType::Filled, FillMethod::Vertical, 0, true, 0.25f, 0.25f, {0.5f, 0.125f}},
        {"vertical from the top", ImageType::Filled, FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.875f}},
        {"radial 360 from the top, clockwise",
         ImageType::Filled,
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         0.25f,
         {0.75f, 0.75f}},
        {"radial 360 from the top, anticlockwise",
         ImageType::Filled,
         FillMethod::Radial360,
         2,
         false,
         0.25f,
         0.25f,
         {0.25f, 0.75f}},
        {"radial 360 from the bottom, clockwise, half",
         ImageType::Filled,
         FillMethod::Radial360,
         0,
         true,
         0.5f,
         0.5f,
         {0.25f, 0.5f}},
        {"radial 360, an eighth reaches the corner",
         ImageType::Filled,
         FillMethod::Radial360,
         2,
         true,
         0.125f,
         0.125f,
         {2.0f / 3.0f, 5.0f / 6.0f}},
        {"radial 180 from the bottom, clockwise, half",
         ImageType::Filled,
         FillMethod::Radial180,
         0,
         true,
         0.5f,
         0.5f,
         {0.25f, 0.5f}},
        {"radial 90 from the bottom-left, clockwise, half",
         ImageType::Filled,
         FillMethod::Radial90,
         0,
         true,
         0.5f,
         0.5f,
         {1.0f / 3.0f, 2.0f / 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<glm::vec2> shown = ImageTriangles(rect, c.type, c.method, c.origin, c.clockwise, c.amount);
        EXPECT_NEAR(TrianglesArea(shown) / (rect.width * rect.height), c.area, 1e-3f);
        // Moves the centroid into fractions of the rectangle: (50, 25) becomes (150, 75) / (200,
        // 100) = (0.75, 0.75).
        const glm::vec2 centre = (Centroid(shown) - rect.min()) / rect.size();
        EXPECT_NEAR(centre.x, c.centre.x, 2e-3f);
        EXPECT_NEAR(centre.y, c.centre.y, 2e-3f);
        // Triangles that stick out could still balance to the right centroid, so the corners are
        // checked too.
        for (const glm::vec2& p : shown) {
            EXPECT_GE(p.x, rect.x - 1e-3f);
            EXPECT_LE(p.x, rect.x + rect.width + 1e-3f);
            EXPECT_GE(p.y, rect.y - 1e-3f);
            EXPECT_LE(p.y, rect.y + rect.height + 1e-3f);
        }
    }
}

TEST(DisplayImageFill, AnEmptyFillShowsNothing) {
    // An amount of 0 must give no triangles at all, not flat ones without area, and this holds for
    // the five methods alike.
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180,
                              FillMethod::Radial360})
        EXPECT_TRUE(ImageTriangles({0, 0, 10, 10}, ImageType::Filled, method, 0, true, 0.0f).empty());
}

TEST(DisplayImageFill, ARadialFillGrowsSteadilyWithItsAmount) {
    // A timer's dial: the shown area never shrinks as the amount grows.
    float previous = 0.0f;
    for (int i = 1; i <= 100; ++i) {
        const float area = TrianglesArea(ImageTriangles({0, 0, 120, 80}, ImageType::Filled, FillMethod::Radial360, 2,
                                                        true, static_cast<float>(i) / 100.0f));
        EXPECT_GE(area, previous - 1e-3f) << i;
        previous = area;
    }
    EXPECT_NEAR(previous, 120.0f * 80.0f, 1e-2f);
}

TEST(DisplayImageFill, AKeptListIsRefilledWithEachImagesTriangles) {
    // The drawer keeps one list for every image of a frame: each fill replaces the last,
    // a small one after a large one included.
    struct Case {
        ImageType type;
        FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {
        {ImageType::Filled, FillMethod::Radial360, 2, 0.999f}, {ImageType::Simple, FillMethod::Radial360, 0, 0.2f},
        {ImageType::Filled, FillMethod::Radial90, 1, 0.4f},    {ImageType::Filled, FillMethod::Horizontal, 1, 0.5f},
        {ImageType::Filled, FillMethod::Radial180, 3, 0.7f},   {ImageType::Filled, FillMethod::Vertical, 0, 0.0f},
    };
    const Rect rect{-60.0f, -40.0f, 120.0f, 80.0f};
    std::vector<glm::vec2> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        ImageTriangles(rect, c.type, c.method, c.origin, true, c.amount, kept);
        EXPECT_EQ(kept, ImageTriangles(rect, c.type, c.method, c.origin, true, c.amount));
    }
    EXPECT_TRUE(kept.empty()); // the last fill shows nothing
}

// ---- Font -------------------------------------------------------------------------------

class DisplayFont : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use font
        // without checking it for null.
        const auto path = Font::FindDefault();
        ASSERT_TRUE(path.has_value()) << "the DejaVu fonts (fonts-dejavu-core) are not installed";
        font = std::make_unique<Font>(*path);
    }
    // The bounding box of placed glyphs.
    static Rect Bounds(const std::vector<PlacedGlyph>& glyphs) {
        // The starting values are inverted so that the first glyph replaces them; an empty list
        // would leave a meaningless box, so callers pass text that draws something.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const PlacedGlyph& g : glyphs) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    std::unique_ptr<Font> font;
};

TEST_F(DisplayFont, SizesOnScreenShareTheAtlasesOfALadder) {
    // Sizes are rounded up to the next step and held between 8 and 256: 8.5 gives 10, 57 gives 64.
    EXPECT_EQ(Font::LadderSize(0.5f), 8);
    EXPECT_EQ(Font::LadderSize(8.0f), 8);
    EXPECT_EQ(Font::LadderSize(8.5f), 10);
    EXPECT_EQ(Font::LadderSize(57.0f), 64);
    EXPECT_EQ(Font::LadderSize(5000.0f), 256);
    // A label bouncing from 56 to 60 pixels uses one atlas.
    GlyphAtlas& first = font->AtlasFor(56.5f);
    // Addresses are compared because the point is one shared atlas object, not two equal ones;
    // both 56.5 and 60 round up to 64.
    EXPECT_EQ(&font->AtlasFor(60.0f), &first);
    EXPECT_EQ(font->atlasCount(), 1u);
    EXPECT_EQ(first.pixelSize, 64);
    EXPECT_EQ(first.pixels.size(), static_cast<std::size_t>(first.width) * first.height);
}

TEST_F(DisplayFont, ALabelIsCentredInItsRectangle) {
    const Rect rect{-90.0f, -45.0f, 180.0f, 90.0f}; // the square page's coin label
    const std::vector<PlacedGlyph> glyphs = font->Layout("30", rect, 56.0f, font->AtlasFor(56.0f));
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_LT(glyphs[0].max.x, glyphs[1].max.x); // left to right
    const Rect box = Bounds(glyphs);
    EXPECT_NEAR(box.center().x, 0.0f, 3.0f);
    EXPECT_NEAR(box.center().y, 0.0f, 6.0f);
    EXPECT_NEAR(box.height, 56.0f * 0.73f, 6.0f); // digits stand about three quarters of the size
    // Each glyph takes its own part of the atlas.
    EXPECT_NE(glyphs[0].uvMin, glyphs[1].uvMin);
}

TEST_F(DisplayFont, LongTextBreaksAtSpacesToFitTheWidth) {
    const GlyphAtlas& atlas = font->AtlasFor(40.0f);
    // The rectangle is cut to the longest word plus 1 pixel, so 'three' fits but no two words
    // share a line; the test thus expects three lines and 3 + 3 + 5 = 11 glyphs.
    const float wordWidth = font->LineWidth("three", 40.0f, atlas);
    const Rect narrow{0.0f, 0.0f, wordWidth + 1.0f, 300.0f};
    const std::vector<PlacedGlyph> glyphs = font->Layout("one two three", narrow, 40.0f, atlas);
    EXPECT_EQ(glyphs.size(), 11u); // the spaces draw nothing
    // Holds one y per line: a glyph starts a new one when its min.y is more than 20 from the last
    // kept. Within a line the edges differ too, as with 't' and 'o', but by less than half the 40
    // pixel size.
    std::vector<float> baselines;
    for (const PlacedGlyph& g : glyphs)
        if (baselines.empty() || std::abs(baselines.back() - g.min.y) > 20.0f) baselines.push_back(g.min.y);
    EXPECT_EQ(baselines.size(), 3u);
    for (const PlacedGlyph& g : glyphs) {
        EXPECT_GE(g.min.x, narrow.x - 1.0f);
        EXPECT_LE(g.max.x, narrow.x + narrow.width + 1.0f);
    }
    // A line break of the text itself starts a line; a word wider than the rectangle stays whole.
    EXPECT_EQ(Bounds(font->Layout("a\nb", {0, 0, 500, 300}, 40.0f, atlas)).height > 60.0f, true);
    EXPECT_EQ(font->Layout("unbreakable", {0, 0, 10, 300}, 40.0f, atlas).size(), 11u);
    EXPECT_TRUE(font->Layout("", narrow, 40.0f, atlas).empty());
}

TEST_F(DisplayFont, SpacesBetweenWordsKeepTheirWidthAndALineStartsAtAWord) {
    const GlyphAtlas& atlas = font->AtlasFor(40.0f);
    const Rect wide{0.0f, 0.0f, 500.0f, 100.0f};
    const float space = font->LineWidth(" ", 40.0f, atlas);
    ASSERT_GT(space, 1.0f);
    // Two spaces put the words one space further apart than one.
    const std::vector<PlacedGlyph> one = font->Layout("a b", wide, 40.0f, atlas);
    const std::vector<PlacedGlyph> two = font->Layout("a  b", wide, 40.0f, atlas);
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR((two[1].min.x - two[0].min.x) - (one[1].min.x - one[0].min.x), space, 1e-3f);
    // Spaces before a line's first word are dropped: the word is centred as if alone; those
    // after its last word count in its width.
    const std::vector<PlacedGlyph> alone = font->Layout("b", wide, 40.0f, atlas);
    const std::vector<PlacedGlyph> leading = font->Layout("  b", wide, 40.0f, atlas);
    const std::vector<PlacedGlyph> trailing = font->Layout("b ", wide, 40.0f, atlas);
    ASSERT_EQ(leading.size(), 1u);
    ASSERT_EQ(trailing.size(), 1u);
    EXPECT_FLOAT_EQ(leading[0].min.x, alone[0].min.x);
    EXPECT_NEAR(alone[0].min.x - trailing[0].min.x, space * 0.5f, 1e-3f);
    // A word that starts a new line leaves the space before it on the line it ends.
    const float ab = font->LineWidth("ab", 40.0f, atlas);
    const std::vector<PlacedGlyph> broken = font->Layout("ab cd", {0.0f, 0.0f, ab + 1.0f, 300.0f}, 40.0f, atlas);
    ASSERT_EQ(broken.size(), 4u);
    EXPECT_GT(broken[0].min.y, broken[2].min.y + 20.0f); // "cd" on the second line
    EXPECT_NEAR(broken[0].min.x, font->Layout("ab", {0.0f, 0.0f, ab + 1.0f, 300.0f}, 40.0f, atlas)[0].min.x, 1e-3f);
}

TEST_F(DisplayFont, AKeptListOfGlyphsIsRefilledWithEachText) {
    // The drawer lays every text of a frame out into one list: each layout replaces the
    // last, a shorter text after a longer one included, and reads as a fresh one.
    const GlyphAtlas& atlas = font->AtlasFor(40.0f);
    const Rect rect{-150.0f, -100.0f, 300.0f, 200.0f};
    std::vector<PlacedGlyph> kept;
    for (const char* text : {"Sword rack\nthree swords for sale", "30", "", "caf\xC3\xA9 au  lait", "a"}) {
        SCOPED_TRACE(text);
        font->Layout(text, rect, 40.0f, atlas, kept);
        const std::vector<PlacedGlyph> fresh = font->Layout(text, rect, 40.0f, atlas);
        ASSERT_EQ(kept.size(), fresh.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].min, fresh[i].min);
            EXPECT_EQ(kept[i].max, fresh[i].max);
            EXPECT_EQ(kept[i].uvMin, fresh[i].uvMin);
        }
    }
    EXPECT_EQ(kept.size(), 1u);
}

TEST(DisplayText, Utf8DecodesAndMalformedBytesReadAsQuestionMarks) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // Well-formed sequences of one to four bytes give one character each. A lone 0xC3 gives one
    // question mark; 0xE2 0x82 followed by 'A' gives one for each stray byte, and the 'A' is still
    // read. Two literals are split because a hex escape takes in the hex digits that follow it, so
    // the 'b' or 'A' would otherwise become part of the escape.
    const Case cases[] = {
        {"Coins 30", U"Coins 30"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"a\xFF"
         "b",
         U"a?b"},
        {"\xC3", U"?"},
        {"\xE2\x82"
         "A",
         U"??A"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> decoded = DecodeUtf8(c.text);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.expected) << c.text;
    }
}

TEST_F(DisplayFont, CharactersOutsideTheFontsRangeShowAsQuestionMarks) {
    const GlyphAtlas& atlas = font->AtlasFor(40.0f);
    // These three bytes are one valid character, so a single glyph is expected; sharing uvMin with
    // '?' shows that the same part of the atlas is drawn.
    const auto euro = font->Layout("\xE2\x82\xAC", {0, 0, 200, 100}, 40.0f, atlas);
    const auto question = font->Layout("?", {0, 0, 200, 100}, 40.0f, atlas);
    ASSERT_EQ(euro.size(), 1u);
    ASSERT_EQ(question.size(), 1u);
    EXPECT_EQ(euro[0].uvMin, question[0].uvMin);
}

TEST(DisplayFontFile, AMissingOrDamagedFontIsADisplayError) {
    EXPECT_THROW(Font{"/nonexistent/font.ttf"}, DisplayError);
    EXPECT_THROW(Font{GLADIATOR_SOURCE_DIR "/README.md"}, DisplayError);
}

// ---- Window size, pacing, mouse ---------------------------------------------------------

TEST(DisplayWindowSize, TheReferenceSizeIsScaledDownToFitNeverUp) {
    struct Case {
        glm::ivec2 available, expected;
    };
    // One scale serves both sides and results are cut to whole pixels: 1016 / 1920 x 1080 = 571.5
    // gives 571, and 500 / 1080 x 1920 = 888.9 gives 888. With no room, the size stays at 1 x 1
    // rather than 0.
    const Case cases[] = {
        {{1280, 1984}, {1080, 1920}}, // room enough: the reference itself
        {{3840, 2096}, {1080, 1920}}, // a large desktop: never larger than the reference
        {{1920, 1016}, {571, 1016}},  // a 1080p desktop
        {{500, 2000}, {500, 888}},    // a narrow one: the width bounds it
        {{0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitWindowSize({1080, 1920}, c.available), c.expected) << c.available.x << " x " << c.available.y;
    }
}

TEST(DisplayFramePacer, AnEngineFrameIsDueForEachFrameTimeOfRealTime) {
    using std::chrono::nanoseconds;
    const nanoseconds step(16'666'667);
    FramePacer pacer(step);
    EXPECT_EQ(pacer.Advance(nanoseconds(0)), 1); // the run starts at once
    EXPECT_EQ(pacer.Advance(step / 2), 0);
    // step is odd, so step / 2 drops half a nanosecond; the remaining time is written as a
    // difference, 16666667 - 8333333 = 8333334, to be exact.
    EXPECT_EQ(pacer.untilNext(), step - step / 2);
    EXPECT_EQ(pacer.Advance(step / 2 + nanoseconds(1)), 1);
    // A 30 Hz display runs two engine frames per display frame.
    EXPECT_EQ(pacer.Advance(2 * step), 2);
    EXPECT_EQ(pacer.Advance(3 * step), 3);
    // A long stall runs at most four, and the backlog is dropped rather than caught up.
    EXPECT_EQ(pacer.Advance(100 * step), FramePacer::kMaxFramesPerDisplayFrame);
    // Of the 100 steps four ran; a result of 0 here shows that the other 96 were not kept.
    EXPECT_EQ(pacer.Advance(nanoseconds(0)), 0);
    EXPECT_EQ(pacer.Advance(-step), 0); // a clock going back changes nothing
    // One full step gives one frame, so the negative time above left no debt.
    EXPECT_EQ(pacer.Advance(step), 1);
}

// One step of a mouse script: what the window reported before an engine frame, and the
// frame the engine then sees.
struct MouseStep {
    std::vector<std::pair<char, glm::vec2>> events; // 'p' press, 'm' move, 'r' release
    std::vector<engine::Touch> touches;
    glm::vec2 pointer;
    bool pressed;
};

TEST(DisplayMouse, TheLeftButtonIsTouchZero) {
    struct Case {
        const char* what;
        std::vector<MouseStep> steps;
    };
    const glm::vec2 a(100, 200), b(150, 260), c(300, 400);
    const Case cases[] = {
        {"moves without the button only move the pointer",
         {{{{'m', a}}, {}, a, false}, {{{'m', b}}, {}, b, false}, {{}, {}, b, false}}},
        {"press, hold, drag, release",
         {{{{'m', a}, {'p', a}}, {{0, a, TouchPhase::Began}}, a, true},
          {{}, {{0, a, TouchPhase::Stationary}}, a, true},
          {{{'m', b}}, {{0, b, TouchPhase::Moved}}, b, true},
          {{{'m', c}}, {{0, c, TouchPhase::Moved}}, c, true},
          {{}, {{0, c, TouchPhase::Stationary}}, c, true},
          {{{'r', c}}, {{0, c, TouchPhase::Ended}}, c, false},
          {{}, {}, c, false}}},
        {"a click between two frames still begins and ends",
         {{{{'p', a}, {'r', a}}, {{0, a, TouchPhase::Began}}, a, true},
          {{}, {{0, a, TouchPhase::Ended}}, a, false},
          {{}, {}, a, false}}},
        {"a quick drag begins where it was pressed and ends where it was released",
         {{{{'p', a}, {'m', b}, {'r', c}}, {{0, a, TouchPhase::Began}}, a, true},
          {{}, {{0, c, TouchPhase::Ended}}, c, false}}},
        {"a move after the press shows in the next frame",
         {{{{'p', a}, {'m', b}}, {{0, a, TouchPhase::Began}}, a, true}, {{}, {{0, b, TouchPhase::Moved}}, b, true}}},
        {"a release without a press and a second press are ignored",
         {{{{'r', a}}, {}, a, false},
          {{{'p', a}, {'p', b}}, {{0, a, TouchPhase::Began}}, a, true},
          {{}, {{0, b, TouchPhase::Moved}}, b, true}}},
    };
    for (const Case& script : cases) {
        SCOPED_TRACE(script.what);
        // The same script through NextFrame and through FillNextFrame into one kept frame
        // (as the input module calls it) gives the same frames.
        MouseInputSource mouse, filling;
        engine::InputFrame kept;
        int index = 0;
        for (const MouseStep& step : script.steps) {
            SCOPED_TRACE(index++);
            for (const auto& [kind, at] : step.events)
                for (MouseInputSource* source : {&mouse, &filling}) {
                    if (kind == 'p') source->Press(at);
                    if (kind == 'm') source->Move(at);
                    if (kind == 'r') source->Release(at);
                }
            const engine::InputFrame frame = mouse.NextFrame();
            EXPECT_EQ(frame.touches, step.touches);
            ASSERT_TRUE(frame.pointer.has_value());
            EXPECT_EQ(*frame.pointer, step.pointer);
            EXPECT_EQ(frame.pointerPressed, step.pressed);
            filling.FillNextFrame(kept);
            EXPECT_EQ(kept, frame);
        }
    }
}

} // namespace
