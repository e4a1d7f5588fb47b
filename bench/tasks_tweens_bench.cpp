// Cost of the task and tween stages in a busy steady state: 10,000 running tweens and 10,000
// routines waiting on delays, with the heap allocations of each frame counted by a replaced
// global operator new (reported as the allocs_per_frame counter; the target is 0).

#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/task/TaskScheduler.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tween.h"

#include "CountingAllocator.h"

namespace {

namespace task = engine::task;
namespace tween = engine::tween;

constexpr int kTweens = 10000;
constexpr int kDelays = 10000;
constexpr int kWarmUpFrames = 240;

// Waits again and again, each time for 50 to 499 ms.
task::Task<> DelayLoop() {
    for (;;) co_await task::Delay(engine::Random::Range(50, 500));
}

glm::vec3 RandomPoint() {
    return {engine::Random::Range(-50.0f, 50.0f), engine::Random::Range(0.0f, 10.0f),
            engine::Random::Range(-50.0f, 50.0f)};
}

// A move that starts the next one when it completes: tweens end and begin every frame.
void MoveOn(engine::Transform* transform) {
    tween::Move(*transform, RandomPoint(), engine::Random::Range(0.2f, 1.0f)).OnComplete([transform] {
        MoveOn(transform);
    });
}

enum class TweenMode { Endless, Recycled };

void RunSteadyFrames(benchmark::State& state, TweenMode mode) {
    const benchsupport::AllocationCount atStart = benchsupport::g_allocations;
    engine::ScopedLogCapture log;
    engine::EngineOptions options;
    options.seed = 7;
    engine::Engine engine(options);
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform& transform = engine.world().CreateGameObject("mover").transform();
        if (mode == TweenMode::Endless)
            tween::Move(transform, RandomPoint(), engine::Random::Range(0.5f, 2.0f)).SetLoops(-1);
        else
            MoveOn(&transform);
    }
    for (int i = 0; i < kDelays; ++i) DelayLoop().Forget();
    engine.Run(kWarmUpFrames);

    // Shows that the counting operator new is in use: setting up does allocate.
    const std::size_t setupAllocations = benchsupport::AllocationsSince(atStart).blocks;
    const benchsupport::AllocationCount before = benchsupport::g_allocations;
    for (auto _ : state) engine.Step();
    const std::size_t allocations = benchsupport::AllocationsSince(before).blocks;

    auto& scheduler = engine.GetModule<task::TaskScheduler>();
    auto& tweens = engine.GetModule<tween::TweenManager>();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["running_tweens"] = static_cast<double>(tweens.ActiveCount());
    state.counters["pending_delays"] = static_cast<double>(scheduler.PendingWaitCount());
    state.counters["setup_allocs"] = static_cast<double>(setupAllocations);
    state.counters["log_lines"] = static_cast<double>(log.Entries().size());
}

void BM_SteadyFrame_EndlessTweens(benchmark::State& state) { RunSteadyFrames(state, TweenMode::Endless); }
void BM_SteadyFrame_RecycledTweens(benchmark::State& state) { RunSteadyFrames(state, TweenMode::Recycled); }

BENCHMARK(BM_SteadyFrame_EndlessTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyFrame_RecycledTweens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
