#include "engine/display/UiGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Math.h"

namespace engine::display {

namespace {

void Quad(std::vector<glm::vec2>& out, glm::vec2 lo, glm::vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

// A radial fill in normalised rectangle coordinates (0..1 on both axes): a fan round
// `pivot`, from `startDegrees` over `sweepDegrees` (negative: clockwise), with directions
// stretched by `extent` so that the rectangle's corners sit at the angles of the shape.
void RadialFan(glm::vec2 pivot, glm::vec2 extent, float startDegrees, float sweepDegrees, std::vector<glm::vec2>& out) {
    // The point where the ray from the pivot at this angle leaves the unit square.
    auto edgePoint = [&](float degrees) {
        const float a = degrees * math::Deg2Rad;
        const glm::vec2 d(std::cos(a) * extent.x, std::sin(a) * extent.y);
        float t = 1e9f;
        for (int axis = 0; axis < 2; ++axis) {
            if (d[axis] > 1e-7f) t = std::min(t, (1.0f - pivot[axis]) / d[axis]);
            if (d[axis] < -1e-7f) t = std::min(t, -pivot[axis] / d[axis]);
        }
        return pivot + d * t;
    };
    // Sample angles: even steps, plus the corners inside the sweep so edges stay straight.
    // A fill sweeps less than a full turn (a full one shows the whole rectangle): at most
    // 49 step ends, and each corner at most once strictly inside the sweep. The clamps keep
    // the fixed list safe whatever sweep it is given.
    constexpr float kMaxSweep = 360.0f;
    constexpr int kMaxSteps = 48; // a full turn in 7.5-degree steps
    std::array<float, kMaxSteps + 1 + 4> angles{};
    std::size_t count = 0;
    sweepDegrees = std::clamp(sweepDegrees, -kMaxSweep, kMaxSweep);
    const int steps = std::clamp(static_cast<int>(std::ceil(std::abs(sweepDegrees) / 7.5f)), 1, kMaxSteps);
    for (int i = 0; i <= steps; ++i) angles[count++] = startDegrees + sweepDegrees * static_cast<float>(i) / steps;
    const float lo = std::min(startDegrees, startDegrees + sweepDegrees);
    const float hi = std::max(startDegrees, startDegrees + sweepDegrees);
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        const glm::vec2 d = (corner - pivot) / extent;
        if (glm::length(d) < 1e-6f) continue;
        const float base = std::atan2(d.y, d.x) * math::Rad2Deg;
        for (float turn = -720.0f; turn <= 720.0f; turn += 360.0f)
            if (base + turn > lo && base + turn < hi && count < angles.size()) angles[count++] = base + turn;
    }
    std::sort(angles.begin(), angles.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (angles[i + 1] - angles[i] < 1e-5f) continue;
        out.insert(out.end(), {pivot, edgePoint(angles[i]), edgePoint(angles[i + 1])});
    }
}

void NormalisedFill(FillMethod method, int origin, bool clockwise, float amount, std::vector<glm::vec2>& out) {
    const int k = ((origin % 4) + 4) % 4;
    const float direction = clockwise ? -1.0f : 1.0f;
    switch (method) {
    case FillMethod::Horizontal:
        if (k % 2 == 0)
            Quad(out, {0.0f, 0.0f}, {amount, 1.0f});
        else
            Quad(out, {1.0f - amount, 0.0f}, {1.0f, 1.0f});
        return;
    case FillMethod::Vertical:
        if (k % 2 == 0)
            Quad(out, {0.0f, 0.0f}, {1.0f, amount});
        else
            Quad(out, {0.0f, 1.0f - amount}, {1.0f, 1.0f});
        return;
    case FillMethod::Radial90: {
        static constexpr glm::vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float first = 90.0f - 90.0f * static_cast<float>(k); // the edge a clockwise sweep starts from
        RadialFan(corners[k], {1.0f, 1.0f}, clockwise ? first : first - 90.0f, direction * 90.0f * amount, out);
        return;
    }
    case FillMethod::Radial180: {
        static constexpr glm::vec2 middles[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const glm::vec2 extent = k % 2 == 0 ? glm::vec2(0.5f, 1.0f) : glm::vec2(1.0f, 0.5f);
        const float first = 180.0f - 90.0f * static_cast<float>(k);
        RadialFan(middles[k], extent, clockwise ? first : first - 180.0f, direction * 180.0f * amount, out);
        return;
    }
    case FillMethod::Radial360:
        RadialFan({0.5f, 0.5f}, {0.5f, 0.5f}, -90.0f - 90.0f * static_cast<float>(k), direction * 360.0f * amount, out);
        return;
    }
}

} // namespace

std::vector<glm::vec2> ImageTriangles(const Rect& rect, ImageType type, FillMethod method, int origin, bool clockwise,
                                      float fillAmount) {
    std::vector<glm::vec2> out;
    ImageTriangles(rect, type, method, origin, clockwise, fillAmount, out);
    return out;
}

void ImageTriangles(const Rect& rect, ImageType type, FillMethod method, int origin, bool clockwise, float fillAmount,
                    std::vector<glm::vec2>& out) {
    out.clear();
    if (type == ImageType::Simple || fillAmount >= 1.0f) {
        Quad(out, {0.0f, 0.0f}, {1.0f, 1.0f});
    } else if (fillAmount > 0.0f) {
        NormalisedFill(method, origin, clockwise, fillAmount, out);
    }
    for (glm::vec2& p : out) p = rect.min() + p * rect.size();
}

float TrianglesArea(const std::vector<glm::vec2>& triangles) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 u = triangles[i + 1] - triangles[i];
        const glm::vec2 v = triangles[i + 2] - triangles[i];
        // The absolute value makes winding irrelevant. Overlapping triangles count twice, and
        // leftover points short of a full triangle are ignored.
        area += 0.5f * std::abs(u.x * v.y - u.y * v.x);
    }
    return area;
}

} // namespace engine::display
