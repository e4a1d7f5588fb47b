#pragma once
// Image: a rectangle drawn with a sprite (by its resource key; empty: plain colour), tinted
// by the colour. A filled image shows only `fillAmount` of itself, cut by its fill method
// (radial methods sweep around the centre from `fillOrigin`).

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    const std::string& sprite() const noexcept { return _sprite; }
    void SetSprite(std::string key) { _sprite = std::move(key); }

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
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
};

} // namespace engine
