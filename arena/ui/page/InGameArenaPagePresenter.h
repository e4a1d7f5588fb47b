#pragma once
// InGameArenaPagePresenter: the arena page's presenter. Made once at start-up; at its
// construction it subscribes its cooldown starters to the four buttons' press events
// (attack, protection, dodge right, dodge left: before any other subscriber) and makes the
// buttons touchable. A press on a free button marks it busy and starts its cooldown; the
// button is free again one late frame after the cooldown has run out.
//
// The battle controller switches the buttons (SetActionClicks) and the display group
// (SetActiveDisplay / SetActiveDisplayFast) and clears the markers; the player fighter
// subscribes its actions to the buttons (GetTouchAction(type).onPointerDown), sets the bars
// and the damage screen and loses the protection button (SetActionBottom(Protection, false)).

#include "arena/ui/page/InGameArenaPagePresenterView.h"
#include "arena/ui/page/TouchAction.h"
#include "common/Enumerators.h"
#include "core/presenters/PresenterView.h"
#include "core/roles/GameplayRoles.h"
#include "engine/tween/Tween.h"

namespace UIElements::Page {

class InGameArenaPagePresenter final
    : public General::SimpleUIPresenter<InGameArenaPagePresenter, InGameArenaPagePresenterView>,
      public Managers::Interfaces::IArenaPage {
public:
    explicit InGameArenaPagePresenter(InGameArenaPagePresenterView& view);
    ~InGameArenaPagePresenter() override;

    // The button of the action; a value outside ClickArenaState is an
    // ArgumentOutOfRangeException "type", a button missing from the page a
    // MissingReferenceException.
    TouchAction& GetTouchAction(Enumerators::ClickArenaState type);
    // All four buttons touchable or not (busy flags and running cooldowns stay).
    void SetActionClicks(bool isAction);
    // One button touchable or not, and its timer shown and resumed or hidden and paused.
    void SetActionBottom(Enumerators::ClickArenaState clickArenaState, bool isActive);
    // The bars' fill amounts, clamped to [0, 1] (NaN shows as 0).
    void SetHP(float hpBar);
    void SetProtection(float hpBar);
    engine::tween::Tween ShowDamageScreen(float duration);
    engine::tween::Tween HideDamageScreen(float duration);
    // The display group: with its fade / at once.
    void SetActiveDisplay(bool isActive);
    void SetActiveDisplayFast(bool isActive);
    void ClearAllMarker();

    // IUIElement. Show: the page on, both bars full. Hide: the page off, then Reset.
    // Reset: the damage screen to 0 (over 0 s), all buttons touchable, the protection timer
    // shown and resumed, the display group shown at once.
    void Show() override;
    void Hide() override;
    void Reset() override;

private:
    void DisablePressAttack();
    void DisablePressProtection();
    void DisablePressDodgeRight();
    void DisablePressDodgeLeft();
    void DisablePress(Enumerators::ClickArenaState state);
    // Subscribes (or removes) the four starters, attack first.
    void ForEachStarter(bool subscribe);
};

} // namespace UIElements::Page
