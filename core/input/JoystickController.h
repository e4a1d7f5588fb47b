#pragma once
// JoystickController: the gameplay controller that turns the first finger on the screen
// (outside the UI) into a floating joystick: the drag's direction on the ground plane and
// its length, the events BeganTouch and EndTouch, and the stick drawn under the finger while
// the application state is InGameSquare.
//
// Once per frame (MainApp's UpdateEvent, from Init on, in every state):
// - a touch down and the pointer not over the UI: the first touch's phase decides.
//   Began: a drag starts (IsTouch, BeganTouch) with its base, its current point at the
//   pointer and no direction yet. Moved: the base is pulled along when the finger is more
//   than MaxDistansStick from it, the knob follows from BeginningMoveSmallStick on, and the
//   direction is the unit drag (dx, 0, dy): screen up is the ground's forward (+z). Ended:
//   the drag ends. Stationary and cancelled change nothing.
// - no touch, or the pointer over the UI: a running drag ends.
// Ending a drag clears IsTouch, raises EndTouch, hides the stick and zeroes the direction;
// the base and the current point keep their values, so the magnitude still reports the last
// drag's length.

#include <glm/glm.hpp>

#include "core/app/FrameSubscription.h"
#include "core/services/IController.h"
#include "data/assets/GameData.h"
#include "engine/base/Event.h"

namespace UIElements::Popup {
class JoystickPopupView;
}

namespace Managers::Controller {

class JoystickController final : public Interfaces::IController {
public:
    // Raised when a joystick drag begins / ends.
    engine::Event<> BeganTouch;
    engine::Event<> EndTouch;

    JoystickController();
    ~JoystickController() override;

    // IController. Init copies the joystick data of the GameData asset, takes the stick popup
    // from the UI manager and starts the frame handler.
    bool IsInit() const override { return _isInit; }
    void Init() override;
    void Dispose() override {}
    // Stops the frame handler.
    void ResetAll() override;

    // A drag runs.
    bool IsTouch() const noexcept { return _isTouch; }
    // The drag's unit direction on the ground (zero when none runs) and its length times
    // JoystickSensitivity, capped at JoystickMaxMagnitude.
    void GetJoystickDirectionAndMagnitude(glm::vec3& direction, float& magnitude) const;

    // The stick popup while the state is InGameSquare, else nullptr.
    UIElements::Popup::JoystickPopupView* Joystick() const;

    const glm::vec3& TouchStartPos() const noexcept { return _touchStartPos; }
    const Data::JoystickData& JoystickData() const noexcept { return _joystickData; }

private:
    void FrameHandler();
    void EndDrag();

    UIElements::Popup::JoystickPopupView* _joystick = nullptr;
    Data::JoystickData _joystickData;
    glm::vec3 _touchStartPos{0.0f};
    glm::vec3 _touchCurrentPos{0.0f};
    glm::vec3 _joystickDirection{0.0f};
    bool _isTouch = false;
    bool _isInit = false;
    General::FrameSubscription _frame;
};

} // namespace Managers::Controller
