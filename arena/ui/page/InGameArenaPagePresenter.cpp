/*
 * Ties presses on the four action buttons to their cooldowns and passes display changes on to the
 * view. The constructor subscribes one starter per button; a press then runs DisablePress, which
 * sets the button's OffClick and gives the view a callback that clears it when the cooldown ends.
 * Touchability is a separate switch: a button raises its events only while its images catch
 * touches and OffClick is false, so changing one leaves the other as it was.
 */
#include "arena/ui/page/InGameArenaPagePresenter.h"

#include "engine/base/Errors.h"

namespace UIElements::Page {

using Enumerators::ClickArenaState;

namespace {

// The cooldown starters in subscription order, each with its button's action.
struct Starter {
    ClickArenaState state;
    void (InGameArenaPagePresenter::*handler)();
};

} // namespace

InGameArenaPagePresenter::InGameArenaPagePresenter(InGameArenaPagePresenterView& view) : SimpleUIPresenter(view) {
    ForEachStarter(true);
    SetActionClicks(true);
}

InGameArenaPagePresenter::~InGameArenaPagePresenter() {
    // Leave no starter pointing at a presenter that is gone.
    if (ViewRef()) ForEachStarter(false);
}

void InGameArenaPagePresenter::ForEachStarter(bool subscribe) {
    // Adding and removing both read this table, so each removal names the same handler that was
    // added for that button.
    static constexpr Starter starters[] = {
        {ClickArenaState::Attack, &InGameArenaPagePresenter::DisablePressAttack},
        {ClickArenaState::Protection, &InGameArenaPagePresenter::DisablePressProtection},
        {ClickArenaState::DodgeRight, &InGameArenaPagePresenter::DisablePressDodgeRight},
        {ClickArenaState::DodgeLeft, &InGameArenaPagePresenter::DisablePressDodgeLeft},
    };
    ArenaTouchAction* buttons = View().TouchActions();
    if (buttons == nullptr) return;
    for (const Starter& starter : starters) {
        TouchAction* button = buttons->Get(starter.state);
        if (button == nullptr) continue;
        if (subscribe)
            button->onPointerDown.Add(this, starter.handler);
        else
            button->onPointerDown.Remove(this, starter.handler);
    }
}

TouchAction& InGameArenaPagePresenter::GetTouchAction(ClickArenaState type) {
    // Checked before the look-up because Get returns nullptr both for an undefined action and for
    // an unset button; the two cases get different exceptions.
    if (!Enumerators::IsDefined(type)) throw engine::ArgumentOutOfRangeException("type");
    ArenaTouchAction* buttons = View().TouchActions();
    TouchAction* button = buttons ? buttons->Get(type) : nullptr;
    if (button == nullptr)
        throw engine::MissingReferenceException("The arena page has no button for " + Enumerators::ToString(type));
    return *button;
}

void InGameArenaPagePresenter::SetActionClicks(bool isAction) {
    if (ArenaTouchAction* buttons = View().TouchActions()) buttons->SetActivePressedAll(isAction);
}

void InGameArenaPagePresenter::SetActionBottom(ClickArenaState clickArenaState, bool isActive) {
    if (ArenaTouchAction* buttons = View().TouchActions()) buttons->SetActivePressed(clickArenaState, isActive);
    // The timer is switched together with the touches. Pausing a running cooldown also holds back
    // its callback, so the button stays busy until the timer resumes and ends.
    View().SetActiveTimer(clickArenaState, isActive);
}

void InGameArenaPagePresenter::SetHP(float hpBar) { View().SetHP(hpBar); }

void InGameArenaPagePresenter::SetProtection(float hpBar) { View().SetProtection(hpBar); }

engine::tween::Tween InGameArenaPagePresenter::ShowDamageScreen(float duration) {
    return View().ShowDamageScreen(duration);
}

engine::tween::Tween InGameArenaPagePresenter::HideDamageScreen(float duration) {
    return View().HideDamageScreen(duration);
}

void InGameArenaPagePresenter::SetActiveDisplay(bool isActive) {
    General::ImageAlpha* group = View().imageAlpha();
    if (group == nullptr) return;
    if (isActive)
        group->Show(false);
    else
        group->Hide(false);
}

void InGameArenaPagePresenter::SetActiveDisplayFast(bool isActive) {
    General::ImageAlpha* group = View().imageAlpha();
    if (group == nullptr) return;
    if (isActive)
        group->Show(true);
    else
        group->Hide(true);
}

void InGameArenaPagePresenter::ClearAllMarker() { View().ClearAllMarker(); }

void InGameArenaPagePresenter::Show() {
    SetActive(true);
    View().Show();
}

void InGameArenaPagePresenter::Hide() {
    SetActive(false);
    Reset();
}

void InGameArenaPagePresenter::Reset() {
    HideDamageScreen(0.0f);
    SetActionClicks(true);
    // SetActionClicks restores touches but no timers, so the protection timer, which
    // SetActionBottom may have switched off, is turned back on here.
    View().SetActiveTimer(ClickArenaState::Protection, true);
    SetActiveDisplayFast(true);
}

void InGameArenaPagePresenter::DisablePressAttack() { DisablePress(ClickArenaState::Attack); }
void InGameArenaPagePresenter::DisablePressProtection() { DisablePress(ClickArenaState::Protection); }
void InGameArenaPagePresenter::DisablePressDodgeRight() { DisablePress(ClickArenaState::DodgeRight); }
void InGameArenaPagePresenter::DisablePressDodgeLeft() { DisablePress(ClickArenaState::DodgeLeft); }

void InGameArenaPagePresenter::DisablePress(ClickArenaState state) {
    TouchAction& button = GetTouchAction(state);
    // A second call during a cooldown must not start the timer again, which would lengthen the
    // wait.
    if (button.OffClick) return;
    // Set before ActivationTimer, since without a timer the view runs the callback at once. Set
    // afterwards, the flag would stay true with nothing left to clear it.
    button.OffClick = true;
    View().ActivationTimer(
        [self = engine::Ref<TouchAction>(&button)] {
            // The button may be gone by the time the cooldown ends, so it is looked up again
            // through the Ref.
            if (TouchAction* freed = self.Get()) freed->OffClick = false;
        },
        state);
}

} // namespace UIElements::Page
