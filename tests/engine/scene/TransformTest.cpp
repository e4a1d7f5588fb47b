/*
 * Checks how transforms combine along a hierarchy: local and world values, reparenting, sibling
 * order and cached world poses. The first tests set a few values and compare with results worked
 * out by hand, within a small tolerance. The cache table instead builds two equal chains, reads
 * one before changing it, changes the other before the test reads it, and requires exactly equal
 * poses. A value left stale in the first chain then shows up as a difference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "support/EngineFixture.h"

namespace {

class TransformTest : public testsupport::EngineTest {};

// Compares with a tolerance because rotations bring in rounding: a quarter turn seldom gives exact
// zeros.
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
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0), then
    // moved by the parent's (10, 0, 0).
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    child.SetPosition({10, 0, 4});
    // The way back: the offset (0, 0, 4) from the parent turns to (-4, 0, 0) and is divided by the
    // scale 2.
    ExpectNear(child.localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    auto& parent = world().CreateGameObject("parent").transform();
    parent.SetPosition({5, 1, 0});
    auto& a = world().CreateGameObject("a").transform();
    auto& b = world().CreateGameObject("b").transform();
    a.SetPosition({1, 1, 1});
    b.SetPosition({1, 1, 1});
    // With true the world position stays and the local one becomes (-4, 0, 1). With false the
    // local (1, 1, 1) stays, and adding the parent's (5, 1, 0) gives (6, 2, 1).
    a.SetParent(&parent, true);
    b.SetParent(&parent, false);
    ExpectNear(a.position(), {1, 1, 1});
    ExpectNear(b.position(), {6, 2, 1});
    // a is already a child of parent, so this would close a loop in the hierarchy and must be
    // refused.
    EXPECT_THROW(parent.SetParent(&a), engine::InvalidOperationException);
}

TEST_F(TransformTest, SelfSpaceTranslateMovesAlongOwnAxes) {
    auto& t = world().CreateGameObject("t").transform();
    t.SetEulerAngles({0, 90, 0});
    // Without a space argument the move follows the object's own axes: its z points along world x
    // after the turn. The World call below adds the same vector unturned.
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
    // a leaves index 0 for the end, and b moves down to fill the gap.
    a.SetAsLastSibling();
    EXPECT_EQ(&parent.GetChild(1), &a);
    EXPECT_EQ(&parent.GetChild(0), &b);
    EXPECT_THROW(parent.GetChild(5), engine::ArgumentOutOfRangeException);
}

// Reads the names in list order, so comparing two results checks the order as well as the members.
std::vector<std::string> ChildNames(const engine::Transform& parent) {
    std::vector<std::string> names;
    for (const engine::Transform* child : parent.children()) names.push_back(child->gameObject().name());
    return names;
}

// The children lists live in the slabs and grow past their first room as children join: the
// order is the order of joining, a child that leaves closes the gap, and one that comes back
// goes to the end.
TEST_F(TransformTest, ChildrenKeepTheirOrderAsTheListGrowsAndChildrenMove) {
    auto& a = world().CreateGameObject("a").transform();
    auto& b = world().CreateGameObject("b").transform();
    std::vector<std::string> expected;
    std::vector<engine::Transform*> made;
    for (int i = 0; i < 40; ++i) {
        made.push_back(&world().CreateGameObject("c" + std::to_string(i), &a).transform());
        expected.push_back("c" + std::to_string(i));
    }
    EXPECT_EQ(ChildNames(a), expected);
    // Every third child moves to b, in turn.
    std::vector<std::string> moved;
    // Takes c0, c3 up to c39, which moves 14 children and leaves 26. The loop walks its own
    // pointers in made, so the changing child lists do not disturb it.
    for (int i = 0; i < 40; i += 3) {
        made[static_cast<std::size_t>(i)]->SetParent(&b);
        moved.push_back("c" + std::to_string(i));
        std::erase(expected, "c" + std::to_string(i));
    }
    EXPECT_EQ(ChildNames(a), expected);
    EXPECT_EQ(ChildNames(b), moved);
    // Back to a: at its end, in the order they come back.
    made[3]->SetParent(&a);
    made[0]->SetParent(&a);
    expected.push_back("c3");
    expected.push_back("c0");
    EXPECT_EQ(ChildNames(a), expected);
    // a now has 28 children: c3 came back first and is at 26, c0 at 27. That leaves c6 at the
    // front of b.
    EXPECT_EQ(made[0]->GetSiblingIndex(), expected.size() - 1);
    EXPECT_EQ(&a.GetChild(expected.size() - 2), made[3]);
    EXPECT_EQ(ChildNames(b).front(), "c6");
}

// World poses are cached along a chain; after any change, every node reads exactly what a
// chain built afresh in the changed state reads.
struct PoseChangeCase {
    const char* name;
    std::size_t node; // which node of the chain changes (0: the root)
    // Applied once to each of the two chains, so it must depend on nothing but the node it is
    // given.
    std::function<void(engine::Transform&)> change;
};

class PoseCacheTable : public TransformTest, public ::testing::WithParamInterface<PoseChangeCase> {
protected:
    // The node index of a row must stay below this; 5 is the bottom of the chain.
    static constexpr std::size_t kDepth = 6;
    // Gives the same values on each call, whatever the name, so two chains differ only in what was
    // done to them. The uneven scale and the turns make the order in which poses are combined
    // matter.
    std::vector<engine::Transform*> Chain(const std::string& name) {
        std::vector<engine::Transform*> chain;
        for (std::size_t i = 0; i < kDepth; ++i) {
            engine::Transform* parent = chain.empty() ? nullptr : chain.back();
            engine::Transform& t = world().CreateGameObject(name + std::to_string(i), parent).transform();
            t.SetLocalPosition({1.0f + static_cast<float>(i), 0.5f, -0.25f});
            t.SetLocalEulerAngles({5.0f * static_cast<float>(i), 30.0f, 2.0f});
            t.SetLocalScale({1.0f, 1.5f, 0.75f});
            chain.push_back(&t);
        }
        return chain;
    }
    // Compares exactly, not within a tolerance: both chains hold the same numbers, so even a tiny
    // difference counts as a failure.
    static void ExpectSamePose(const engine::Transform& got, const engine::Transform& want) {
        EXPECT_EQ(got.position(), want.position());
        EXPECT_EQ(got.rotation(), want.rotation());
        EXPECT_EQ(got.lossyScale(), want.lossyScale());
        EXPECT_EQ(got.localToWorldMatrix(), want.localToWorldMatrix());
        EXPECT_EQ(got.worldToLocalMatrix(), want.worldToLocalMatrix());
    }
};

TEST_P(PoseCacheTable, AChangeReachesEveryNodeBelowIt) {
    const PoseChangeCase& c = GetParam();
    const auto cached = Chain("cached");
    // Everything read (and cached) before the change, the middle first.
    for (std::size_t i : {kDepth / 2, kDepth - 1, std::size_t{0}}) (void)cached[i]->localToWorldMatrix();
    // Reads the remaining kinds of world value too. One not read before the change would have no
    // old value to go stale, and the comparison would prove less.
    for (engine::Transform* t : cached) (void)t->worldToLocalMatrix(), (void)t->rotation(), (void)t->lossyScale();
    c.change(*cached[c.node]);

    const auto fresh = Chain("fresh");
    c.change(*fresh[c.node]);
    // Covers the nodes above the changed one as well, which must keep their poses.
    for (std::size_t i = 0; i < kDepth; ++i) {
        SCOPED_TRACE(i);
        ExpectSamePose(*cached[i], *fresh[i]);
    }
}

// The rows change a pose through local setters, world setters, a relative move, LookAt and
// detaching. In the two detaching rows nodes 3 to 5 go along with node 2. Keeping local values
// puts node 2 at its local (3, 0.5, -0.25) in the world.
INSTANTIATE_TEST_SUITE_P(
    Changes, PoseCacheTable,
    ::testing::Values(PoseChangeCase{"RootLocalPosition", 0,
                                     [](engine::Transform& node) {
                                         node.SetLocalPosition({3, 2, 1});
                                     }},
                      PoseChangeCase{"MiddleLocalRotation", 2,
                                     [](engine::Transform& node) {
                                         node.SetLocalRotation(engine::math::Euler({0, 45, 0}));
                                     }},
                      PoseChangeCase{"MiddleLocalScale", 3,
                                     [](engine::Transform& node) {
                                         node.SetLocalScale({2, 2, 2});
                                     }},
                      PoseChangeCase{"MiddleLocalEulerAngles", 1,
                                     [](engine::Transform& node) {
                                         node.SetLocalEulerAngles({10, 20, 30});
                                     }},
                      PoseChangeCase{"MiddleWorldPosition", 2,
                                     [](engine::Transform& node) {
                                         // Given in world space, so the local value it leads to
                                         // depends on the poses of nodes 0 and 1 above.
                                         node.SetPosition({-4, 1, 9});
                                     }},
                      PoseChangeCase{"MiddleWorldRotation", 4,
                                     [](engine::Transform& node) {
                                         node.SetEulerAngles({0, -90, 0});
                                     }},
                      PoseChangeCase{"BottomTranslate", 5,
                                     [](engine::Transform& node) {
                                         node.Translate({0, 0, 2});
                                     }},
                      PoseChangeCase{"MiddleLookAt", 1,
                                     [](engine::Transform& node) {
                                         node.LookAt({10, 0, 10});
                                     }},
                      PoseChangeCase{"MiddleToRootKeepingWorldPose", 2,
                                     [](engine::Transform& node) { node.SetParent(nullptr, true); }},
                      PoseChangeCase{"MiddleToRootKeepingLocalValues", 2,
                                     [](engine::Transform& node) { node.SetParent(nullptr, false); }}),
    [](const ::testing::TestParamInfo<PoseChangeCase>& p) { return std::string(p.param.name); });

TEST_F(TransformTest, AChildMovedUnderAnotherParentTakesThatParentsPose) {
    auto& a = world().CreateGameObject("a").transform();
    auto& b = world().CreateGameObject("b").transform();
    auto& child = world().CreateGameObject("child", &a).transform();
    a.SetPosition({10, 0, 0});
    b.SetPosition({0, 5, 0});
    child.SetLocalPosition({1, 0, 0});
    ExpectNear(child.position(), {11, 0, 0});
    // Keeps the local (1, 0, 0), so the child jumps from (11, 0, 0) to (1, 5, 0). The position was
    // read just before, so a value cached under a would show here.
    child.SetParent(&b, false);
    ExpectNear(child.position(), {1, 5, 0});
    // Turning b by 90 degrees about z takes the child's offset from (1, 0, 0) to (0, 1, 0), which
    // added to (0, 5, 0) gives (0, 6, 0).
    b.SetEulerAngles({0, 0, 90});
    ExpectNear(child.position(), {0, 6, 0});
    a.SetPosition({-10, 0, 0}); // no longer its parent
    ExpectNear(child.position(), {0, 6, 0});
}

} // namespace
