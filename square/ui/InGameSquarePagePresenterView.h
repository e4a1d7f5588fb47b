#pragma once
// The square page ("InGameSquarePage"): the coin counter, the fame level and the panel of
// the player's health, attack and defense, which slides in from the left edge (anchored X 0)
// and out to minus its own width. Each characteristic counter shows a short-lived "+" badge
// and bounces when its value grows.

#include <cstdint>
#include <utility>

#include "core/presenters/PrefabInfo.h"
#include "core/presenters/PresenterView.h"
#include "core/ui/BounceUIElements.h"
#include "engine/base/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UIElements::Page {

class InGameSquarePagePresenter;

class InGameSquarePagePresenterView final
    : public General::SimpleUIPresenterView<InGameSquarePagePresenter, InGameSquarePagePresenterView> {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::InGameSquarePage};
    static constexpr float SlideOutTime = 0.6f;
    static constexpr float SlideInTime = 0.7f;
    static constexpr float BadgeTime = 1.0f;

    // One characteristic: its value, its badge and the badge's bounce.
    class Feature {
    public:
        Feature() = default;
        Feature(engine::Ref<engine::Text> counterLabel, engine::Ref<engine::Text> addedLabel,
                engine::Ref<General::BounceUIElements> bounce)
            : counter(std::move(counterLabel)), added(std::move(addedLabel)), _bounce(std::move(bounce)) {}

        // When `characteristic` is above the value shown: shows the badge "+" and the rise,
        // bounces it and hides it 1 s later (that hide is never cancelled).
        void ShowDifference(int characteristic);
        // The value shown.
        void SetCharacteristic(int characteristic);

        int Current() const noexcept { return current; }

        engine::Ref<engine::Text> counter;
        engine::Ref<engine::Text> added;

    private:
        engine::Ref<General::BounceUIElements> _bounce;
        int current = 0;
    };

    struct Fields {
        engine::Ref<engine::Text> counterCoin;
        engine::Ref<engine::Text> counterLevel;
        Feature counterHealth;
        Feature counterAttack;
        Feature counterDefense;
        engine::Ref<engine::RectTransform> characteristics;
    };

    InGameSquarePagePresenterView() = default;
    explicit InGameSquarePagePresenterView(Fields fields);

    void UpdateCoinCounter(int coin);
    void UpdateLevelCounter(int level);
    // With `showDifference` the badges of the three first (against the values shown before),
    // then the new values.
    void UpdateCharacteristics(int health, int attack, int defense, bool showDifference);
    // Slides the panel out (to minus its width, 0.6 s) / in (to 0, 0.7 s), each from where a
    // running slide left it.
    void HideCharacteristics();
    void ShowCharacteristics();
    // Gives the player 100 coins (for a control of the page; nothing in the game calls it).
    void AddCoin();

    const engine::Text& CounterCoin() const { return *_counterCoin; }
    const engine::Text& CounterLevel() const { return *_counterLevel; }
    const Feature& CounterHealth() const noexcept { return _counterHealth; }
    const Feature& CounterAttack() const noexcept { return _counterAttack; }
    const Feature& CounterDefense() const noexcept { return _counterDefense; }
    engine::RectTransform& Characteristics() const { return *_characteristics; }

private:
    void SlideCharacteristics(float anchoredX, float duration);

    engine::Ref<engine::Text> _counterCoin;
    engine::Ref<engine::Text> _counterLevel;
    Feature _counterHealth;
    Feature _counterAttack;
    Feature _counterDefense;
    engine::Ref<engine::RectTransform> _characteristics;
};

} // namespace UIElements::Page
