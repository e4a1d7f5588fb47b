#pragma once
// SkyPlane: the backdrop placed under the main camera in the scene. Its local position
// there (its z is the distance in front of the camera) and local rotation are taken at Init.
// SetSizeByCamera puts it back at that place under the camera, scales it to the camera's
// view at that distance with 60 % to spare on each axis, and detaches it again, keeping its
// world pose: it stays where it was fitted while the camera moves on.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace Managers::Controller {
class CameraController;
}

namespace General {

class SkyPlane final : public engine::Component {
public:
    SkyPlane() = default;

    // Takes the camera controller from the gameplay manager and the plane's place under the
    // camera.
    void Init();
    void SetSizeByCamera();

private:
    Managers::Controller::CameraController* _cameraController = nullptr;
    glm::vec3 _localPos{0.0f};
    glm::quat _localRot{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace General
