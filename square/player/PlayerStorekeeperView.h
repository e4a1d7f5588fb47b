#pragma once
// PlayerStorekeeperView: the carrying module of the player's square gladiator. It owns the
// backpack (a ReceptacleUniversal of PlayerBackpackSize places), moves goods between the
// backpack and the storage points the gladiator walks into, one piece at a time on a flight
// arc, collects the coins of a coin table into the player's money and sends the coin flights
// of a workbench purchase.
//
// A give transfer whose piece is counted in the backpack but still flying in waits for it to
// land, so every piece given reaches the point and the point's stock rises by the number
// given when the transfer ends. Pieces still on their way to a point count as taken room, so
// entering it again before its transfer ends never gives more than it can hold. The list of
// give transfers under way has room for PendingRoom of them from Init.

#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "core/roles/IPlayerModule.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "square/player/IStateModule.h"
#include "square/player/ReceptacleUniversal.h"

namespace Managers::Controller {
class PoolController;
class PlayerController;
} // namespace Managers::Controller

namespace General {

class PlayerSoundView;
class StorekeeperView;
class ReceptacleObject;

class PlayerStorekeeperView final : public engine::Component,
                                    public Managers::Interfaces::IPlayerModule,
                                    public Managers::Interfaces::IStateModule {
public:
    static constexpr std::size_t PendingRoom = 8; // give transfers kept in room from Init

    PlayerStorekeeperView() = default;
    // The backpack, the basket model shown while it holds anything, and the gladiator's sounds.
    PlayerStorekeeperView(std::shared_ptr<ReceptacleUniversal> receptacle, engine::Ref<engine::Transform> basket,
                          engine::Ref<PlayerSoundView> playerSoundView);
    ~PlayerStorekeeperView() override;

    // Takes the pool controller and sets the backpack up with PlayerBackpackSize places.
    void Init(Managers::Controller::PlayerController* controller) override;
    Enumerators::UpdateType UpdateType() const override { return Enumerators::UpdateType::Update; }
    // The coin pickup.
    void UpdateCustom() override;

    // `iteration` coin flights from the basket to `target`, half a pause apart; the caller
    // attaches its completion.
    engine::tween::Sequence GiveMoney(int iteration, engine::Transform& target);

    ReceptacleUniversal& Backpack() const { return *_receptacle; }
    engine::Transform* Basket() const noexcept { return _basket.Get(); }
    // The coin table being collected (nullptr when none).
    StorekeeperView* CoinTable() const noexcept { return _storekeeperCoin.Get(); }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void TakeMoney();
    void GiveTo(StorekeeperView& point);
    void TakeFrom(StorekeeperView& point);
    // Pieces given to `point` whose transfer has not ended yet.
    int Pending(const StorekeeperView& point) const;
    // A give transfer of `pieces` to `point` has ended.
    void Settle(const StorekeeperView* point, int pieces);
    void CoinFlight(const std::shared_ptr<ReceptacleObject>& coin, const glm::vec3& destination) const;

    std::shared_ptr<ReceptacleUniversal> _receptacle;
    engine::Ref<engine::Transform> _basket;
    engine::Ref<PlayerSoundView> _playerSoundView;
    engine::Ref<StorekeeperView> _storekeeperCoin;
    Managers::Controller::PoolController* _poolController = nullptr;
    Managers::Controller::PlayerController* _playerController = nullptr;
    float _timerTakeCoin = 0.0f;
    std::vector<std::pair<engine::Ref<StorekeeperView>, int>> _pending;
};

} // namespace General
