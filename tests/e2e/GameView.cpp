/*
 * Looks up parts of the running game afresh on each call and turns whatever is not there yet into
 * nullptr, an empty optional, zero or a neutral state. The chain starts at the game client, goes
 * through its gameplay or UI manager to a controller, and from there to a level, a storage point
 * or the gladiator. No result is cached here, so callers can poll these functions frame after
 * frame while the game starts up, changes scene or shuts down. The pointers handed out belong to
 * the game, so look them up again after a restart.
 */
#include "e2e/GameView.h"

#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "square/spots/InteractiveObject.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "tutorial/PointerArrow.h"

namespace e2e::view {

namespace {

// A service of the game client, once it is registered.
template <class Service>
Service* Find() {
    if (!Managers::GameClient::Exists()) return nullptr;
    // The client can exist before this service is registered, and Get reports that by throwing.
    // Just this one exception means "not yet"; others pass through to the test.
    try {
        return &Managers::GameClient::Get<Service>();
    } catch (const engine::KeyNotFoundException&) {
        return nullptr;
    }
}

} // namespace

Managers::Interfaces::IGameplayManager* Gameplay() { return Find<Managers::Interfaces::IGameplayManager>(); }

Managers::Interfaces::IUIManager* UI() { return Find<Managers::Interfaces::IUIManager>(); }

Enumerators::AppState State() {
    Managers::Interfaces::IGameplayManager* gameplay = Gameplay();
    return gameplay == nullptr ? Enumerators::AppState::Unknown : gameplay->CurrentState();
}

bool Ready() {
    auto* battle = Battle();
    auto* player = Player();
    auto* npc = Npc();
    auto* tutorial = Tutorial();
    // The null checks must precede each IsInit, since the lookups above give nullptr until the
    // gameplay manager exists.
    return State() != Enumerators::AppState::Unknown && battle != nullptr && battle->IsInit() && player != nullptr &&
           player->IsInit() && npc != nullptr && npc->IsInit() && tutorial != nullptr && tutorial->IsInit();
}

UIElements::Page::InGameArenaPagePresenter* ArenaPage() {
    Managers::Interfaces::IUIManager* ui = UI();
    if (ui == nullptr) return nullptr;
    auto* page = ui->GetPage<UIElements::Page::InGameArenaPagePresenter>();
    return page != nullptr && ui->CurrentPage() == page ? page : nullptr;
}

const General::SquareLevelPresentView::Fields* Square() {
    auto* level = Level();
    if (level == nullptr) return nullptr;
    auto* square = level->GetLevel<General::SquareLevelPresent>();
    // Points into the level's own view rather than at a copy, so it must not outlive the level.
    return square == nullptr ? nullptr : &square->GetView().Content();
}

General::StorekeeperView* Storage(std::string_view id) {
    auto* level = Level();
    if (level == nullptr) return nullptr;
    for (const auto& storage : level->Storekeepers())
        if (storage && storage->GetId() == id) return storage.Get();
    return nullptr;
}

std::optional<glm::vec3> Workplace(Enumerators::InteractiveObjectName name) {
    const auto* square = Square();
    if (square == nullptr) return std::nullopt;
    for (const auto& spot : square->interactiveObjects) {
        if (!spot || spot->InteractiveName() != name) continue;
        // A purchase spot can carry the same name as its workbench; without this skip the player
        // could be sent to the buying place instead of the working place.
        if (dynamic_cast<const General::WorkbenchPurchaseView*>(spot.Get()) != nullptr) continue;
        // A matching spot without a workplace does not end the search; a later one may still have
        // it.
        if (spot->Workplace() != nullptr) return Ground(spot->Workplace()->position());
    }
    return std::nullopt;
}

General::WorkbenchPurchaseView* Purchase(Enumerators::InteractiveObjectName name) {
    const auto* square = Square();
    if (square == nullptr) return nullptr;
    for (const auto& purchase : square->purchases)
        if (purchase.workbenchPurchase && purchase.workbenchPurchase->InteractiveName() == name)
            return purchase.workbenchPurchase.Get();
    return nullptr;
}

std::optional<glm::vec3> FighterZone() {
    auto* level = Level();
    if (level == nullptr) return std::nullopt;
    auto* square = level->GetLevel<General::SquareLevelPresent>();
    if (square == nullptr) return std::nullopt;
    auto* zone = square->GetView().gameObject().GetComponentInChildren<General::FighterZone>(true);
    if (zone == nullptr) return std::nullopt;
    return Ground(zone->transform().position());
}

General::PlayerStorekeeperView* Carrier() {
    auto* player = Player();
    if (player == nullptr) return nullptr;
    auto* gladiator = player->GetPresenter<General::PlayerGladiatorPresenter>();
    // An inactive gladiator counts as having no backpack, so Carried and CarriedTotal then give 0,
    // just as for an empty one. Check Carrier itself where the difference matters.
    if (gladiator == nullptr || !gladiator->IsActive()) return nullptr;
    return gladiator->GetModule<General::PlayerStorekeeperView>();
}

int Carried(Enumerators::ReceptacleObjectType type) {
    const General::PlayerStorekeeperView* carrier = Carrier();
    return carrier == nullptr ? 0 : carrier->Backpack().InStockSpecific(type);
}

int CarriedTotal() {
    const General::PlayerStorekeeperView* carrier = Carrier();
    return carrier == nullptr ? 0 : carrier->Backpack().InStock();
}

Enumerators::PlayerStates GladiatorState() {
    auto* player = Player();
    if (player == nullptr) return Enumerators::PlayerStates::Inaction;
    auto* gladiator = player->GetPresenter<General::PlayerGladiatorPresenter>();
    return gladiator == nullptr ? Enumerators::PlayerStates::Inaction : gladiator->CurrentState();
}

std::optional<glm::vec3> ArrowGround() {
    auto* tutorial = Tutorial();
    if (tutorial == nullptr || tutorial->Arrow() == nullptr) return std::nullopt;
    const General::PointerArrow& arrow = *tutorial->Arrow();
    // Also false when a parent of the arrow is hidden, even if the arrow itself is switched on.
    if (!arrow.gameObject().activeInHierarchy()) return std::nullopt;
    // Drops the height at which the arrow hovers: (3, 2.5, -4) becomes (3, 0, -4).
    return Ground(arrow.transform().position());
}

int TutorialRowsCompleted() {
    auto* tutorial = Tutorial();
    if (tutorial == nullptr || !tutorial->Record()) return 0;
    int completed = 0;
    // Counts completed rows wherever they stand, not the unbroken run from the start: done, done,
    // open, done gives 3.
    for (const auto& row : tutorial->Record()->Steps) completed += row.completed ? 1 : 0;
    return completed;
}

General::NPCFighterPresenter* Opponent() {
    auto* npc = Npc();
    // The cast gives nullptr both when there is no opponent and when it is of another type.
    return npc == nullptr ? nullptr : dynamic_cast<General::NPCFighterPresenter*>(npc->Opponent());
}

} // namespace e2e::view
