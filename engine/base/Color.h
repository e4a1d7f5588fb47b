#pragma once
// An RGBA colour with float channels in 0..1; the default is opaque white.

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    bool operator==(const Color&) const = default;

    // Channel-wise interpolation; t is clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t);

    // The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return Color{r, g, b, alpha}; }
};

inline Color Color::Lerp(const Color& a, const Color& b, float t) {
    if (!(t > 0.0f)) t = 0.0f; // also maps NaN to 0
    if (t > 1.0f) t = 1.0f;
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace engine
