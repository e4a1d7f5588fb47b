#pragma once
// Graphic: the base of drawn UI elements (Image, Text). A graphic is shown while its
// object is active in the hierarchy, the component is enabled and every Canvas above it
// (at least one) is enabled; it catches touches when it is shown, `raycastTarget` is set
// and no enclosing CanvasGroup blocks raycasts. Alpha does not matter for touches: a fully
// transparent image still catches them.

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Component {
public:
    const Color& color() const noexcept { return _color; }
    void SetColor(const Color& value) noexcept { _color = value; }
    float alpha() const noexcept { return _color.a; }
    void SetAlpha(float value) noexcept { _color.a = value; }

    bool raycastTarget() const noexcept { return _raycastTarget; }
    void SetRaycastTarget(bool value) noexcept { _raycastTarget = value; }

    // The object's RectTransform, added when it has none.
    RectTransform& rectTransform();
    // The colour's alpha times the alphas of the enclosing canvas groups.
    float EffectiveAlpha() const;

protected:
    Graphic() = default;
    // Gives the object a RectTransform when it has none; derived Awakes call it.
    void Awake() override;

private:
    Color _color;
    bool _raycastTarget = true;
};

} // namespace engine
