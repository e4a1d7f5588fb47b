#pragma once
// CharacteristicsFightersPopupView ("CharacteristicsFightersPopup"): before each duel, the
// attack, defense and health of the player's fighter beside those of the opponent, with the
// opponent's name. Show fills the labels from the player and NPC controllers (each value in
// the shortest general form with a point: 12.5, 40), slides the panel in (0.25 s, then 1/6 s)
// and only then arms OK: Show() with Hide(), Show(callback) with the callback, then Hide().
// Hide deactivates the popup and removes the OK listeners (a slide still running is killed,
// so a popup hidden mid-slide never arms OK while hidden).

#include <functional>
#include <string>
#include <utility>

#include "core/presenters/PrefabInfo.h"
#include "core/roles/IUIElement.h"
#include "core/ui/PopupSlide.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace UIElements::Popup {

class CharacteristicsFightersPopupView final : public engine::Component, public Managers::Interfaces::IUIPopup {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::CharacteristicsFightersPopup};

    // One fighter's three labels.
    struct Characteristics {
        engine::Ref<engine::Text> Health;
        engine::Ref<engine::Text> Defense;
        engine::Ref<engine::Text> Attack;
    };

    // The fields a template sets.
    struct Fields {
        SlidePoints pointAniamtion;
        engine::Ref<engine::Transform> media; // the panel that slides
        engine::Ref<engine::Button> buttonOk;
        engine::Ref<engine::Text> nameNpc;
        Characteristics characteristicsNPC;
        Characteristics characteristicsPlayer;
    };

    CharacteristicsFightersPopupView() = default;
    explicit CharacteristicsFightersPopupView(Fields fields) : _fields(std::move(fields)) {}

    bool IsActive() const override { return gameObject().activeSelf(); }
    void Show() override;
    void Show(std::function<void()> callback) override;
    void Hide() override;
    void Reset() override;

    // A characteristic as the popup writes it: the shortest form that reads back the same
    // value, with a point and without grouping or trailing zeros.
    static std::string FormatValue(float value);

    const Fields& Parts() const noexcept { return _fields; }
    const engine::tween::Sequence& Slide() const noexcept { return _slide; }

private:
    void Fill();

    Fields _fields;
    engine::tween::Sequence _slide;
};

} // namespace UIElements::Popup
