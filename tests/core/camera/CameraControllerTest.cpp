/*
 * Runs the camera controller in a booted playfield and checks where the camera stands, how it
 * turns and whether it follows the player. Tests move the playfield's player or switch the app
 * state, run frames, and read the camera's transform. The fly-over tests start a demonstration,
 * start the tween clock in the same frame, and then step to chosen tween times. The sky plane
 * tests reuse that fixture with a start-up of their own, and the last test reads the shipped
 * settings without starting the engine.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/camera/SkyPlane.h"
#include "engine/loop/Time.h"
#include "engine/ui/Screen.h"
#include "tests/core/PlayfieldFixture.h"
#include "tests/core/TweenClock.h"

namespace {

using Enumerators::AppState;
using playfield::Stage;

float AngleBetween(const glm::quat& a, const glm::quat& b) { return engine::math::Angle(a, b); }
// Compares rotations as quaternions, so Euler triples that describe the same orientation count as
// equal.
float AngleTo(const engine::Transform& t, const glm::vec3& euler) {
    return AngleBetween(t.rotation(), engine::math::Euler(euler));
}

class CameraControllerTest : public playfield::PlayfieldTest {
protected:
    // A fly-over target placed in the scene.
    engine::Ref<engine::Transform> Target(glm::vec3 position, glm::vec3 euler) {
        engine::Transform& t = world().CreateGameObject("Target").transform();
        t.SetPosition(position);
        t.SetEulerAngles(euler);
        return &t;
    }
    // Has to be called in the frame that creates the tweens, because the clock counts from the
    // current frame. Tween time 0.5 is then reached 1 + 30 frames later.
    void StartClock() { clock.Start(); }
    void RunUntilTweenTime(float seconds) { clock.RunUntil(engine(), seconds); }
    static constexpr float Frame = testsupport::TweenClock::Frame;
    testsupport::TweenClock clock;
};

TEST_F(CameraControllerTest, OnTheSquareTheCameraStartsOnTheAnchorAndFollowsThePlayerAtThatOffset) {
    Boot();
    EXPECT_EQ(CameraTransform().parent(), nullptr);
    EXPECT_LT(AngleTo(CameraTransform(), Stage::SquareAnchorEuler), 0.01f);
    // The offset is fixed from the anchor and the player's position at activation; later steps aim
    // at player plus this offset.
    EXPECT_EQ(Camera()->OffSet(), Stage::SquareAnchorPos - Playfield().player);
    EXPECT_NEAR(engine::math::Distance(CameraTransform().position(), Stage::SquareAnchorPos), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Camera()->CameraMain()->fieldOfView(), 55.0f);

    Playfield().player += glm::vec3(4.0f, 0.0f, -2.0f);
    RunSeconds(0.1f);
    const float halfway = engine::math::Distance(CameraTransform().position(), Playfield().player + Camera()->OffSet());
    EXPECT_GT(halfway, 0.3f) << "smoothed, not a jump";
    // The target moved by (4, 0, -2), about 4.47 units, so after 0.1 s the remaining distance must
    // lie between 0.3 and 4.47.
    EXPECT_LT(halfway, engine::math::Distance(Stage::SquareAnchorPos, Playfield().player + Camera()->OffSet()));
    RunSeconds(1.5f);
    EXPECT_NEAR(engine::math::Distance(CameraTransform().position(), Playfield().player + Camera()->OffSet()), 0.0f,
                0.01f);
    EXPECT_LT(AngleTo(CameraTransform(), Stage::SquareAnchorEuler), 0.01f) << "the follow never turns the camera";
}

TEST_F(CameraControllerTest, TheArenaHangsTheCameraOnItsAnchorAndTheWayBackTakesANewOffset) {
    Boot();
    SwitchTo(AppState::InGameArena);
    EXPECT_EQ(CameraTransform().parent(), Playfield().arenaAnchor.Get());
    EXPECT_NEAR(engine::math::Distance(CameraTransform().position(), Stage::ArenaAnchorPos), 0.0f, 1e-4f);
    EXPECT_LT(AngleTo(CameraTransform(), Stage::ArenaAnchorEuler), 0.01f);
    EXPECT_FLOAT_EQ(Camera()->CameraMain()->fieldOfView(), 45.0f);
    // In the arena the camera is a child of the anchor, so no follow offset is kept.
    EXPECT_EQ(Camera()->OffSet(), glm::vec3(0.0f));

    // Moving the player here also makes the offset after the return differ from the one taken at
    // boot.
    Playfield().player = {7.0f, 0.0f, -2.0f};
    RunSeconds(0.5f);
    EXPECT_NEAR(engine::math::Distance(CameraTransform().position(), Stage::ArenaAnchorPos), 0.0f, 1e-4f)
        << "no follow in the arena";

    Gameplay().ChangeAppState(AppState::InGameSquare);
    // Stops as soon as the camera leaves the arena anchor, so the pose is checked before the
    // follow has had time to matter.
    ASSERT_TRUE(RunUntil([] { return CameraTransform().parent() == nullptr; }));
    EXPECT_EQ(Camera()->OffSet(), Stage::SquareAnchorPos - glm::vec3(7.0f, 0.0f, -2.0f))
        << "taken from where the player stands at the switch";
    EXPECT_LT(AngleTo(CameraTransform(), Stage::SquareAnchorEuler), 0.01f);
    EXPECT_FLOAT_EQ(Camera()->CameraMain()->fieldOfView(), 55.0f);
    EXPECT_TRUE(Camera()->IsActive());
}

TEST_F(CameraControllerTest, WithoutAnActiveLevelTheCameraStaysWhereItIsWithoutATrack) {
    Boot();
    const glm::vec3 before = CameraTransform().position();
    // An empty anchor stands for having no active level; activation then has nothing to place the
    // camera on and leaves it inactive.
    Playfield().activeAnchor = {};
    Camera()->ActivationCameraTrack(false);
    EXPECT_FALSE(Camera()->IsActive());
    Playfield().player += glm::vec3(5.0f, 0.0f, 0.0f);
    RunSeconds(0.5f);
    EXPECT_EQ(CameraTransform().position(), before) << "no follow without a track";
}

TEST_F(CameraControllerTest, ASwitchKeepsTheSmoothingVelocityForTheFirstStepAfterIt) {
    Boot();
    Playfield().player += glm::vec3(10.0f, 0.0f, 0.0f);
    // A few frames are enough to build up speed while the camera is still far from its target.
    RunFrames(4);
    const glm::vec3 carried = Camera()->Velocity();
    // Without a clear velocity here, the movement expected further down could not be told from no
    // movement.
    ASSERT_GT(engine::math::Magnitude(carried), 1.0f);

    Camera()->ResetAll();
    EXPECT_FALSE(Camera()->IsActive());
    EXPECT_EQ(Camera()->OffSet(), glm::vec3(0.0f));
    // The reset clears the offset and the active flag but leaves the smoothing velocity alone.
    EXPECT_EQ(Camera()->Velocity(), carried);
    Camera()->ActivationCameraTrack(false);
    const glm::vec3 placed = CameraTransform().position();
    ASSERT_NEAR(engine::math::Distance(placed, Stage::SquareAnchorPos), 0.0f, 1e-4f);

    // The camera sits on its target, so only the carried velocity can move it.
    glm::vec3 velocity = carried;
    // Repeats one smoothing step with the carried velocity. Current and target positions coincide,
    // so a zero velocity would give no movement; the fixed time step is used because the follow
    // advances by it.
    const glm::vec3 expected = engine::math::SmoothDamp(placed, Playfield().player + Camera()->OffSet(), velocity,
                                                        Camera()->CameraMovementSpeed(), engine::math::Infinity,
                                                        engine::Time::fixedDeltaTime());
    // The prediction covers a single step, so the wait ends at the first change of position.
    ASSERT_TRUE(RunUntil([&] { return CameraTransform().position() != placed; }, 5));
    EXPECT_NEAR(engine::math::Distance(CameraTransform().position(), expected), 0.0f, 1e-4f);
    EXPECT_GT(engine::math::Distance(CameraTransform().position(), placed), 0.01f);
}

TEST_F(CameraControllerTest, ADemonstrationMovesAndTurnsAtEachTargetAndCallsBackWhenItsSequenceEnds) {
    Boot(); // M 1, R 0.5, P 2
    const glm::vec3 p0{10.0f, 5.0f, 0.0f}, e0{20.0f, 90.0f, 0.0f};
    const glm::vec3 p1{-6.0f, 8.0f, 12.0f}, e1{10.0f, 200.0f, 0.0f};
    const auto t0 = Target(p0, e0);
    const auto t1 = Target(p1, e1);
    // Kept for the return, which has to bring back the rotation from before the fly-over.
    const glm::vec3 before = engine::math::EulerAngles(CameraTransform().rotation());
    int calls = 0;
    Camera()->Demonstrate(std::array{t0, t1}, [&calls] { ++calls; });
    StartClock();
    EXPECT_TRUE(Camera()->IsLockMoveUpdate());
    Playfield().player += glm::vec3(3.0f, 0.0f, 3.0f); // the follow stays out of the fly-over

    // A false flag demands that the pose is not reached yet, so a move or turn that finishes too
    // early fails as well as one that finishes late.
    struct Check {
        float time;
        glm::vec3 position; // where the camera is (or is not yet)
        bool atPosition;
        glm::vec3 euler;
        bool atRotation;
    };
    // Each target takes move plus pause, 1 + 2 = 3 s, and its turn runs alongside the move. Target
    // 0 is turned at 0.5 and reached at 1; target 1 starts at 3, is turned at 3.5 and reached at
    // 4, then holds until 6. The rows sit just before and after these moments. The checks before
    // an arrival keep 0.15 s distance so that the camera is still more than 0.05 away.
    const std::vector<Check> timeline = {
        {0.5f - 3 * Frame, p0, false, e0, false}, {0.5f + Frame, p0, false, e0, true},
        {1.0f - 0.15f, p0, false, e0, true},      {1.0f + Frame, p0, true, e0, true},
        {3.0f - Frame, p0, true, e0, true},       {3.5f - 3 * Frame, p1, false, e1, false},
        {3.5f + Frame, p1, false, e1, true},      {4.0f - 0.15f, p1, false, e1, true},
        {4.0f + Frame, p1, true, e1, true},       {6.0f - 2 * Frame, p1, true, e1, true},
    };
    for (const Check& check : timeline) {
        RunUntilTweenTime(check.time);
        SCOPED_TRACE(check.time);
        const float distance = engine::math::Distance(CameraTransform().position(), check.position);
        if (check.atPosition)
            EXPECT_LT(distance, 1e-3f);
        else
            EXPECT_GT(distance, 0.05f);
        const float angle = AngleTo(CameraTransform(), check.euler);
        if (check.atRotation)
            EXPECT_LT(angle, 0.05f);
        else
            EXPECT_GT(angle, 0.1f);
        // The last row lies two frames before the end, so this also rules out a callback at the
        // final arrival.
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(Camera()->IsLockMoveUpdate());
    }

    RunUntilTweenTime(6.0f + Frame);
    EXPECT_EQ(calls, 1) << "the callback runs when the 6 s sequence completes";
    EXPECT_FALSE(Camera()->IsLockMoveUpdate()) << "the follow runs again during the return";
    // Computed with the player's new position, so the camera must come back to where the follow
    // wants it now, not to where the fly-over began.
    const glm::vec3 home = Playfield().player + Camera()->OffSet();

    // The return: the turn back lasts R / 2 = 0.25 s, the move M / 2 = 0.5 s.
    RunUntilTweenTime(6.25f - 3 * Frame);
    // Three frames before the turn ends the rotation must still be visibly off, which rules out a
    // snap back.
    EXPECT_GT(AngleTo(CameraTransform(), before), 0.1f);
    RunUntilTweenTime(6.25f + 2 * Frame);
    EXPECT_LT(AngleTo(CameraTransform(), before), 0.05f);
    RunUntilTweenTime(6.5f + 2 * Frame);
    EXPECT_LT(engine::math::Distance(CameraTransform().position(), home), 0.05f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraControllerTest, AnEmptyDemonstrationReturnsAtOnceAndABadTargetLeavesTheFollowUnlocked) {
    Boot();
    int calls = 0;
    // The callback runs inside the call itself; no frame passes before the count is checked.
    Camera()->Demonstrate({}, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Camera()->IsLockMoveUpdate());

    engine::Ref<engine::Transform> gone;
    // The first target is valid and the second is null, so the check covers the whole list: one
    // good entry must not be enough to lock the follow or start the sequence.
    EXPECT_THROW(Camera()->Demonstrate(std::array{Target({1, 1, 1}, {}), gone}, [&calls] { ++calls; }),
                 engine::ArgumentNullException);
    EXPECT_FALSE(Camera()->IsLockMoveUpdate());
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraControllerTest, ADemonstrationStartedFromTheCallbackKeepsTheFollowLocked) {
    Boot(); // M 1, R 0.5, P 2: 3 s per target
    const glm::vec3 p0{10.0f, 5.0f, 0.0f}, p1{-6.0f, 8.0f, 12.0f};
    const auto t0 = Target(p0, {});
    const auto t1 = Target(p1, {});
    bool secondDone = false;
    // The inner call happens while the first sequence is completing. A lock released after the
    // callback would undo the one set by the second demonstration, so the release has to come
    // first.
    Camera()->Demonstrate(std::array{t0}, [&] { Camera()->Demonstrate(std::array{t1}, [&] { secondDone = true; }); });
    StartClock();
    RunUntilTweenTime(3.0f + 2 * Frame);
    EXPECT_TRUE(Camera()->IsLockMoveUpdate()) << "the second fly-over runs with the follow locked";
    // A follow that was still running would now drag the camera far from the second target.
    Playfield().player += glm::vec3(20.0f, 0.0f, 0.0f);
    // The second move runs from 3 to 4 s and its pause lasts until 6 s, so at 5.5 s the camera
    // should be resting on the target.
    RunUntilTweenTime(5.5f);
    EXPECT_LT(engine::math::Distance(CameraTransform().position(), p1), 1e-3f) << "the follow does not pull it away";
    // A few frames past the nominal 6 s leave room for the second sequence starting slightly after
    // the first one ended.
    RunUntilTweenTime(6.1f);
    EXPECT_TRUE(secondDone);
    EXPECT_FALSE(Camera()->IsLockMoveUpdate());
}

TEST_F(CameraControllerTest, AShakeMovesTheCameraAcrossItsViewAndEndsWhereItStarted) {
    Boot();
    // The arena has no follow, so any movement seen here comes from the shake.
    SwitchTo(AppState::InGameArena);
    const glm::vec3 start = CameraTransform().localPosition();
    engine::tween::Tween shake = Camera()->DOShake(0.4f);
    bool moved = false;
    // 0.4 s is 24 frames, so these 20 stay within the shake; the 10 run afterwards carry it past
    // its end.
    for (int i = 0; i < 20; ++i) {
        RunFrames(1);
        const glm::vec3 now = CameraTransform().localPosition();
        moved = moved || engine::math::Distance(now, start) > 1e-3f;
        // The shake stays in the plane of the view: depth is untouched, and x and y stray by at
        // most 0.1 from the start.
        EXPECT_FLOAT_EQ(now.z, start.z);
        EXPECT_LE(std::abs(now.x - start.x), 0.1f + 1e-4f);
        EXPECT_LE(std::abs(now.y - start.y), 0.1f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    RunFrames(10);
    EXPECT_FALSE(shake.IsActive());
    // Compared exactly, because a small remainder would add up over repeated shakes.
    EXPECT_EQ(CameraTransform().localPosition(), start);
}

TEST_F(CameraControllerTest, RotationAxisYIsTheCameraYawAlone) {
    Boot();
    CameraTransform().SetEulerAngles({40.0f, 120.0f, 0.0f});
    // The camera is pitched by 40 and turned by 120 degrees. The rotated forward vector must stay
    // level, which shows that the pitch was dropped, and point 120 degrees around the vertical
    // axis.
    const glm::vec3 forward = engine::math::Rotate(Camera()->RotationAxisY(), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(engine::math::SignedAngle({0, 0, 1}, forward, {0, 1, 0}), 120.0f, 1e-3f);
    EXPECT_EQ(Camera()->CameraPos(), CameraTransform().position());
}

// The sky plane of the game scene, set 100 m in front of the camera before start-up.
class SkyPlaneTest : public CameraControllerTest {
protected:
    // Order matters: the resolution fixes the aspect used by the fit, and the plane has to be
    // moved after Prepare() has built the scene but before RunToSquare(), while it is still found
    // under the main camera.
    void SetUp() override {
        engine::Screen::SetResolution(1920, 1080);
        Prepare();
        engine::Transform* plane = engine::Camera::main()->transform().Find("SkyPlane");
        ASSERT_NE(plane, nullptr) << "the main camera carries the sky plane";
        ASSERT_NE(plane->gameObject().GetComponent<General::SkyPlane>(), nullptr);
        plane->SetLocalPosition({0.0f, 0.0f, 100.0f});
        sky = plane;
        RunToSquare();
    }
    engine::Ref<engine::Transform> sky;
};

TEST_F(SkyPlaneTest, FillsTheViewWithSixtyPercentToSpareAndStaysBehindWhenTheCameraMoves) {
    Camera()->SetFieldOfView(60.0f);
    // h = 2 tan 30° x 100 = 115.47; a = 1920 / 1080.
    EXPECT_NEAR(sky->localScale().x, 328.45f, 0.01f);
    // The height is 115.47 x 1.6 = 184.75, and the width is that times 1920 / 1080, which gives
    // 328.45.
    EXPECT_NEAR(sky->localScale().y, 184.75f, 0.01f);
    EXPECT_EQ(sky->localScale().z, 1.0f);
    EXPECT_EQ(sky->parent(), nullptr) << "detached after the fit";
    // The camera has not moved since the fit, so its local point 100 units ahead is still where
    // the plane was left.
    EXPECT_NEAR(engine::math::Distance(sky->position(), CameraTransform().TransformPoint({0, 0, 100})), 0.0f, 1e-3f);

    const glm::vec3 fitted = sky->position();
    Playfield().player += glm::vec3(5.0f, 0.0f, 5.0f);
    RunSeconds(1.0f);
    EXPECT_EQ(sky->position(), fitted) << "the camera moved on, the plane stayed";

    // A refit after the camera turned puts the plane back in front of it, facing it.
    CameraTransform().SetEulerAngles({10.0f, 250.0f, 0.0f});
    // Setting the field of view is what triggers the refit; turning the camera alone leaves the
    // plane where it was.
    Camera()->SetFieldOfView(45.0f);
    EXPECT_NEAR(engine::math::Distance(sky->position(), CameraTransform().TransformPoint({0, 0, 100})), 0.0f, 1e-3f);
    EXPECT_LT(AngleBetween(sky->rotation(), CameraTransform().rotation()), 0.01f);
    // Same formula at 45 degrees: 1.6 x 2 x tan 22.5° x 100 is about 132.55.
    EXPECT_NEAR(sky->localScale().y, 1.6f * 2.0f * std::tan(22.5f * engine::math::Deg2Rad) * 100.0f, 0.01f);
}

TEST(CameraContent, TheShippedDemonstrationTimesKeepEachTurnWithinItsStep) {
    std::ifstream file(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets" / "GameData.json");
    std::stringstream text;
    text << file.rdbuf();
    const Data::CameraData camera = Data::GameData::FromJson(engine::ParseJson(text.str())).cameraData();
    EXPECT_GT(camera.TutorMoveSpeed, 0.0f);
    EXPECT_GE(camera.TutorPause, 0.0f);
    EXPECT_GT(camera.TutorRotSpeed, 0.0f);
    // A step lasts move plus pause, and the turn starts with it. With the values 1, 0.5 and 2 used
    // in the tests above, 0.5 fits well within 3; equality is still allowed.
    EXPECT_LE(camera.TutorRotSpeed, camera.TutorMoveSpeed + camera.TutorPause)
        << "a target's turn must end before the next target's begins";
    // This value is handed to SmoothDamp as its smoothing time, so despite its name a larger
    // number makes the follow slower.
    EXPECT_GT(camera.CameraMovementSpeed, 0.0f);
    EXPECT_GT(camera.CameraFileOfViewSquare, 0.0f);
    EXPECT_GT(camera.CameraFileOfViewArena, 0.0f);
}

} // namespace
