/*
 * Carries a workbench sale from an accepted payment to the finished purchase. PaymentAccepted
 * marks the sale, AwaitCoinFlight stores the ending, and that ending runs through CoinsLanded,
 * reached from the flight's completion or from UpdateCustom. Init has to come first, since it
 * fetches the controller that PaymentAccepted and Interaction need.
 */
#include "square/spots/WorkbenchPurchaseView.h"

#include <string>

#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"

namespace General {

WorkbenchPurchaseView::WorkbenchPurchaseView(InteractiveObject::Fields fields, engine::Ref<engine::Text> costText,
                                             int cost)
    : InteractiveObject(std::move(fields)), Cost(cost), _costText(std::move(costText)) {}

bool WorkbenchPurchaseView::AllowAccess() const { return gameObject().activeSelf() && !_isSold; }

void WorkbenchPurchaseView::Init() {
    _timeZoneActivation = ZoneTime;
    _levelController =
        Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().GetController<IWorkbenchPurchases>();
    if (engine::Text* text = _costText.Get()) text->SetText(std::to_string(Cost));
}

void WorkbenchPurchaseView::PaymentAccepted() {
    _isSold = true;
    if (_levelController == nullptr) throw engine::NullReferenceException("The purchase spot has no level controller");
    _levelController->RecordPurchase(*this);
}

void WorkbenchPurchaseView::AwaitCoinFlight(engine::tween::Sequence coinFlight, engine::tween::Callback landed) {
    _coinFlight = coinFlight;
    _coinsLanded = std::move(landed);
    engine::Ref<WorkbenchPurchaseView> self(this);
    // The callback holds a Ref and tests it, so a flight that completes after the spot is gone
    // does nothing.
    _coinFlight.OnComplete([self] {
        if (self) self->CoinsLanded();
    });
}

void WorkbenchPurchaseView::UpdateCustom() {
    if (_coinsLanded && !_coinFlight.IsActive()) CoinsLanded();
}

void WorkbenchPurchaseView::CoinsLanded() {
    // The ending is moved out and the members are cleared before the call, so a second arrival
    // finds nothing to run, and a wait started inside landed is not wiped afterwards.
    engine::tween::Callback landed = std::move(_coinsLanded);
    _coinsLanded = nullptr;
    _coinFlight = {};
    if (landed) landed();
}

void WorkbenchPurchaseView::Interaction() {
    gameObject().SetActive(false);
    if (_levelController == nullptr) throw engine::NullReferenceException("The purchase spot has no level controller");
    _levelController->ActivationPurchaseInSquare(*this);
}

} // namespace General
