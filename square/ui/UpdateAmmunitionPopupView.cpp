/*
 * SetUpgrade fills the labels, the picture and the model, Show runs the slide that ends by arming
 * OK, and a click goes through OnOk to Hide. Hide ends in Reset, so SetUpgrade has to set the
 * model again for the next opening.
 */
#include "square/ui/UpdateAmmunitionPopupView.h"

#include <string>

#include <fmt/format.h>

#include "core/ui/PopupSlide.h"
#include "engine/scene/GameObject.h"

namespace UIElements::Popup {

using Enumerators::ReceptacleObjectType;

void UpdateAmmunitionPopupView::Show() {
    gameObject().SetActive(true);
    // A second item while open starts the slide again from the start point.
    _slide.Kill();
    _slide = SlideIn("UpdateAmmunitionPopup", _fields.media, _fields.pointAniamtion, {FirstMoveTime, SecondMoveTime});
    _slide.OnComplete(
        [this] { _fields.buttonOk->onClick.AddListener(engine::Delegate<>(this, &UpdateAmmunitionPopupView::OnOk)); });
}

void UpdateAmmunitionPopupView::Show(std::function<void()> /*callback*/) { Show(); }

void UpdateAmmunitionPopupView::OnOk() { Hide(); }

void UpdateAmmunitionPopupView::Hide() {
    _slide.Kill();
    gameObject().SetActive(false);
    Reset();
}

void UpdateAmmunitionPopupView::Reset() {
    _fields.shield->DisableEverything();
    _fields.sword->DisableEverything();
    // Each completed slide adds a listener; without this, they would pile up from one opening to
    // the next.
    _fields.buttonOk->onClick.RemoveAllListeners();
}

void UpdateAmmunitionPopupView::SetUpgrade(ReceptacleObjectType typeAmmunition,
                                           const Data::EquipmentCharacteristics& data) {
    _fields.textMessageUpdate->SetText("New " + Enumerators::ToString(typeAmmunition));
    // The general decimal form: a whole power has no decimals.
    _fields.textPower->SetText(fmt::format("{}", data.power));
    _fields.message->SetModel(static_cast<int>(typeAmmunition));
    // Swords and shields have separate model sets, so the type decides which one receives the id.
    // Another type still changes the texts and the picture's selection but leaves both sets as
    // they are.
    switch (typeAmmunition) {
    case ReceptacleObjectType::Shield:
        _fields.shield->SetModel(data.idMod);
        break;
    case ReceptacleObjectType::Sword:
        _fields.sword->SetModel(data.idMod);
        break;
    default:
        break;
    }
}

} // namespace UIElements::Popup
