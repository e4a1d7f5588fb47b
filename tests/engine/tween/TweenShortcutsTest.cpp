// The transform tweens: moves, rotation, scale, shakes and paths.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

namespace {

namespace tween = engine::tween;
using engine::Transform;
using tween::Ease;

// Runs transform tweens on an engine with a fixed time step and checks positions, rotations and
// scales between frames. The first frame of a tween takes no time, so after n frames n - 1 steps
// have passed; a tween of 0.5 seconds is half done after three frames and finished after five. The
// step is an exact binary fraction, which lets sums of steps meet durations exactly. Shake tests
// reset the engine again with options of their own.
constexpr float kFrame = 0.125f;

class TweenShortcutsTest : public testsupport::EngineTest {
protected:
    TweenShortcutsTest() {
        engine::EngineOptions options;
        options.frameDelta = kFrame;
        options.seed = 1234;
        ResetEngine(options);
    }
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return world().CreateGameObject(name, parent).transform();
    }
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The start function launches the tween and the read function returns the property it drives.
// Halfway and end are given in the space that read uses, world or local.
struct MoveCase {
    const char* name;
    std::function<tween::Tween(Transform&)> start;
    std::function<glm::vec3(const Transform&)> read;
    glm::vec3 halfway;
    glm::vec3 end;
};

TEST_F(TweenShortcutsTest, MovesAndScalesGoLinearlyToTheirExactEnd) {
    // The moved object sits under a parent at (10, 0, 0) scaled by 2, so world and local differ.
    const MoveCase cases[] = {
        {"world move",
         [](Transform& t) {
             return tween::Move(t, {14, 4, 0}, 0.5f);
         },
         [](const Transform& t) { return t.position(); },
         {13, 2, 0},
         {14, 4, 0}},
        {"local move",
         [](Transform& t) {
             return tween::LocalMove(t, {2, 2, 2}, 0.5f);
         },
         [](const Transform& t) { return t.localPosition(); },
         {1.5f, 1, 1},
         {2, 2, 2}},
        {"world height",
         [](Transform& t) { return tween::MoveY(t, 6.0f, 0.5f); },
         [](const Transform& t) { return t.position(); },
         {12, 3, 0},
         {12, 6, 0}},
        {"scale",
         [](Transform& t) { return tween::Scale(t, glm::vec3(3, 1, 5), 0.5f); },
         [](const Transform& t) { return t.localScale(); },
         {2, 1, 3},
         {3, 1, 5}},
        {"uniform scale",
         [](Transform& t) { return tween::Scale(t, 0.0f, 0.5f); },
         [](const Transform& t) { return t.localScale(); },
         {0.5f, 0.5f, 0.5f},
         {0, 0, 0}},
    };
    // Each row gets a new parent and child, so no row starts from values left by the one before.
    // The object names repeat, and nothing looks them up.
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = Make("parent");
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalScale(glm::vec3(2.0f));
        Transform& moved = Make("moved", &parent);
        moved.SetLocalPosition({1, 0, 0}); // world (12, 0, 0)
        c.start(moved).SetEase(Ease::Linear).OnComplete([] {});
        RunFrames(3);
        ExpectNear(c.read(moved), c.halfway);
        // Two more steps bring the elapsed time from 0.25 to 0.5, the full duration.
        RunFrames(2);
        ExpectNear(c.read(moved), c.end);
    }
}

TEST_F(TweenShortcutsTest, MoveYLeavesTheOtherAxesToWhoeverWritesThem) {
    Transform& t = Make("t");
    tween::MoveY(t, 4.0f, 0.5f).SetEase(Ease::Linear);
    RunFrames(2);
    // One step has passed, so y is 1 and is written back unchanged. The new x and z must survive
    // the remaining frames.
    t.SetPosition({7, t.position().y, -3});
    RunFrames(3);
    EXPECT_EQ(t.position(), glm::vec3(7, 4, -3));
}

TEST_F(TweenShortcutsTest, RotationTakesTheShortWay) {
    Transform& t = Make("t");
    t.SetEulerAngles({0, 350, 0});
    tween::Rotate(t, {0, 10, 0}, 0.5f).SetEase(Ease::Linear);
    RunFrames(3);
    // Half way from 350 to 10 through 0, not through 180.
    const glm::vec3 forward = t.forward();
    // Forward is +z at a yaw of 0. Going the long way round would put the midpoint at 180 degrees,
    // with forward.z at -1.
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
    RunFrames(2);
    const glm::quat end = engine::math::Euler({0, 10, 0});
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), end)), 1.0f, 1e-6f);
}

TEST_F(TweenShortcutsTest, AppendedMovesChainFromWhereThePreviousOneEnded) {
    Transform& t = Make("t");
    // Both moves are created while the object is still at the origin. The second must therefore
    // take its starting point when its turn comes, not when it is built.
    tween::NewSequence()
        .Append(tween::Move(t, {4, 0, 0}, 0.25f).SetEase(Ease::Linear))
        .Append(tween::Move(t, {4, 8, 0}, 0.25f).SetEase(Ease::Linear));
    RunFrames(3);
    EXPECT_EQ(t.position(), glm::vec3(4, 0, 0));
    RunFrames(1);
    ExpectNear(t.position(), {4, 4, 0}); // half way of the second move, which began at (4, 0, 0)
    RunFrames(1);
    EXPECT_EQ(t.position(), glm::vec3(4, 8, 0));
}

