#pragma once
// EngineModule: a subsystem of the engine (tasks, tweens, physics, UI events, navigation,
// input...) that plugs into the frame stages. Modules are created on first use through
// Engine::GetModule<T>() and live until the engine is torn down.
//
// A module takes part in the stages whose hooks it overrides (public overrides), and only
// those. It declares where it runs with a static member listing its stages and its
// priority within each,
//     static constexpr StageSlot kStages[] = {{FrameStage::Navigation, 0}};
// which must name exactly the stages whose hooks it overrides (checked when it is
// created). A module that declares nothing runs at the stages it overrides, at priority 0.
// The frame order and the engine's priorities: engine/loop/FrameStage.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/loop/FrameStage.h"

namespace engine {

class Engine;

// A stage a module runs at, and its priority there (lower runs first; equal priorities run
// in creation order).
struct StageSlot {
    FrameStage stage;
    int priority = 0;
};

class EngineModule {
public:
    explicit EngineModule(Engine& engine) : _engine(engine) {}
    virtual ~EngineModule() = default;
    EngineModule(const EngineModule&) = delete;
    EngineModule& operator=(const EngineModule&) = delete;

    Engine& engine() const noexcept { return _engine; }

    // The stage hooks, one per stage that runs modules.
    virtual void OnInputSnapshot() {} // InputSnapshot
    virtual void OnFixedStep() {}     // FixedStep, once per fixed step after FixedUpdate
    virtual void OnUIEvents() {}      // Update, before the components' Update
    virtual void OnTaskUpdate() {}    // TaskUpdate
    virtual void OnNavigation() {}    // Navigation
    virtual void OnTweens() {}        // Tweens
    virtual void OnTaskLast() {}      // TaskLast
    virtual void OnEndOfFrame() {}    // EndOfFrame, after the deferred destroys
    // Called when the engine is torn down, before the objects are destroyed.
    virtual void OnShutdown() {}

    // Runs the hook of a stage.
    void RunStage(FrameStage stage);

private:
    Engine& _engine;
};

namespace detail {

using StageHook = void (EngineModule::*)();

// The hook of each stage (null for the stages that run no modules).
inline constexpr std::array<StageHook, kFrameStageCount> kStageHooks =
    {&EngineModule::OnInputSnapshot, nullptr,
     &EngineModule::OnFixedStep,     &EngineModule::OnUIEvents,
     &EngineModule::OnTaskUpdate,    &EngineModule::OnNavigation,
     &EngineModule::OnTweens,        nullptr,
     &EngineModule::OnTaskLast,      &EngineModule::OnEndOfFrame};

constexpr std::uint32_t StageBit(FrameStage stage) noexcept { return 1u << StageIndex(stage); }

// The stages whose hooks T overrides: &T::Hook names EngineModule's member unless T (or a
// base between) declares its own.
template <class T>
constexpr std::uint32_t OverriddenStages() noexcept {
    std::uint32_t bits = 0;
    auto add = [&bits](bool overridden, FrameStage stage) {
        if (overridden) bits |= StageBit(stage);
    };
    add(!std::is_same_v<decltype(&T::OnInputSnapshot), StageHook>, FrameStage::InputSnapshot);
    add(!std::is_same_v<decltype(&T::OnFixedStep), StageHook>, FrameStage::FixedStep);
    add(!std::is_same_v<decltype(&T::OnUIEvents), StageHook>, FrameStage::Update);
    add(!std::is_same_v<decltype(&T::OnTaskUpdate), StageHook>, FrameStage::TaskUpdate);
    add(!std::is_same_v<decltype(&T::OnNavigation), StageHook>, FrameStage::Navigation);
    add(!std::is_same_v<decltype(&T::OnTweens), StageHook>, FrameStage::Tweens);
    add(!std::is_same_v<decltype(&T::OnTaskLast), StageHook>, FrameStage::TaskLast);
    add(!std::is_same_v<decltype(&T::OnEndOfFrame), StageHook>, FrameStage::EndOfFrame);
    return bits;
}

// The stages a module runs at, as declared or (without a declaration) derived from its hooks.
struct ModuleStages {
    std::array<StageSlot, kFrameStageCount> slots{};
    std::size_t count = 0;
};

template <class T>
constexpr ModuleStages StagesOf() noexcept {
    ModuleStages out;
    if constexpr (requires { T::kStages; }) {
        for (const StageSlot& slot : T::kStages) out.slots[out.count++] = slot;
    } else {
        for (std::size_t i = 0; i < kFrameStageCount; ++i)
            if ((OverriddenStages<T>() & (1u << i)) != 0) out.slots[out.count++] = {static_cast<FrameStage>(i + 1), 0};
    }
    return out;
}

template <class T>
constexpr bool StagesMatchHooks() noexcept {
    constexpr ModuleStages stages = StagesOf<T>();
    std::uint32_t declared = 0;
    for (std::size_t i = 0; i < stages.count; ++i) {
        const std::uint32_t bit = StageBit(stages.slots[i].stage);
        if ((declared & bit) != 0) return false; // a stage named twice
        declared |= bit;
    }
    return declared == OverriddenStages<T>();
}

} // namespace detail

inline void EngineModule::RunStage(FrameStage stage) {
    if (const detail::StageHook hook = detail::kStageHooks[StageIndex(stage)]) (this->*hook)();
}

} // namespace engine
