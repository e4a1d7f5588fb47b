/*
 * Loads one TrueType file, rasterises its glyphs for code points 32 to 255 into a coverage atlas
 * for each size asked for, and places a label's glyphs as textured rectangles. A caller first gets
 * an atlas from AtlasFor with the size on the screen, then hands it to Layout with the size in the
 * label's own units, so the atlas sets the sharpness and not the size of the text. NextCodePoint
 * decodes the text both for measuring and for placing, which keeps the two in step. Atlases are
 * built on first use and kept as long as the font.
 */
#include "engine/display/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/display/DisplayError.h"
#include "engine/storage/Storage.h"

namespace engine::display {

namespace {

// Must stay in ascending order, since LadderSize takes the first entry that is large enough.
constexpr std::array<int, 23> kLadder = {8,  10, 12, 14, 16, 18, 20,  24,  28,  32,  36, 40,
                                         48, 56, 64, 72, 80, 96, 112, 128, 160, 192, 256};
// 255 - 32 + 1 = 224 glyphs, with the space at index 0.
constexpr int kGlyphCount = GlyphAtlas::kLast - GlyphAtlas::kFirst + 1;

// Maps a code point to its index in an atlas's glyphs: 'A' (65) gives 33. Anything outside 32 to
// 255, control characters included, gives 31, the index of '?', so the result can be used without
// a range check.
int GlyphIndex(char32_t c) {
    if (c < static_cast<char32_t>(GlyphAtlas::kFirst) || c > static_cast<char32_t>(GlyphAtlas::kLast)) c = U'?';
    return static_cast<int>(c) - GlyphAtlas::kFirst;
}

} // namespace

// The parsed info points into bytes instead of copying them, so the string must stay alive and
// unchanged for as long as info is used.
struct Font::Data {
    std::string bytes;
    stbtt_fontinfo info{};
};

Font::Font(const std::filesystem::path& file) : _data(std::make_unique<Data>()) {
    try {
        _data->bytes = File::ReadAllText(file);
    } catch (const Exception& error) {
        throw DisplayError("cannot read the font " + file.string() + ": " + error.what());
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(_data->bytes.data());
    const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (_data->bytes.size() < 12 || offset < 0 || stbtt_InitFont(&_data->info, bytes, offset) == 0)
        throw DisplayError("not a TrueType font: " + file.string());
}

Font::~Font() = default;

std::optional<std::filesystem::path> Font::FindDefault() {
    for (const char* path :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (File::Exists(path)) return std::filesystem::path(path);
    return std::nullopt;
}

// For example 13.2 gives 14 and 16 gives 16. Zero or less gives 8, and anything above 256 gives
// 256, whose glyphs are then drawn enlarged.
int Font::LadderSize(float pixels) {
    for (int size : kLadder)
        if (static_cast<float>(size) >= pixels) return size;
    return kLadder.back();
}

// The map holds pointers and drops no entry, so a returned reference stays good while further
// sizes are added. An atlas enters the map only when complete, so a throw on the way leaves the
// map as it was.
GlyphAtlas& Font::AtlasFor(float pixels) {
    const int size = LadderSize(pixels);
    if (auto found = _atlases.find(size); found != _atlases.end()) return *found->second;

    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize = size;
    std::vector<stbtt_packedchar> packed(kGlyphCount);
    // A square side that usually holds the glyphs, doubled until they fit.
    int side = 64;
    while (side * side < kGlyphCount * size * size) side *= 2;
    // For size 32 the estimate is 224 * 32 * 32 = 229376 pixels, so the first side tried is 512
    // (262144 pixels). A retry starts from a blank, larger image and packs every glyph again; side
    // keeps the value that worked, which the texture coordinates below depend on.
    for (;; side *= 2) {
        atlas->width = atlas->height = side;
        atlas->pixels.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context context;
        // The stride of 0 means tightly packed rows, and the one pixel of padding keeps linear
        // filtering from picking up a neighbouring glyph.
        if (stbtt_PackBegin(&context, atlas->pixels.data(), side, side, 0, 1, nullptr) == 0)
            throw DisplayError("cannot pack the font's glyphs");
        const auto* bytes = reinterpret_cast<const unsigned char*>(_data->bytes.data());
        const int done = stbtt_PackFontRange(&context, bytes, 0, static_cast<float>(size), GlyphAtlas::kFirst,
                                             kGlyphCount, packed.data());
        stbtt_PackEnd(&context);
        if (done != 0) break;
        if (side >= 8192) throw DisplayError("the font's glyphs do not fit an atlas");
    }
    atlas->glyphs.reserve(kGlyphCount);
    for (int i = 0; i < kGlyphCount; ++i) {
        // The pen starts again at zero for each glyph, so its quad is relative to its own pen
        // position and the advance has to be stored beside it.
        float x = 0.0f, y = 0.0f;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(packed.data(), side, side, i, &x, &y, &q, 0);
        atlas->glyphs.push_back(
            {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, packed[static_cast<std::size_t>(i)].xadvance});
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&_data->info, &ascent, &descent, &lineGap);
    // This scale makes ascent minus descent equal to size pixels, so in Layout one line without
    // its gap is fontSize units high.
    const float scale = stbtt_ScaleForPixelHeight(&_data->info, static_cast<float>(size));
    atlas->ascent = static_cast<float>(ascent) * scale;
    atlas->descent = static_cast<float>(descent) * scale;
    atlas->lineGap = static_cast<float>(lineGap) * scale;
    return *_atlases.emplace(size, std::move(atlas)).first->second;
}

float Font::LineWidth(std::string_view text, float fontSize, const GlyphAtlas& atlas) const {
    float width = 0.0f;
    for (std::size_t at = 0; at < text.size();)
        width += atlas.glyphs[static_cast<std::size_t>(GlyphIndex(NextCodePoint(text, at)))].advance;
    // Advances are in atlas pixels: 18 pixels in a 32 pixel atlas are 9 units at fontSize 16.
    return width * fontSize / static_cast<float>(atlas.pixelSize);
}

std::vector<PlacedGlyph> Font::Layout(std::string_view text, const Rect& rect, float fontSize,
                                      const GlyphAtlas& atlas) {
    std::vector<PlacedGlyph> out;
    Layout(text, rect, fontSize, atlas, out);
    return out;
}

void Font::Layout(std::string_view text, const Rect& rect, float fontSize, const GlyphAtlas& atlas,
                  std::vector<PlacedGlyph>& out) {
    out.clear();
    // Also keeps the scale below from dividing by zero; the caller gets an empty list.
    if (fontSize <= 0.0f || atlas.pixelSize <= 0) return;

    // Lines: the text's own line breaks, then breaks at spaces where a line is too wide. A
    // line is a run of the paragraph's words with the single spaces between them, so it is
    // a view into the text; a line that is still empty starts at the next word.
    _lines.clear();
    std::size_t start = 0;
    // The test includes the end of the text, so an empty text or one ending in a line break still
    // yields a last, empty line. _lines therefore holds at least one entry when its size less one
    // is used below.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph = text.substr(start, end - start);
        std::size_t lineBegin = 0, lineEnd = 0;
        std::size_t word = 0;
        while (word <= paragraph.size()) {
            const std::size_t stop = std::min(paragraph.find(' ', word), paragraph.size());
            const bool empty = lineEnd == lineBegin;
            const std::size_t candidateBegin = empty ? word : lineBegin;
            // With "aa bb cc" and room for "aa bb" only, the third word makes the candidate too
            // wide: "aa bb" is stored and the next line begins at "cc". A line's first word skips
            // the test, which is why an overlong word stays whole.
            if (!empty &&
                LineWidth(paragraph.substr(candidateBegin, stop - candidateBegin), fontSize, atlas) > rect.width) {
                _lines.push_back(paragraph.substr(lineBegin, lineEnd - lineBegin));
                lineBegin = word;
            } else {
                lineBegin = candidateBegin;
            }
            lineEnd = stop;
            word = stop + 1;
        }
        _lines.push_back(paragraph.substr(lineBegin, lineEnd - lineBegin));
        start = end + 1;
    }

    const float scale = fontSize / static_cast<float>(atlas.pixelSize);
    const float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * scale;
    // With ascent 26, descent -6 and no gap in a 32 pixel atlas, fontSize 16 gives two lines a
    // block of 16 + 16 = 32. In a rectangle from y 0 to 40 the baselines fall at 20 + 16 - 13 = 23
    // and at 7.
    const float blockHeight =
        (atlas.ascent - atlas.descent) * scale + lineHeight * static_cast<float>(_lines.size() - 1);
    // The first baseline: the block centred in the rectangle.
    float baseline = rect.y + rect.height * 0.5f + blockHeight * 0.5f - atlas.ascent * scale;
    for (const std::string_view line : _lines) {
        float pen = rect.x + (rect.width - LineWidth(line, fontSize, atlas)) * 0.5f;
        for (std::size_t at = 0; at < line.size();) {
            const GlyphAtlas::Glyph& g = atlas.glyphs[static_cast<std::size_t>(GlyphIndex(NextCodePoint(line, at)))];
            // A glyph without ink, such as the space, only moves the pen. The atlas measures y
            // downwards and the label upwards, so y1 gives the lower edge.
            if (g.x1 > g.x0 && g.y1 > g.y0)
                out.push_back({{pen + g.x0 * scale, baseline - g.y1 * scale},
                               {pen + g.x1 * scale, baseline - g.y0 * scale},
                               {g.u0, g.v0},
                               {g.u1, g.v1}});
            pen += g.advance * scale;
        }
        baseline -= lineHeight;
    }
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so this room is enough.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) out.push_back(NextCodePoint(text, at));
    return out;
}

// The lead byte tells how many continuation bytes follow, each adding six bits: C3 A9 gives (3 <<
// 6) | 0x29 = 233.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto b = static_cast<unsigned char>(text[at]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
        c = b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        ++at;
        return U'?';
    }
    for (int k = 1; k <= extra; ++k) {
        const std::size_t i = at + static_cast<std::size_t>(k);
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the next call looks at the byte that broke the
            // sequence, which may itself begin a good character.
            ++at;
            return U'?';
        }
        c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return c;
}

} // namespace engine::display
