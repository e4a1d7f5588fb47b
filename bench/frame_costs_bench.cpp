// What the engine itself costs in a frame, apart from the game's own work:
// - BM_StepAgainstBareLoop: Engine::Step over N objects each with one ticked component,
//   against a bare loop of virtual Update calls over the same components doing the same
//   work, timed side by side in alternating batches; the counters give the median cost per
//   component per frame of each and their ratio (the target is at most 1.5).
//   BM_StepAgainstCompactLoop sets the same step against the bare loop over as many
//   components allocated side by side in one array (the best a loop of virtual calls does:
//   the engine's components each sit with their own object, spread over the heap).
// - BM_AllocationsPerFrame: heap blocks and bytes a steady-state frame allocates (the target
//   is 0), counted by the replaced global operator new of CountingAllocator.h, for an empty
//   frame, 1,000 ticked components, 1,000 running tweens, 1,000 routines waiting on delays
//   and 500 navigation agents walking about the square.
// - BM_WorldPosition: a world position read at the bottom of a parent chain, side by side
//   with a read at depth 1, when nothing moved (target: at most twice as long), and after
//   the chain's root moved. BM_WholeChain reads every node of a chain.
// - BM_EventAddRemove / BM_EventRaise: subscribing and unsubscribing with 100 subscribers,
//   and raising, with the allocations of each.
//
// This file is compiled without speculative devirtualization: otherwise the compiler turns
// the bare loop's virtual call into a type test and an inlined body, which the engine's
// loop (compiled elsewhere) cannot do.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tween.h"

#include "BenchSupport.h"
#include "CountingAllocator.h"
#include "NavSquare.h"

namespace benchsupport {

// A component with per-frame work: a point bouncing between two walls. Outside the anonymous
// namespace, so that the compiler cannot know it has no derived class and the bare loop's
// calls stay virtual.
class Ticker : public engine::Component {
public:
    explicit Ticker(float speed = 1.0f) : _velocity(speed, 0.5f * speed, 0.0f) {}
    // Public, so that the bare loop calls the same virtual function the engine calls.
    void Update() override {
        _position += _velocity * (1.0f / 60.0f);
        if (std::fabs(_position.x) > 10.0f) _velocity.x = -_velocity.x;
        if (std::fabs(_position.y) > 10.0f) _velocity.y = -_velocity.y;
        ++ticks;
    }
    long ticks = 0;

private:
    glm::vec3 _position{0.0f};
    glm::vec3 _velocity;
};

} // namespace benchsupport

namespace {

using benchsupport::Ticker;
namespace task = engine::task;
namespace tween = engine::tween;

// ---- measuring side by side -------------------------------------------------------------

using benchsupport::Median;

struct SideBySideResult {
    double first = 0.0;  // median nanoseconds of a batch of the first kind
    double second = 0.0; // median nanoseconds of a batch of the second kind
};

// Runs a batch of each kind per benchmark iteration, one after the other, and gives the
// median duration of each kind.
SideBySideResult SideBySide(benchmark::State& state, const std::function<void()>& first,
                            const std::function<void()>& second) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> a;
    std::vector<double> b;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        first();
        const auto t1 = Clock::now();
        second();
        const auto t2 = Clock::now();
        a.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        b.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    return {Median(std::move(a)), Median(std::move(b))};
}

// ---- frame cost against a bare loop -----------------------------------------------------

std::vector<Ticker*> AddTickers(engine::World& world, int count) {
    std::vector<Ticker*> tickers;
    tickers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        tickers.push_back(
            &world.CreateGameObject("ticker").AddComponent<Ticker>(1.0f + 0.001f * static_cast<float>(i)));
    return tickers;
}

