/*
 * Looks up the button for an action and switches whether one button or all four take touches,
 * passing over a button that is not set so a partly filled page still works.
 */
#include "arena/ui/page/ArenaTouchAction.h"

namespace UIElements::Page {

using Enumerators::ClickArenaState;

TouchAction* ArenaTouchAction::Get(ClickArenaState clickArenaState) const noexcept {
    switch (clickArenaState) {
    case ClickArenaState::Attack:
        return _attack.Get();
    case ClickArenaState::Protection:
        return _protection.Get();
    case ClickArenaState::DodgeRight:
        return _dodgeRight.Get();
    case ClickArenaState::DodgeLeft:
        return _dodgeLeft.Get();
    }
    return nullptr;
}

void ArenaTouchAction::SetActivePressedAll(bool isActive) {
    // The list holds the addresses of the four fields, so the loop reads the members themselves
    // and copies no Ref.
    for (const engine::Ref<TouchAction>* button : {&_protection, &_attack, &_dodgeRight, &_dodgeLeft})
        if (TouchAction* action = button->Get()) action->SetClickTracking(isActive);
}

void ArenaTouchAction::SetActivePressed(ClickArenaState clickArenaState, bool isActive) {
    if (TouchAction* action = Get(clickArenaState)) action->SetClickTracking(isActive);
}

} // namespace UIElements::Page
