#pragma once
// EngineModule: a subsystem of the engine (tasks, tweens, physics, UI events, navigation,
// input...) that plugs into the frame stages. Modules are created on first use through
// Engine::GetModule<T>() and live until the engine is torn down.

namespace engine {

class Engine;

class EngineModule {
public:
    explicit EngineModule(Engine& engine) : _engine(engine) {}
    virtual ~EngineModule() = default;
    EngineModule(const EngineModule&) = delete;
    EngineModule& operator=(const EngineModule&) = delete;

    Engine& engine() const noexcept { return _engine; }

    // Stage 1: take the input snapshot of the frame.
    virtual void OnInputSnapshot() {}
    // Stage 3, once per fixed step after FixedUpdate: integrate bodies, report triggers.
    virtual void OnFixedStep() {}
    // Stage 4, before Update: UI pointer events.
    virtual void OnUIEvents() {}
    // Stage 5: delays and wait-until predicates, then their continuations.
    virtual void OnTaskUpdate() {}
    // Stage 6: navigation agents.
    virtual void OnNavigation() {}
    // Stage 7: tweens.
    virtual void OnTweens() {}
    // Stage 9, after LateUpdate: next-frame continuations.
    virtual void OnTaskLast() {}
    // Stage 10, after the deferred destroys and before a scene activation.
    virtual void OnEndOfFrame() {}
    // Called when the engine is torn down, before the objects are destroyed.
    virtual void OnShutdown() {}

private:
    Engine& _engine;
};

} // namespace engine
