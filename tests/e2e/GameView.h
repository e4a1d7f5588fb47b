#pragma once
// What the end-to-end tests and their scripted player read of a running game: the
// controllers and the UI manager (once they exist), the square's places by what they are,
// the popups that are shown, the tutorial's arrow. Reading only: nothing here changes the
// game.

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "arena/battle/BattleController.h"
#include "arena/fighters/NPCFighterPresenter.h"
#include "arena/ui/page/InGameArenaPagePresenter.h"
#include "common/Enumerators.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "square/player/PlayerStorekeeperView.h"
#include "square/storage/StorekeeperView.h"
#include "tutorial/TutorialController.h"

namespace e2e::view {

// The gameplay manager once the game client has it, else nullptr.
Managers::Interfaces::IGameplayManager* Gameplay();
Managers::Interfaces::IUIManager* UI();

template <class C>
C* Controller() {
    Managers::Interfaces::IGameplayManager* gameplay = Gameplay();
    return gameplay == nullptr ? nullptr : gameplay->GetController<C>();
}
inline Managers::Controller::PlayerController* Player() { return Controller<Managers::Controller::PlayerController>(); }
inline Managers::Controller::LevelController* Level() { return Controller<Managers::Controller::LevelController>(); }
inline Managers::Controller::TutorialController* Tutorial() {
    return Controller<Managers::Controller::TutorialController>();
}
inline Managers::Controller::NPCController* Npc() { return Controller<Managers::Controller::NPCController>(); }
inline Managers::Controller::BattleController* Battle() { return Controller<Managers::Controller::BattleController>(); }

// The application state; Unknown before the gameplay manager exists.
Enumerators::AppState State();
// The game has started up and every controller is ready.
bool Ready();

// A popup of that type while it is shown, else nullptr.
template <class Popup>
Popup* Shown() {
    Managers::Interfaces::IUIManager* ui = UI();
    if (ui == nullptr) return nullptr;
    Popup* popup = ui->GetPopup<Popup>();
    return popup != nullptr && popup->gameObject().activeInHierarchy() ? popup : nullptr;
}
// The arena page while it is the page shown, else nullptr.
UIElements::Page::InGameArenaPagePresenter* ArenaPage();

// The square level's parts (nullptr before the level exists).
const General::SquareLevelPresentView::Fields* Square();
// A storage point by its fixed id.
General::StorekeeperView* Storage(std::string_view id);
// The ground point where the player works at a spot (bench, apparatus): its workplace.
std::optional<glm::vec3> Workplace(Enumerators::InteractiveObjectName name);
// The purchase spot of a workbench (shown or not).
General::WorkbenchPurchaseView* Purchase(Enumerators::InteractiveObjectName name);
// The middle of the fighter zone, the way into the arena.
std::optional<glm::vec3> FighterZone();
// A point on the ground.
inline glm::vec3 Ground(glm::vec3 point) { return {point.x, 0.0f, point.z}; }

// The gladiator's backpack (nullptr when the gladiator is not on the square).
General::PlayerStorekeeperView* Carrier();
int Carried(Enumerators::ReceptacleObjectType type);
int CarriedTotal();
// The gladiator's state on the square (Inaction when it is not there).
Enumerators::PlayerStates GladiatorState();

// Where the tutorial's arrow points on the ground, while it is shown.
std::optional<glm::vec3> ArrowGround();
// The completed tutorial rows.
int TutorialRowsCompleted();

// The opponent in the arena.
General::NPCFighterPresenter* Opponent();

} // namespace e2e::view
