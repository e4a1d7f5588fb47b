#pragma once
// WorkbenchPurchaseView: the spot that sells a workbench (zone time 1 s).
//
// When its fill completes the player's presenter asks PlayerController::Payment(Cost). A
// refused payment ends the attempt with EndInteraction(). An accepted one must be reported
// with PaymentAccepted() at once: from then on the spot refuses access (AllowAccess false),
// so a player who steps out and back in while the coins fly is not charged twice, and the
// level record holds the workbench as bought, so a save taken while the coins fly (quit,
// Android pause) keeps the payment and the workbench together. The backpack then sends 10
// coins to Workplace and hands their sequence to AwaitCoinFlight; when it has passed,
// Interaction() runs: the spot hides itself and the level controller shows the workbench and
// its rack (animated). A coin flight that ends without completing (killed) does not leave the
// purchase half done: the spot's next late-frame step runs the same ending at once.

#include <functional>

#include "engine/base/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "square/spots/InteractiveObject.h"

namespace General {

class WorkbenchPurchaseView;

// What a purchase spot asks of the level controller (square/level, above the spots): the
// level record marks the spot's workbench bought, and the bought workbench is shown.
class IWorkbenchPurchases {
public:
    virtual void RecordPurchase(WorkbenchPurchaseView& purchaseView) = 0;
    virtual void ActivationPurchaseInSquare(WorkbenchPurchaseView& purchaseView) = 0;

protected:
    ~IWorkbenchPurchases() = default;
};

class WorkbenchPurchaseView : public InteractiveObject {
public:
    static constexpr float ZoneTime = 1.0f;

    WorkbenchPurchaseView() = default;
    // The editor fields: the base's, the price label and the price in coins.
    WorkbenchPurchaseView(InteractiveObject::Fields fields, engine::Ref<engine::Text> costText, int cost);

    Enumerators::InteractiveObjectType InteractiveObjectType() const override {
        return Enumerators::InteractiveObjectType::ToBuy;
    }
    // The spot's object is active and no payment has been accepted yet.
    bool AllowAccess() const override;
    // Zone time 1 s, the level controller, the price label shows Cost in decimal digits.
    void Init() override;
    // Hides the spot's object, then LevelController::ActivationPurchaseInSquare(this).
    void Interaction() override;
    // Ends a purchase whose coin flight is gone without completing.
    void UpdateCustom() override;

    // The player's payment of Cost was accepted: the spot is sold and refuses access, and
    // the level record marks its workbench bought (LevelController::RecordPurchase).
    void PaymentAccepted();
    // The coins of the accepted payment fly on `coinFlight`: `landed` runs once, when the
    // flight completes, or at the spot's next late-frame step when the flight has ended
    // without completing.
    void AwaitCoinFlight(engine::tween::Sequence coinFlight, engine::tween::Callback landed);
    // The coin flight being waited for (inactive when none).
    const engine::tween::Sequence& CoinFlight() const noexcept { return _coinFlight; }

    int Cost = 0;

private:
    engine::Ref<engine::Text> _costText;
    IWorkbenchPurchases* _levelController = nullptr;
    bool _isSold = false;
    engine::tween::Sequence _coinFlight;
    engine::tween::Callback _coinsLanded;

    void CoinsLanded();
};

} // namespace General
