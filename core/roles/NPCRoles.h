#pragma once
// The arena opponent as the square's NPC controller sees it, without knowing the arena's
// classes.
//
// - IOpponentFighter: the opponent's body in the arena: show/hide and pose, its health, the
//   commands of the battle (idle, attack, protection, start, stun, win), readiness, the
//   player's blows, its state and its death event.
// - OpponentFighterFactory: instantiates the opponent under a parent for an NPC controller;
//   completes with nothing when the opponent's resource is missing. The game's controller
//   table hands the arena's own factory to the NPC controller.
// - IPlayerOfOpponent: what the NPC controller asks of the player controller: whether it is
//   ready (its arena fighter exists), listeners of the player fighter's death, and how long a
//   parried opponent stays stunned.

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
class NPCController;
}

namespace Managers::Interfaces {

class IOpponentFighter {
public:
    virtual ~IOpponentFighter() = default;

    virtual Enumerators::FighterState CurrentState() const = 0;
    // Raised when the opponent's health is used up.
    virtual engine::Event<>& DeathEvent() = 0;

    // Shows (dressed as the NPC controller's current opponent) or hides the opponent.
    virtual void SetActive(bool active) = 0;
    virtual void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) = 0;
    // Health at the start of the duel and now.
    virtual void SetHealth(float health) = 0;

    virtual void OnIdle() = 0;
    virtual void Attack() = 0;
    virtual void OnProtection() = 0;
    virtual void OnStartBattle() = 0;
    virtual void OnStunned(float time) = 0;
    virtual void Win() = 0;
    // The duel may begin: idle, and the name plate fades in.
    virtual void ReadinessForBattle() = 0;
    // A blow of the player (a negative value deals nothing).
    virtual void Damage(float damage) = 0;
};

class IPlayerOfOpponent {
public:
    virtual ~IPlayerOfOpponent() = default;
    virtual bool IsInit() const = 0;
    virtual void AddListenerToDeathOfFighter(const engine::Delegate<>& callback) = 0;
    virtual void RemoveListenerToDeathOfFighter(const engine::Delegate<>& callback) = 0;
    virtual float NPCStunTime() const = 0;
};

// Instantiates the arena opponent under `parent` with `controller` as its owner; completes
// with nothing when the opponent's resource is missing.
using OpponentFighterFactory =
    std::function<engine::task::Task<std::shared_ptr<IOpponentFighter>>(engine::Ref<engine::Transform> parent,
                                                                        Controller::NPCController& controller)>;

} // namespace Managers::Interfaces
