#pragma once
// Camera: looks along its object's forward axis (+Z of its transform) with a vertical field
// of view in degrees. The main camera is the first enabled camera, in the order cameras were
// enabled, whose object is active and tagged "MainCamera".
//
// The aspect (width over height) is set by whoever knows the screen's size; it defaults
// to 16:9.

#include <glm/glm.hpp>

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera final : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() = default;

    // The main camera of the running engine, nullptr when there is none.
    static Camera* main();

    // Degrees, clamped to [0.01, 179].
    float fieldOfView() const noexcept { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Positive; the near plane must lie before the far one (ArgumentOutOfRangeException).
    float nearClipPlane() const noexcept { return _near; }
    float farClipPlane() const noexcept { return _far; }
    void SetClipPlanes(float nearPlane, float farPlane);
    float aspect() const noexcept { return _aspect; }
    void SetAspect(float widthOverHeight);
    const Color& backgroundColor() const noexcept { return _background; }
    void SetBackgroundColor(const Color& color) noexcept { _background = color; }

    // Left-handed view and projection (clip depth from -1 at the near plane to 1 at the far one).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    float _aspect = 16.0f / 9.0f;
    Color _background{0.19f, 0.3f, 0.47f, 1.0f};
};

} // namespace engine
