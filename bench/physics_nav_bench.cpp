// Cost of a frame of the town square at its busiest: walking agents on a navigation mesh
// with obstacles, and trigger volumes crossed by a moving body. Also the parts alone and
// the cost of building the mesh.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr float kHalfSize = 50.0f; // the floor is 100 m × 100 m
constexpr int kObstacleGrid = 10;  // 10 × 10 boxes of 2 m × 2 m, 10 m apart

float Coordinate() { return engine::Random::Range(-kHalfSize + 2.0f, kHalfSize - 2.0f); }

// A point of the floor away from every obstacle.
glm::vec3 FreePoint() {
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

// Drives its body round a wide circle through the trigger volumes.
class Circler : public engine::Component {
public:
    int contacts = 0;
    void OnTriggerEnter(engine::Collider&) override { ++contacts; }
    void OnTriggerExit(engine::Collider&) override { ++contacts; }

protected:
    void FixedUpdate() override {
        _angle += 0.01f;
        if (auto* body = GetComponent<engine::Rigidbody>())
            body->SetVelocity(glm::vec3(std::cos(_angle), 0.0f, std::sin(_angle)) * 8.0f);
    }

private:
    float _angle = 0.0f;
};

engine::NavMeshSurface& BuildLevel(engine::World& world) {
    engine::GameObject& level = world.CreateGameObject("square");
    engine::World::ActivationBatch batch(world);
    engine::NavMeshBuildSettings settings;
    settings.maxAgents = 512;
    auto& surface = level.AddComponent<engine::NavMeshSurface>(settings);
    surface.AddFloorRectangle({0, 0, 0}, {2 * kHalfSize, 2 * kHalfSize});
    for (int i = 0; i < kObstacleGrid; ++i)
        for (int j = 0; j < kObstacleGrid; ++j)
            surface.AddObstacleBox({-45.0f + 10.0f * static_cast<float>(i), 0.5f, -45.0f + 10.0f * static_cast<float>(j)},
                                   {2, 1, 2});
    return surface;
}

struct Square {
    std::unique_ptr<engine::ScopedLogCapture> log = std::make_unique<engine::ScopedLogCapture>();
    std::unique_ptr<engine::Engine> engine;
    Circler* player = nullptr;

    Square(int agents, int triggers, bool agentBodies,
           engine::ObstacleAvoidanceType avoidance = engine::ObstacleAvoidanceType::HighQuality) {
        engine::EngineOptions options;
        options.seed = 12345;
        engine = std::make_unique<engine::Engine>(options);
        engine::World& world = engine->world();
        BuildLevel(world);
        for (int i = 0; i < agents; ++i) {
            engine::GameObject& go = world.CreateGameObject("customer");
            go.transform().SetPosition(FreePoint());
            go.AddComponent<engine::NavMeshAgent>().SetObstacleAvoidanceType(avoidance);
            go.AddComponent<Wanderer>();
            if (agentBodies) {
                go.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
                go.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f, glm::vec3(0, 1, 0));
            }
        }
        for (int i = 0; i < triggers; ++i) {
            engine::GameObject& go = world.CreateGameObject("zone");
            go.transform().SetPosition({Coordinate(), 0.0f, Coordinate()});
            go.AddComponent<engine::BoxCollider>(glm::vec3(2, 2, 2), glm::vec3(0, 1, 0), true);
        }
        engine::GameObject& body = world.CreateGameObject("player");
        body.transform().SetPosition({30, 1, 0});
        body.AddComponent<engine::Rigidbody>();
        body.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f);
        player = &body.AddComponent<Circler>();
        engine->Run(120); // paths planned, everyone under way
    }
};

void BM_Frame(benchmark::State& state) {
    Square square(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    for (auto _ : state) square.engine->Step();
    state.counters["contacts"] = static_cast<double>(square.player->contacts);
    state.counters["logLines"] = static_cast<double>(square.log->Entries().size());
    state.SetLabel(state.range(2) ? "every agent carries a body" : "one body");
}
BENCHMARK(BM_Frame)
    ->ArgNames({"agents", "triggers", "agentBodies"})
    ->Args({500, 200, 0})
    ->Args({500, 200, 1})
    ->Args({500, 0, 0})
    ->Args({0, 200, 0})
    ->Unit(benchmark::kMicrosecond);

// The same square with 500 agents and 200 trigger volumes, by avoidance quality.
void BM_FrameByAvoidance(benchmark::State& state) {
    const auto avoidance = static_cast<engine::ObstacleAvoidanceType>(state.range(0));
    Square square(500, 200, false, avoidance);
    for (auto _ : state) square.engine->Step();
    state.counters["logLines"] = static_cast<double>(square.log->Entries().size());
}
BENCHMARK(BM_FrameByAvoidance)
    ->ArgName("avoidance")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMicrosecond);

void BM_BuildNavMesh(benchmark::State& state) {
    engine::ScopedLogCapture log;
    engine::Engine engine;
    engine::NavMeshSurface& surface = BuildLevel(engine.world());
    for (auto _ : state) {
        surface.BuildNavMesh();
        benchmark::DoNotOptimize(surface.polygonCount());
    }
}
BENCHMARK(BM_BuildNavMesh)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
