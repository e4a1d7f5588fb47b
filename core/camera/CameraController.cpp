/*
 * Drives the main camera along one track at a time: it is placed on the level's anchor, then
 * either parented to it or made to trail the player at a fixed offset, one smoothed step per fixed
 * update. Init has to run first, because it finds the camera, the sky plane and the source of the
 * player's position. A demonstration takes the camera from the follow by raising a lock, tours the
 * given transforms with tweens, then releases the lock and sends the camera back.
 */
#include "core/camera/CameraController.h"

#include <string>
#include <utility>

#include "core/app/MainApp.h"
#include "core/camera/SkyPlane.h"
#include "core/roles/CameraRoles.h"
#include "core/roles/LevelRoles.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "data/assets/GameData.h"
#include "engine/base/Errors.h"
#include "engine/base/Math.h"
#include "engine/base/TypeName.h"
#include "engine/loop/Time.h"

namespace Managers::Controller {

namespace {

Interfaces::IGameplayManager& Gameplay() { return GameClient::Get<Interfaces::IGameplayManager>(); }

// Read afresh on each call: a demonstration uses the asset's present timings, while the follow
// keeps the speed that Init copied.
Data::CameraData CameraData() {
    auto gameData = GameClient::Get<Interfaces::IGameDataManager>().GetDataScriptable<Data::GameData>();
    if (!gameData) throw engine::NullReferenceException("[CameraController] The GameData asset is missing");
    return gameData->cameraData();
}

// The shake of the camera when the player's fighter is hit.
const glm::vec3 ShakeStrength{0.1f, 0.1f, 0.0f};
constexpr int ShakeVibrato = 10;
constexpr float ShakeRandomness = 90.0f;

} // namespace

CameraController::CameraController()
    : _follow(&General::MainApp::FixedUpdateEvent, {this, &CameraController::FollowStep}) {}

CameraController::~CameraController() = default;

void CameraController::Init() {
    engine::Camera* main = engine::Camera::main();
    if (main == nullptr) throw engine::NullReferenceException("[CameraController] There is no main camera");
    _cameraMain = main;
    _skyPlane = main->GetComponentInChildren<General::SkyPlane>(true);
    if (General::SkyPlane* sky = _skyPlane.Get()) sky->Init();
    _isLockMoveUpdate = false;
    // Stored unchecked. A missing controller is reported by PlayerPosition on first use, so a
    // track parented to the anchor can start without one.
    _playerController = Gameplay().GetController<Interfaces::IPlayerPosition>();
    _cameraMovementSpeed = CameraData().CameraMovementSpeed;
    if (General::SkyPlane* sky = _skyPlane.Get()) sky->SetSizeByCamera();
    _isInit = true;
}

engine::Camera& CameraController::Camera() const {
    engine::Camera* camera = _cameraMain.Get();
    if (camera == nullptr) throw engine::NullReferenceException("[CameraController] The main camera is gone");
    return *camera;
}

glm::vec3 CameraController::PlayerPosition() const {
    if (_playerController == nullptr)
        throw engine::NullReferenceException("There is no controller of type " +
                                             engine::FullTypeName<Interfaces::IPlayerPosition>());
    return _playerController->PosPlayer();
}

void CameraController::ActivationCameraTrack(bool isAnchorMagnet) {
    if (_isActive) ResetAll();
    auto* level = &Gameplay().Controller<Interfaces::ILevelPlaces>();
    // Without an active level the level controller logs its own error and gives no anchor:
    // the camera stays where it is, without a track.
    engine::Ref<engine::Transform> anchor = level->GetCameraAnchor();
    if (!anchor) return;
    _isActive = true;
    engine::Transform& camera = Camera().transform();
    camera.SetPositionAndRotation(anchor->position(), anchor->rotation());
    if (isAnchorMagnet) {
        camera.SetParent(anchor.Get(), true);
    } else {
        // Measured after the camera has moved to the anchor, so the anchor sets the framing.
        // Anchor (0, 10, -8) and player (0, 0, 2) give (0, 10, -10); when the player reaches (3,
        // 0, 2), the camera heads for (3, 10, -8).
        _offSet = camera.position() - PlayerPosition();
        _follow.Set(true);
    }
}

void CameraController::ResetAll() {
    // Goes through the reference instead of Camera(), which throws, so a track can still be ended
    // once the camera is gone.
    if (engine::Camera* camera = _cameraMain.Get()) camera->transform().SetParent(nullptr, true);
    _isActive = false;
    _offSet = glm::vec3(0.0f);
    _follow.Set(false);
}

void CameraController::FollowStep() {
    if (_isLockMoveUpdate || !_cameraMain) return;
    Camera().transform().SetPosition(MoveCamera());
}

glm::vec3 CameraController::MoveCamera() {
    const glm::vec3 current = Camera().transform().position();
    // SmoothDamp keeps its running speed in _velocity between steps, so that field must persist.
    // The fourth argument is a smoothing time: a larger _cameraMovementSpeed makes the camera lag
    // more.
    return engine::math::SmoothDamp(current, PlayerPosition() + _offSet, _velocity, _cameraMovementSpeed,
                                    engine::math::Infinity, engine::Time::deltaTime());
}

void CameraController::SetFieldOfView(float fieldOfView) {
    Camera().SetFieldOfView(fieldOfView);
    if (General::SkyPlane* sky = _skyPlane.Get()) sky->SetSizeByCamera();
}

void CameraController::Demonstrate(std::span<const engine::Ref<engine::Transform>> targets,
                                   std::function<void()> callback) {
    // Checked before the follow is locked: a bad list must not leave the camera locked.
    for (const auto& target : targets)
        if (!target) throw engine::ArgumentNullException("targets");
    const Data::CameraData data = CameraData();
    const float move = data.TutorMoveSpeed;
    const float rotation = data.TutorRotSpeed;
    const float pause = data.TutorPause;
    engine::Transform& camera = Camera().transform();
    _isLockMoveUpdate = true;
    const glm::vec3 eulerAngles = camera.eulerAngles();
    if (targets.empty()) {
        // With nothing to show, the callback runs before Demonstrate returns.
        EndDemonstration(eulerAngles, move, rotation, callback);
        return;
    }
    engine::tween::Sequence sequence = engine::tween::NewSequence();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        engine::Transform& target = *targets[i];
        sequence.Append(engine::tween::Move(camera, target.position(), move));
        // Starts each turn together with its move. With move 2 and pause 1 the stops begin at 0, 3
        // and 6 seconds, matching the appended moves as long as the rotation lasts no longer than
        // the move. Positions and angles are read now, so a target that moves later is not
        // tracked.
        sequence.Insert((pause + move) * static_cast<float>(i),
                        engine::tween::Rotate(camera, target.eulerAngles(), rotation));
        sequence.AppendInterval(pause);
    }
    sequence.OnComplete([this, eulerAngles, move, rotation, callback = std::move(callback)] {
        EndDemonstration(eulerAngles, move, rotation, callback);
    });
}