// The engine's step over `count` ticked components against a bare loop of their Update
// calls over either the same components (spread over the heap with their objects) or as
// many allocated side by side in one array (`compact`).
void StepAgainstLoop(benchmark::State& state, bool compact) {
    const int count = static_cast<int>(state.range(0));
    engine::ScopedLogCapture log;
    engine::Engine engine;
    const std::vector<Ticker*> tickers = AddTickers(engine.world(), count);
    engine.Run(10);
    const auto array = std::make_unique<Ticker[]>(compact ? static_cast<std::size_t>(count) : 0);
    std::vector<engine::Component*> looped(tickers.begin(), tickers.end());
    if (compact)
        for (int i = 0; i < count; ++i) looped[static_cast<std::size_t>(i)] = &array[static_cast<std::size_t>(i)];
    // About 20,000 component ticks per batch.
    const int frames = std::max(1, 20000 / count);
    const auto engineBatch = [&] {
        for (int f = 0; f < frames; ++f) engine.Step();
    };
    const auto bareBatch = [&] {
        for (int f = 0; f < frames; ++f) {
            for (engine::Component* c : looped) static_cast<Ticker*>(c)->Update();
            benchmark::ClobberMemory();
        }
    };
    const SideBySideResult result = SideBySide(state, engineBatch, bareBatch);
    const double ticks = static_cast<double>(frames) * count;
    state.counters["engine_ns_per_component"] = result.first / ticks;
    state.counters[compact ? "compact_ns_per_component" : "bare_ns_per_component"] = result.second / ticks;
    state.counters[compact ? "ratio_to_compact" : "ratio"] = result.first / result.second;
    state.counters["log_lines"] = static_cast<double>(log.Entries().size());
}

void BM_StepAgainstBareLoop(benchmark::State& state) { StepAgainstLoop(state, false); }
BENCHMARK(BM_StepAgainstBareLoop)
    ->ArgName("components")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_StepAgainstCompactLoop(benchmark::State& state) { StepAgainstLoop(state, true); }
BENCHMARK(BM_StepAgainstCompactLoop)
    ->ArgName("components")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// ---- allocations of a steady-state frame ------------------------------------------------

enum class Scenario { Empty, Components, Tweens, Delays, Agents };

task::Task<> DelayLoop() {
    for (;;) co_await task::Delay(engine::Random::Range(50, 500));
}

glm::vec3 RandomPoint() {
    return {engine::Random::Range(-50.0f, 50.0f), engine::Random::Range(0.0f, 10.0f),
            engine::Random::Range(-50.0f, 50.0f)};
}

void Populate(engine::Engine& engine, Scenario scenario) {
    engine::World& world = engine.world();
    switch (scenario) {
    case Scenario::Empty:
        break;
    case Scenario::Components:
        AddTickers(world, 1000);
        break;
    case Scenario::Tweens:
        for (int i = 0; i < 1000; ++i)
            tween::Move(world.CreateGameObject("mover").transform(), RandomPoint(), engine::Random::Range(0.5f, 2.0f))
                .SetLoops(-1);
        break;
    case Scenario::Delays:
        for (int i = 0; i < 1000; ++i) DelayLoop().Forget();
        break;
    case Scenario::Agents:
        benchsupport::BuildSquareLevel(world);
        for (int i = 0; i < 500; ++i) benchsupport::AddWanderer(world, engine::ObstacleAvoidanceType::HighQuality);
        break;
    }
}

void BM_AllocationsPerFrame(benchmark::State& state) {
    const auto scenario = static_cast<Scenario>(state.range(0));
    engine::ScopedLogCapture log;
    engine::EngineOptions options;
    options.seed = 7;
    engine::Engine engine(options);
    Populate(engine, scenario);
    engine.Run(240); // paths planned, waits and tweens under way
    const benchsupport::AllocationCount before = benchsupport::g_allocations;
    for (auto _ : state) engine.Step();
    const benchsupport::AllocationCount made = benchsupport::AllocationsSince(before);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(made.blocks) / frames;
    state.counters["bytes_per_frame"] = static_cast<double>(made.bytes) / frames;
    state.counters["log_lines"] = static_cast<double>(log.Entries().size());
    static const char* const names[] = {"empty frame", "1,000 components", "1,000 tweens", "1,000 delays",
                                        "500 agents"};
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_AllocationsPerFrame)->ArgName("scenario")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// ---- world poses ------------------------------------------------------------------------

