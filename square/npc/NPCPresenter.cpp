/*
 * Runs one customer as a small state machine of walking, waiting and buying. The controller's
 * requests enter a state; the end of it is noticed by ArrivalCheck on the fixed update, by the
 * wait timer or by the view's purchase callback. Each of these raises FinishedState, whose
 * listener is expected to request the next state. Entering a state cancels what the previous one
 * left pending, so a late timer or purchase does not report for the wrong state.
 */
#include "square/npc/NPCPresenter.h"

#include <utility>

#include "core/anim/AnimatorCustom.h"
#include "core/app/MainApp.h"
#include "core/tools/InternalTools.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "square/level/LevelController.h"
#include "square/npc/Emotions.h"
#include "square/npc/NPCController.h"
#include "square/npc/NPCMoveView.h"
#include "square/spots/PointsInterest.h"
#include "square/storage/NPCInteractiveObject.h"

namespace General {

using Enumerators::NPCAnimations;
using Enumerators::NPCStates;
using Place = Enumerators::PlaceInterestType;

NPCPresenter::NPCPresenter(NPCPresenterView& view, Managers::Controller::LevelController* levelController,
                           Managers::Controller::NPCController* npcController)
    : SimplePresenter(view), _levelController(levelController), _npcController(npcController) {
    _NPCModule = view.gameObject().GetComponents<Managers::Interfaces::INPCModule>();
    for (auto* module : _NPCModule) {
        // The first module of each kind is kept; further ones are still initialised below but are
        // not driven from here.
        if (!_npcMoveView)
            if (auto* move = dynamic_cast<NPCMoveView*>(module)) _npcMoveView = move;
        if (!_npcAnimatorView)
            if (auto* animator = dynamic_cast<PassantAnimator*>(module)) _npcAnimatorView = animator;
    }
    for (auto* module : _NPCModule) module->Init();
    // Comes last, because the check uses the move view found above and the modules should be
    // initialised by then.
    SubscribeArrivalCheck(true);
}

NPCPresenter::~NPCPresenter() {
    // The timer and the fixed update event both call back into this object, so both must be
    // released before it goes.
    _wait.Kill();
    SubscribeArrivalCheck(false);
}

Managers::Controller::NPCController& NPCPresenter::Controller() const {
    if (_npcController == nullptr) throw engine::NullReferenceException("The customer has no NPC controller");
    return *_npcController;
}

// ---- requests of the controller --------------------------------------------------------

void NPCPresenter::HeadTowardsTarget(Place place) {
    // The caller should have called MoveAwayFromRack first. A rack still held is logged and
    // dropped, so the walk goes ahead without it.
    if (_rackAtWhich) {
        engine::Debug::LogError("Gotta move away from the bar");
        _rackAtWhich.Reset();
    }
    _placeInterestType = place;
    if (_levelController == nullptr) throw engine::NullReferenceException("The customer has no level controller");
    EnterMovement(_levelController->GetPlaceInterest(place), true);
}

void NPCPresenter::TakePlaceAndGoRack(NPCInteractiveObject& rack) {
    _rackAtWhich = &rack;
    _placeInterestType = Place::RackPosPlace;
    // The customer walks to a single spot at the rack. When the rack has none to give,
    // EnterMovement throws.
    EnterMovement(rack.GetFreePlaceOrNull(), true);
}

void NPCPresenter::ToWait() { EnterDoNothing(); }

void NPCPresenter::Buy() {
    if (!_rackAtWhich) {
        engine::Debug::LogError("There is no rack");
        return;
    }
    // A repeated request would otherwise start a second purchase in the view while the first is
    // still running.
    if (_purchasePending) return; // one purchase at a time
    if (!ThereAreGoodsOnRack()) {
        // Someone else took the last product: stand there as at an empty rack.
        EnterDoNothing();
        return;
    }
    EnterBuy();
}

bool NPCPresenter::ThereAreGoodsOnRack() const {
    NPCInteractiveObject* rack = _rackAtWhich.Get();
    return rack != nullptr && rack->ThereAreGoods();
}

// Forgets the rack but not the spot in front of it, which the next EnterMovement returns to the
// free list.
void NPCPresenter::MoveAwayFromRack() { _rackAtWhich.Reset(); }

// ---- states ----------------------------------------------------------------------------

void NPCPresenter::EnterMovement(std::shared_ptr<PointInterest> target, bool freePrevious) {
    _currentState = NPCStates::Movement;
    // Cancels the wait and disowns a running purchase, so neither can raise FinishedState in the
    // middle of the new walk.
    _wait.Kill();
    _purchasePending = false;
    // Gives the old spot back unless it is also the new one; freeing it then would offer others
    // the place this customer is heading for.
    if (freePrevious && _targetMove && _targetMove != target) _targetMove->ReturnToFreeList();
    _targetMove = std::move(target);
    if (!_targetMove || _targetMove->Points() == nullptr)
        throw engine::NullReferenceException("The customer has no place to walk to");
    _npcMoveView->SetTargetAndMove(*_targetMove->Points());
    _traceEndOfRoad = true;
    SetTrigger(NPCAnimations::Walking);
}

NPCAnimations NPCPresenter::WaitTrigger(Place place) {
    switch (place) {
    case Place::AlleyPosPlace:
    case Place::AlleyFrontShopPosPlace:
        return NPCAnimations::IdleAlley;
    case Place::ShopPosPlace:
        return NPCAnimations::IdleShop;
    case Place::RackPosPlace:
        return NPCAnimations::DidNotBuy;
    default:
        return NPCAnimations::Idle;
    }
}

// For a base time of 4 s the wait is 2 to 4 s at the spawn, 4 to 16 s in the alley or in front of
// the shop, 3 to 4 s in the shop and exactly 4 s at a rack. The spread keeps customers from moving
// on together.
float NPCPresenter::WaitTime() const {
    const float t = Controller().NPCTimeDoNothing();
    switch (_placeInterestType) {
    case Place::SpawnPosPlace:
        return t - engine::Random::Range(0.0f, 0.5f * t);
    case Place::AlleyPosPlace:
    case Place::AlleyFrontShopPosPlace:
        return t * engine::Random::Range(1.0f, 4.0f);
    case Place::ShopPosPlace:
        return t - engine::Random::Range(0.0f, 0.25f * t);
    default:
        return t;
    }
}

void NPCPresenter::EnterDoNothing() {
    _currentState = NPCStates::DoNothing;
    _wait.Kill();
    _purchasePending = false;
    _traceEndOfRoad = false;
    const float wait = WaitTime();
    // A wait at a rack means the customer found nothing to buy there, hence the angry icon.
    if (_placeInterestType == Place::RackPosPlace) View().ActivationEmotions(Enumerators::EmotionsType::Evil);
    SetTrigger(WaitTrigger(_placeInterestType));
    _wait = Tools::InternalTools::ActionDelayed([this] { WaitOver(); }, wait);
}

void NPCPresenter::EnterBuy() {
    _currentState = NPCStates::Buy;
    _wait.Kill();
    // Raised before the view starts, because PurchaseDone ignores a callback that comes while this
    // is false.
    _purchasePending = true;
    _traceEndOfRoad = false;
    View().Buy(*_rackAtWhich, [this] { PurchaseDone(); });
    SetTrigger(NPCAnimations::Buy);
}

void NPCPresenter::SetTrigger(NPCAnimations trigger) {
    // The animator is optional: without one the states run on unanimated.
    if (PassantAnimator* animator = _npcAnimatorView.Get()) animator->SetAnimation(Enumerators::NameOf(trigger));
}

void NPCPresenter::WaitOver() {
    // The finished timer is cleared before the event, since a listener may start a new wait and
    // store it here.
    _wait = {};
    FinishedState.Invoke(*this);
}

void NPCPresenter::PurchaseDone() {
    // A purchase that outlived its state (the customer was sent elsewhere) reports nothing.
    if (!_purchasePending || _currentState != NPCStates::Buy) return;
    // Cleared before the event, so a second callback from the same purchase is ignored.
    _purchasePending = false;
    FinishedState.Invoke(*this);
}

void NPCPresenter::ArrivalCheck() {
    // The flag is tested first because EndOfRoad does more than ask: on arrival it also halts the
    // agent.
    if (!_traceEndOfRoad || !_npcMoveView->EndOfRoad()) return;
    if (_placeInterestType == Place::RackPosPlace) _npcMoveView->SetAlignOnTarget();
    // Must be cleared before the event. A listener may order the next walk at once, which sets the
    // flag again, and clearing it afterwards would leave that walk's end unnoticed.
    _traceEndOfRoad = false;
    FinishedState.Invoke(*this);
}

// ---- showing and hiding ------------------------------------------------------------------

void NPCPresenter::SetActive(bool active) {
    SimplePresenter::SetActive(active);
    // A hidden customer does not check for arrival, so a walk cannot finish until it is shown
    // again.
    SubscribeArrivalCheck(active);
    if (!active) return;
    switch (_currentState) {
    case NPCStates::Movement:
        // The agent forgot its destination while hidden: walk on to the place still held.
        EnterMovement(_targetMove, false);
        break;
    case NPCStates::DoNothing:
        // A timer still active is kept, so showing the customer does not start its wait afresh;
        // just the animation is triggered again.
        if (_wait.IsActive())
            SetTrigger(WaitTrigger(_placeInterestType));
        else
            EnterDoNothing();
        break;
    case NPCStates::Buy:
        SetTrigger(NPCAnimations::Buy);
        break;
    case NPCStates::Unknown:
        break;
    }
}

void NPCPresenter::SubscribeArrivalCheck(bool subscribe) {
    // Makes repeated calls harmless: the constructor has already subscribed, so a first
    // SetActive(true) would otherwise add the check twice and run it twice per step.
    if (subscribe == _checkSubscribed) return;
    MainApp* main = MainApp::Instance();
    if (main == nullptr) {
        // Subscribing needs MainApp, but unsubscribing without it just clears the flag, so the
        // destructor can still run after MainApp is gone.
        if (subscribe) throw engine::NullReferenceException("There is no MainApp");
        _checkSubscribed = false;
        return;
    }
    if (subscribe)
        main->FixedUpdateEvent.Add(this, &NPCPresenter::ArrivalCheck);
    else
        main->FixedUpdateEvent.Remove(this, &NPCPresenter::ArrivalCheck);
    _checkSubscribed = subscribe;
}

} // namespace General
