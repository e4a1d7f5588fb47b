// Paths of every length and resolution follow the same curve, whether the tween keeps a short
// path inside itself or a long one in a curve of its own, and whether the waypoints come as
// a list or a vector; and the curve measured on the caller's storage is the curve's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

namespace {

namespace tween = engine::tween;

// Compares moving transforms with a reference curve, frame by frame. For each parameter set one
// transform gets its waypoints as a vector and another as a braced list, and both must match a
// curve built from the start position plus the same waypoints. A separate test needs no engine: it
// measures a curve into a caller's buffer and compares the results with those of a path object.
constexpr float kFrame = 0.1f;

struct PathCase {
    const char* name;
    std::vector<glm::vec3> waypoints;
    int resolution;
};

class PathLengthsTest : public testsupport::EngineTest, public ::testing::WithParamInterface<PathCase> {
protected:
    // The fixture's engine is replaced before the test body creates any object, so that every
    // frame advances by kFrame.
    PathLengthsTest() {
        engine::EngineOptions options;
        options.frameDelta = kFrame;
        ResetEngine(options);
    }
};

TEST_P(PathLengthsTest, EveryPathFollowsTheCurveThroughItsPoints) {
    const PathCase& c = GetParam();
    const glm::vec3 start(1.0f, 0.5f, -2.0f);
    // The tween begins at the transform's current position, so the reference curve needs that
    // point in front. One waypoint thus makes a curve of two points.
    std::vector<glm::vec3> all{start};
    all.insert(all.end(), c.waypoints.begin(), c.waypoints.end());
    const tween::CatmullRomPath expected(all, c.resolution);

    engine::Transform& fromVector = world().CreateGameObject("vector").transform();
    engine::Transform& fromList = world().CreateGameObject("list").transform();
    fromVector.SetPosition(start);
    fromList.SetPosition(start);
    tween::MovePath(fromVector, c.waypoints, 1.0f, c.resolution).SetEase(tween::Ease::Linear);
    // A braced list has its length fixed in the source, so each count needs its own call. The
    // default branch reads four elements, so a case with none would index past the end, and one
    // with more than four would lose the rest.
    switch (c.waypoints.size()) {
    case 1:
        tween::MovePath(fromList, {c.waypoints[0]}, 1.0f, c.resolution).SetEase(tween::Ease::Linear);
        break;
    case 2:
        tween::MovePath(fromList, {c.waypoints[0], c.waypoints[1]}, 1.0f, c.resolution).SetEase(tween::Ease::Linear);
        break;
    case 3:
        tween::MovePath(fromList, {c.waypoints[0], c.waypoints[1], c.waypoints[2]}, 1.0f, c.resolution)
            .SetEase(tween::Ease::Linear);
        break;
    default:
        tween::MovePath(fromList, {c.waypoints[0], c.waypoints[1], c.waypoints[2], c.waypoints[3]}, 1.0f, c.resolution)
            .SetEase(tween::Ease::Linear);
        break;
    }
    RunFrames(1); // the first pass takes no time
    for (int k = 1; k < 10; ++k) {
        RunFrames(1);
        // With linear easing and a duration of 1, elapsed time equals the fraction travelled: k =
        // 3 compares both transforms at 0.3.
        const glm::vec3 at = expected.Evaluate(static_cast<float>(k) * kFrame);
        EXPECT_LT(glm::distance(fromVector.position(), at), 1e-5f) << "step " << k;
        EXPECT_LT(glm::distance(fromList.position(), at), 1e-5f) << "step " << k;
    }
    RunFrames(1);
    // The tenth timed step completes the tween, and the end must be the waypoint itself, without
    // tolerance.
    EXPECT_EQ(fromVector.position(), c.waypoints.back());
    EXPECT_EQ(fromList.position(), c.waypoints.back());
}

// The test framework accepts only letters, digits and underscores in these names and requires them
// to be unique, so the case names have no spaces.
std::string PathName(const ::testing::TestParamInfo<PathCase>& path) { return path.param.name; }

INSTANTIATE_TEST_SUITE_P(Paths, PathLengthsTest,
                         ::testing::Values(PathCase{"OneWaypoint", {{3, 0, 1}}, 10},
                                           PathCase{"AFlightArc", {{2, 3, 0}, {5, 0, 4}}, 10},
                                           PathCase{"ThreeWaypoints", {{2, 3, 0}, {5, 0, 4}, {6, 1, -3}}, 16},
                                           PathCase{"FourWaypoints", {{2, 3, 0}, {5, 0, 4}, {6, 1, -3}, {0, 0, 0}}, 10},
                                           PathCase{"AFineArc", {{2, 3, 0}, {5, 0, 4}}, 40},
                                           PathCase{"ARepeatedPoint", {{2, 3, 0}, {2, 3, 0}, {5, 0, 4}}, 10}),
                         PathName);

TEST(CatmullRomPathStorage, TheCurveMeasuredOnCallerStorageIsTheCurvesOwn) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {1, 2, 0}, {4, 0, 1}};
    const tween::CatmullRomPath path(points, 10);
    std::vector<float> lengths(tween::CatmullRomPath::CumulativeSize(points.size(), 10));
    // Three points make two segments of 10 samples each, plus the starting entry: 2 * 10 + 1 = 21.
    EXPECT_EQ(lengths.size(), 21u);
    // Has to run before EvaluateOn, which reads the lengths filled in here. The last entry is the
    // total length.
    tween::CatmullRomPath::Measure(points, 10, lengths);
    EXPECT_FLOAT_EQ(lengths.back(), path.Length());
    for (float fraction : {0.0f, 0.1f, 0.37f, 0.5f, 0.99f, 1.0f})
        EXPECT_EQ(tween::CatmullRomPath::EvaluateOn(points, 10, lengths, fraction), path.Evaluate(fraction))
            << fraction;
}

} // namespace
