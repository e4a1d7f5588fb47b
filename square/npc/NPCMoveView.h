#pragma once
// NPCMoveView: the navigation module of a customer. It walks the customer's navigation agent
// to a place of the square and tells when the customer has arrived (within 0.2 m of the
// place), and turns the customer to a place's rotation.
//
// The agent's speed is the template's, lowered once at Init by a random amount of up to a
// quarter, so customers do not walk in step.
//
// A destination is handed to the agent (which walks on again if it was halted) only while it
// stands on a navigation mesh; otherwise
// the place is remembered and handed over at the next Resume() (the presenter resumes a walk
// when the customer is shown again, since an agent forgets its destination when its object
// is hidden).

#include <glm/glm.hpp>

#include "core/roles/INPCModule.h"
#include "engine/base/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace General {

class NPCMoveView final : public engine::Component, public Managers::Interfaces::INPCModule {
public:
    // Distance below which a customer has arrived at its place (metres).
    static constexpr double ArrivalDistance = 0.2;

    NPCMoveView() = default;
    explicit NPCMoveView(engine::Ref<engine::NavMeshAgent> navAgent) : _navAgent(std::move(navAgent)) {}

    // Lowers the agent's speed by a random float in [0, 0.25 x speed].
    void Init() override;

    // The place to walk to; the agent heads for it when it stands on a mesh.
    void SetTargetAndMove(engine::Transform& target);
    // Hands the remembered place to the agent again (when it stands on a mesh).
    void Resume();
    // The customer's rotation becomes the place's.
    void SetAlignOnTarget();
    // Whether the customer is closer than 0.2 m to its place (measured in double
    // precision); on arrival the agent also completes any off-mesh link it is crossing and
    // halts, so the customer stands where it arrived until its next walk.
    bool EndOfRoad();

    engine::NavMeshAgent* NavAgent() const noexcept { return _navAgent.Get(); }

private:
    engine::Ref<engine::NavMeshAgent> _navAgent;
    engine::Ref<engine::Transform> _targetPos;
};

} // namespace General
