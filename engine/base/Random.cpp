#include "engine/base/Random.h"

#include <cmath>

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

} // namespace

void RandomSource::Seed(std::uint64_t seed) {
    std::uint64_t s = seed;
    const std::uint64_t a = SplitMix64(s);
    const std::uint64_t b = SplitMix64(s);
    _state[0] = static_cast<std::uint32_t>(a);
    _state[1] = static_cast<std::uint32_t>(a >> 32);
    _state[2] = static_cast<std::uint32_t>(b);
    _state[3] = static_cast<std::uint32_t>(b >> 32);
    // The all-zero state would only ever produce zeros.
    if ((_state[0] | _state[1] | _state[2] | _state[3]) == 0) _state[0] = 1;
}

// xoshiro128**.
std::uint32_t RandomSource::Next() {
    const std::uint32_t result = Rotl(_state[1] * 5u, 7) * 9u;
    const std::uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 11);
    return result;
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift with rejection of the few low products that would favour some values,
    // so every value of the range is equally likely.
    std::uint64_t product = static_cast<std::uint64_t>(Next()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Next()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

float RandomSource::Value() {
    // 24 random bits over 2^24 - 1: both 0 and 1 are reachable, and each step is exact.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) {
    const float t = Value();
    // This form gives min and max exactly at t = 0 and 1 and cannot overflow for finite ends;
    // the clamp keeps rounding in between inside the bounds.
    const float v = min * (1.0f - t) + max * t;
    return min <= max ? math::Clamp(v, min, max) : math::Clamp(v, max, min);
}

float RandomSource::Signed() { return Value() * 2.0f - 1.0f; }

math::vec3 RandomSource::InsideUnitSphere() {
    // Rejection from the cube uses only exact arithmetic, so it is the same everywhere.
    for (;;) {
        const math::vec3 p(Signed(), Signed(), Signed());
        if (math::SqrMagnitude(p) <= 1.0f) return p;
    }
}

math::vec3 RandomSource::OnUnitSphere() {
    for (;;) {
        const math::vec3 p(Signed(), Signed(), Signed());
        const float sq = math::SqrMagnitude(p);
        if (sq <= 1.0f && sq > 1e-4f) return p / std::sqrt(sq);
    }
}

math::vec2 RandomSource::InsideUnitCircle() {
    for (;;) {
        const math::vec2 p(Signed(), Signed());
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

RandomSource& Random::Source() {
    static RandomSource source;
    return source;
}

} // namespace engine
