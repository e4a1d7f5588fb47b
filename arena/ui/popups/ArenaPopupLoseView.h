#pragma once
// ArenaPopupLoseView ("ArenaPopupLose"): the popup that ends a lost duel. Show slides the
// panel in (0.25 s, 0.125 s, then a 0.125 s shake) and only then arms Yes, which acts once:
// its first press removes its listener and asks the gameplay manager to switch to the
// square. Hide deactivates the popup and removes Yes's listeners (and kills a slide still
// running). Show(callback) ignores the callback.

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

namespace UIElements::Popup {

class ArenaPopupLoseView final : public engine::Component, public Managers::Interfaces::IUIPopup {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::ArenaPopupLose};

    // The fields a template sets.
    struct Fields {
        SlidePoints pointAniamtion;
        engine::Ref<engine::Button> buttonYes;
        engine::Ref<engine::Transform> media; // the panel that slides
    };

    ArenaPopupLoseView() = default;
    explicit ArenaPopupLoseView(Fields fields) : _fields(std::move(fields)) {}

    bool IsActive() const override { return gameObject().activeSelf(); }
    void Show() override;
    void Show(std::function<void()> callback) override;
    void Hide() override;
    void Reset() override;

    const Fields& Parts() const noexcept { return _fields; }
    const engine::tween::Sequence& Slide() const noexcept { return _slide; }

private:
    Fields _fields;
    engine::tween::Sequence _slide;
};

// Arms `yes` of the win or lose popup: its first press removes every listener of the button
// and then asks the gameplay manager to switch to the square, so a second tap does nothing.
void ArmReturnToSquare(engine::Button& yes);

} // namespace UIElements::Popup
