/*
 * Builds box and capsule shapes in world space and measures how deep one reaches into another.
 * Penetration rejects pairs with separate bounds, then picks the test for the two kinds; Overlaps
 * asks the same question and keeps only the yes or no. The resulting normal has unit length and
 * points from the fixed shape towards the moving one, so moving the latter by normal times depth
 * separates the tested pair. Shapes that only touch are generally not in contact.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::shapes {

namespace {

// Compared with lengths in some places and with squared lengths in ClosestPointsOnSegments, where
// a segment shorter than about 0.001 therefore counts as a point.
constexpr float kEpsilon = 1e-6f;

bool BoundsOverlap(const Shape& s, const Shape& t) {
    return s.boundsMin.x <= t.boundsMax.x && t.boundsMin.x <= s.boundsMax.x && s.boundsMin.y <= t.boundsMax.y &&
           t.boundsMin.y <= s.boundsMax.y && s.boundsMin.z <= t.boundsMax.z && t.boundsMin.z <= s.boundsMax.z;
}

// Squared distance from a point (in box space) to the box [-half, half].
float SquaredExcess(const glm::vec3& p, const glm::vec3& half) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The distance past the nearer face, or zero between the two faces. With half (1, 1, 1)
        // the point (3, 0, -2) gives 2, 0 and -1, so the sum is 5.
        const float excess = p[i] > half[i] ? p[i] - half[i] : (p[i] < -half[i] ? p[i] + half[i] : 0.0f);
        sum += excess * excess;
    }
    return sum;
}

// The parameter t in [0, 1] of the point of segment a + t·d closest to the box [-half, half]
// (box space). The squared distance is convex and piecewise quadratic in t, with pieces
// split where the point crosses a face plane; the minimum of each piece is exact.
float ClosestSegmentParameterToBox(const glm::vec3& a, const glm::vec3& d, const glm::vec3& half) {
    // Room for both ends of the segment and two face crossings on each of three axes.
    std::array<float, 8> ts{};
    std::size_t count = 0;
    ts[count++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these faces does not cross them, and the division below would blow
        // up.
        if (std::fabs(d[i]) <= kEpsilon) continue;
        for (float face : {half[i], -half[i]}) {
            const float t = (face - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[count++] = t;
        }
    }
    ts[count++] = 1.0f;
    // An insertion sort of the at most eight values. (std::sort here draws a false
    // -Warray-bounds from g++ 12 at -O2 with the sanitizers, about its path for long ranges.)
    for (std::size_t i = 1; i < count; ++i) {
        const float value = ts[i];
        std::size_t j = i;
        for (; j > 0 && ts[j - 1] > value; --j) ts[j] = ts[j - 1];
        ts[j] = value;
    }

    float bestT = 0.0f;
    float bestValue = SquaredExcess(a, half);
    auto consider = [&](float t) {
        const float value = SquaredExcess(a + t * d, half);
        if (value < bestValue) {
            bestValue = value;
            bestT = t;
        }
    };
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const float t0 = ts[k];
        const float t1 = ts[k + 1];
        // No crossing lies inside a piece, so its midpoint tells for the whole piece which faces
        // the segment is beyond.
        const glm::vec3 mid = a + (0.5f * (t0 + t1)) * d;
        float numerator = 0.0f;
        float denominator = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float side = 0.0f;
            if (mid[i] > half[i])
                side = 1.0f;
            else if (mid[i] < -half[i])
                side = -1.0f;
            if (side == 0.0f) continue;
            numerator += (a[i] - side * half[i]) * d[i];
            denominator += d[i] * d[i];
        }
        // The zero of the derivative, kept within the piece. For half (1, 1, 1), a = (1, 4, 0) and
        // d = (3, -3, 0), the sums are -9 and 18, so t is 0.5. A zero denominator means the
        // distance does not change along the piece, and testing its end is enough.
        if (denominator > 0.0f) consider(std::clamp(-numerator / denominator, t0, t1));
        consider(t1);
    }
    return bestT;
}

std::optional<Contact> CapsuleCapsule(const Shape& moving, const Shape& fixed) {
    glm::vec3 p;
    glm::vec3 q;
    ClosestPointsOnSegments(moving.a, moving.b, fixed.a, fixed.b, p, q);
    const float reach = moving.radius + fixed.radius;
    glm::vec3 diff = p - q;
    const float dist = glm::length(diff);
    if (dist >= reach) return std::nullopt;
    Contact contact;
    contact.depth = reach - dist;
    if (dist > kEpsilon) {
        contact.normal = diff / dist;
    } else {
        // Axes crossing each other: push apart sideways, away from the other's middle.
        diff = 0.5f * (moving.a + moving.b) - 0.5f * (fixed.a + fixed.b);
        // Flattened so that the push stays horizontal. If the middles coincide as well, x is taken
        // as a fixed choice.
        diff.y = 0.0f;
        const float len = glm::length(diff);
        contact.normal = len > kEpsilon ? diff / len : glm::vec3(1.0f, 0.0f, 0.0f);
    }
    return contact;
}

std::optional<Contact> CapsuleBox(const Shape& capsule, const Shape& box) {
    // The axes are orthonormal, so the transpose is the inverse. In box space the box is centred
    // on the origin and aligned with the axes.
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 a = toLocal * (capsule.a - box.center);
    const glm::vec3 b = toLocal * (capsule.b - box.center);
    const glm::vec3 d = b - a;
    const float t = ClosestSegmentParameterToBox(a, d, box.half);
    const glm::vec3 p = a + t * d;
    // The point of the box closest to p; it is p itself when p lies inside, which makes dist zero.
    const glm::vec3 q = glm::clamp(p, -box.half, box.half);
    const glm::vec3 diff = p - q;
    const float dist = glm::length(diff);
    Contact contact;
    if (dist > kEpsilon) {
        if (dist >= capsule.radius) return std::nullopt;
        contact.normal = box.axes * (diff / dist);
        contact.depth = capsule.radius - dist;
        return contact;
    }
    // The segment reaches into the box: leave through the face that needs the least travel.
    contact.depth = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const float segMin = std::min(a[i], b[i]);
        const float segMax = std::max(a[i], b[i]);
        // The travel that brings the whole capsule past a face. With half 1, radius 0.5 and a
        // segment from -0.2 to 0.4, it is 1.7 towards plus and 1.9 towards minus, so plus wins.
        const float outPositive = box.half[i] - segMin + capsule.radius;
        const float outNegative = segMax + box.half[i] + capsule.radius;
        if (outPositive < contact.depth) {
            contact.depth = outPositive;
            contact.normal = box.axes[i];
        }
        if (outNegative < contact.depth) {
            contact.depth = outNegative;
            contact.normal = -box.axes[i];
        }
    }
    return contact;
}

// Separating axis test over 15 directions: three face axes of each box and the nine cross products
// of their edges. One direction with a gap proves the boxes apart; otherwise the direction of
// least overlap gives normal and depth.
std::optional<Contact> BoxBox(const Shape& moving, const Shape& fixed) {
    const glm::vec3 offset = moving.center - fixed.center;
    Contact best;
    best.depth = std::numeric_limits<float>::max();
    auto test = [&](glm::vec3 axis, bool edgeAxis) {
        const float len = glm::length(axis);
        if (len <= kEpsilon) return true; // parallel edges: covered by the face axes
        axis /= len;
        float reachMoving = 0.0f;
        float reachFixed = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // Adds up half the length of each box's projection onto the axis.
            reachMoving += moving.half[i] * std::fabs(glm::dot(moving.axes[i], axis));
            reachFixed += fixed.half[i] * std::fabs(glm::dot(fixed.axes[i], axis));
        }
        const float distance = glm::dot(offset, axis);
        // Two boxes reaching 1 each with centres 1.8 apart along the axis overlap by 0.2.
        const float overlap = reachMoving + reachFixed - std::fabs(distance);
        if (overlap <= 0.0f) return false;
        // Face axes win ties, so flat contacts push straight out of a face.
        const float ranked = edgeAxis ? overlap * 1.0001f : overlap;
        // The raised value serves only for ranking; the depth stored is the true overlap.
        if (ranked < best.depth) {
            best.depth = overlap;
            best.normal = distance >= 0.0f ? axis : -axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(fixed.axes[i], false) || !test(moving.axes[i], false)) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(moving.axes[i], fixed.axes[j]), true)) return std::nullopt;
    return best;
}

} // namespace

Shape Shape::Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    // Normalized first, because mat3_cast gives a pure rotation only for a unit quaternion.
    s.axes = glm::mat3_cast(glm::normalize(rotation));
    s.half = glm::abs(halfExtents);
    glm::vec3 extent(0.0f);
    // The world bounds of a turned box: half (2, 1, 1) turned by 90 degrees about z gives the
    // extent (1, 2, 1).
    for (int i = 0; i < 3; ++i) extent += glm::abs(s.axes[i]) * s.half[i];
    s.boundsMin = center - extent;
    s.boundsMax = center + extent;
    return s;
}

// Equal end points are allowed and make a sphere.
Shape Shape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
    Shape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = 0.5f * (a + b);
    s.radius = std::fabs(radius);
    s.boundsMin = glm::min(a, b) - glm::vec3(s.radius);
    s.boundsMax = glm::max(a, b) + glm::vec3(s.radius);
    return s;
}

// Solves for the closest points of the endless lines, then clamps the parameters s and t to the
// segments. Segments of nearly no length are handled apart, to avoid dividing by their squared
// length.
void ClosestPointsOnSegments(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0, const glm::vec3& q1,
                             glm::vec3& onP, glm::vec3& onQ) {
    const glm::vec3 d1 = p1 - p0;
    const glm::vec3 d2 = q1 - q0;
    const glm::vec3 r = p0 - q0;
    const float lenP = glm::dot(d1, d1);
    const float lenQ = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (lenP <= kEpsilon && lenQ <= kEpsilon) {
        // both points
    } else if (lenP <= kEpsilon) {
        t = std::clamp(f / lenQ, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (lenQ <= kEpsilon) {
            s = std::clamp(-c / lenP, 0.0f, 1.0f);
        } else {
            const float bb = glm::dot(d1, d2);
            const float denominator = lenP * lenQ - bb * bb;
            // A vanishing denominator means parallel segments, where many pairs are equally close;
            // s then starts from 0.
            s = denominator > kEpsilon ? std::clamp((bb * f - c * lenQ) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (bb * s + f) / lenQ;
            // Once t is clamped, the earlier s no longer fits, so s is found again for that end of
            // the second segment.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / lenP, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((bb - c) / lenP, 0.0f, 1.0f);
            }
        }
    }
    onP = p0 + s * d1;
    onQ = q0 + t * d2;
}

std::optional<Contact> Penetration(const Shape& moving, const Shape& fixed) {
    if (!BoundsOverlap(moving, fixed)) return std::nullopt;
    using Kind = Shape::Kind;
    if (moving.kind == Kind::Capsule && fixed.kind == Kind::Capsule) return CapsuleCapsule(moving, fixed);
    if (moving.kind == Kind::Capsule) return CapsuleBox(moving, fixed);
    if (fixed.kind == Kind::Capsule) {
        auto contact = CapsuleBox(fixed, moving);
        // The test ran with the roles swapped, so the normal is turned round to point towards the
        // moving box; the depth is the same either way.
        if (contact) contact->normal = -contact->normal;
        return contact;
    }
    return BoxBox(moving, fixed);
}

bool Overlaps(const Shape& first, const Shape& second) { return Penetration(first, second).has_value(); }

} // namespace engine::shapes
