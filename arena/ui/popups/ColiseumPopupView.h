#pragma once
// ColiseumPopupView ("ColiseumPopup"): invites the player into the arena with the coliseum
// text of the UIData asset. Show slides the panel in (0.25 s, then 1/6 s); only then does Yes
// switch the game to the arena and No close the popup. Hide deactivates it and removes both
// buttons' listeners (and kills a slide still running). Show(callback) ignores the callback.

#include <functional>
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

class ColiseumPopupView final : public engine::Component, public Managers::Interfaces::IUIPopup {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::ColiseumPopup};

    // The fields a template sets.
    struct Fields {
        SlidePoints pointAniamtion;
        engine::Ref<engine::Text> massage;
        engine::Ref<engine::Button> buttonYes;
        engine::Ref<engine::Button> buttonNo;
        engine::Ref<engine::Transform> media; // the panel that slides
    };

    ColiseumPopupView() = default;
    explicit ColiseumPopupView(Fields fields) : _fields(std::move(fields)) {}

    bool IsActive() const override { return gameObject().activeSelf(); }
    void Show() override;
    void Show(std::function<void()> callback) override;
    void Hide() override;
    void Reset() override;

    const Fields& Parts() const noexcept { return _fields; }
    const engine::tween::Sequence& Slide() const noexcept { return _slide; }

private:
    void OnYes();
    void OnNo();

    Fields _fields;
    engine::tween::Sequence _slide;
};

} // namespace UIElements::Popup
