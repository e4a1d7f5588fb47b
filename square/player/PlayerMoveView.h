#pragma once
// PlayerMoveView: the movement module of the player's square gladiator. On each physics step
// while joystick movement is on it turns the gladiator toward the joystick's direction (as
// seen from the camera's yaw) and, from a magnitude of 0.5 on, pushes its rigid body; it also
// walks the gladiator onto a spot's workplace with tweens.

#include "common/Enumerators.h"
#include "core/roles/IPlayerModule.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "square/player/IStateModule.h"

namespace Managers::Controller {
class CameraController;
class JoystickController;
} // namespace Managers::Controller

namespace General {

class PlayerMoveView final : public engine::Component,
                             public Managers::Interfaces::IPlayerModule,
                             public Managers::Interfaces::IStateModule {
public:
    // Below this joystick magnitude the gladiator turns but is not pushed.
    static constexpr float MinimumMagnitude = 0.5f;

    PlayerMoveView() = default;
    explicit PlayerMoveView(engine::Ref<engine::Rigidbody> rigidbody) : _rigidbody(std::move(rigidbody)) {}

    // Raised on each movement step with the magnitude (0 when the direction is zero).
    engine::Event<float> MoveEvent;

    // Takes the camera and joystick controllers and the player's movement speed.
    void Init(Managers::Controller::PlayerController* controller) override;
    Enumerators::UpdateType UpdateType() const override { return Enumerators::UpdateType::FixedUpdate; }
    void UpdateCustom() override;

    void StartMovement() { _isMoveJoystick = true; }
    // Turns joystick movement off and stops the body.
    void EndMovement();
    bool IsMoveJoystick() const noexcept { return _isMoveJoystick; }

    // Turns and moves the gladiator onto `place` over duration x 0.5 seconds; the move tween,
    // or an inactive tween (with a logged error) while joystick movement is on.
    engine::tween::Tween MovingAPlace(engine::Transform& place, float duration);

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
    Managers::Controller::CameraController* _cameraController = nullptr;
    Managers::Controller::JoystickController* _joystickController = nullptr;
    float _playerMovementSpeed = 0.0f;
    bool _isMoveJoystick = false;
};

} // namespace General
