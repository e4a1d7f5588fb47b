#pragma once
// An RGBA colour with float channels, white and opaque by default.

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    bool operator==(const Color&) const = default;

    // Channel-wise interpolation; t is clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) noexcept {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                     from.a + (to.a - from.a) * t};
    }
};

} // namespace engine
