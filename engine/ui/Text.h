#pragma once
// Text: a label drawn in the element's rectangle with the graphic's colour.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    const std::string& text() const noexcept { return _text; }
    void SetText(std::string value) { _text = std::move(value); }
    int fontSize() const noexcept { return _fontSize; }
    // Negative sizes are an ArgumentOutOfRangeException("value").
    void SetFontSize(int value);

private:
    std::string _text;
    int _fontSize = 14;
};

} // namespace engine
