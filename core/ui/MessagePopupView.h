#pragma once
// MessagePopupView: a popup with one message text whose panel slides in when it is shown:
// placed on the first of its three points (off screen), moved to the second (an overshoot)
// over 0.25 s, then to the third (its rest) over 1/6 s. It has no buttons, and Show(callback)
// ignores the callback.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/presenters/PrefabInfo.h"
#include "core/roles/IUIElement.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace UIElements::Popup {

class MessagePopupView final : public engine::Component, public Managers::Interfaces::IUIPopup {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::MessagePopup};
    static constexpr float FirstMoveTime = 0.25f;
    static constexpr float SecondMoveTime = 1.0f / 6.0f;

    MessagePopupView() = default;
    MessagePopupView(std::array<engine::Ref<engine::Transform>, 3> pointAniamtion, engine::Ref<engine::Text> massage,
                     engine::Ref<engine::Transform> media)
        : _pointAniamtion(std::move(pointAniamtion)), _massage(std::move(massage)), _media(std::move(media)) {}

    // Whether the popup's own object is active.
    bool IsActive() const override { return gameObject().activeSelf(); }
    // Activates the popup and starts the slide-in.
    void Show() override;
    void Show(std::function<void()> callback) override;
    // Deactivates the popup.
    void Hide() override { gameObject().SetActive(false); }
    void Reset() override {}

    void SetMassage(const std::string& massage) { _massage->SetText(massage); }
    std::string_view Massage() const { return _massage->text(); }

    // The slide of the last Show (inactive once it has ended).
    const engine::tween::Sequence& Slide() const noexcept { return _slide; }

private:
    std::array<engine::Ref<engine::Transform>, 3> _pointAniamtion;
    engine::Ref<engine::Text> _massage;
    engine::Ref<engine::Transform> _media;
    engine::tween::Sequence _slide;
};

} // namespace UIElements::Popup