// A chain of `depth` transforms, each turned, scaled and offset from its parent; returns the
// one at the bottom.
engine::Transform& BuildChain(engine::World& world, int depth) {
    engine::Transform* parent = nullptr;
    for (int i = 0; i < depth; ++i) {
        engine::Transform& t = world.CreateGameObject("link", parent).transform();
        t.SetLocalPosition({0.5f, 0.25f, 1.0f});
        t.SetLocalEulerAngles({3.0f, 7.0f, 1.0f});
        t.SetLocalScale(glm::vec3(1.01f));
        parent = &t;
    }
    return *parent;
}

constexpr int kReadsPerBatch = 1000;

void ReadPositions(const engine::Transform& t) {
    for (int i = 0; i < kReadsPerBatch; ++i) {
        glm::vec3 p = t.position();
        benchmark::DoNotOptimize(p);
    }
}

void BM_WorldPosition(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    engine::ScopedLogCapture log;
    engine::Engine engine;
    const engine::Transform& shallow = BuildChain(engine.world(), 1);
    const engine::Transform& deep = BuildChain(engine.world(), depth);
    const SideBySideResult result = SideBySide(
        state, [&] { ReadPositions(deep); }, [&] { ReadPositions(shallow); });
    state.counters["ns_per_read"] = result.first / kReadsPerBatch;
    state.counters["depth1_ns_per_read"] = result.second / kReadsPerBatch;
    state.counters["ratio_to_depth1"] = result.first / result.second;
}
BENCHMARK(BM_WorldPosition)->ArgName("depth")->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// The root moves before every read of the bottom: the whole chain's pose is stale each time.
void BM_WorldPositionAfterRootMoved(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    engine::ScopedLogCapture log;
    engine::Engine engine;
    engine::Transform& bottom = BuildChain(engine.world(), depth);
    engine::Transform& root = bottom.root();
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        root.SetLocalPosition({x, 0.0f, 0.0f});
        glm::vec3 p = bottom.position();
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_WorldPositionAfterRootMoved)->ArgName("depth")->Arg(1)->Arg(16)->Arg(64);

// Every node of a chain read once, top to bottom, nothing moving.
void BM_WholeChain(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    engine::ScopedLogCapture log;
    engine::Engine engine;
    engine::Transform& bottom = BuildChain(engine.world(), depth);
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = &bottom; t != nullptr; t = t->parent()) chain.push_back(t);
    std::reverse(chain.begin(), chain.end());
    for (auto _ : state)
        for (const engine::Transform* t : chain) {
            glm::vec3 p = t->position();
            benchmark::DoNotOptimize(p);
        }
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(depth),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeChain)->ArgName("depth")->Arg(16)->Arg(64);

// ---- events -----------------------------------------------------------------------------

struct Subscriber {
    int calls = 0;
    void OnRaised(int value) { calls += value; }
};

void BM_EventAddRemove(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Subscriber> subscribers(count + 1);
    engine::Event<int> event;
    for (std::size_t i = 0; i < count; ++i) event.Add(&subscribers[i], &Subscriber::OnRaised);
    const engine::Delegate<int> extra(&subscribers[count], &Subscriber::OnRaised);
    const benchsupport::AllocationCount before = benchsupport::g_allocations;
    for (auto _ : state) {
        event.Add(extra);
        event.Remove(extra);
    }
    const benchsupport::AllocationCount made = benchsupport::AllocationsSince(before);
    const auto calls = 2.0 * static_cast<double>(state.iterations());
    state.counters["ns_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_call"] = static_cast<double>(made.blocks) / calls;
    state.counters["subscribers"] = static_cast<double>(event.Count());
}
BENCHMARK(BM_EventAddRemove)->ArgName("subscribers")->Arg(100);

void BM_EventRaise(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Subscriber> subscribers(count);
    engine::Event<int> event;
    for (std::size_t i = 0; i < count; ++i) event.Add(&subscribers[i], &Subscriber::OnRaised);
    const benchsupport::AllocationCount before = benchsupport::g_allocations;
    for (auto _ : state) event.Invoke(1);
    const benchsupport::AllocationCount made = benchsupport::AllocationsSince(before);
    state.counters["allocs_per_raise"] = static_cast<double>(made.blocks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EventRaise)->ArgName("subscribers")->Arg(100);

} // namespace

BENCHMARK_MAIN();
