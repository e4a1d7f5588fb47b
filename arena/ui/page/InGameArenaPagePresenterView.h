#pragma once
// The arena page ("InGameArenaPage"): the heads-up display of a duel. Four action buttons
// (ArenaTouchAction), each with a cooldown timer whose radial image fills from empty to full
// while the button is busy; the player fighter's health and protection bars; a full-screen
// red damage screen; and a display group (ImageAlpha) that fades in when the fight begins.
//
// Init (run while the presenter is built): the page's rect transform, the BattleData asset
// (its cooldowns; a NullReferenceException when the data manager has none), the damage
// screen's designed alpha (then a fade to 0 over 0 s), every timer reset and its object
// deactivated, both bars full, the display group hidden at once.
//
// Fill amounts the page sets are clamped to [0, 1]; NaN shows as 0.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "arena/ui/page/ArenaTouchAction.h"
#include "common/Enumerators.h"
#include "core/presenters/PrefabInfo.h"
#include "core/presenters/PresenterView.h"
#include "core/ui/ImageAlpha.h"
#include "core/ui/Timer.h"
#include "engine/base/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Data {
class BattleData;
}

namespace General {
class MarkerFighterItem;
}

namespace UIElements::Page {

class InGameArenaPagePresenter;

class InGameArenaPagePresenterView final
    : public General::SimpleUIPresenterView<InGameArenaPagePresenter, InGameArenaPagePresenterView> {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::InGameArenaPage};

    // The cooldown timer of one action; look-ups take the first record of a type.
    struct TimerType {
        Enumerators::ClickArenaState type = Enumerators::ClickArenaState::Attack;
        engine::Ref<General::Timer> timer;
    };

    struct Fields {
        engine::Ref<ArenaTouchAction> arenaTouchAction;
        engine::Ref<engine::Image> hpBar;
        engine::Ref<engine::Image> protectionBar;
        std::vector<TimerType> timers;
        engine::Ref<engine::Image> damageScreen;
        engine::Ref<General::ImageAlpha> imageAlpha;
    };

    InGameArenaPagePresenterView() = default;
    explicit InGameArenaPagePresenterView(Fields fields);
    ~InGameArenaPagePresenterView() override;

    void Init() override;
    // Both bars to 1.
    void Show();

    // SetActive of the first timer of the action (shows and resumes, or hides and pauses
    // it); nothing when the action has no timer.
    void SetActiveTimer(Enumerators::ClickArenaState type, bool isActive);
    // Starts the action's cooldown: activates the timer's object and runs the timer reversed
    // for the action's cooldown of BattleData; at its end the timer's object is deactivated
    // and `callback` runs. Without a timer for the action: the error "[InGameArenaPagePresenterView]
    // [ActivationTimer]: there is no such timer" and `callback` at once.
    void ActivationTimer(engine::InlineFunction<void()> callback, Enumerators::ClickArenaState type);
    // Kills the tweens of each listed marker's transform, returns it to its pool, then
    // empties the list.
    void ClearAllMarker();

    void SetHP(float hpBar);
    void SetProtection(float hpBar);
    // The fade of the damage screen's alpha to its designed value / to 0 over `duration`.
    engine::tween::Tween ShowDamageScreen(float duration);
    engine::tween::Tween HideDamageScreen(float duration);

    // The cooldown of the action, in seconds, from BattleData (0 for a value outside
    // ClickArenaState: the timer then uses its own length).
    float Cooldown(Enumerators::ClickArenaState type) const;

    // The first timer of the action, or nullptr.
    General::Timer* GetTimer(Enumerators::ClickArenaState type) const;

    General::ImageAlpha* imageAlpha() const noexcept { return _imageAlpha.Get(); }
    ArenaTouchAction* TouchActions() const noexcept { return _arenaTouchAction.Get(); }
    engine::Image* HPBar() const noexcept { return _HPBar.Get(); }
    engine::Image* ProtectionBar() const noexcept { return _protectionBar.Get(); }
    engine::Image* DamageScreen() const noexcept { return _damageScreen.Get(); }
    const std::vector<TimerType>& Timers() const noexcept { return _timers; }
    // The damage screen's alpha as designed (taken at Init).
    float ColorAlpha() const noexcept { return _colorAlpha; }
    // The fighter markers on the page; the game adds none.
    std::vector<std::shared_ptr<General::MarkerFighterItem>>& MarkerFighter() noexcept { return _markerFighter; }

private:
    engine::tween::Tween FadeDamageScreen(float alpha, float duration);

    engine::Ref<ArenaTouchAction> _arenaTouchAction;
    engine::Ref<engine::Image> _HPBar;
    engine::Ref<engine::Image> _protectionBar;
    std::vector<TimerType> _timers;
    engine::Ref<engine::Image> _damageScreen;
    engine::Ref<General::ImageAlpha> _imageAlpha;
    float _colorAlpha = 0.0f;
    std::shared_ptr<Data::BattleData> _battleData;
    std::vector<std::shared_ptr<General::MarkerFighterItem>> _markerFighter;
};

} // namespace UIElements::Page
