#pragma once
// ArenaTouchAction: the arena page's four action buttons, one per ClickArenaState.

#include "arena/ui/page/TouchAction.h"
#include "common/Enumerators.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace UIElements::Page {

class ArenaTouchAction final : public engine::Component {
public:
    struct Fields {
        engine::Ref<TouchAction> protection;
        engine::Ref<TouchAction> attack;
        engine::Ref<TouchAction> dodgeRight;
        engine::Ref<TouchAction> dodgeLeft;
    };

    ArenaTouchAction() = default;
    explicit ArenaTouchAction(Fields fields)
        : _protection(fields.protection), _attack(fields.attack), _dodgeRight(fields.dodgeRight),
          _dodgeLeft(fields.dodgeLeft) {}

    TouchAction* Protection() const noexcept { return _protection.Get(); }
    TouchAction* Attack() const noexcept { return _attack.Get(); }
    TouchAction* DodgeLeft() const noexcept { return _dodgeLeft.Get(); }
    TouchAction* DodgeRight() const noexcept { return _dodgeRight.Get(); }

    // The button of the action; nullptr for a value outside ClickArenaState or a missing
    // button.
    TouchAction* Get(Enumerators::ClickArenaState clickArenaState) const noexcept;

    // SetClickTracking of protection, attack, dodge right and dodge left, in that order.
    void SetActivePressedAll(bool isActive);
    // SetClickTracking of the one button of the action; any other value does nothing.
    void SetActivePressed(Enumerators::ClickArenaState clickArenaState, bool isActive);

private:
    engine::Ref<TouchAction> _protection;
    engine::Ref<TouchAction> _attack;
    engine::Ref<TouchAction> _dodgeRight;
    engine::Ref<TouchAction> _dodgeLeft;
};

} // namespace UIElements::Page
