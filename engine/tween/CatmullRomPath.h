#pragma once
// A Catmull-Rom curve in 3D through a list of points, travelled at constant speed: each
// segment between two points is sampled `resolution` times to measure its length, and a
// fraction of the way maps to that fraction of the measured length. The curve passes through
// every point; the ends are continued by reflecting the neighbouring point, and between two
// equal points in a row the curve stays on that point.

#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace engine::tween {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    // At least one point (else ArgumentException) and a resolution >= 1 (else
    // ArgumentOutOfRangeException).
    CatmullRomPath(std::span<const glm::vec3> points, int resolution);

    void Build(std::span<const glm::vec3> points, int resolution);
    // Makes room for a later Build of that many points, so that it does not allocate.
    void Reserve(std::size_t points, int resolution);

    // The point at `fraction` (clamped to 0..1) of the way: the first point at 0, exactly the
    // last point at 1.
    glm::vec3 Evaluate(float fraction) const;
    // The fraction of the way at which the curve passes point `index`.
    float KnotFraction(std::size_t index) const;
    float Length() const noexcept { return _cumulative.empty() ? 0.0f : _cumulative.back(); }
    const std::vector<glm::vec3>& Points() const noexcept { return _points; }

    // The same curve over storage the caller owns (for short paths that must not allocate):
    // Measure fills `cumulative`, which holds (points - 1) x resolution + 1 lengths, and
    // EvaluateOn reads it. At least one point and a resolution >= 1, as for Build.
    static std::size_t CumulativeSize(std::size_t points, int resolution) noexcept {
        return points == 0 ? 0 : (points - 1) * static_cast<std::size_t>(resolution) + 1;
    }
    static void Measure(std::span<const glm::vec3> points, int resolution, std::span<float> cumulative);
    static glm::vec3 EvaluateOn(std::span<const glm::vec3> points, int resolution, std::span<const float> cumulative,
                                float fraction);

private:
    static glm::vec3 SegmentPoint(std::span<const glm::vec3> points, std::size_t segment, float u);

    std::vector<glm::vec3> _points;
    std::vector<float> _cumulative; // length up to each sample, resolution per segment
    int _resolution = 10;
};

} // namespace engine::tween
