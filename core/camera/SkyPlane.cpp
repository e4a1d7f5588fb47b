#include "core/camera/SkyPlane.h"

#include <cmath>

#include "core/camera/CameraController.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"
#include "engine/base/Math.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Screen.h"

namespace General {

namespace {
// The share of the view added on each axis, so the plane's edges never show.
constexpr float Spare = 0.6f;
} // namespace

void SkyPlane::Init() {
    _cameraController = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                            .GetController<Managers::Controller::CameraController>();
    _localPos = transform().localPosition();
    _localRot = transform().localRotation();
}

void SkyPlane::SetSizeByCamera() {
    if (_cameraController == nullptr) throw engine::NullReferenceException("[SkyPlane] There is no camera controller");
    _cameraController->SetChild(transform());
    // Back on its place under the camera, facing the view as placed in the scene.
    transform().SetLocalPosition(_localPos);
    transform().SetLocalRotation(_localRot);
    const engine::Camera* camera = _cameraController->CameraMain();
    const float fieldOfView = camera != nullptr ? camera->fieldOfView() : 0.0f;
    const float height = 2.0f * std::tan(fieldOfView * 0.5f * engine::math::Deg2Rad) * _localPos.z;
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    transform().SetLocalScale({height * aspect + Spare * height * aspect, height + Spare * height, 1.0f});
    transform().SetParent(nullptr, true);
}

} // namespace General
