#pragma once
// The time of tweens made after Start(): a tween's first pass comes at the frame after its
// creation and advances no time, so at 60 frames a second a tween has run `seconds` after
// 1 + seconds x 60 frames.

#include <cstdint>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"

namespace testsupport {

class TweenClock {
public:
    static constexpr float Frame = 1.0f / 60.0f;

    void Start() { _start = engine::Time::frameCount(); }
    // Frames run since the tweens' first pass.
    std::int64_t FramesRun() const { return engine::Time::frameCount() - _start - 1; }
    // Runs frames until the tweens made at Start() have advanced `seconds`.
    void RunUntil(engine::Engine& engine, float seconds) const {
        const std::int64_t frame = _start + 1 + static_cast<std::int64_t>(seconds * 60.0f + 0.5f);
        while (engine::Time::frameCount() < frame) engine.Run(1);
    }

private:
    std::int64_t _start = 0;
};

} // namespace testsupport
