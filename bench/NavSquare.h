#pragma once
// The town square at its busiest, for the benchmarks: a 100 m × 100 m floor with a grid of
// obstacle boxes, and customers that walk from one random free point to the next.

#include <cmath>

#include "engine/base/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace benchsupport {

inline constexpr float kHalfSize = 50.0f; // the floor is 100 m × 100 m
inline constexpr int kObstacleGrid = 10;  // 10 × 10 boxes of 2 m × 2 m, 10 m apart

inline float Coordinate() { return engine::Random::Range(-kHalfSize + 2.0f, kHalfSize - 2.0f); }

// A point of the floor away from every obstacle.
inline glm::vec3 FreePoint() {
    for (;;) {
        const glm::vec3 p(Coordinate(), 0.0f, Coordinate());
        const float gx = std::fabs(std::fmod(p.x + 45.0f + 1000.0f, 10.0f) - 5.0f);
        const float gz = std::fabs(std::fmod(p.z + 45.0f + 1000.0f, 10.0f) - 5.0f);
        if (gx < 3.0f || gz < 3.0f) return p;
    }
}

// Walks to random points of the square, one after the other.
class Wanderer : public engine::Component {
protected:
    void Update() override {
        auto* agent = GetComponent<engine::NavMeshAgent>();
        if (agent == nullptr || agent->pathPending()) return;
        if (!agent->hasDestination() || glm::distance(transform().position(), agent->destination()) < 0.5f)
            agent->SetDestination(FreePoint());
    }
};

inline engine::NavMeshSurface& BuildSquareLevel(engine::World& world) {
    engine::GameObject& level = world.CreateGameObject("square");
    engine::World::ActivationBatch batch(world);
    engine::NavMeshBuildSettings settings;
    settings.maxAgents = 512;
    auto& surface = level.AddComponent<engine::NavMeshSurface>(settings);
    surface.AddFloorRectangle({0, 0, 0}, {2 * kHalfSize, 2 * kHalfSize});
    for (int i = 0; i < kObstacleGrid; ++i)
        for (int j = 0; j < kObstacleGrid; ++j)
            surface.AddObstacleBox({-45.0f + 10.0f * static_cast<float>(i), 0.5f,
                                    -45.0f + 10.0f * static_cast<float>(j)},
                                   {2, 1, 2});
    return surface;
}

// A customer at a free point, walking about.
inline engine::GameObject& AddWanderer(engine::World& world, engine::ObstacleAvoidanceType avoidance) {
    engine::GameObject& go = world.CreateGameObject("customer");
    go.transform().SetPosition(FreePoint());
    go.AddComponent<engine::NavMeshAgent>().SetObstacleAvoidanceType(avoidance);
    go.AddComponent<Wanderer>();
    return go;
}

} // namespace benchsupport
