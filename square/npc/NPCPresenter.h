#pragma once
// NPCPresenter: a customer on the square. It walks between typed places of the square,
// waits a while at each and buys at a rack; whenever a walk, a wait or a purchase ends it
// raises FinishedState, and the NPC controller tells it what to do next. Customers walk with
// no obstacle avoidance and halt on arrival; each runs one chain of states at a time. A
// missing template, factory or controller a routine needs is a null-reference error naming
// it: the routine ends and start-up waits, as the pools do.
//
// States (NPCStates):
// - Movement: toward a place it holds (taken from the level's points of interest or from a
//   rack); it has arrived once it is within 0.2 m, checked on every physics step while the
//   customer is shown; at a rack place it then turns to the place's rotation.
// - DoNothing: a wait whose length depends on the place (T = NPCTimeDoNothing): spawn
//   T - [0, T/2], alley and alley front T x [1, 4], shop T - [0, T/4], rack T (with the
//   "Evil" icon), elsewhere T.
// - Buy: the purchase of the view; it ends when the last coin has left the bag.
// Each state sets the animator trigger of its place or action.
//
// A customer runs one chain of states at a time: entering a state drops the wait under way,
// a purchase that ends after the customer was sent elsewhere raises nothing, and a purchase
// is never started while one is under way. Buy() at a rack with nothing on it waits there
// instead (as if it found the rack empty).
//
// Hiding and showing (SetActive): while hidden, the arrival check is off; waits and purchases
// under way go on and may end. Showing resumes the current state: a walk heads again for the
// place the customer already holds (the place is kept, not freed); a wait or purchase under
// way carries on with its animation set again; a wait that is over starts again.

#include <memory>
#include <tuple>
#include <vector>

#include "common/Enumerators.h"
#include "core/roles/INPCModule.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/tween/Tween.h"
#include "square/npc/NPCPresenterView.h"

namespace Managers::Controller {
class LevelController;
class NPCController;
} // namespace Managers::Controller

namespace General {

class NPCMoveView;
class PassantAnimator;
class PointInterest;

class NPCPresenter final : public SimplePresenter<NPCPresenter, NPCPresenterView> {
public:
    using ConstructorArgs = std::tuple<Managers::Controller::LevelController*, Managers::Controller::NPCController*>;

    NPCPresenter(NPCPresenterView& view, Managers::Controller::LevelController* levelController,
                 Managers::Controller::NPCController* npcController);
    ~NPCPresenter() override;

    // Raised when a walk, a wait or a purchase ends.
    engine::Event<NPCPresenter&> FinishedState;

    Enumerators::NPCStates CurrentState() const noexcept { return _currentState; }
    // The kind of place of the current or last walk.
    Enumerators::PlaceInterestType PlaceInterestType() const noexcept { return _placeInterestType; }

    // Forgets a remembered rack (logging "Gotta move away from the bar"), takes a free place
    // of that type and walks there.
    void HeadTowardsTarget(Enumerators::PlaceInterestType place);
    // Remembers the rack, takes a free customer place of it and walks there.
    void TakePlaceAndGoRack(NPCInteractiveObject& rack);
    void ToWait();
    // Buys at the remembered rack; without one logs "There is no rack" and does nothing.
    void Buy();
    bool ThereAreGoodsOnRack() const;
    void MoveAwayFromRack();

    // Shows or hides the view and switches the arrival check; showing resumes the state.
    void SetActive(bool active) override;

    NPCInteractiveObject* RackAtWhich() const noexcept { return _rackAtWhich.Get(); }
    const std::shared_ptr<PointInterest>& TargetMove() const noexcept { return _targetMove; }
    // A walk under way whose arrival is still to be reported.
    bool TraceEndOfRoad() const noexcept { return _traceEndOfRoad; }
    NPCMoveView* MoveView() const noexcept { return _npcMoveView.Get(); }
    PassantAnimator* Animator() const noexcept { return _npcAnimatorView.Get(); }
    NPCPresenterView& GetView() const { return View(); }

private:
    void EnterMovement(std::shared_ptr<PointInterest> target, bool freePrevious);
    void EnterDoNothing();
    void EnterBuy();
    // The animator trigger of a wait at a place, and the length of a wait at the current
    // place (a fresh random draw).
    static Enumerators::NPCAnimations WaitTrigger(Enumerators::PlaceInterestType place);
    float WaitTime() const;
    void SetTrigger(Enumerators::NPCAnimations trigger);
    void ArrivalCheck();
    void WaitOver();
    void PurchaseDone();
    void SubscribeArrivalCheck(bool subscribe);
    Managers::Controller::NPCController& Controller() const;

    Managers::Controller::LevelController* _levelController = nullptr;
    engine::Ref<NPCMoveView> _npcMoveView;
    engine::Ref<PassantAnimator> _npcAnimatorView;
    Managers::Controller::NPCController* _npcController = nullptr;
    engine::Ref<NPCInteractiveObject> _rackAtWhich;
    std::shared_ptr<PointInterest> _targetMove;
    std::vector<Managers::Interfaces::INPCModule*> _NPCModule;
    bool _traceEndOfRoad = false;
    Enumerators::NPCStates _currentState = Enumerators::NPCStates::Unknown;
    Enumerators::PlaceInterestType _placeInterestType = Enumerators::PlaceInterestType::Unknown;
    engine::tween::Sequence _wait;
    bool _purchasePending = false;
    bool _checkSubscribed = false;
};

} // namespace General
