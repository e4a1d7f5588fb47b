/*
 * Reduces the first touch, once per frame, to a base point, a current point and a ground
 * direction, which the getters then report as the last frame left them. Init has to run first,
 * because the frame handler works with the limits and the popup loaded there. Drawing goes through
 * Joystick(), so a drag is tracked in the same way when there is no stick to show.
 */
#include "core/input/JoystickController.h"

#include "core/app/MainApp.h"
#include "core/input/JoystickPopupView.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "core/tools/InternalTools.h"
#include "engine/base/Errors.h"
#include "engine/base/Math.h"
#include "engine/input/Input.h"

namespace Managers::Controller {

namespace {
// A squared length below this counts as the zero vector (no base placed yet).
constexpr float ZeroSqrMagnitude = 1e-10f;
} // namespace

JoystickController::JoystickController()
    : _frame(&General::MainApp::UpdateEvent, {this, &JoystickController::FrameHandler}) {}

JoystickController::~JoystickController() = default;

void JoystickController::Init() {
    auto gameData = GameClient::Get<Interfaces::IGameDataManager>().GetDataScriptable<Data::GameData>();
    // Throwing here leaves a first Init with IsInit() false and the frame handler not started.
    if (!gameData) throw engine::NullReferenceException("[JoystickController] The GameData asset is missing");
    _joystickData = gameData->joystickData();
    _joystick = GameClient::Get<Interfaces::IUIManager>().GetPopup<UIElements::Popup::JoystickPopupView>();
    _frame.Set(true);
    _isInit = true;
}

void JoystickController::ResetAll() { _frame.Set(false); }

UIElements::Popup::JoystickPopupView* JoystickController::Joystick() const {
    if (GameClient::Get<Interfaces::IGameplayManager>().CurrentState() != Enumerators::AppState::InGameSquare)
        return nullptr;
    return _joystick;
}

void JoystickController::GetJoystickDirectionAndMagnitude(glm::vec3& direction, float& magnitude) const {
    direction = _joystickDirection;
    // With a sensitivity of 0.5 and a maximum of 30, a drag of 40 gives 20, and a drag of 80 gives
    // 40, capped to 30.
    const float length = engine::math::Distance(_touchCurrentPos, _touchStartPos) * _joystickData.JoystickSensitivity;
    magnitude = length < _joystickData.JoystickMaxMagnitude ? length : _joystickData.JoystickMaxMagnitude;
}

void JoystickController::FrameHandler() {
    if (engine::Input::touchCount() > 0 && !Tools::InternalTools::IsPointerOverUIObject()) {
        // Comes before the phase is looked at, so a resting finger keeps the stick shown too; on
        // Ended, EndDrag hides it again.
        if (auto* stick = Joystick()) stick->Show();
        const engine::Touch touch = engine::Input::GetTouch(0);
        const glm::vec3 pointer = engine::Input::pointerPosition();
        switch (touch.phase) {
        case engine::TouchPhase::Ended:
            EndDrag();
            return;
        case engine::TouchPhase::Began:
            _isTouch = true;
            // A fresh drag: no direction and no length until the finger moves.
            _touchStartPos = pointer;
            _touchCurrentPos = pointer;
            _joystickDirection = glm::vec3(0.0f);
            // Raised after the fields are set, so listeners already read the new drag.
            BeganTouch.Invoke();
            if (auto* stick = Joystick()) stick->SetPosStick(_touchStartPos);
            return;
        case engine::TouchPhase::Moved: {
            // The base is still at the origin if no Began was handled before, for example when the
            // first touch went down over the UI.
            if (engine::math::SqrMagnitude(_touchStartPos) < ZeroSqrMagnitude) _touchStartPos = pointer;
            _touchCurrentPos = pointer;
            const glm::vec3 dir = engine::math::Normalize(_touchCurrentPos - _touchStartPos);
            float distance = engine::math::Distance(_touchCurrentPos, _touchStartPos);
            // With a limit of 100, a base at x = 0 and the finger at x = 150, the base moves by 50
            // to x = 50 and the distance becomes 100. The base moves along dir, so dir stays
            // valid.
            if (distance > _joystickData.MaxDistansStick) {
                _touchStartPos += dir * (distance - _joystickData.MaxDistansStick);
                if (auto* stick = Joystick()) stick->SetPosStick(_touchStartPos);
                distance = _joystickData.MaxDistansStick;
            }
            // Below this threshold the knob stays where it was, but the direction is still
            // updated.
            if (distance >= _joystickData.BeginningMoveSmallStick)
                if (auto* stick = Joystick()) stick->MoveStick(dir * distance);
            _joystickDirection = glm::vec3(dir.x, 0.0f, dir.y);
            return;
        }
        default:
            return;
        }
    }
    // The test keeps EndTouch from being raised again on every idle frame.
    if (_isTouch) EndDrag();
}

// Listeners of EndTouch see IsTouch() false but can still read the drag's last direction, which is
// zeroed after them.
void JoystickController::EndDrag() {
    _isTouch = false;
    EndTouch.Invoke();
    if (auto* stick = Joystick()) stick->Hide();
    _joystickDirection = glm::vec3(0.0f);
}

} // namespace Managers::Controller
