/*
 * Holds the town square: the presenter passes the level controller's requests to the view, which
 * owns the spots, racks, point groups, purchases and barriers. The view's Init prepares these
 * parts, applies the saved purchases and subscribes UpdateCustom to the application's late update;
 * OnDestroy ends that subscription. A purchase ties a workbench to the spot that sells it, and the
 * workbench's name also finds its rack and its bench row.
 */
#include "square/level/SquareLevelPresentView.h"

#include <algorithm>
#include <string>

#include "core/app/MainApp.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "square/level/LevelController.h"

namespace General {

using Enumerators::InteractiveObjectName;
using Enumerators::PlaceInterestType;

// ---- presenter ----

SquareLevelPresent::SquareLevelPresent(SquareLevelPresentView& view) : SimplePresenter(view) { SetActive(false); }

engine::Ref<engine::Transform> SquareLevelPresent::GetCameraAnchor() { return View().GetCameraAnchor(); }

engine::Ref<engine::Transform> SquareLevelPresent::GetPosPlayerSpawn() { return View().GetPosPlayerSpawn(); }

// For requests that cannot go on without the group: a missing type is logged and thrown, where the
// view's own look-up returns null.
PointsInterest& SquareLevelPresent::Group(PlaceInterestType type) {
    PointsInterest* group = View().GetPointsInterest(type);
    if (group == nullptr) {
        engine::Debug::LogError("[SquareLevelPresent][GetPoint] There is no such point type");
        throw engine::NullReferenceException("There is no point group of type " +
                                             std::string(Enumerators::NameOf(type)));
    }
    return *group;
}

std::shared_ptr<PointInterest> SquareLevelPresent::GetRandomPoint(PlaceInterestType type) {
    return Group(type).GetFreePlace();
}

engine::Ref<engine::Transform> SquareLevelPresent::GetPoint(PlaceInterestType type, int number) {
    const auto& points = Group(type).Points();
    if (number < 0 || number >= static_cast<int>(points.size()))
        throw engine::ArgumentOutOfRangeException("number", "Index was outside the bounds of the array.");
    return points[static_cast<std::size_t>(number)];
}

// A group without points gives a null pointer here, and so an empty Ref rather than an exception.
engine::Ref<engine::Transform> SquareLevelPresent::GetPointTransform(PlaceInterestType type) {
    return engine::Ref<engine::Transform>(Group(type).GetPointsOrder());
}

// The caller's rack is overwritten in either case; when no rack has room it comes back empty and
// the result is false.
bool SquareLevelPresent::FreeSpaceRack(engine::Ref<NPCInteractiveObject>& rack) {
    rack = engine::Ref<NPCInteractiveObject>(View().GetFreeSpaceRack());
    return static_cast<bool>(rack);
}

void SquareLevelPresent::LockLocation(Enumerators::LockLocation lockType, bool isLock) {
    View().LockLocation(lockType, isLock);
}

void SquareLevelPresent::ActivationPurchase(InteractiveObjectName purchaseName, bool isActive) {
    View().ActivationPurchase(purchaseName, isActive);
}

WorkbenchPurchaseView& SquareLevelPresent::GetPurchase(InteractiveObjectName purchaseName) {
    return *View().GetPurchase(purchaseName).workbenchPurchase;
}

NPCInteractiveObject* SquareLevelPresent::GetRack(InteractiveObjectName type) { return View().GetRack(type); }

// Rack and workbench appear with animation, the selling spot goes at once without. A workbench
// that has no rack is fine, since ActivationRack then does nothing. The returned name lets the
// level controller mark the matching bench row.
InteractiveObjectName SquareLevelPresent::ActivationPurchase(WorkbenchPurchaseView& purchaseView) {
    SquareLevelPresentView& view = View();
    const Purchase& purchase = view.GetPurchase(purchaseView);
    const InteractiveObjectName name = purchase.objectPurchase->InteractiveName();
    view.ActivationRack(name, true);
    purchase.objectPurchase->SetActive(true, true);
    purchase.workbenchPurchase->SetActive(false, false);
    return name;
}

// ---- view ----

SquareLevelPresentView::SquareLevelPresentView(Fields fields) : _fields(std::move(fields)) {}

// Runs while the level controller is still creating the square, so the controller's own square
// queries would throw here. Init therefore works on the view's fields and asks the controller only
// for bench rows, which are already loaded.
void SquareLevelPresentView::Init() {
    _levelController = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                           .GetController<Managers::Controller::LevelController>();
    if (_levelController == nullptr) throw engine::NullReferenceException("There is no level controller");
    _numberPosCum = 0;
    _numberPosPlayer = 0;
    if (_fields.sound) _fields.sound->Init();
    for (const auto& group : _fields.pointsInterest)
        if (group) group->Init();
    for (const auto& storekeeper : _fields.noInteractive)
        if (storekeeper) storekeeper->Init(0);
    for (const auto& spot : _fields.interactiveObjects)
        if (spot) spot->Init();
    for (const auto& rack : _fields.npcInteractiveObect)
        if (rack) rack->Init();
    // Purchases come last, so the saved state is applied to spots and racks that have had their
    // Init. A bought workbench is shown with its rack and its spot hidden; an unbought one the
    // other way round, all without animation.
    for (const Purchase& purchase : _fields.purchases) {
        // An entry with either half missing is left alone.
        if (!purchase.objectPurchase || !purchase.workbenchPurchase) continue;
        const InteractiveObjectName name = purchase.objectPurchase->InteractiveName();
        const bool active = _levelController->BenchIsActivation(name);
        if (NPCInteractiveObject* rack = GetRack(name)) rack->SetActive(active, false);
        purchase.objectPurchase->SetActive(active, false);
        purchase.workbenchPurchase->SetActive(!active, false);
    }
    // The flag keeps a second Init from subscribing twice, which would update every spot twice a
    // frame. Without a MainApp it stays false, so a later Init can still subscribe.
    if (!_subscribed) {
        if (MainApp* main = MainApp::Instance()) {
            main->LateUpdateEvent.Add(UpdateDelegate());
            _subscribed = true;
        }
    }
}

// Add and Remove both get their delegate from here, so the one taken off matches the one put on.
engine::Delegate<> SquareLevelPresentView::UpdateDelegate() {
    // Guarded by the view's life, so a level destroyed without its OnDestroy is never called;
    // copies of it (an event changed during a raise copies its list) allocate nothing.
    return engine::Delegate<>::Guarded(this, &SquareLevelPresentView::UpdateCustom);
}

void SquareLevelPresentView::OnDestroy() {
    if (_subscribed) {
        _subscribed = false;
        // At shutdown the MainApp may already be gone, and then there is no event left to leave.
        if (MainApp* main = MainApp::Instance()) main->LateUpdateEvent.Remove(UpdateDelegate());
    }
    SimplePresenterView::OnDestroy();
}

// The two branches mirror each other: sound starts after the object is active and stops before it
// goes inactive.
void SquareLevelPresentView::SetActive(bool active) {
    if (active) {
        gameObject().SetActive(true);
        if (_fields.sound) _fields.sound->PlayRandomSound();
    } else {
        if (_fields.sound) _fields.sound->StopAll();
        gameObject().SetActive(false);
    }
}

void SquareLevelPresentView::UpdateCustom() {
    // Index loop: a spot's update may not change the list, but it may run long callbacks.
    for (std::size_t i = 0; i < _fields.interactiveObjects.size(); ++i)
        if (InteractiveObject* spot = _fields.interactiveObjects[i].Get()) spot->UpdateCustom();
}

// The first group of the type wins; a second group of the same type would never be found here.
PointsInterest* SquareLevelPresentView::GetPointsInterest(PlaceInterestType type) const {
    for (const auto& group : _fields.pointsInterest)
        if (group && group->Type == type) return group.get();
    return nullptr;
}

// One of the racks with room, each as likely: counts them, draws one and finds it again, so
// that a customer's look-up allocates nothing.
NPCInteractiveObject* SquareLevelPresentView::GetFreeSpaceRack() const {
    // An empty reference counts as a rack without room, so both passes below skip it.
    const auto hasRoom = [](const engine::Ref<NPCInteractiveObject>& rack) { return rack && rack->FreePlaceCount(); };
    const auto count = std::count_if(_fields.npcInteractiveObect.begin(), _fields.npcInteractiveObect.end(), hasRoom);
    if (count == 0) return nullptr;
    // Counts down over the racks with room only. With A free, B full and C free the count is 2; a
    // draw of 1 passes A and drops to 0, skips B without counting, and returns C.
    auto chosen = engine::Random::Range(0, static_cast<int>(count));
    for (const auto& rack : _fields.npcInteractiveObect)
        if (hasRoom(rack) && chosen-- == 0) return rack.Get();
    return nullptr;
}

// Returns null when nothing matches, because a workbench need not have a rack. GetPurchase throws
// instead, as its callers use the result at once.
NPCInteractiveObject* SquareLevelPresentView::GetRack(InteractiveObjectName type) const {
    for (const auto& rack : _fields.npcInteractiveObect)
        if (rack && rack->InteractiveName() == type) return rack.Get();
    return nullptr;
}

const Purchase& SquareLevelPresentView::GetPurchase(InteractiveObjectName purchaseName) const {
    for (const Purchase& purchase : _fields.purchases)
        if (purchase.objectPurchase && purchase.objectPurchase->InteractiveName() == purchaseName) return purchase;
    throw engine::InvalidOperationException("There is no purchase of " +
                                            std::string(Enumerators::NameOf(purchaseName)));
}

// Matches the spot by address, not by name. The entry must also have its workbench, because
// callers go on to read that workbench's name.
const Purchase& SquareLevelPresentView::GetPurchase(const WorkbenchPurchaseView& purchaseView) const {
    for (const Purchase& purchase : _fields.purchases)
        if (purchase.workbenchPurchase.Get() == &purchaseView && purchase.objectPurchase) return purchase;
    throw engine::InvalidOperationException("The purchase spot belongs to no purchase of the square");
}

void SquareLevelPresentView::ActivationPurchase(InteractiveObjectName purchaseName, bool isActive) {
    GetPurchase(purchaseName).workbenchPurchase->SetActive(isActive, false);
}

void SquareLevelPresentView::ActivationRack(InteractiveObjectName interactiveName, bool isAnimation) {
    if (NPCInteractiveObject* rack = GetRack(interactiveName)) rack->SetActive(true, isAnimation);
}

// The first call after Init gives anchor 0 and later calls give anchor 1, since the counter is set
// to 1 and not increased. With a single anchor the min keeps the index at 0; a third anchor is
// never reached.
engine::Ref<engine::Transform> SquareLevelPresentView::GetCameraAnchor() {
    const auto& anchors = _fields.cameraPos;
    if (anchors.empty()) return {};
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(_numberPosCum), anchors.size() - 1);
    _numberPosCum = 1;
    return anchors[index];
}

