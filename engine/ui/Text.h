#pragma once
// Text: a label drawn in the element's rectangle with the graphic's colour.
//
// SetText copies the characters into the label's own string, which keeps its room and, past
// the short-string buffer, lives in the engine's slabs: relabelling, even with a longer text
// than the label ever held, does not touch the heap while a game runs.

#include <string>
#include <string_view>

#include "engine/base/SlabStorage.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    std::string_view text() const noexcept { return _text; }
    void SetText(std::string_view value) { _text.assign(value); }
    int fontSize() const noexcept { return _fontSize; }
    // Negative sizes are an ArgumentOutOfRangeException("value").
    void SetFontSize(int value);

private:
    std::basic_string<char, std::char_traits<char>, slab::Allocator<char>> _text;
    int _fontSize = 14;
};

} // namespace engine
