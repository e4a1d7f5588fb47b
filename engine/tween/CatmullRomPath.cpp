/*
 * Builds a table of running lengths along a Catmull-Rom curve and uses it to turn a fraction of
 * the way into a point. Build copies the points and has Measure fill the table; Evaluate passes
 * both to EvaluateOn, which finds the sample interval holding the wanted distance and asks
 * SegmentPoint for the position. The static functions do the work on spans, so they serve the
 * member storage and a caller's buffers alike.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

#include "engine/base/Errors.h"

namespace engine::tween {

CatmullRomPath::CatmullRomPath(std::span<const glm::vec3> points, int resolution) { Build(points, resolution); }

void CatmullRomPath::Reserve(std::size_t points, int resolution) {
    _points.reserve(points);
    if (points > 1 && resolution > 0) _cumulative.reserve((points - 1) * static_cast<std::size_t>(resolution) + 1);
}

void CatmullRomPath::Build(std::span<const glm::vec3> points, int resolution) {
    if (points.empty()) throw ArgumentException("A path needs at least one point.", "points");
    if (resolution < 1) throw ArgumentOutOfRangeException("resolution");
    _resolution = resolution;
    _points.assign(points.begin(), points.end());
    // One entry per sample plus the leading 0: 4 points at resolution 10 give 3 x 10 + 1 = 31
    // lengths.
    _cumulative.resize(CumulativeSize(_points.size(), resolution));
    Measure(_points, resolution, _cumulative);
}

// Sums the straight chords between samples, so entry s x resolution + k is the length up to sample
// k of segment s. A single point has no segment and leaves just the leading 0.
void CatmullRomPath::Measure(std::span<const glm::vec3> points, int resolution, std::span<float> cumulative) {
    cumulative[0] = 0.0f;
    std::size_t at = 0;
    const std::size_t segments = points.size() - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        glm::vec3 previous = points[s];
        for (int k = 1; k <= resolution; ++k) {
            const glm::vec3 next = SegmentPoint(points, s, static_cast<float>(k) / static_cast<float>(resolution));
            cumulative[at + 1] = cumulative[at] + glm::distance(previous, next);
            ++at;
            previous = next;
        }
    }
}

glm::vec3 CatmullRomPath::SegmentPoint(std::span<const glm::vec3> points, std::size_t segment, float u) {
    const std::size_t n = points.size();
    const glm::vec3& p1 = points[segment];
    const glm::vec3& p2 = points[segment + 1];
    // A repeated point would make the curve loop out and back: it stays put instead.
    if (p1 == p2) return p1;
    const glm::vec3 p0 = segment > 0 ? points[segment - 1] : 2.0f * p1 - p2;
    const glm::vec3 p3 = segment + 2 < n ? points[segment + 2] : 2.0f * p2 - p1;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 CatmullRomPath::Evaluate(float fraction) const {
    if (_points.empty()) throw InvalidOperationException("The path has no points.");
    return EvaluateOn(_points, _resolution, _cumulative, fraction);
}

glm::vec3 CatmullRomPath::EvaluateOn(std::span<const glm::vec3> points, int resolution,
                                     std::span<const float> cumulative, float fraction) {
    const float length = cumulative.back();
    // Written as a negated test so that NaN also gives the first point.
    if (!(fraction > 0.0f)) return points.front();
    // A single point has length 0 and leaves here, so below this line the table has at least two
    // entries and size() - 2 cannot wrap.
    if (fraction >= 1.0f || length <= 0.0f) return points.back();
    const float distance = fraction * length;
    // The sample interval [cumulative[j], cumulative[j + 1]) that holds the distance.
    const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), distance);
    std::size_t j = static_cast<std::size_t>(it - cumulative.begin());
    j = j == 0 ? 0 : j - 1;
    // Rounding can make the distance equal to the full length, which puts the search past the end;
    // this brings it back to the last interval.
    j = std::min(j, cumulative.size() - 2);
    const std::size_t res = static_cast<std::size_t>(resolution);
    // At resolution 10, interval 23 is step 3 of segment 2; halfway into it, u is (3 + 0.5) / 10 =
    // 0.35.
    const std::size_t segment = j / res;
    const std::size_t step = j % res;
    const float sample = cumulative[j + 1] - cumulative[j];
    const float within = sample > 0.0f ? (distance - cumulative[j]) / sample : 0.0f;
    const float u = (static_cast<float>(step) + within) / static_cast<float>(resolution);
    return SegmentPoint(points, segment, u);
}

float CatmullRomPath::KnotFraction(std::size_t index) const {
    if (index >= _points.size()) throw ArgumentOutOfRangeException("index");
    const float length = Length();
    // The last point is at exactly 1 even when the path has no length; the other points of such a
    // path are at 0.
    if (index + 1 == _points.size() || length <= 0.0f) return index + 1 == _points.size() ? 1.0f : 0.0f;
    return _cumulative[index * static_cast<std::size_t>(_resolution)] / length;
}

} // namespace engine::tween
