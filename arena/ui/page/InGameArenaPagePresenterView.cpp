/*
 * Holds the page's widgets and carries out what the presenter asks: bar fills, damage screen
 * fades, cooldown timers and marker clean-up. Init must run first, because it loads the cooldown
 * data and records the damage screen's alpha that later fades return to. A cooldown goes from
 * ActivationTimer to the first timer of that action, and at its end back to the caller through the
 * callback. Widgets that are not set are passed over, whereas missing battle data stops Init with
 * an exception.
 */
#include "arena/ui/page/InGameArenaPagePresenterView.h"

#include <cmath>

#include "arena/markers/MarkerFighterItem.h"
#include "arena/ui/page/InGameArenaPagePresenter.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "data/assets/BattleData.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/scene/GameObject.h"

namespace UIElements::Page {

using Enumerators::ClickArenaState;

namespace {

// A fill amount the bars can show: [0, 1], NaN as 0.
float ClampFill(float value) {
    // Written as a negated test because comparisons with NaN are false, so NaN lands here too. For
    // example, -0.2 gives 0, 0.4 stays 0.4 and 1.3 gives 1.
    if (!(value > 0.0f)) return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

void SetFill(const engine::Ref<engine::Image>& bar, float value) {
    if (engine::Image* image = bar.Get()) image->SetFillAmount(ClampFill(value));
}

} // namespace

InGameArenaPagePresenterView::InGameArenaPagePresenterView(Fields fields)
    : _arenaTouchAction(fields.arenaTouchAction), _HPBar(fields.hpBar), _protectionBar(fields.protectionBar),
      _timers(std::move(fields.timers)), _damageScreen(fields.damageScreen), _imageAlpha(fields.imageAlpha) {}

InGameArenaPagePresenterView::~InGameArenaPagePresenterView() = default;

void InGameArenaPagePresenterView::Init() {
    SimpleUIPresenterView::Init();
    _battleData =
        Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().GetDataScriptable<Data::BattleData>();
    if (!_battleData)
        throw engine::NullReferenceException("The " + engine::FullTypeName<Data::BattleData>() + " asset is missing");
    // Read before the fade to 0 below; read afterwards, it could record 0 and ShowDamageScreen
    // would then have nothing to fade up to.
    if (engine::Image* screen = _damageScreen.Get()) _colorAlpha = screen->alpha();
    HideDamageScreen(0.0f);
    for (const TimerType& timerType : _timers) {
        if (General::Timer* timer = timerType.timer.Get()) {
            timer->ResetTimer();
            timer->gameObject().SetActive(false);
        }
    }
    Show();
    if (General::ImageAlpha* group = _imageAlpha.Get()) group->Hide(true);
}

void InGameArenaPagePresenterView::Show() {
    SetHP(1.0f);
    SetProtection(1.0f);
}

General::Timer* InGameArenaPagePresenterView::GetTimer(ClickArenaState type) const {
    for (const TimerType& timerType : _timers)
        if (timerType.type == type) return timerType.timer.Get();
    return nullptr;
}

void InGameArenaPagePresenterView::SetActiveTimer(ClickArenaState type, bool isActive) {
    if (General::Timer* timer = GetTimer(type)) timer->SetActive(isActive);
}

float InGameArenaPagePresenterView::Cooldown(ClickArenaState type) const {
    if (!_battleData) return 0.0f;
    switch (type) {
    case ClickArenaState::Attack:
        return _battleData->CooldownAttack;
    case ClickArenaState::Protection:
        return _battleData->CooldownProtection;
    // Both dodges take the same duration, but each is timed by the timer listed for its own type.
    case ClickArenaState::DodgeRight:
    case ClickArenaState::DodgeLeft:
        return _battleData->CooldownDodge;
    }
    return 0.0f;
}

void InGameArenaPagePresenterView::ActivationTimer(engine::InlineFunction<void()> callback, ClickArenaState type) {
    General::Timer* timer = GetTimer(type);
    if (timer == nullptr) {
        engine::Debug::LogError("[InGameArenaPagePresenterView] [ActivationTimer]: there is no such timer");
        // Run even without a timer, because the presenter has already marked the button busy and
        // this callback is what frees it.
        if (callback) callback();
        return;
    }
    timer->gameObject().SetActive(true);
    engine::Ref<General::Timer> self(timer);
    timer->StartTimer(
        [self, callback = std::move(callback)] {
            // The timer's object is switched off before the callback runs, so a callback that
            // starts a new cooldown finds its timer activated and not hidden again afterwards.
            if (General::Timer* ended = self.Get()) ended->gameObject().SetActive(false);
            if (callback) callback();
        },
        Cooldown(type), true);
}

void InGameArenaPagePresenterView::ClearAllMarker() {
    for (const auto& marker : _markerFighter) {
        if (!marker || !marker->Exists()) continue;
        // Tweens are ended before the marker goes back to its pool; one still running could go on
        // moving a marker that has since been reused.
        engine::tween::Kill(marker->transform());
        marker->ReturnToPool();
    }
    _markerFighter.clear();
}

void InGameArenaPagePresenterView::SetHP(float hpBar) { SetFill(_HPBar, hpBar); }

void InGameArenaPagePresenterView::SetProtection(float hpBar) { SetFill(_protectionBar, hpBar); }

engine::tween::Tween InGameArenaPagePresenterView::FadeDamageScreen(float alpha, float duration) {
    engine::Image* screen = _damageScreen.Get();
    // Without a damage screen the caller gets an empty tween, so showing and hiding need no check
    // of their own.
    if (screen == nullptr) return {};
    engine::Ref<engine::Image> target(screen);
    return engine::tween::To<float>(
        screen, [target] { return target->alpha(); }, [target](const float& value) { target->SetAlpha(value); }, alpha,
        duration);
}

engine::tween::Tween InGameArenaPagePresenterView::ShowDamageScreen(float duration) {
    return FadeDamageScreen(_colorAlpha, duration);
}

engine::tween::Tween InGameArenaPagePresenterView::HideDamageScreen(float duration) {
    return FadeDamageScreen(0.0f, duration);
}

} // namespace UIElements::Page
