#pragma once
// The player's presenters as the player controller sees them, and the arena fighter that the
// square's player controller creates and drives without knowing the arena's classes.
//
// - IPlayerPresenter: the square gladiator and the arena fighter (position, show/hide, pose,
//   back to the default pose).
// - IPlayerFighter: the arena fighter's operations that the player controller routes to it
//   (readiness, health and protection pool, blows, parry, win, its death event and state).
// - PlayerFighterFactory: creates the arena fighter under a parent for a player controller;
//   the game's controller table hands the real one (the arena's) to the player controller.
// - IOpponentOfPlayer: what the player controller asks of the NPC controller about the arena
//   opponent (its death listeners and the stun after a parry).

#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/Enumerators.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"

namespace Managers::Controller {
class PlayerController;
}

namespace Managers::Interfaces {

class IPlayerPresenter {
public:
    virtual ~IPlayerPresenter() = default;
    // The view's world position.
    virtual glm::vec3 PosGladiator() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) = 0;
    // Back to the presenter's default pose.
    virtual void ResetPos() = 0;
};

class IPlayerFighter : public IPlayerPresenter {
public:
    virtual Enumerators::FighterState CurrentState() const = 0;
    // Raised when the fighter's health is used up.
    virtual engine::Event<>& DeathEvent() = 0;
    virtual void OnReady() = 0;
    virtual void SetHealthAndProtection(float health, float protection) = 0;
    virtual void Damage(float damage, bool canDodge) = 0;
    virtual void Parry() = 0;
    virtual void Win() = 0;
};

// Instantiates the arena fighter under `parent` with `controller` as its owner; completes
// with nothing when the fighter's resource is missing.
using PlayerFighterFactory =
    std::function<engine::task::Task<std::shared_ptr<IPlayerFighter>>(engine::Ref<engine::Transform> parent,
                                                                      Controller::PlayerController& controller)>;

// The player's purse as the square page's coin button sees it.
class IPlayerCoins {
public:
    virtual ~IPlayerCoins() = default;
    virtual void AddCoin(int coin) = 0;
};

class IOpponentOfPlayer {
public:
    virtual ~IOpponentOfPlayer() = default;
    virtual void AddListenerToDeathOfFighter(const engine::Delegate<>& callback) = 0;
    virtual void RemoveListenerToDeathOfFighter(const engine::Delegate<>& callback) = 0;
    virtual void SetStateFighter(Enumerators::FighterState state) = 0;
};

} // namespace Managers::Interfaces
