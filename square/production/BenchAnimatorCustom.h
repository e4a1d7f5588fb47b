#pragma once
// BenchAnimatorCustom: the animator wrapper of the workbenches and the gym apparatus. Work
// starts with the trigger "PressDown" and ends with "PressUp"; ResetAnimation drops both
// when they are still pending. It never registers with the animator controller: the bench
// or apparatus that holds it drives it directly.

#include "core/anim/AnimatorCustom.h"

namespace General {

class BenchAnimatorCustom final : public AnimatorCustom {
public:
    using AnimatorCustom::AnimatorCustom;

    // Sets "PressDown".
    void StartWork();
    // Sets "PressUp".
    void EndWork();
    // Clears a pending "PressUp", then a pending "PressDown".
    void ResetAnimation();
};

} // namespace General
