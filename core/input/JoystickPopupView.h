#pragma once
// JoystickPopupView ("Stick"): the stick drawn by the joystick controller, a base placed
// under the finger and a knob placed relative to the base. Positions are screen pixels (the
// popup lies on a root canvas). Neither image catches touches, so the stick never counts as
// UI under the finger. Show(callback) ignores the callback.

#include <functional>
#include <utility>

#include <glm/glm.hpp>

#include "core/presenters/PrefabInfo.h"
#include "core/roles/IUIElement.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace UIElements::Popup {

class JoystickPopupView final : public engine::Component, public Managers::Interfaces::IUIPopup {
public:
    JoystickPopupView() = default;
    JoystickPopupView(engine::Ref<engine::RectTransform> stikTransform,
                      engine::Ref<engine::RectTransform> stikSmallTransform)
        : _stikTransform(std::move(stikTransform)), _stikSmallTransform(std::move(stikSmallTransform)) {}

    bool IsActive() const override;
    void Show() override;
    void Show(std::function<void()> callback) override;
    // Deactivates the popup and centres the knob on the base.
    void Hide() override;
    // Centres the knob on the base.
    void Reset() override;

    // The base's position (screen pixels).
    void SetPosStick(const glm::vec3& pos);
    // The knob's position relative to the base.
    void MoveStick(const glm::vec3& localPos);

    engine::RectTransform* StikTransform() const noexcept { return _stikTransform.Get(); }
    engine::RectTransform* StikSmallTransform() const noexcept { return _stikSmallTransform.Get(); }

private:
    engine::Ref<engine::RectTransform> _stikTransform;
    engine::Ref<engine::RectTransform> _stikSmallTransform;
};

} // namespace UIElements::Popup
