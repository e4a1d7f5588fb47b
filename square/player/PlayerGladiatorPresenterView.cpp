/*
 * Turns the gladiator's trigger contacts on the square into interactions. Entering an accessible
 * spot remembers it and waits for its fill; a completed fill asks the presenter for the
 * interaction state and may show a tool prop, and a check on the physics step ends the work once
 * the spot reports it finished. A fighter zone is remembered separately, and its completed fill
 * switches the app to the arena. Init has to run first, since it subscribes that check and fetches
 * the page that the gym trigger uses.
 */
#include "square/player/PlayerGladiatorPresenterView.h"

#include <string>

#include "core/app/MainApp.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "core/tools/TaskManager.h"
#include "engine/base/Errors.h"
#include "engine/physics/Collider.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "square/spots/InteractiveObject.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/ui/InGameSquarePagePresenter.h"

namespace General {

using Enumerators::InteractiveObjectName;

namespace {
// The tag of the gym's trigger volume: inside it the square page shows the characteristics.
constexpr std::string_view GymTag = "Gym";
// How long after the switch to the arena the fighter zone's fill is set back to full.
constexpr float FighterZoneResetDelay = 0.5f;
} // namespace

PlayerGladiatorPresenterView::PlayerGladiatorPresenterView(engine::Ref<engine::GameObject> hummer,
                                                           engine::Ref<engine::GameObject> barbell,
                                                           engine::Ref<engine::GameObject> shield)
    : _hummer(std::move(hummer)), _barbell(std::move(barbell)), _shield(std::move(shield)) {}

PlayerGladiatorPresenterView::~PlayerGladiatorPresenterView() = default;

void PlayerGladiatorPresenterView::Init() {
    // The flag keeps a repeated Init from adding the handler twice; with no MainApp it stays
    // false, so a later Init can still subscribe.
    if (MainApp* main = MainApp::Instance(); main != nullptr && !_subscribed) {
        main->FixedUpdateEvent.Add(this, &PlayerGladiatorPresenterView::FixedUpdateCheck);
        _subscribed = true;
    }
    _inGameSquarePage = Managers::GameClient::Get<Managers::Interfaces::IUIManager>()
                            .GetPage<UIElements::Page::InGameSquarePagePresenter>();
    HideToolProps();
}

void PlayerGladiatorPresenterView::OnDestroy() {
    // Takes back the subscription made in Init, so the physics step does not call into a destroyed
    // view.
    if (MainApp* main = MainApp::Instance(); main != nullptr && _subscribed)
        main->FixedUpdateEvent.Remove(this, &PlayerGladiatorPresenterView::FixedUpdateCheck);
    _subscribed = false;
    SimplePresenterView::OnDestroy();
}

UIElements::Page::InGameSquarePagePresenter* PlayerGladiatorPresenterView::SquarePage() const {
    return _inGameSquarePage;
}

void PlayerGladiatorPresenterView::EndInteraction() {
    InteractiveObject* spot = _interactive.Get();
    if (spot == nullptr) return;
    HideToolProps();
    // Forgotten before the spot is told, so code reached from the spot's own EndInteraction finds
    // no remembered spot and cannot end it a second time.
    _interactive.Reset();
    spot->EndInteraction();
}

void PlayerGladiatorPresenterView::FixedUpdateCheck() {
    InteractiveObject* spot = _interactive.Get();
    // Without a presenter the spot stays remembered, and the check is repeated on the next step.
    if (spot == nullptr || !spot->FinishedWorking() || !HasPresenter()) return;
    Presenter()->DisableInteractionState();
    EndInteraction();
}

void PlayerGladiatorPresenterView::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entered = other.gameObject();
    // A spot that refuses access is neither remembered nor filled, so leaving it later ends
    // nothing.
    if (auto* spot = entered.GetComponent<InteractiveObject>(); spot != nullptr && spot->AllowAccess()) {
        _interactive = engine::Ref<InteractiveObject>(spot);
        StartSpotFill(*spot);
    }
    if (auto* zone = entered.GetComponent<FighterZone>()) {
        _fighterZone = engine::Ref<FighterZone>(zone);
        StartFighterZoneFill(*zone);
    }
    if (entered.CompareTag(GymTag))
        if (auto* page = SquarePage()) page->SetActiveCharacteristics(true);
}

void PlayerGladiatorPresenterView::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& left = other.gameObject();
    // Leaving ends the spot only if it is the remembered one and the player is not yet working
    // there. In the Interaction state it stays remembered, and FixedUpdateCheck ends it when the
    // work is finished.
    if (InteractiveObject* spot = _interactive.Get();
        spot != nullptr && &spot->gameObject() == &left && HasPresenter() &&
        Presenter()->CurrentState() != Enumerators::PlayerStates::Interaction)
        EndInteraction();
    if (FighterZone* zone = _fighterZone.Get(); zone != nullptr && &zone->gameObject() == &left) {
        zone->EndInteraction();
        _fighterZone.Reset();
    }
    if (left.CompareTag(GymTag))
        if (auto* page = SquarePage()) page->SetActiveCharacteristics(false);
}

void PlayerGladiatorPresenterView::StartSpotFill(InteractiveObject& spot) {
    // The fill completes later, so the callbacks hold a Ref and look the spot up again instead of
    // relying on the reference passed in.
    engine::Ref<InteractiveObject> held(&spot);
    spot.ZoneActivation().OnComplete([this, held] {
        InteractiveObject* completed = held.Get();
        if (completed == nullptr || !HasPresenter()) return;
        Presenter()->EnableInteractionState(*completed, [held] {
            if (InteractiveObject* target = held.Get()) target->Interaction();
        });
        // Purchase benches are left out here, so their names never reach the switch in
        // ShowToolProp, which throws on a name it does not list.
        if (dynamic_cast<WorkbenchPurchaseView*>(completed) == nullptr) ShowToolProp(*completed);
    });
}

void PlayerGladiatorPresenterView::StartFighterZoneFill(FighterZone& zone) {
    zone.ZoneActivation().OnComplete([this] {
        Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().ChangeAppState(
            Enumerators::AppState::InGameArena);
        engine::Ref<PlayerGladiatorPresenterView> self(this);
        Tools::TaskManager::ExecuteAfterDelay(FighterZoneResetDelay, [self] {
            if (!self) return;
            // The zone is read again after the delay: if the gladiator has left it by then,
            // OnTriggerExit has already ended and cleared it, and nothing is done here.
            if (FighterZone* remembered = self->_fighterZone.Get()) remembered->EndInteraction();
        });
    });
}

void PlayerGladiatorPresenterView::ShowToolProp(InteractiveObject& spot) {
    engine::GameObject* prop = nullptr;
    switch (spot.InteractiveName()) {
    case InteractiveObjectName::WorkbenchSword:
        prop = _hummer.Get();
        break;
    case InteractiveObjectName::TrainingApparatusBarbell:
        prop = _barbell.Get();
        break;
    case InteractiveObjectName::TrainingApparatusMakiwara:
        prop = _shield.Get();
        break;
    // These two spots are worked at without a prop; listing them keeps them apart from unexpected
    // names, which throw.
    case InteractiveObjectName::WorkbenchShield:
    case InteractiveObjectName::TrainingApparatusPunchingBag:
        return;
    default:
        throw engine::ArgumentOutOfRangeException("InteractiveName");
    }
    if (prop != nullptr) prop->SetActive(true);
}

void PlayerGladiatorPresenterView::HideToolProps() {
    for (engine::GameObject* prop : {_hummer.Get(), _barbell.Get(), _shield.Get()})
        if (prop != nullptr) prop->SetActive(false);
}

} // namespace General
