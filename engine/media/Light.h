#pragma once
// Light: a light of the scene; a directional light shines along its object's forward
// axis.

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light final : public Component {
public:
    Light() = default;
    explicit Light(LightType type) : _type(type) {}

    LightType type() const noexcept { return _type; }
    void SetType(LightType type) noexcept { _type = type; }
    const Color& color() const noexcept { return _color; }
    void SetColor(const Color& color) noexcept { _color = color; }
    // Zero or more.
    float intensity() const noexcept { return _intensity; }
    void SetIntensity(float value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LightType _type = LightType::Directional;
    Color _color;
    float _intensity = 1.0f;
};

} // namespace engine
