#pragma once
// InteractiveMiniGamePopup: the tap mini game shown while the player works at a workbench
// ("InteractiveMiniGamePopup"). Every accepted tap on the popup raises ClickEvent; the bench
// takes time off its production countdown for each.
//
// - A tap is accepted only while the tap button is at rest: the button shrinks to 0.9 over
//   0.1 s and grows back over 0.1 s, and only then is the next tap accepted (at most one tap
//   per 0.2 s).
// - The hint goes on the 4th accepted tap after each Show: it shrinks to nothing over 0.3 s
//   and later taps leave it alone.
// - The popup covers only part of the screen, so a touch beside it reaches the joystick
//   (touching the joystick is how the player leaves the bench).

#include <functional>

#include "core/roles/IUIElement.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace UIElements::Popup {

class InteractiveMiniGamePopup final : public engine::Component,
                                       public Managers::Interfaces::IUIPopup,
                                       public engine::IPointerClickHandler {
public:
    static constexpr int HintTaps = 3;           // taps after Show before the hint goes
    static constexpr float PressedScale = 0.9f;  // the tap button's scale at the bottom of a tap
    static constexpr float PressHalfTime = 0.1f; // each half of the tap button's shrink and return
    static constexpr float HintShrinkTime = 0.3f;

    // Raised for each accepted tap.
    engine::Event<> ClickEvent;

    InteractiveMiniGamePopup() = default;
    // The fields a template sets: the tap button, the overlay and the hint.
    InteractiveMiniGamePopup(engine::Ref<engine::Transform> bottom, engine::Ref<engine::GameObject> foldingScreen,
                             engine::Ref<engine::Text> message)
        : _bottom(std::move(bottom)), _foldingScreen(std::move(foldingScreen)), _message(std::move(message)) {}

    bool IsActive() const override { return gameObject().activeSelf(); }
    // Hint back at full size with its three taps, the popup shown, taps accepted.
    void Show() override;
    // The same; the callback is ignored.
    void Show(std::function<void()> callback) override;
    // Deactivates the popup, then Reset().
    void Hide() override;
    // Overlay hidden, taps refused, the tap button's motion stopped at full size.
    void Reset() override;
    // Shows the overlay.
    void ActivationFoldingScreen();

    // A tap on the popup (or anything inside it).
    void OnPointerClick(engine::PointerEventData& eventData) override;

    bool IsClick() const noexcept { return _isClick; }

private:
    void StopPress();

    engine::Ref<engine::Transform> _bottom;
    engine::Ref<engine::GameObject> _foldingScreen;
    engine::Ref<engine::Text> _message;
    int _clickMessage = 0;
    bool _isClick = false;
    engine::tween::Sequence _press;
    engine::tween::Tween _hintShrink;
};

} // namespace UIElements::Popup
