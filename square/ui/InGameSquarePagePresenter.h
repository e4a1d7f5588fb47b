#pragma once
// InGameSquarePagePresenter: the square page's presenter, written only by the player
// controller (coins, fame level, characteristics) and by the square gladiator (the
// characteristics panel in the gym). Made, the panel slides out, so it starts off-screen.

#include "core/presenters/PresenterView.h"
#include "core/roles/GameplayRoles.h"
#include "square/ui/InGameSquarePagePresenterView.h"

namespace UIElements::Page {

class InGameSquarePagePresenter final
    : public General::SimpleUIPresenter<InGameSquarePagePresenter, InGameSquarePagePresenterView>,
      public Managers::Interfaces::ISquarePage {
public:
    explicit InGameSquarePagePresenter(InGameSquarePagePresenterView& view);

    // The coin counter shows `money`.
    void MonetaryOperations(int money);
    void UpdateLevelCounter(int level);
    // With `showDifference` each counter that grows shows its badge.
    void UpdateCharacteristics(int health, int attack, int defense, bool showDifference);
    // Slides the characteristics panel in (true) or out.
    void SetActiveCharacteristics(bool isActive);

    // IUIElement: show and hide the page; Reset slides the panel out.
    void Show() override { SetActive(true); }
    void Hide() override { SetActive(false); }
    void Reset() override;
};

} // namespace UIElements::Page
