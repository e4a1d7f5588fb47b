/*
 * Checks the overlap and closest-point geometry on bare shapes, without a scene or an engine. Each
 * table row pairs a moving shape with a fixed one. The test compares the contact from Penetration
 * with the row, then pushes the moving shape out by that contact and asks again, so depth and
 * direction are also checked against each other. The expected numbers follow from radii, half
 * extents and centre distances. A separate test calls ClosestPointsOnSegments directly with
 * crossing, out-of-range, parallel and zero-length input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Math.h"
#include "engine/physics/Shapes.h"

namespace {

using engine::shapes::Penetration;
using engine::shapes::Shape;

// The order of the two shapes matters: the normal points from the fixed shape towards the moving
// one, so swapping them would flip its sign.
struct PenetrationCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    Shape moving;
    Shape fixed;
    bool overlaps;
    float depth;      // when overlapping
    glm::vec3 normal; // when overlapping
};

// The glm::quat constructor takes w first, so this is no rotation.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

class PenetrationTable : public ::testing::TestWithParam<PenetrationCase> {};

TEST_P(PenetrationTable, GivesDepthAndDirectionOutOfTheFixedShape) {
    const PenetrationCase& c = GetParam();
    const auto contact = Penetration(c.moving, c.fixed);
    // Fatal on purpose: a missing contact in an overlapping row must end the test before the
    // contact is dereferenced below.
    ASSERT_EQ(contact.has_value(), c.overlaps);
    // Rows that expect a gap end here, so their depth and normal are placeholders that are not
    // compared.
    if (!contact) return;
    EXPECT_NEAR(contact->depth, c.depth, 1e-4f);
    EXPECT_NEAR(contact->normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(contact->normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(contact->normal.z, c.normal.z, 1e-4f);
    // Moving out by the contact separates the shapes (up to rounding).
    Shape moved = c.moving;
    // The extra 0.001 is ten times the depth tolerance above, so an accepted rounding error can't
    // leave the shapes overlapping. In SpheresOverlap the push is 0.201 along -x, which makes the
    // centre distance 1.001 against a radius sum of 1.
    const glm::vec3 push = contact->normal * (contact->depth + 1e-3f);
    // A box stores its orientation as axes while its factory wants a quaternion, hence the cast
    // back. Spheres take the else branch as well and are rebuilt from a, b and radius as capsules.
    if (moved.kind == Shape::Kind::Box)
        moved = Shape::Box(moved.center + push, glm::quat_cast(moved.axes), moved.half);
    else
        moved = Shape::Capsule(moved.a + push, moved.b + push, moved.radius);
    EXPECT_FALSE(Penetration(moved, c.fixed).has_value());
}

// Each component of the unit vector halfway between +X and +Y, about 0.7071.
const float kHalfSqrt2 = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Shapes, PenetrationTable,
    ::testing::Values(PenetrationCase{"SpheresApart",
                                      Shape::Sphere({0, 0, 0}, 0.5f),
                                      Shape::Sphere({1.2f, 0, 0}, 0.5f),
                                      false,
                                      0,
                                      {}},
                      PenetrationCase{"SpheresOverlap",
                                      Shape::Sphere({0, 0, 0}, 0.5f),
                                      Shape::Sphere({0.8f, 0, 0}, 0.5f),
                                      true,
                                      0.2f,
                                      {-1, 0, 0}},
                      PenetrationCase{"SphereOnBoxFace",
                                      Shape::Sphere({0, 1.3f, 0}, 0.5f),
                                      Shape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                                      true,
                                      0.2f,
                                      {0, 1, 0}},
                      PenetrationCase{"SphereNearBoxEdgeButApart",
                                      Shape::Sphere({1.4f, 1.4f, 0}, 0.5f),
                                      Shape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                                      false,
                                      0,
                                      {}},
                      PenetrationCase{"SphereOnBoxEdge",
                                      Shape::Sphere({1.3f, 1.3f, 0}, 0.5f),
                                      Shape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                                      true,
                                      0.5f - std::sqrt(0.18f),
                                      {kHalfSqrt2, kHalfSqrt2, 0}},
                      PenetrationCase{"SphereCentreInsideBox",
                                      Shape::Sphere({0.8f, 0, 0}, 0.5f),
                                      Shape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                                      true,
                                      0.7f,
                                      {1, 0, 0}},
                      PenetrationCase{"SphereAgainstRotatedBox",
                                      Shape::Sphere({1.6f, 0, 0}, 0.5f),
                                      Shape::Box({0, 0, 0}, engine::math::Euler({0, 45, 0}), {1, 1, 1}),
                                      true,
                                      0.5f - (1.6f - std::sqrt(2.0f)),
                                      {1, 0, 0}},
                      PenetrationCase{"CapsuleLyingAcrossBoxTop",
                                      Shape::Capsule({-3, 1.4f, 0}, {3, 1.4f, 0}, 0.5f),
                                      Shape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                                      true,
                                      0.1f,
                                      {0, 1, 0}},
                      PenetrationCase{"CapsuleEndTouchingBoxSide",
                                      Shape::Capsule({1.2f, 0, 0}, {3, 0, 0}, 0.5f),
                                      Shape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                                      true,
                                      0.3f,
                                      {1, 0, 0}},
                      PenetrationCase{"CapsuleSegmentThroughBox",
                                      Shape::Capsule({0.9f, -3, 0}, {0.9f, 3, 0}, 0.25f),
                                      Shape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                                      true,
                                      0.35f,
                                      {1, 0, 0}},
                      PenetrationCase{"ParallelCapsules",
                                      Shape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
                                      Shape::Capsule({0.6f, 1, 0}, {0.6f, 3, 0}, 0.5f),
                                      true,
                                      0.4f,
                                      {-1, 0, 0}},
                      PenetrationCase{"CrossedCapsulesApart",
                                      Shape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
                                      Shape::Capsule({0, 0.5f, -1}, {0, 0.5f, 1}, 0.2f),
                                      false,
                                      0,
                                      {}},
                      PenetrationCase{"BoxesFaceToFace",
                                      Shape::Box({1.8f, 0, 0}, kIdentity, {1, 1, 1}),
                                      Shape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                                      true,
                                      0.2f,
                                      {1, 0, 0}},
                      PenetrationCase{"BoxesCornerGapWhenTurned",
                                      Shape::Box({2.5f, 0, 0}, engine::math::Euler({0, 45, 0}), {1, 1, 1}),
                                      Shape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                                      false,
                                      0,
                                      {}},
                      PenetrationCase{"TurnedBoxCornerIntoFace",
                                      Shape::Box({2.3f, 0, 0}, engine::math::Euler({0, 45, 0}), {1, 1, 1}),
                                      Shape::Box({0, 0, 0}, kIdentity, {1.5f, 1, 1}),
                                      true,
                                      1.5f + std::sqrt(2.0f) - 2.3f,
                                      {1, 0, 0}}),
    [](const ::testing::TestParamInfo<PenetrationCase>& row) { return row.param.name; });

// The output points p and q are overwritten by each call; p lies on the first segment and q on the
// second.
TEST(ClosestPointsOnSegments, HandlesCrossingParallelAndDegenerateSegments) {
    glm::vec3 p;
    glm::vec3 q;
    engine::shapes::ClosestPointsOnSegments({-1, 0, 0}, {1, 0, 0}, {0.5f, 1, -1}, {0.5f, 1, 1}, p, q);
    EXPECT_NEAR(glm::distance(p, glm::vec3(0.5f, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(q, glm::vec3(0.5f, 1, 0)), 0.0f, 1e-5f);

    // Beyond the ends: clamped to the nearest end points.
    engine::shapes::ClosestPointsOnSegments({0, 0, 0}, {1, 0, 0}, {3, 0, 1}, {3, 0, 2}, p, q);
    // The infinite lines cross at (3, 0, 0), which is past the end of the first segment and before
    // the start of the second, so both parameters have to be clamped.
    EXPECT_NEAR(glm::distance(p, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(q, glm::vec3(3, 0, 1)), 0.0f, 1e-5f);

    // Parallel: any pair at the minimal distance.
    engine::shapes::ClosestPointsOnSegments({0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {3, 1, 0}, p, q);
    // The segments run side by side for x from 1 to 2, so many pairs are equally close and only
    // the distance is fixed.
    EXPECT_NEAR(glm::distance(p, q), 1.0f, 1e-5f);

    // A point against a segment.
    engine::shapes::ClosestPointsOnSegments({0.5f, 2, 0}, {0.5f, 2, 0}, {0, 0, 0}, {1, 0, 0}, p, q);
    // The first segment has zero length. Dividing by its squared length would yield NaN, which
    // fails this comparison.
    EXPECT_NEAR(glm::distance(q, glm::vec3(0.5f, 0, 0)), 0.0f, 1e-5f);
}

} // namespace
