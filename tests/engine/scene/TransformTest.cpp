#include <gtest/gtest.h>

#include "engine/base/Math.h"
#include "support/EngineFixture.h"

namespace {

class TransformTest : public testsupport::EngineTest {};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, ChildWorldPositionFollowsParentRotationAndScale) {
    auto& parent = world().CreateGameObject("parent").transform();
    auto& child = world().CreateGameObject("child", &parent).transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    child.SetPosition({10, 0, 4});
    ExpectNear(child.localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    auto& parent = world().CreateGameObject("parent").transform();
    parent.SetPosition({5, 1, 0});
    auto& a = world().CreateGameObject("a").transform();
    auto& b = world().CreateGameObject("b").transform();
    a.SetPosition({1, 1, 1});
    b.SetPosition({1, 1, 1});
    a.SetParent(&parent, true);
    b.SetParent(&parent, false);
    ExpectNear(a.position(), {1, 1, 1});
    ExpectNear(b.position(), {6, 2, 1});
    EXPECT_THROW(parent.SetParent(&a), engine::InvalidOperationException);
}

TEST_F(TransformTest, SelfSpaceTranslateMovesAlongOwnAxes) {
    auto& t = world().CreateGameObject("t").transform();
    t.SetEulerAngles({0, 90, 0});
    t.Translate({0, 0, 2});
    ExpectNear(t.position(), {2, 0, 0});
    t.Translate({0, 0, 2}, engine::Space::World);
    ExpectNear(t.position(), {2, 0, 2});
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    auto& parent = world().CreateGameObject("parent").transform();
    auto& a = world().CreateGameObject("a", &parent).transform();
    auto& b = world().CreateGameObject("b", &parent).transform();
    EXPECT_EQ(b.GetSiblingIndex(), 1u);
    a.SetAsLastSibling();
    EXPECT_EQ(&parent.GetChild(1), &a);
    EXPECT_EQ(&parent.GetChild(0), &b);
    EXPECT_THROW(parent.GetChild(5), engine::ArgumentOutOfRangeException);
}

} // namespace