void CameraController::EndDemonstration(glm::vec3 eulerAngles, float move, float rotation,
                                        const std::function<void()>& callback) {
    engine::Transform& camera = Camera().transform();
    engine::tween::Kill(camera);
    // The follow takes over again at once, while the two return tweens still move the camera.
    _isLockMoveUpdate = false;
    // The goal is fixed from the player's position at this moment, and both return tweens take
    // half the outward time: a move of 2 seconds comes back in 1.
    engine::tween::Move(camera, PlayerPosition() + _offSet, move * 0.5f);
    engine::tween::Rotate(camera, eulerAngles, rotation * 0.5f);
    // The lock is cleared before the callback, so a callback that starts the next
    // demonstration keeps the follow locked for it.
    if (callback) callback();
}

engine::tween::Tween CameraController::DOShake(float duration) {
    return engine::tween::ShakePosition(Camera().transform(), duration, ShakeStrength, ShakeVibrato, ShakeRandomness,
                                        true);
}

void CameraController::SetChild(engine::Transform& transform) { transform.SetParent(&Camera().transform(), true); }

glm::quat CameraController::RotationAxisY() const {
    // Keeps the heading and drops pitch and roll: camera angles (40, 90, 0) give (0, 90, 0), so a
    // level direction turned by the result stays level.
    return engine::math::Euler({0.0f, Camera().transform().eulerAngles().y, 0.0f});
}

glm::vec3 CameraController::CameraPos() const { return Camera().transform().position(); }

} // namespace Managers::Controller
