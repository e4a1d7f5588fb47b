#pragma once
// CameraController: the gameplay controller that owns the main camera.
//
// - On the square (ActivationCameraTrack(false)) the camera is put on the level's camera
//   anchor and then follows the player at the offset this placement gives: on every physics
//   step it is smooth-damped toward the player's position plus that offset. The smoothing
//   velocity is carried from step to step and survives every reset, so the first step after
//   a switch continues from the old velocity.
// - In the arena (ActivationCameraTrack(true)) the camera is made a child of the level's
//   anchor and stays there.
// - Every activation after the first resets the previous track first: the camera is
//   detached (keeping its world pose), the offset cleared and the follow unsubscribed.
// - Demonstrate flies the camera through a list of targets for the tutorial (move, turn and
//   rest at each), then sends it back toward the player and calls the callback; the follow
//   is locked while the fly-over's sequence runs.
// - SetFieldOfView sets the camera's vertical field of view and refits the sky plane.
//
// The player is found as the first controller that is an IPlayerPosition and the anchor
// through the first controller that is an ILevelPlaces (the level controller).

#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/app/FrameSubscription.h"
#include "core/roles/GameplayRoles.h"
#include "core/services/IController.h"
#include "engine/base/Ref.h"
#include "engine/media/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace General {
class SkyPlane;
}

namespace Managers::Interfaces {
class IPlayerPosition;
}

namespace Managers::Controller {

class CameraController final : public Interfaces::IController, public Interfaces::ICameraSwitch {
public:
    CameraController();
    ~CameraController() override;

    // IController. Init takes the main camera, finds and fits its sky plane, the player and
    // the smoothing time; the controller is ready at its end.
    bool IsInit() const override { return _isInit; }
    void Init() override;
    void Dispose() override {}
    // Detaches the camera (keeping its world pose), clears the track and the offset and
    // stops the follow; the smoothing velocity and the demonstration lock stay.
    void ResetAll() override;

    // Places the camera for the level shown now: true hangs it on the anchor, false makes it
    // follow the player. Without an active level (no anchor) it only resets the track.
    void ActivationCameraTrack(bool isAnchorMagnet) override;
    // The main camera's vertical field of view in degrees; refits the sky plane.
    void SetFieldOfView(float fieldOfView) override;

    // Flies the camera through the targets (in order), then back toward the player, and
    // calls `callback` (when set) as the return starts. With M, R and P the demonstration
    // times of the GameData asset, target i's move (M) and turn (R) start at (M + P) * i.
    // The targets are read during the call only, so a caller may pass an array of its own.
    void Demonstrate(std::span<const engine::Ref<engine::Transform>> targets, std::function<void()> callback);
    // A fading shake of the camera's position over `duration` seconds.
    engine::tween::Tween DOShake(float duration);
    // Makes the transform a child of the main camera, keeping its world pose.
    void SetChild(engine::Transform& transform);

    // The main camera (nullptr before Init or once it is gone).
    engine::Camera* CameraMain() const noexcept { return _cameraMain.Get(); }
    // A turn about the vertical axis by the camera's yaw: joystick directions turned by it
    // become world directions.
    glm::quat RotationAxisY() const;
    // The camera's world position.
    glm::vec3 CameraPos() const;

    // A track is set (an activation ran since the last reset).
    bool IsActive() const noexcept { return _isActive; }
    bool IsLockMoveUpdate() const noexcept { return _isLockMoveUpdate; }
    const glm::vec3& OffSet() const noexcept { return _offSet; }
    const glm::vec3& Velocity() const noexcept { return _velocity; }
    float CameraMovementSpeed() const noexcept { return _cameraMovementSpeed; }

private:
    void FollowStep();
    glm::vec3 MoveCamera();
    glm::vec3 PlayerPosition() const;
    void EndDemonstration(glm::vec3 eulerAngles, float move, float rotation, const std::function<void()>& callback);
    engine::Camera& Camera() const;

    bool _isActive = false;
    Interfaces::IPlayerPosition* _playerController = nullptr;
    engine::Ref<General::SkyPlane> _skyPlane;
    glm::vec3 _offSet{0.0f};
    glm::vec3 _velocity{0.0f};
    float _cameraMovementSpeed = 0.0f;
    engine::Ref<engine::Camera> _cameraMain;
    bool _isLockMoveUpdate = false;
    bool _isInit = false;
    General::FrameSubscription _follow;
};

} // namespace Managers::Controller