// Follows the same first-then-second rule as GetCameraAnchor, but with its own counter, so asking
// for one does not use up the other's first turn.
engine::Ref<engine::Transform> SquareLevelPresentView::GetPosPlayerSpawn() {
    const auto& spawns = _fields.posPlayerSpawn;
    if (spawns.empty()) return {};
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(_numberPosPlayer), spawns.size() - 1);
    _numberPosPlayer = 1;
    return spawns[index];
}

// All switches both barriers at once without animation, while a single location asks for the
// animated form. SetBarrier animates unlocking only, so a lock appears at once in either case.
void SquareLevelPresentView::LockLocation(Enumerators::LockLocation lockType, bool isLock) {
    switch (lockType) {
    case Enumerators::LockLocation::All:
        SetBarrier(_forge, _fields.lockForge.Get(), isLock, false);
        SetBarrier(_gym, _fields.lockGym.Get(), isLock, false);
        return;
    case Enumerators::LockLocation::Forge:
        SetBarrier(_forge, _fields.lockForge.Get(), isLock, true);
        return;
    case Enumerators::LockLocation::Gym:
        SetBarrier(_gym, _fields.lockGym.Get(), isLock, true);
        return;
    default:
        return;
    }
}

// The scale kept in state has a meaning only while its shrink is running; it is what an
// interrupted shrink is set back to.
void SquareLevelPresentView::SetBarrier(Barrier& state, engine::GameObject* barrier, bool isLock, bool animated) {
    if (barrier == nullptr) return;
    // A shrink still running ends here with the barrier's own scale back, so a lock (or an
    // unlock at once) right after an unlock is never undone or left shrunk by it.
    if (state.shrink.IsActive()) {
        state.shrink.Kill();
        barrier->transform().SetLocalScale(state.scale);
    }
    if (isLock || !animated) {
        barrier->SetActive(isLock);
        return;
    }
    // Read after the reset above, so it is always the full size. If a barrier of scale 2 is
    // unlocked again when shrunk to 0.5, it is first put back to 2, and 2 is stored, not 0.5.
    state.scale = barrier->transform().localScale();
    // The callback keeps its own Ref and a copy of the scale instead of reaching into state, so it
    // does not depend on the view still being there when the shrink ends.
    engine::Ref<engine::GameObject> target(barrier);
    const glm::vec3 scale = state.scale;
    state.shrink = engine::tween::Scale(barrier->transform(), 0.0f, UnlockTime).OnComplete([target, scale] {
        if (!target) return;
        // Hidden first and resized afterwards, so the barrier does not flash up at full size. The
        // size must come back, because a later lock only activates the object and does not set its
        // scale.
        target->SetActive(false);
        target->transform().SetLocalScale(scale);
    });
}

} // namespace General
