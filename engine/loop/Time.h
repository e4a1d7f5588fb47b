#pragma once
// Frame timing of the current engine. deltaTime is scaled by timeScale; inside
// FixedUpdate (and the fixed-step stage) it reads as fixedDeltaTime.

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float value); // negative values are an ArgumentOutOfRangeException
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float value); // must be > 0
    static std::int64_t frameCount();
};

} // namespace engine
