#pragma once
// World-space collision shapes and the overlap and penetration tests between them. A
// shape is either an oriented box or a capsule (a segment swept by a radius; a sphere is a
// capsule whose segment has zero length). Colliders turn themselves into these shapes at
// each fixed step.

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::shapes {

struct Shape {
    enum class Kind { Box, Capsule };
    Kind kind = Kind::Capsule;
    // Box: centre, unit axes (columns) and half extents along them.
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.0f};
    // Capsule: segment end points and radius.
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
    // Axis-aligned bounds, for a quick rejection.
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    static Shape Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);
    static Shape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);
    static Shape Sphere(const glm::vec3& center, float radius) { return Capsule(center, center, radius); }
};

// How far and along which direction the first shape must move to stop overlapping the
// second one: normal is a unit vector pointing away from the second shape.
struct Contact {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float depth = 0.0f;
};

// The contact when the shapes overlap (with a positive depth), nothing when they are apart
// or only touch.
std::optional<Contact> Penetration(const Shape& moving, const Shape& fixed);
bool Overlaps(const Shape& first, const Shape& second);

// Closest points of two segments [p0, p1] and [q0, q1].
void ClosestPointsOnSegments(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0, const glm::vec3& q1,
                             glm::vec3& onP, glm::vec3& onQ);

} // namespace engine::shapes
