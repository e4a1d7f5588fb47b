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

#include "NavSquare.h"

namespace {

using benchsupport::Coordinate;
using benchsupport::FreePoint;

// Drives its body round a wide circle through the trigger volumes.
class Circler : public engine::Component {
public:
    // Entries and exits go into the one total, so a body that passes right through a volume adds
    // 2.
    int contacts = 0;
    void OnTriggerEnter(engine::Collider&) override { ++contacts; }
    void OnTriggerExit(engine::Collider&) override { ++contacts; }

protected:
    // The heading turns by 0.01 radians per fixed step at a constant speed of 8, so a full circle
    // takes about 628 steps (2 pi / 0.01). The whole velocity is replaced with y at 0, which also
    // drops vertical speed gained since the last step.
    void FixedUpdate() override {
        _angle += 0.01f;
        // Without a Rigidbody the angle still advances but nothing moves.
        if (auto* body = GetComponent<engine::Rigidbody>())
            body->SetVelocity(glm::vec3(std::cos(_angle), 0.0f, std::sin(_angle)) * 8.0f);
    }

private:
    float _angle = 0.0f;
};

struct Square {
    // Declared before the engine because members are destroyed in reverse order: the capture is in
    // place before the engine is built and outlives it.
    std::unique_ptr<engine::ScopedLogCapture> log = std::make_unique<engine::ScopedLogCapture>();
    std::unique_ptr<engine::Engine> engine;
    // Not owned. It points at a component in the engine's world, so use it only while the engine
    // lives.
    Circler* player = nullptr;

    Square(int agents, int triggers, bool agentBodies,
           engine::ObstacleAvoidanceType avoidance = engine::ObstacleAvoidanceType::HighQuality) {
        engine::EngineOptions options;
        // A fixed seed, set before the engine is constructed, keeps runs comparable.
        options.seed = 12345;
        engine = std::make_unique<engine::Engine>(options);
        engine::World& world = engine->world();
        benchsupport::BuildSquareLevel(world);
        for (int i = 0; i < agents; ++i) {
            engine::GameObject& go = benchsupport::AddWanderer(world, avoidance);
            if (agentBodies) {
                go.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
                // The offset of 1 stands the capsule on the agent's origin. The player's capsule
                // has no offset and its object sits at y 1 instead.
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
        // These frames run in the constructor, so the benchmark loops do not time them.
        engine->Run(120); // paths planned, everyone under way
    }
};

void BM_Frame(benchmark::State& state) {
    Square square(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    for (auto _ : state) square.engine->Step();
    // A total, not a rate: it includes the 120 warm-up frames and grows with the iteration count.
    state.counters["contacts"] = static_cast<double>(square.player->contacts);
    state.counters["logLines"] = static_cast<double>(square.log->Entries().size());
    state.SetLabel(state.range(2) ? "every agent carries a body" : "one body");
}
// The first two rows differ only in the agents' bodies, so their difference is the cost of those
// bodies. The last two drop the zones and the agents in turn; the player circles in all four.
BENCHMARK(BM_Frame)
    ->ArgNames({"agents", "triggers", "agentBodies"})
    ->Args({500, 200, 0})
    ->Args({500, 200, 1})
    ->Args({500, 0, 0})
    ->Args({0, 200, 0})
    ->Unit(benchmark::kMicrosecond);

// The same square with 500 agents and 200 trigger volumes, by avoidance quality.
void BM_FrameByAvoidance(benchmark::State& state) {
    // The benchmark argument is cast straight to the enumeration, so the range registered below
    // has to match its enumerator values.
    const auto avoidance = static_cast<engine::ObstacleAvoidanceType>(state.range(0));
    Square square(500, 200, false, avoidance);
    for (auto _ : state) square.engine->Step();
    state.counters["logLines"] = static_cast<double>(square.log->Entries().size());
}
// DenseRange includes both ends, so this gives five runs, 0 to 4.
BENCHMARK(BM_FrameByAvoidance)->ArgName("avoidance")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The level is created once, outside the timing; each iteration rebuilds the mesh of the same
// surface.
void BM_BuildNavMesh(benchmark::State& state) {
    engine::ScopedLogCapture log;
    engine::Engine engine;
    engine::NavMeshSurface& surface = benchsupport::BuildSquareLevel(engine.world());
    for (auto _ : state) {
        surface.BuildNavMesh();
        benchmark::DoNotOptimize(surface.polygonCount());
    }
}
BENCHMARK(BM_BuildNavMesh)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
