#pragma once
// UpdateAmmunitionPopupView ("UpdateAmmunitionPopup"): announces a newly equipped sword or
// shield with its power, its model and the picture of its goods type. Show slides the panel
// from its start point through an overshoot to its rest (0.25 s, then 1/6 s); only then does
// the OK button close it. Hide clears the models and the OK listeners (and stops a slide
// that is still running, so a popup hidden mid-slide never arms its button while hidden).
// Show(callback) ignores the callback.

#include <array>
#include <functional>

#include "common/Enumerators.h"
#include "core/appearance/ModelSelection.h"
#include "core/presenters/PrefabInfo.h"
#include "core/roles/IUIElement.h"
#include "data/assets/EquipmentCharacteristicsData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace UIElements::Popup {

class UpdateAmmunitionPopupView final : public engine::Component, public Managers::Interfaces::IUIPopup {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::UpdateAmmunitionPopup};
    static constexpr float FirstMoveTime = 0.25f;
    static constexpr float SecondMoveTime = 1.0f / 6.0f;

    struct Fields {
        std::array<engine::Ref<engine::Transform>, 3> pointAniamtion; // start, overshoot, rest
        engine::Ref<engine::Transform> media;                         // the panel that slides
        engine::Ref<engine::Button> buttonOk;
        engine::Ref<General::ModelSelection> sword;   // by model id
        engine::Ref<General::ModelSelection> shield;  // by model id
        engine::Ref<General::ModelSelection> message; // by goods type: -4 sword, -5 shield
        engine::Ref<engine::Text> textMessageUpdate;
        engine::Ref<engine::Text> textPower;
    };

    UpdateAmmunitionPopupView() = default;
    explicit UpdateAmmunitionPopupView(Fields fields) : _fields(std::move(fields)) {}

    bool IsActive() const override { return gameObject().activeSelf(); }
    void Show() override;
    void Show(std::function<void()> callback) override;
    void Hide() override;
    // Hides every sword and shield model and removes the OK listeners.
    void Reset() override;

    // "New Sword" / "New Shield", the power, the goods picture and the model of `data`.
    void SetUpgrade(Enumerators::ReceptacleObjectType typeAmmunition, const Data::EquipmentCharacteristics& data);

    const Fields& Parts() const noexcept { return _fields; }
    const engine::tween::Sequence& Slide() const noexcept { return _slide; }

private:
    void OnOk();

    Fields _fields;
    engine::tween::Sequence _slide;
};

} // namespace UIElements::Popup
