#pragma once
// The frame order. Engine::Step runs one frame as these stages, always in this order:
//   1 InputSnapshot  the input snapshot
//   2 Starts         pending Starts
//   3 FixedStep      0..n fixed steps (fixed delta 0.02 s by default), each one: FixedUpdate,
//                    then the stage's modules: body integration, then trigger enter/exit
//   4 Update         the stage's modules (UI pointer events: the event system turns this
//                    frame's touches into down/up/click), then Update
//   5 TaskUpdate     delays and wait-until predicates, then their continuations
//   6 Navigation     navigation agents, then animators
//   7 Tweens         the tween stage
//   8 LateUpdate     LateUpdate
//   9 TaskLast       next-frame continuations
//  10 EndOfFrame     deferred destroys, then the stage's modules (resource requests that
//                    are due, then media), then scene activation
// Headless runs advance by a fixed frame delta, so a run is deterministic for a given seed
// and input script.
//
// Engine modules (engine/loop/EngineModule.h) run at the stages they declare; within a
// stage in the order of their declared priority (lowest first), whatever the order in
// which they were created. The priorities of the engine's own modules:
//   Navigation: NavigationModule 0, AnimationModule 100
//   EndOfFrame: ResourceCatalogue 0, MediaModule 100

#include <cstddef>
#include <cstdint>

namespace engine {

enum class FrameStage : std::uint8_t {
    InputSnapshot = 1,
    Starts,
    FixedStep,
    Update,
    TaskUpdate,
    Navigation,
    Tweens,
    LateUpdate,
    TaskLast,
    EndOfFrame,
};

inline constexpr std::size_t kFrameStageCount = static_cast<std::size_t>(FrameStage::EndOfFrame);

// Position of a stage in the frame, from 0.
constexpr std::size_t StageIndex(FrameStage stage) noexcept { return static_cast<std::size_t>(stage) - 1; }

} // namespace engine
