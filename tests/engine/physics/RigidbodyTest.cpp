#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

engine::EngineOptions OneStepPerFrame() {
    engine::EngineOptions options;
    options.frameDelta = 0.02f;
    return options;
}

// Adds a force to its body at every FixedUpdate, as a movement component does.
class Pusher : public engine::Component {
public:
    explicit Pusher(glm::vec3 force) : _force(force) {}

protected:
    void FixedUpdate() override {
        if (auto* body = GetComponent<engine::Rigidbody>()) body->AddForce(_force);
    }

private:
    glm::vec3 _force;
};

class RigidbodyTest : public testsupport::EngineTest {
protected:
    RigidbodyTest() { ResetEngine(OneStepPerFrame()); }

    // A capsule standing at the origin, 2 m tall with its feet at y = 0.
    engine::GameObject& MakeBody(const glm::vec3& position = {0, 1, 0}) {
        engine::GameObject& go = world().CreateGameObject("body");
        go.transform().SetPosition(position);
        go.AddComponent<engine::Rigidbody>();
        go.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f);
        return go;
    }
    static engine::Rigidbody& BodyOf(engine::GameObject& go) {
        auto* body = go.GetComponent<engine::Rigidbody>();
        if (body == nullptr) throw std::logic_error("no body on " + go.name());
        return *body;
    }

    engine::GameObject& MakeWall(const glm::vec3& center, const glm::vec3& size) {
        engine::GameObject& go = world().CreateGameObject("wall");
        go.transform().SetPosition(center);
        go.AddComponent<engine::BoxCollider>(size);
        return go;
    }
};

TEST_F(RigidbodyTest, AForceAcceleratesByItsMassAndDragLimitsTheSpeed) {
    engine::GameObject& go = MakeBody();
    engine::Rigidbody& body = BodyOf(go);
    body.SetMass(2.0f);
    const glm::vec3 start = go.transform().position();
    go.AddComponent<Pusher>(glm::vec3(10, 0, 0));
    RunFrames(50); // one second: the pusher starts in the first frame, before its first step
    EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3f);
    // Semi-implicit steps: each step moves by the velocity reached in it.
    EXPECT_NEAR(go.transform().position().x - start.x, 5.0f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);

    body.SetDrag(5.0f);
    RunFrames(500);
    EXPECT_NEAR(body.velocity().x, 10.0f / 2.0f / 5.0f, 1e-3f); // terminal speed: force / (mass · drag)
}

