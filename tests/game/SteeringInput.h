#pragma once
// An input source that walks the square gladiator to a point of the ground as a player
// would: a finger down in the middle of the screen, dragged in the direction of the goal as
// the camera shows it, held while the gladiator walks and lifted on arrival. It reads where
// the gladiator stands each frame; it never moves it. Wrapped in an InputRecorder it makes
// the recordings the replay tests play.

#include <cmath>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/camera/CameraController.h"
#include "core/input/JoystickController.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/input/Input.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerGladiatorPresenter.h"

namespace gametest {

class SteeringInput final : public engine::InputSource {
public:
    static constexpr glm::vec2 Base{540.0f, 700.0f}; // where the finger goes down
    static constexpr float Reach = 150.0f;           // pixels of the drag

    // Walks to `goal` (its height ignored) and stops within `near` metres of it.
    void WalkTo(const glm::vec3& goal, float near = 0.2f) {
        _goal = goal;
        _near = near;
    }
    // True once no goal is left and the finger is up.
    bool idle() const noexcept { return !_goal && !_down; }

    // Where the gladiator stands, once the game is up.
    static std::optional<glm::vec3> GladiatorPosition() {
        if (!Managers::GameClient::Exists()) return std::nullopt;
        auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
        auto* player = gameplay.GetController<Managers::Controller::PlayerController>();
        auto* gladiator = player != nullptr ? player->GetPresenter<General::PlayerGladiatorPresenter>() : nullptr;
        if (gladiator == nullptr) return std::nullopt;
        return gladiator->PosGladiator();
    }

    // Whether the joystick has a drag of the finger.
    static bool JoystickHolds() {
        auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
        auto* joystick = gameplay.GetController<Managers::Controller::JoystickController>();
        return joystick != nullptr && joystick->IsTouch();
    }

    engine::InputFrame NextFrame() override {
        engine::InputFrame frame;
        const std::optional<glm::vec3> at = GladiatorPosition();
        std::optional<glm::vec2> drag;
        if (_goal && at) {
            const glm::vec3 toGoal(_goal->x - at->x, 0.0f, _goal->z - at->z);
            if (glm::length(toGoal) <= _near) {
                _goal.reset();
            } else {
                auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
                auto* camera = gameplay.GetController<Managers::Controller::CameraController>();
                const glm::quat yaw = camera != nullptr ? camera->RotationAxisY() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
                const glm::vec3 local = glm::inverse(yaw) * glm::normalize(toGoal);
                drag = glm::vec2(local.x, local.z) * Reach;
            }
        }
        if (drag && _down && !JoystickHolds()) {
            // The finger went down where the joystick does not take it (on the UI, or under
            // the folding screen): lift it and put it down again.
            frame.touches.push_back({0, _last, engine::TouchPhase::Ended});
            _down = false;
        } else if (drag) {
            const engine::TouchPhase phase = _down ? engine::TouchPhase::Moved : engine::TouchPhase::Began;
            frame.touches.push_back({0, _down ? Base + *drag : Base, phase});
            _down = true;
        } else if (_down) {
            frame.touches.push_back({0, _last, engine::TouchPhase::Ended});
            _down = false;
        }
        if (!frame.touches.empty()) _last = frame.touches.front().position;
        return frame;
    }

private:
    std::optional<glm::vec3> _goal;
    float _near = 0.2f;
    bool _down = false;
    glm::vec2 _last = Base;
};

} // namespace gametest
