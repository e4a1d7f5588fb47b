#pragma once
// WorkbenchPurchaseView: the spot that sells a workbench (zone time 1 s).
//
// When its fill completes the player's presenter asks PlayerController::Payment(Cost). A
// refused payment ends the attempt with EndInteraction(). An accepted one must be reported
// with PaymentAccepted() at once: from then on the spot refuses access (AllowAccess false),
// so a player who steps out and back in while the coins fly is not charged twice. The
// backpack then sends 10 coins to Workplace and, when the coin sequence has passed, calls
// Interaction(): the spot hides itself and the level controller shows the workbench and its
// rack (animated) and records the workbench as bought.

#include "engine/base/Ref.h"
#include "engine/ui/Text.h"
#include "square/spots/InteractiveObject.h"

namespace Managers::Controller {
class LevelController;
}

namespace General {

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

    // The player's payment of Cost was accepted: the spot is sold and refuses access.
    void PaymentAccepted() noexcept { _isSold = true; }
    bool IsSold() const noexcept { return _isSold; }

    int Cost = 0;

private:
    engine::Ref<engine::Text> _costText;
    Managers::Controller::LevelController* _levelController = nullptr;
    bool _isSold = false;
};

} // namespace General
