#include "square/ui/InGameSquarePagePresenter.h"

namespace UIElements::Page {

InGameSquarePagePresenter::InGameSquarePagePresenter(InGameSquarePagePresenterView& view) : SimpleUIPresenter(view) {
    View().HideCharacteristics();
}

void InGameSquarePagePresenter::MonetaryOperations(int money) { View().UpdateCoinCounter(money); }

void InGameSquarePagePresenter::UpdateLevelCounter(int level) { View().UpdateLevelCounter(level); }

void InGameSquarePagePresenter::UpdateCharacteristics(int health, int attack, int defense, bool showDifference) {
    View().UpdateCharacteristics(health, attack, defense, showDifference);
}

void InGameSquarePagePresenter::SetActiveCharacteristics(bool isActive) {
    if (isActive)
        View().ShowCharacteristics();
    else
        View().HideCharacteristics();
}

// Nothing in the game resets the page; a reset puts the panel back off-screen, as it starts.
void InGameSquarePagePresenter::Reset() { View().HideCharacteristics(); }

} // namespace UIElements::Page
