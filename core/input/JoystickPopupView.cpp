/*
 * Shows and hides the stick through its game object's active flag and moves the base and the knob
 * through their transforms.
 */
#include "core/input/JoystickPopupView.h"

#include "engine/scene/GameObject.h"

namespace UIElements::Popup {

bool JoystickPopupView::IsActive() const { return gameObject().activeSelf(); }

void JoystickPopupView::Show() { gameObject().SetActive(true); }

void JoystickPopupView::Show(std::function<void()> /*callback*/) { Show(); }

void JoystickPopupView::Hide() {
    gameObject().SetActive(false);
    // Keeps the next Show from starting with the knob at the last drag's offset.
    Reset();
}

void JoystickPopupView::Reset() { MoveStick(glm::vec3(0.0f)); }

void JoystickPopupView::SetPosStick(const glm::vec3& pos) { _stikTransform->SetPosition(pos); }

void JoystickPopupView::MoveStick(const glm::vec3& localPos) { _stikSmallTransform->SetLocalPosition(localPos); }

} // namespace UIElements::Popup
