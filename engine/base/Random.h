#pragma once
// Seedable random numbers that come out the same on every platform and compiler: the
// generator (xoshiro128**, seeded through splitmix64) and every mapping to ranges are our
// own, never the standard library's distributions, whose results differ between libraries.

#include <cstdint>

#include "engine/base/Math.h"

namespace engine {

class RandomSource {
public:
    // The seed of a fresh source and of the engine-wide source after Random::Reset.
    static constexpr std::uint64_t DefaultSeed = 0x9E3779B97F4A7C15ull;

    RandomSource() { Seed(DefaultSeed); }
    explicit RandomSource(std::uint64_t seed) { Seed(seed); }

    // Restarts the sequence; the same seed always gives the same sequence.
    void Seed(std::uint64_t seed);

    // Uniform integer in [min, max) (max excluded); min when max <= min.
    int Range(int min, int max);
    // Uniform float between min and max, both included (also when min > max).
    float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    float Value();
    // Uniform point in the ball of radius 1.
    math::vec3 InsideUnitSphere();
    // Uniform point on the sphere of radius 1.
    math::vec3 OnUnitSphere();
    // Uniform point in the disc of radius 1.
    math::vec2 InsideUnitCircle();

private:
    std::uint32_t Next();
    float Signed(); // uniform in [-1, 1]

    std::uint32_t _state[4]{};
};

// The engine-wide source. Not thread-safe: the engine and the game draw from one thread.
class Random {
public:
    static void InitState(std::uint64_t seed) { Source().Seed(seed); }
    // Back to the default seed; the engine calls it when an engine instance is torn down.
    static void Reset() { Source().Seed(RandomSource::DefaultSeed); }

    static int Range(int min, int max) { return Source().Range(min, max); }
    static float Range(float min, float max) { return Source().Range(min, max); }
    static float Value() { return Source().Value(); }

    static RandomSource& Source();
};

} // namespace engine