// The scale flag selects both the shake function and the property that is read back. Strength is a
// limit per axis, so an axis with 0 has to stay still.
struct ShakeCase {
    const char* name;
    bool scale;
    glm::vec3 strength;
    bool fadeOut;
    Ease ease;
};

TEST_F(TweenShortcutsTest, AShakeSwingsWithinItsStrengthAndEndsExactlyWhereItStarted) {
    const ShakeCase cases[] = {
        {"position, flat", false, {0.1f, 0.1f, 0.0f}, true, Ease::OutQuad},
        {"position, no fade", false, {1.0f, 2.0f, 0.5f}, false, Ease::Linear},
        {"scale, out-back", true, glm::vec3(0.5f), true, Ease::OutBack},
    };
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::EngineOptions options;
        options.frameDelta = 1.0f / 60.0f;
        // Replaces the engine before the object is made, because objects of the previous engine
        // cannot be used afterwards. The options are new as well, so the seed from the constructor
        // does not carry over.
        ResetEngine(options);
        Transform& t = Make("t");
        // Away from zero on every axis, so ending at the start cannot be confused with being reset
        // to zero.
        const glm::vec3 start(3, -2, 1);
        if (c.scale)
            t.SetLocalScale(start);
        else
            t.SetLocalPosition(start);
        tween::Tween shake = c.scale ? tween::ShakeScale(t, 0.5f, c.strength, 10, 90.0f, c.fadeOut)
                                     : tween::ShakePosition(t, 0.5f, c.strength, 10, 90.0f, c.fadeOut);
        shake.SetEase(c.ease);
        float widest = 0.0f;
        bool moved = false;
        while (shake.IsActive()) {
            RunFrames(1);
            const glm::vec3 offset = (c.scale ? t.localScale() : t.localPosition()) - start;
            for (int axis = 0; axis < 3; ++axis) {
                // The small allowance covers rounding when the start is added and subtracted
                // again.
                EXPECT_LE(std::abs(offset[axis]), c.strength[axis] + 1e-5f);
                widest = std::max(widest, std::abs(offset[axis]));
            }
            moved = moved || glm::length(offset) > 0.0f;
        }
        EXPECT_TRUE(moved);
        float weakest = 1e9f;
        for (int axis = 0; axis < 3; ++axis)
            if (c.strength[axis] > 0.0f) weakest = std::min(weakest, c.strength[axis]);
        // Zero axes were skipped above, since they would reduce this bound to nothing. In the
        // second case the weakest strength is 0.5, so the widest swing must exceed 0.125.
        EXPECT_GT(widest, 0.25f * weakest);
        EXPECT_EQ(c.scale ? t.localScale() : t.localPosition(), start);
    }
}

TEST_F(TweenShortcutsTest, AShakeDependsOnlyOnTheSeed) {
    // The reset inside the lambda makes both runs begin from the same seed and an empty world. The
    // trace is returned by value, so the first one outlives its engine.
    auto run = [this] {
        engine::EngineOptions options;
        options.seed = 99;
        ResetEngine(options);
        Transform& t = Make("t");
        tween::ShakePosition(t, 0.4f, 1.0f);
        std::vector<glm::vec3> trace;
        for (int i = 0; i < 30; ++i) {
            RunFrames(1);
            trace.push_back(t.localPosition());
        }
        return trace;
    };
    // The 30 recorded positions must match exactly, without tolerance.
    EXPECT_EQ(run(), run());
}

TEST_F(TweenShortcutsTest, APathMoveFollowsTheCurveFromTheCurrentPositionThroughEveryPoint) {
    Transform& t = Make("t");
    t.SetPosition({0, 0, 0});
    const std::vector<glm::vec3> waypoints = {{2, 3, 0}, {5, 0, 4}};
    tween::MovePath(t, waypoints, 1.0f).SetEase(Ease::Linear);
    const std::vector<glm::vec3> all = {{0, 0, 0}, {2, 3, 0}, {5, 0, 4}};
    // The tween above is given no resolution, so this comparison also relies on its default
    // producing the same curve as 10.
    const tween::CatmullRomPath expected(all, 10);
    RunFrames(1);
    // The steps are eighths of the path, from 0.125 to 0.875. The eighth step is checked
    // separately because it must hit the last waypoint exactly.
    for (int k = 1; k < 8; ++k) {
        RunFrames(1);
        ExpectNear(t.position(), expected.Evaluate(static_cast<float>(k) * kFrame));
    }
    RunFrames(1);
    EXPECT_EQ(t.position(), waypoints.back());
    // The current position alone does not make a path: an empty waypoint list is refused.
    EXPECT_THROW(tween::MovePath(t, {}, 1.0f), engine::ArgumentException);
}

TEST_F(TweenShortcutsTest, ShakeArgumentsAreChecked) {
    Transform& t = Make("t");
    // The other arguments are valid in both calls, so the zero here and the negative duration
    // below are each the only cause of the error.
    EXPECT_THROW(tween::ShakePosition(t, 0.5f, 1.0f, 0), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(tween::ShakeScale(t, -1.0f, 1.0f), engine::ArgumentOutOfRangeException);
}

} // namespace
