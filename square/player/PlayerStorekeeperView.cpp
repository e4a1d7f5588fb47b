/*
 * Walking into a storage point's trigger builds a Transfer and hands it to a coroutine, which
 * moves the pieces one at a time after the trigger call has returned. Stock numbers and scene
 * objects are booked separately: the numbers are settled for the whole batch, while the objects
 * follow as they are launched and land. Coins take another path: the trigger remembers the table,
 * and the per-frame update empties it coin by coin. Init has to come before triggers and updates,
 * because they use the backpack without checking it.
 */
#include "square/player/PlayerStorekeeperView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "core/audio/SimpleSoundView.h"
#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/TaskManager.h"
#include "engine/base/InlineFunction.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "square/player/PlayerController.h"
#include "square/storage/StorekeeperView.h"

namespace General {

using Enumerators::ReceptacleObjectType;
using Enumerators::StorekeeperType;

namespace {

// The shape of the player's flights, read from the player controller when a flight starts.
struct Flight {
    float duration = 0.0f;
    float curvature = 0.0f;
    float pause = 0.0f;
};

// Without a controller the result is all zeros, so pieces fly with no duration, no arc and no
// pause. A transfer calls this once when it is built, so a changed setting reaches the next
// transfer and not the one under way.
Flight FlightOf(const Managers::Controller::PlayerController* controller) {
    if (controller == nullptr) return {};
    return {controller->SpeedMovementReceptacleObject(), controller->FlightCurvatureReceptacleObject(),
            controller->PauseBetweenEjectionReceptacleObject()};
}

// A flight along a two-point arc: the midpoint of start and end raised by the curvature,
// then the end (a path the tween keeps inline: no allocation).
engine::tween::Tween FlyArc(engine::Transform& moving, const glm::vec3& end, float curvature, float duration) {
    const glm::vec3 start = moving.position();
    // With start (0, 0, 0), end (4, 2, 0) and curvature 3 the midpoint (2, 1, 0) is raised to (2,
    // 4, 0), and the path then goes on to the end.
    return engine::tween::MovePath(moving, {(start + end) * 0.5f + glm::vec3(0.0f, 1.0f, 0.0f) * curvature, end},
                                   duration);
}

// Looks at the objects parented to the backpack, not at its stock list, so the basket appears when
// a first piece has landed rather than when it is counted. A piece given away stays a child of the
// backpack until it lands at the point, so the basket hides with the last landing there.
void ShowBasket(const engine::Ref<engine::Transform>& basket, const ReceptacleUniversal& backpack) {
    if (!basket) return;
    engine::Transform* parent = backpack.receptacle();
    basket->gameObject().SetActive(parent != nullptr && parent->childCount() > 0);
}

// One end of a transfer: the backpack or a storage point's receptacle (nullptr once gone).
// Kept inline (a lambda holding one handle), so that copying it for each piece's landing
// allocates nothing.
using Side = engine::InlineFunction<ReceptacleSimple*(), 24>;

// Everything a transfer needs after the trigger call is over. The backpack is shared and so stays
// alive; the basket, the sounds and the storage point are handles that may become empty while
// pieces fly.
struct Transfer {
    int count = 0;
    ReceptacleObjectType type = ReceptacleObjectType::Unknown;
    Side source;
    Side destination;
    // Chooses the direction: true makes RunTransfer wait for pieces still flying in, false makes
    // Fly count the piece as incoming to the backpack.
    bool fromBackpack = false;
    std::shared_ptr<ReceptacleUniversal> backpack;
    engine::Ref<engine::Transform> basket;
    engine::Ref<PlayerSoundView> sound;
    Flight flight;
    // Run after the last pause with the number of pieces that left (two handles and a count,
    // kept inline).
    engine::InlineFunction<void(int), 56> completion;
};

// Flies one piece onto the destination's next slot; on landing it is parented there, placed
// on its slot and stored.
void Fly(const Transfer& transfer, const std::shared_ptr<ReceptacleObject>& piece, ReceptacleSimple& destination) {
    // Held as a handle because the slot may be gone by the time the piece lands; the landing then
    // leaves the piece where its path ended.
    engine::Ref<engine::Transform> slot(destination.GetWarehousePlace());
    engine::Transform& moving = piece->transform();
    // An earlier flight still running would go on moving the piece against the new path.
    engine::tween::Kill(moving);
    // Falls back from the slot to the receptacle itself, and then to the piece's own position,
    // which gives a flight that ends where it began.
    glm::vec3 end =
        slot ? slot->position()
             : (destination.receptacle() != nullptr ? destination.receptacle()->position() : moving.position());
    if (slot) moving.SetRotation(slot->rotation());
    const bool intoBackpack = !transfer.fromBackpack;
    // Counted at launch and taken back by the landing callback, so a give transfer can tell a
    // flying piece from one that is not there.
    if (intoBackpack) transfer.backpack->AddIncoming(transfer.type, 1);
    auto land = [piece, slot, side = transfer.destination, backpack = transfer.backpack, basket = transfer.basket,
                 intoBackpack, type = transfer.type] {
        // Comes before the early return: the count must drop even if the piece has vanished, or a
        // give transfer waiting on Incoming would keep waiting.
        if (intoBackpack) backpack->AddIncoming(type, -1);
        // Asked again at landing, since the storage point may have been destroyed during the
        // flight.
        ReceptacleSimple* target = side();
        if (target == nullptr || !piece->Exists()) return;
        piece->transform().SetParent(target->receptacle(), true);
        if (slot) piece->transform().SetPositionAndRotation(slot->position(), slot->rotation());
        target->SetReceptacleObject(piece);
        ShowBasket(basket, *backpack);
    };
    FlyArc(moving, end, transfer.flight.curvature, transfer.flight.duration)
        .SetEase(engine::tween::Ease::Linear)
        .OnComplete(land);
}

// The transfer is taken by value, so the coroutine owns it and does not depend on the caller's
// local variable after its first suspension.
engine::task::Task<> RunTransfer(Transfer transfer) {
    int sent = 0;
    for (int i = 0; i < transfer.count; ++i) {
        // The stock list runs ahead of the objects: it may say 3 while 2 have landed and 1 is in
        // the air. Asking for the third at once would log an error and return nothing, and that
        // piece would be left out of the transfer.
        if (transfer.fromBackpack && !transfer.backpack->HasStored(transfer.type) &&
            transfer.backpack->Incoming(transfer.type) > 0) {
            // The piece is counted but still flying in: wait for it to land.
            std::function<bool()> landed = [backpack = transfer.backpack, type = transfer.type] {
                // The second condition ends the wait when nothing of the type is in the air any
                // more, even if no piece was stored.
                return backpack->HasStored(type) || backpack->Incoming(type) == 0;
            };
            co_await Tools::TaskManager::WaitUntil(landed);
        }
        // Both ends are looked up anew for each piece, after the wait, because either may have
        // gone while the coroutine was suspended.
        ReceptacleSimple* source = transfer.source();
        ReceptacleSimple* destination = transfer.destination();
        // Leaves without running the completion. For a give transfer this means the point is gone;
        // its entry in _pending is swept out by a later Settle.
        if (source == nullptr || destination == nullptr) co_return;
        std::shared_ptr<ReceptacleObject> piece = source->GetReceptacleObject(transfer.type);
        if (piece && piece->Exists()) {
            if (transfer.sound) transfer.sound->PlaySound(Enumerators::SoundName::TransferItemsBetweenWarehouses);
            Fly(transfer, piece, *destination);
            // Counts launches, not loop passes: a pass that found no piece still pauses but adds
            // nothing.
            ++sent;
        }
        // Also runs after the last piece, so three pieces mean three pauses before the completion.
        // The completion does not wait for landings, and the last piece may still be flying when
        // it runs.
        co_await Tools::TaskManager::WaitUntilDelay(transfer.flight.pause);
    }
    if (transfer.completion) transfer.completion(sent);
}

} // namespace

PlayerStorekeeperView::PlayerStorekeeperView(std::shared_ptr<ReceptacleUniversal> receptacle,
                                             engine::Ref<engine::Transform> basket,
                                             engine::Ref<PlayerSoundView> playerSoundView)
    : _receptacle(std::move(receptacle)), _basket(std::move(basket)), _playerSoundView(std::move(playerSoundView)) {}

PlayerStorekeeperView::~PlayerStorekeeperView() = default;

void PlayerStorekeeperView::Init(Managers::Controller::PlayerController* controller) {
    _poolController = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                          .GetController<Managers::Controller::PoolController>();
    _playerController = controller;
    // Give transfers under way at once: one per point entered while earlier pieces still fly
    // (about a second). The square has a few points to give to, so a walk past all of them,
    // and back into one, stays within this room.
    _pending.reserve(PendingRoom);
    // A template that builds the sound view after this module leaves the field empty.
    if (!_playerSoundView) _playerSoundView = engine::Ref<PlayerSoundView>(GetComponent<PlayerSoundView>());
    // The backpack must exist before the set-up below, and the default constructor leaves it
    // empty.
    if (!_receptacle) _receptacle = std::make_shared<ReceptacleUniversal>();
    _receptacle->Init();
    if (controller != nullptr) _receptacle->SetReceptacleSize(controller->PlayerBackpackSize());
    ShowBasket(_basket, *_receptacle);
}

void PlayerStorekeeperView::OnTriggerEnter(engine::Collider& other) {
    auto* point = other.gameObject().GetComponent<StorekeeperView>();
    if (point == nullptr) return;
    // Tested before the point's kind, so a coin table starts no transfer whatever its
    // StorekeeperType. It stays remembered until TakeMoney finds it empty or another coin table
    // replaces it; walking away does not clear it.
    if (point->GetTypeReceptacle() == ReceptacleObjectType::Coin) {
        _storekeeperCoin = engine::Ref<StorekeeperView>(point);
        return;
    }
    switch (point->StorekeeperType()) {
    // The kinds are named from the point's side: a ToTake point receives goods from the backpack,
    // a ToGive point fills it.
    case StorekeeperType::ToTake:
        GiveTo(*point);
        break;
    case StorekeeperType::ToGive:
        TakeFrom(*point);
        break;
    default:
        break;
    }
}

// Takes the pieces off the backpack's stock list at once, so entering another point cannot promise
// them twice, while the objects leave one by one.
void PlayerStorekeeperView::GiveTo(StorekeeperView& point) {
    const ReceptacleObjectType type = point.GetTypeReceptacle();
    const int have = _receptacle->InStockSpecific(type);
    // Pieces still on their way to this point count as taken room: its stock rises only when
    // their transfer ends.
    const float free = point.GetAvailableReceptacleSpace() - static_cast<float>(Pending(point));
    // With room for 5, 3 pending and 4 carried, free is 2 and 2 are given; with room for 1 and 3
    // pending, free is -2 and the clamp gives 0. Infinite room takes the first branch, so infinity
    // is not converted to int.
    const int n = free > static_cast<float>(have) ? have : std::max(0, static_cast<int>(free));
    _receptacle->ToGiveReceptacleObject(n, type);
    // Recorded before the transfer starts: with n = 0 the coroutine has nothing to wait for before
    // it runs the completion that removes this entry.
    _pending.emplace_back(engine::Ref<StorekeeperView>(&point), n);

    engine::Ref<StorekeeperView> target(&point);
    Transfer transfer;
    transfer.count = n;
    transfer.type = type;
    transfer.source = [backpack = _receptacle]() -> ReceptacleSimple* { return backpack.get(); };
    transfer.destination = [target]() -> ReceptacleSimple* { return target ? &target->GetReceptacle() : nullptr; };
    transfer.fromBackpack = true;
    transfer.backpack = _receptacle;
    transfer.basket = _basket;
    transfer.sound = _playerSoundView;
    transfer.flight = FlightOf(_playerController);
    // The point's stock rises by what actually left the backpack, so it always equals the
    // objects it holds.
    transfer.completion = [target, self = engine::Ref<PlayerStorekeeperView>(this), n](int sent) {
        // Passes n and not sent, because n is the number stored in _pending and is what the entry
        // is found by. Releasing the reservation and raising the stock in one callback keeps the
        // point's free room consistent for the next visit.
        if (self) self->Settle(target.Get(), n);
        if (target) target->TakeReceptacleObject(sent);
    };
    RunTransfer(std::move(transfer)).Forget();
}

int PlayerStorekeeperView::Pending(const StorekeeperView& point) const {
    int pieces = 0;
    for (const auto& [target, count] : _pending)
        if (target.Get() == &point) pieces += count;
    return pieces;
}

// Two entries with the same point and count are interchangeable, so removing the first match is
// enough; the loop must stop there because the erase invalidates its iterator.
void PlayerStorekeeperView::Settle(const StorekeeperView* point, int pieces) {
    for (auto it = _pending.begin(); it != _pending.end(); ++it)
        if (it->first.Get() == point && it->second == pieces) {
            _pending.erase(it);
            break;
        }
    // Drops entries whose point no longer exists; their transfers may have ended early, without a
    // call to this method.
    std::erase_if(_pending, [](const auto& entry) { return !entry.first; });
}

// Unlike giving, both stock numbers change here before the first piece flies, so no pending entry
// is needed.
void PlayerStorekeeperView::TakeFrom(StorekeeperView& point) {
    const ReceptacleObjectType type = point.GetTypeReceptacle();
    const float available = point.GetAvailableNumberObjects();
    const int free = _receptacle->Count() - _receptacle->InStock();
    // With 3 free places an infinite supply gives 3, a supply of 2 gives 2, and 2.9 is cut to 2.
    const int n = available > static_cast<float>(free) ? free : static_cast<int>(available);
    _receptacle->ToTakeReceptacleObject(n, type);
    point.GiveReceptacleObject(n);

    engine::Ref<StorekeeperView> source(&point);
    Transfer transfer;
    transfer.count = n;
    transfer.type = type;
    transfer.source = [source]() -> ReceptacleSimple* { return source ? &source->GetReceptacle() : nullptr; };
    transfer.destination = [backpack = _receptacle]() -> ReceptacleSimple* { return backpack.get(); };
    transfer.backpack = _receptacle;
    transfer.basket = _basket;
    transfer.sound = _playerSoundView;
    transfer.flight = FlightOf(_playerController);
    RunTransfer(std::move(transfer)).Forget();
}

void PlayerStorekeeperView::UpdateCustom() { TakeMoney(); }

void PlayerStorekeeperView::TakeMoney() {
    StorekeeperView* table = _storekeeperCoin.Get();
    if (table == nullptr) return;
    // The timer runs down only while a table is remembered, so time left over from one table
    // delays the first coin of the next.
    if (_timerTakeCoin > 0.0f) {
        _timerTakeCoin -= engine::Time::deltaTime();
        return;
    }
    const float available = table->GetAvailableNumberObjects();
    // A table with less than one whole coin, such as 0.7, or with an infinite number is forgotten;
    // the gladiator has to enter a coin table's trigger again to go on collecting.
    if (std::isinf(available) || std::floor(available) < 1.0f) {
        _storekeeperCoin.Reset();
        return;
    }
    table->GiveReceptacleObject(1);
    std::shared_ptr<ReceptacleObject> coin = table->GetReceptacle().GetReceptacleObject(ReceptacleObjectType::Coin);
    engine::Transform* backpack = _receptacle->receptacle();
    // The flight is decoration: the table's count and the player's money change by one even when
    // no coin object was found.
    if (coin && coin->Exists()) CoinFlight(coin, backpack != nullptr ? backpack->position() : transform().position());
    if (_playerSoundView) _playerSoundView->PlaySound(Enumerators::SoundName::Coin);
    _timerTakeCoin = FlightOf(_playerController).pause * 0.5f;
    if (_playerController != nullptr) _playerController->AddCoin(1);
}

// The end point is fixed at launch, so the coin does not follow a gladiator who walks on. The
// callback shares ownership of the coin, which keeps it alive until it goes back to the pool.
void PlayerStorekeeperView::CoinFlight(const std::shared_ptr<ReceptacleObject>& coin,
                                       const glm::vec3& destination) const {
    engine::Transform& moving = coin->transform();
    engine::tween::Kill(moving);
    const Flight flight = FlightOf(_playerController);
    FlyArc(moving, destination, flight.curvature, flight.duration).OnComplete([coin] {
        if (coin->Exists()) coin->ReturnToPool();
    });
}

// Builds one step, a coin launch followed by half a pause, and loops it. Three iterations launch
// at 0, 0.5 and 1 pause, and the sequence ends at 1.5 pauses, whether or not the last coin has
// landed. The player's money is not touched here.
engine::tween::Sequence PlayerStorekeeperView::GiveMoney(int iteration, engine::Transform& target) {
    engine::tween::Sequence sequence = engine::tween::NewSequence();
    if (iteration <= 0) return sequence;
    engine::Ref<engine::Transform> to(&target);
    engine::Ref<PlayerStorekeeperView> self(this);
    sequence.AppendCallback([self, to] {
        // The callback runs later, once per loop, so both handles are tested each time; a missing
        // coin skips that flight and the remaining loops go on.
        if (!self || !to || self->_poolController == nullptr) return;
        auto coin = self->_poolController->GetPoolObj<ReceptacleObject>(Enumerators::NamePrefabAddressable::Coin);
        if (!coin || !coin->Exists()) return;
        coin->Activation({});
        coin->transform().SetParent(to.Get(), true);
        if (engine::Transform* basket = self->_basket.Get())
            coin->transform().SetPositionAndRotation(basket->position(), basket->rotation());
        self->CoinFlight(coin, to->position());
    });
    sequence.AppendInterval(FlightOf(_playerController).pause * 0.5f);
    sequence.SetLoops(iteration);
    return sequence;
}

} // namespace General
