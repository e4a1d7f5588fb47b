/*
 * Gives graphics their RectTransform, combines their alpha with that of the enclosing groups, and
 * checks values set on images and texts.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

RectTransform& Graphic::rectTransform() { return RectTransform::Of(gameObject()); }

float Graphic::EffectiveAlpha() const { return _color.a * EffectiveGroupState(gameObject()).alpha; }

void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Image::SetFillAmount(float value) noexcept {
    // The negated test also sends NaN to 0.
    if (!(value > 0.0f))
        value = 0.0f;
    else if (value > 1.0f)
        value = 1.0f;
    _fillAmount = value;
}

void Text::SetFontSize(int value) {
    // Zero is accepted; a negative size throws and leaves the old one in place.
    if (value < 0) throw ArgumentOutOfRangeException("value");
    _fontSize = value;
}

} // namespace engine