TEST_F(RigidbodyTest, AForceActsForOneStepOnlyAndKinematicBodiesIgnoreIt) {
    engine::GameObject& go = MakeBody();
    engine::Rigidbody& body = BodyOf(go);
    RunFrames(1);
    body.AddForce({0, 0, 50});
    RunFrames(3);
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-5f);

    body.SetIsKinematic(true);
    body.SetVelocity({0, 0, 0});
    const glm::vec3 before = go.transform().position();
    body.AddForce({0, 0, 50});
    RunFrames(3);
    EXPECT_EQ(go.transform().position(), before);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body.pendingForce(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, FrozenAxesKeepTheirCoordinateAndTurn) {
    engine::GameObject& go = MakeBody();
    engine::Rigidbody& body = BodyOf(go);
    body.SetAngularDrag(0.0f);
    body.SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotationX);
    body.SetVelocity({1, 3, 0});
    body.SetAngularVelocity({90, 90, 0});
    EXPECT_EQ(body.velocity(), glm::vec3(1, 0, 0));
    EXPECT_EQ(body.angularVelocity(), glm::vec3(0, 90, 0));
    // A sloped blocker would push the body up; the frozen axis keeps it at its height.
    engine::GameObject& ramp = MakeWall({1.5f, 0, 0}, {2, 1, 4});
    ramp.transform().SetEulerAngles({0, 0, 30});
    RunFrames(50);
    EXPECT_FLOAT_EQ(go.transform().position().y, 1.0f);
    // A quarter turn about Y: forward now points along +X, up stays up.
    EXPECT_NEAR(glm::distance(go.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(go.transform().up(), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, InvalidSettingsAreRejected) {
    engine::Rigidbody& body = BodyOf(MakeBody());
    EXPECT_THROW(body.SetMass(0.0f), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(body.SetDrag(-1.0f), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(body.SetAngularDrag(-0.5f), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(body.SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0, 0}),
                 engine::ArgumentOutOfRangeException);
    EXPECT_FLOAT_EQ(body.mass(), 1.0f);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
}

// How the blocker in front of the body is made.
enum class WallKind { Static, Kinematic, Dynamic, Trigger, Inactive };

struct WallCase {
    std::string name;
    WallKind kind;
    bool cornerWall; // a second wall across the body's path along x
    glm::vec3 expectedPosition;
    glm::vec3 expectedVelocity;
};

class WallTable : public RigidbodyTest, public ::testing::WithParamInterface<WallCase> {};

// The body starts at the origin and moves at (2, 0, 2) m/s for two seconds. The wall's face
// is at z = 1.5, so the capsule (radius 0.5) stops at z = 1 after half a second.
TEST_P(WallTable, PushesTheBodyOutAndLetsItSlide) {
    const WallCase& c = GetParam();
    engine::GameObject& wall = MakeWall({0, 1, 2}, {20, 2, 1});
    if (c.kind == WallKind::Kinematic) wall.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    if (c.kind == WallKind::Dynamic) wall.AddComponent<engine::Rigidbody>();
    if (c.kind == WallKind::Trigger)
        if (auto* collider = wall.GetComponent<engine::Collider>()) collider->SetIsTrigger(true);
    if (c.kind == WallKind::Inactive) wall.SetActive(false);
    if (c.cornerWall) MakeWall({3.5f, 1, 0}, {1, 2, 20});

    engine::GameObject& go = MakeBody();
    BodyOf(go).SetVelocity({2, 0, 2});
    RunFrames(100);
    const glm::vec3 p = go.transform().position();
    EXPECT_NEAR(p.x, c.expectedPosition.x, 0.03f);
    EXPECT_NEAR(p.y, c.expectedPosition.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expectedPosition.z, 0.03f);
    EXPECT_NEAR(BodyOf(go).velocity().x, c.expectedVelocity.x, 1e-4f);
    EXPECT_NEAR(BodyOf(go).velocity().z, c.expectedVelocity.z, 1e-4f);
    if (c.kind == WallKind::Dynamic) {
        EXPECT_EQ(wall.transform().position(), glm::vec3(0, 1, 2));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, WallTable,
    ::testing::Values(WallCase{"SlidesAlongAStaticWall", WallKind::Static, false, {4, 1, 1}, {2, 0, 0}},
                      WallCase{"StopsInACorner", WallKind::Static, true, {2.5f, 1, 1}, {0, 0, 0}},
                      WallCase{"KinematicBodiesBlock", WallKind::Kinematic, false, {4, 1, 1}, {2, 0, 0}},
                      WallCase{"DynamicBodiesDoNotPushEachOther", WallKind::Dynamic, false, {4, 1, 4}, {2, 0, 2}},
                      WallCase{"TriggersDoNotBlock", WallKind::Trigger, false, {4, 1, 4}, {2, 0, 2}},
                      WallCase{"InactiveWallsDoNotBlock", WallKind::Inactive, false, {4, 1, 4}, {2, 0, 2}}),
    [](const ::testing::TestParamInfo<WallCase>& row) { return row.param.name; });

TEST_F(RigidbodyTest, ABarrierDeactivatedStopsBlockingAndBlocksAgainWhenBack) {
    engine::GameObject& barrier = MakeWall({0, 1, 2}, {20, 2, 1});
    engine::GameObject& go = MakeBody();
    engine::Rigidbody& body = BodyOf(go);
    body.SetVelocity({0, 0, 2});
    RunFrames(50);
    EXPECT_NEAR(go.transform().position().z, 1.0f, 1e-3f);

    barrier.SetActive(false);
    body.SetVelocity({0, 0, 2});
    RunFrames(50);
    EXPECT_NEAR(go.transform().position().z, 3.0f, 1e-3f);

    // Back, with the body beyond it: it is pushed out on its own side.
    barrier.SetActive(true);
    body.SetVelocity({0, 0, -2});
    RunFrames(50);
    EXPECT_NEAR(go.transform().position().z, 3.0f, 1e-3f);
}

} // namespace
