/*
 * Steers the gladiator by joystick and places it by tween, two modes kept apart by one flag. While
 * the flag is on, each update turns the body, may push it and reports the magnitude through
 * MoveEvent; EndMovement has to switch it off before MovingAPlace will start its tweens.
 */
#include "square/player/PlayerMoveView.h"

#include "core/camera/CameraController.h"
#include "core/input/JoystickController.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/scene/Transform.h"
#include "square/player/PlayerController.h"

namespace General {

namespace {
// A squared length below this counts as the zero vector.
constexpr float ZeroSqrMagnitude = 9.99999944e-11f;
} // namespace

void PlayerMoveView::Init(Managers::Controller::PlayerController* controller) {
    auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    _cameraController = gameplay.GetController<Managers::Controller::CameraController>();
    _joystickController = gameplay.GetController<Managers::Controller::JoystickController>();
    // Without a controller the speed stays 0, so the gladiator turns but the force is zero.
    if (controller != nullptr) _playerMovementSpeed = controller->PlayerMovementSpeed();
}

void PlayerMoveView::UpdateCustom() {
    if (!_isMoveJoystick || _joystickController == nullptr) return;
    glm::vec3 direction(0.0f);
    float magnitude = 0.0f;
    _joystickController->GetJoystickDirectionAndMagnitude(direction, magnitude);
    // The limit applies to the squared length, so it means a length of about 0.00001. A zero
    // vector gives no heading to look along, so the turn is skipped.
    const bool still = engine::math::SqrMagnitude(direction) < ZeroSqrMagnitude;
    const glm::quat yaw = _cameraController != nullptr ? _cameraController->RotationAxisY() : glm::quat(1, 0, 0, 0);
    const glm::vec3 world = engine::math::Rotate(yaw, direction);
    if (!still) {
        const glm::quat target = engine::math::LookRotation(world);
        // Each step covers half of the angle that is left: a 90 degree turn leaves 45, then 22.5,
        // then 11.25.
        transform().SetRotation(engine::math::Slerp(transform().rotation(), target, 0.5f));
    }
    if (magnitude >= MinimumMagnitude && _rigidbody) _rigidbody->AddForce(world * magnitude * _playerMovementSpeed);
    MoveEvent.Invoke(still ? 0.0f : magnitude);
}

void PlayerMoveView::EndMovement() {
    if (!_isMoveJoystick) return;
    _isMoveJoystick = false;
    // Switching the flag off only stops new pushes; the speed already gained has to be cleared as
    // well.
    if (_rigidbody) _rigidbody->SetVelocity(glm::vec3(0.0f));
}

engine::tween::Tween PlayerMoveView::MovingAPlace(engine::Transform& place, float duration) {
    if (_isMoveJoystick) {
        engine::Debug::LogError("Joystick movement not disabled");
        return {};
    }
    // Both tweens run side by side for this time, so a duration of 2 takes 1 second, and the
    // returned move tween also marks the end of the turn.
    const float seconds = duration * 0.5f;
    engine::tween::Rotate(transform(), engine::math::EulerAngles(place.rotation()), seconds);
    return engine::tween::Move(transform(), place.position(), seconds);
}

} // namespace General
