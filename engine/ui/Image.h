#pragma once
// Image: a rectangle drawn with a sprite (by its resource key; empty: plain colour), tinted
// by the colour. A filled image shows only `fillAmount` of itself, cut by its fill method
// (radial methods sweep around the centre from `fillOrigin`).

#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

// A sprite as assets refer to it: its resource key and its native size in pixels (the size
// it is drawn at when nothing stretches it).
struct Sprite {
    std::string name;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Sprite&) const = default;
};

// Sprites that need no asset: every display draws them as a round disc and as a ring
// filling the image's rectangle (other sprites show as the plain rectangle).
inline constexpr const char* DiscSprite = "engine/Disc";
inline constexpr const char* RingSprite = "engine/Ring";

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    const std::string& sprite() const noexcept { return _sprite; }
    void SetSprite(std::string key) {
        _sprite = std::move(key);
        _nativeSize = {0.0f, 0.0f};
    }
    void SetSprite(const Sprite& sprite) {
        _sprite = sprite.name;
        _nativeSize = {sprite.width, sprite.height};
    }
    // Sizes the rectangle to the sprite's native size; nothing without a sprite of known size.
    void SetNativeSize() {
        if (!_sprite.empty() && _nativeSize.x > 0.0f && _nativeSize.y > 0.0f) rectTransform().SetSize(_nativeSize);
    }

    ImageType type() const noexcept { return _type; }
    void SetType(ImageType value) noexcept { _type = value; }
    FillMethod fillMethod() const noexcept { return _fillMethod; }
    void SetFillMethod(FillMethod value) noexcept { _fillMethod = value; }
    // Edge or corner the fill starts from (0 = bottom / left, counting clockwise).
    int fillOrigin() const noexcept { return _fillOrigin; }
    void SetFillOrigin(int value) noexcept { _fillOrigin = value; }
    bool fillClockwise() const noexcept { return _fillClockwise; }
    void SetFillClockwise(bool value) noexcept { _fillClockwise = value; }
    // 0..1; values outside are clamped, NaN reads as 0.
    float fillAmount() const noexcept { return _fillAmount; }
    void SetFillAmount(float value) noexcept;

private:
    std::string _sprite;
    glm::vec2 _nativeSize{0.0f, 0.0f};
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
};

} // namespace engine
