/*
 * Generates the triangles of each primitive shape with small helpers that append to one list. Flat
 * faces share a single normal, while curved surfaces are stacked from bands whose normals turn
 * with the surface, so that lighting can blend across them. Corners are repeated for each triangle
 * instead of being indexed: a cube takes 6 faces of 6 vertices, 36 in all.
 */
#include "engine/display/Meshes.h"

#include <cmath>

#include "engine/base/Math.h"

namespace engine::display {

namespace {

// Steps of 15 degrees. Band and Disc share this count so that a cylinder's caps meet its side
// without gaps.
constexpr int kSegments = 24; // around the Y axis
constexpr int kRings = 12;    // from pole to pole of a sphere

void Triangle(std::vector<MeshVertex>& out, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// A flat quadrilateral a b c d (in order round its edge) facing along `normal`.
void Face(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    Triangle(out, {a, normal}, {b, normal}, {c, normal});
    Triangle(out, {a, normal}, {c, normal}, {d, normal});
}

// Also turns normals: given a normal's radial and vertical parts instead of a radius and height,
// it returns the direction at that angle.
glm::vec3 Around(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

void Cube(std::vector<MeshVertex>& out) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const glm::vec3 c = n * 0.5f;
            // Opposite faces list their corners in the same order, so their winding differs when
            // seen from outside. The normal, not the winding, tells which side faces out.
            Face(out, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
}

// The band of a surface of revolution between two rings, with smooth normals.
void Band(std::vector<MeshVertex>& out, float radius0, float y0, glm::vec2 normal0, float radius1, float y1,
          glm::vec2 normal1) {
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * math::Pi * static_cast<float>(i) / kSegments;
        const float a1 = 2.0f * math::Pi * static_cast<float>(i + 1) / kSegments;
        const MeshVertex p00{Around(a0, radius0, y0), Around(a0, normal0.x, normal0.y)};
        const MeshVertex p10{Around(a1, radius0, y0), Around(a1, normal0.x, normal0.y)};
        const MeshVertex p01{Around(a0, radius1, y1), Around(a0, normal1.x, normal1.y)};
        const MeshVertex p11{Around(a1, radius1, y1), Around(a1, normal1.x, normal1.y)};
        Triangle(out, p00, p10, p11);
        // Where the second ring has shrunk to a pole, p11 and p01 practically coincide and this
        // triangle has almost no area.
        Triangle(out, p00, p11, p01);
    }
}

// Half a sphere of radius 0.5 centred at (0, centreY, 0), toward +Y (up) or -Y.
void Dome(std::vector<MeshVertex>& out, float centreY, bool up) {
    // Six bands of 15 degrees, from the equator (t = 0) to the pole. An odd kRings would round
    // down to fewer bands but still close the dome.
    const int rings = kRings / 2;
    for (int r = 0; r < rings; ++r) {
        const float t0 = 0.5f * math::Pi * static_cast<float>(r) / rings;
        const float t1 = 0.5f * math::Pi * static_cast<float>(r + 1) / rings;
        const float sign = up ? 1.0f : -1.0f;
        const glm::vec2 n0(std::cos(t0), sign * std::sin(t0));
        const glm::vec2 n1(std::cos(t1), sign * std::sin(t1));
        // On a sphere the unit normal is also the direction from the centre, so half of it gives
        // the ring's radius and its height offset.
        Band(out, 0.5f * n0.x, centreY + 0.5f * n0.y, n0, 0.5f * n1.x, centreY + 0.5f * n1.y, n1);
    }
}

void Disc(std::vector<MeshVertex>& out, float y, float sign) {
    const glm::vec3 n(0.0f, sign, 0.0f);
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * math::Pi * static_cast<float>(i) / kSegments;
        const float a1 = 2.0f * math::Pi * static_cast<float>(i + 1) / kSegments;
        Triangle(out, {{0.0f, y, 0.0f}, n}, {Around(a0, 0.5f, y), n}, {Around(a1, 0.5f, y), n});
    }
}

} // namespace

std::vector<MeshVertex> BuildMesh(PrimitiveType shape) {
    std::vector<MeshVertex> out;
    switch (shape) {
    case PrimitiveType::Cube:
        Cube(out);
        break;
    case PrimitiveType::Sphere:
        Dome(out, 0.0f, true);
        Dome(out, 0.0f, false);
        break;
    case PrimitiveType::Capsule:
        // The side spans y from -0.5 to 0.5 and each dome adds 0.5, for a total height of 2. The
        // domes start with the same radius and normal as the side's edge, which hides the seam.
        Band(out, 0.5f, -0.5f, {1.0f, 0.0f}, 0.5f, 0.5f, {1.0f, 0.0f});
        Dome(out, 0.5f, true);
        Dome(out, -0.5f, false);
        break;
    case PrimitiveType::Cylinder:
        Band(out, 0.5f, -1.0f, {1.0f, 0.0f}, 0.5f, 1.0f, {1.0f, 0.0f});
        Disc(out, 1.0f, 1.0f);
        Disc(out, -1.0f, -1.0f);
        break;
    case PrimitiveType::Plane:
        Face(out, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, {-5.0f, 0.0f, 5.0f},
             {0.0f, 1.0f, 0.0f});
        break;
    case PrimitiveType::Quad:
        Face(out, {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f},
             {0.0f, 0.0f, -1.0f});
        break;
    }
    // A value outside the listed shapes gives an empty list.
    return out;
}

} // namespace engine::display
