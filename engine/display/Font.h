#pragma once
// Font: a TrueType font (DejaVu Sans Bold by default) rasterised by stb_truetype into glyph
// atlases, one per pixel size on a fixed ladder of sizes (so a label that bounces in scale
// reuses a few atlases instead of making one per frame), and the layout of a label's text:
// lines broken at spaces to fit the rectangle's width (a word longer than the width stays
// whole), each line centred, the block centred vertically. Code points outside Latin-1 show
// as '?'. Only the display uses it; it makes no OpenGL calls (the drawer uploads atlases).
//
// Laying a text out allocates nothing once the lists have grown: the glyphs go into a list
// the caller keeps (the drawer's, refilled every frame), the lines are views into the text
// kept in a list of the font's own, and the text is decoded as it is read.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace engine::display {

// A glyph atlas: one byte of coverage per pixel, rows from the top.
struct GlyphAtlas {
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f; // pixels; descent is negative
    std::vector<std::uint8_t> pixels;
    std::uint32_t texture = 0; // the drawer's texture name once uploaded
    struct Glyph {
        float x0, y0, x1, y1; // quad relative to the pen on the baseline, pixels, y down
        float u0, v0, u1, v1;
        float advance;
    };
    std::vector<Glyph> glyphs; // code points kFirst..kLast
    static constexpr int kFirst = 32;
    static constexpr int kLast = 255;
};

// One glyph placed by a layout: a rectangle in the label's space (y up) and its atlas part.
struct PlacedGlyph {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax; // uvMin at the glyph's top-left
};

class Font {
public:
    // The font's file, read whole; a DisplayError naming the path when it is missing or
    // not a font.
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The first of the Debian DejaVu fonts (bold, then regular) that exists.
    static std::optional<std::filesystem::path> FindDefault();

    // The atlas used for text drawn `pixels` high on the screen: the next size up on the
    // ladder (8 to 256 pixels).
    GlyphAtlas& AtlasFor(float pixels);
    static int LadderSize(float pixels);
    std::size_t atlasCount() const noexcept { return _atlases.size(); }

    // Lays `text` out in `rect` (a RectTransform's rect, in the label's units) at `fontSize`
    // units high with the glyphs of `atlas` (AtlasFor of the size the label has on screen).
    std::vector<PlacedGlyph> Layout(std::string_view text, const Rect& rect, float fontSize, const GlyphAtlas& atlas);
    // The same layout into `out` (cleared first; its room is kept).
    void Layout(std::string_view text, const Rect& rect, float fontSize, const GlyphAtlas& atlas,
                std::vector<PlacedGlyph>& out);

    // The width of one line of text at fontSize units, without breaking it.
    float LineWidth(std::string_view text, float fontSize, const GlyphAtlas& atlas) const;

private:
    struct Data;
    std::unique_ptr<Data> _data;
    std::map<int, std::unique_ptr<GlyphAtlas>> _atlases;
    std::vector<std::string_view> _lines; // a layout's lines, kept for their room
};

// The code points of UTF-8 text; a malformed byte reads as '?'.
std::vector<char32_t> DecodeUtf8(std::string_view text);
// The code point of UTF-8 text at `at`, which it moves past it (past one byte when that
// byte is malformed: it reads as '?'); `at` must be before the text's end.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

} // namespace engine::display
