/*
 * Slides one panel between two points with a single tween, and changes the popup's state only when
 * a move arrives. Show and Hide both go through MoveTo, which replaces the running move, so the
 * last call decides where the panel ends up. Missing references surface as exceptions when a move
 * or reset needs them.
 */
#include "arena/ui/popups/ScreenArenaPopupView.h"

#include <string>

#include "core/app/MainApp.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"

namespace UIElements::Popup {

namespace {
constexpr std::size_t ClosedPoint = 0;
constexpr std::size_t OpenPoint = 1;
} // namespace

// Used as a tween duration despite its name, so a larger value means a slower curtain.
float ScreenArenaPopupView::FoldingScreenSpeed() {
    General::MainApp* app = General::MainApp::Instance();
    if (app == nullptr) throw engine::NullReferenceException("There is no MainApp");
    return app->FoldingScreenSpeed();
}

engine::Transform& ScreenArenaPopupView::Point(std::size_t index) const {
    // Covers both a list that is too short and an unset entry.
    if (index >= _fields.points.size() || !_fields.points[index])
        throw engine::NullReferenceException("FoldingScreenArena lacks its point " + std::to_string(index));
    return _fields.points[index]->transform();
}

engine::Transform& ScreenArenaPopupView::Panel() const {
    if (!_fields.foldingScreen) throw engine::NullReferenceException("FoldingScreenArena has no curtain panel");
    return _fields.foldingScreen->transform();
}

void ScreenArenaPopupView::MoveTo(std::size_t index, float duration, engine::tween::Callback arrived) {
    // The move cut off never completes: its effect is lost.
    _movement.Kill();
    _movement = engine::tween::Move(Panel(), Point(index).position(), duration);
    _movement.OnComplete(std::move(arrived));
}

// The empty function selects the other overload, which skips it on arrival.
void ScreenArenaPopupView::Show() { Show(std::function<void()>{}); }

void ScreenArenaPopupView::Show(std::function<void()> callback) {
    gameObject().SetActive(true);
    engine::Ref<ScreenArenaPopupView> self(this);
    MoveTo(ClosedPoint, FoldingScreenSpeed(), [self, callback = std::move(callback)] {
        // The flag is set before the callback runs, so the callback already sees IsActive() true.
        // The callback runs even if the curtain no longer exists.
        if (ScreenArenaPopupView* curtain = self.Get()) curtain->_isActive = true;
        if (callback) callback();
    });
}

void ScreenArenaPopupView::Hide() {
    // The gameplay manager records the state of a switch before it completes: hiding on
    // the way into the arena reveals it slowly.
    const bool intoArena = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().CurrentState() ==
                           Enumerators::AppState::InGameArena;
    engine::Ref<ScreenArenaPopupView> self(this);
    // With a speed value of 0.5, entering the arena opens over 2.0, any other switch over 0.5.
    MoveTo(OpenPoint, FoldingScreenSpeed() * (intoArena ? ArenaOpeningFactor : 1.0f), [self] {
        if (ScreenArenaPopupView* curtain = self.Get()) {
            curtain->gameObject().SetActive(false);
            curtain->_isActive = false;
        }
    });
}

void ScreenArenaPopupView::Reset() {
    // Killed first, or the running move would pull the panel away from the closed point again.
    _movement.Kill();
    Panel().SetPosition(Point(ClosedPoint).position());
}

} // namespace UIElements::Popup
