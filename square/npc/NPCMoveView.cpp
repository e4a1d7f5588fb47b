/*
 * Walks the agent toward a remembered transform and reports arrival by straight-line distance.
 * EndOfRoad both tests and halts, so a caller asks it only while a walk is under way; the Resume
 * inside the next SetTargetAndMove lifts the halt.
 */
#include "square/npc/NPCMoveView.h"

#include <cmath>

#include "engine/base/Random.h"

namespace General {

void NPCMoveView::Init() {
    engine::NavMeshAgent& agent = *_navAgent;
    const float speed = agent.speed();
    // With a template speed of 4 the draw lies between 0 and 1, so the agent walks at 3 to 4. The
    // result replaces the agent's own speed, so a second call would start from the lowered value.
    agent.SetSpeed(speed - engine::Random::Range(0.0f, 0.25f * speed));
}

void NPCMoveView::SetTargetAndMove(engine::Transform& target) {
    _targetPos = &target;
    Resume();
}

void NPCMoveView::Resume() {
    engine::Transform* target = _targetPos.Get();
    engine::NavMeshAgent& agent = *_navAgent;
    agent.Resume();
    if (target != nullptr && agent.isOnNavMesh()) agent.SetDestination(target->position());
}

void NPCMoveView::SetAlignOnTarget() { transform().SetRotation(_targetPos->rotation()); }

bool NPCMoveView::EndOfRoad() {
    const glm::vec3 own = transform().position();
    const glm::vec3 target = _targetPos->position();
    const double dx = static_cast<double>(own.x) - static_cast<double>(target.x);
    const double dy = static_cast<double>(own.y) - static_cast<double>(target.y);
    const double dz = static_cast<double>(own.z) - static_cast<double>(target.z);
    const bool arrived = std::sqrt(dx * dx + dy * dy + dz * dz) < ArrivalDistance;
    if (arrived) {
        _navAgent->CompleteOffMeshLink();
        // Standing from here on: the agent neither creeps on nor turns the customer away
        // from the rotation it is given at its place.
        _navAgent->Stop();
    }
    return arrived;
}

} // namespace General
