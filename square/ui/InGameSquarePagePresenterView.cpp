/*
 * Writes the page's numbers into its labels and moves the characteristics panel. Values reach the
 * labels as decimal strings, and each characteristic also keeps its last value, against which the
 * next rise is measured. Both slides go through one helper that tweens the panel's anchored X.
 */
#include "square/ui/InGameSquarePagePresenterView.h"

#include <cstdint>
#include <string>

#include "core/roles/PlayerRoles.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/InternalTools.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "square/ui/InGameSquarePagePresenter.h"

namespace UIElements::Page {

void InGameSquarePagePresenterView::Feature::ShowDifference(int characteristic) {
    // Widened to 64 bits because the difference of two ints can overflow: 2147483647 against a
    // current of -1 gives 2147483648. With 10 shown, 13 gives the badge "+3", while 10 or 7
    // returns here and leaves the badge untouched.
    const std::int64_t difference = static_cast<std::int64_t>(characteristic) - current;
    if (difference <= 0) return;
    engine::Text& badge = *added;
    badge.gameObject().SetActive(true);
    if (General::BounceUIElements* bounce = _bounce.Get()) bounce->Bounce();
    badge.SetText("+" + std::to_string(difference));
    // Not kept: a later rise never postpones the hide of an earlier one.
    engine::Ref<engine::Text> label = added;
    Tools::InternalTools::ActionDelayed(
        [label] {
            // The label is looked up again after the delay, as it may be gone by then. The
            // callback holds the label and not the Feature, so it does not depend on the Feature's
            // lifetime.
            if (engine::Text* text = label.Get()) text->gameObject().SetActive(false);
        },
        BadgeTime);
}

void InGameSquarePagePresenterView::Feature::SetCharacteristic(int characteristic) {
    current = characteristic;
    counter->SetText(std::to_string(characteristic));
}

InGameSquarePagePresenterView::InGameSquarePagePresenterView(Fields fields)
    : _counterCoin(std::move(fields.counterCoin)), _counterLevel(std::move(fields.counterLevel)),
      _counterHealth(std::move(fields.counterHealth)), _counterAttack(std::move(fields.counterAttack)),
      _counterDefense(std::move(fields.counterDefense)), _characteristics(std::move(fields.characteristics)) {}

void InGameSquarePagePresenterView::UpdateCoinCounter(int coin) { _counterCoin->SetText(std::to_string(coin)); }

void InGameSquarePagePresenterView::UpdateLevelCounter(int level) { _counterLevel->SetText(std::to_string(level)); }

void InGameSquarePagePresenterView::UpdateCharacteristics(int health, int attack, int defense, bool showDifference) {
    // The badges must come before the values are stored: for health going from 10 to 15 the badge
    // reads "+5", but after SetCharacteristic the difference would be 0 and no badge would show.
    // As the stored values start at 0, a first call with the flag set shows the whole value as a
    // rise.
    if (showDifference) {
        _counterHealth.ShowDifference(health);
        _counterAttack.ShowDifference(attack);
        _counterDefense.ShowDifference(defense);
    }
    _counterHealth.SetCharacteristic(health);
    _counterAttack.SetCharacteristic(attack);
    _counterDefense.SetCharacteristic(defense);
}

void InGameSquarePagePresenterView::SlideCharacteristics(float anchoredX, float duration) {
    engine::RectTransform& panel = *_characteristics;
    // A running slide stops where it stands; the new one starts from there.
    engine::tween::Kill(panel);
    // Y is read afresh at each step, so the slide changes X alone.
    engine::tween::To<float>(
        &panel, [&panel] { return panel.anchoredPosition().x; },
        [&panel](const float& x) {
            panel.SetAnchoredPosition({x, panel.anchoredPosition().y});
        },
        anchoredX, duration);
}

void InGameSquarePagePresenterView::HideCharacteristics() {
    // The width is read when the slide starts: a panel 300 wide goes to X -300.
    SlideCharacteristics(-_characteristics->rect().width, SlideOutTime);
}

void InGameSquarePagePresenterView::ShowCharacteristics() { SlideCharacteristics(0.0f, SlideInTime); }

void InGameSquarePagePresenterView::AddCoin() {
    Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
        .Controller<Managers::Interfaces::IPlayerCoins>()
        .AddCoin(100);
}

} // namespace UIElements::Page
