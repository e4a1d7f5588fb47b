/*
 * The tests build small levels in code, place agents on them and step frames until the agents
 * arrive or a frame limit runs out. A surface turns floor and obstacle shapes into a mesh, and
 * agents walk on that mesh while moving their object's transform, which is what most checks read.
 * The fixture's helpers create the level first and the agents second, since an agent looks for a
 * mesh where its object stands. The later tests query the surface directly for nearby points,
 * paths and polygon counts, and check that unusable input is turned down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/loop/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NavigationTest : public testsupport::EngineTest {
protected:
    // A 20 × 20 m floor around the origin with a wall 6 m wide (x), 1 m deep (z) across it.
    engine::NavMeshSurface& MakeLevel(bool withWall = true) {
        engine::GameObject& go = world().CreateGameObject("level");
        // Stays open until the function returns, so the floor and the wall are both added within
        // one batch.
        engine::World::ActivationBatch batch(world());
        auto& surface = go.AddComponent<engine::NavMeshSurface>();
        surface.AddFloorRectangle({0, 0, 0}, {20, 20});
        // A centre and full sizes: the wall covers x from -3 to 3 and z from -0.5 to 0.5, standing
        // on the floor at y = 0.
        if (withWall) surface.AddObstacleBox({0, 0.5f, 0}, {6, 1, 1});
        return surface;
    }

    // The position is set before the agent is added, because the agent is placed on the mesh at
    // that moment; tests check isOnNavMesh straight after this call, with no frame in between.
    engine::NavMeshAgent& MakeAgent(const glm::vec3& position, const std::string& name = "agent") {
        engine::GameObject& go = world().CreateGameObject(name);
        go.transform().SetPosition(position);
        return go.AddComponent<engine::NavMeshAgent>();
    }

    static float DistanceTo(const engine::NavMeshAgent& agent, const glm::vec3& point) {
        return glm::distance(agent.transform().position(), point);
    }
};

TEST_F(NavigationTest, AnAgentWalksAroundAnObstacleToWithinTwentyCentimetres) {
    MakeLevel();
    // Start and target face each other across the middle of the wall, so the straight line between
    // them is blocked.
    engine::NavMeshAgent& agent = MakeAgent({0, 0, -5});
    ASSERT_TRUE(agent.isOnNavMesh());
    const glm::vec3 target(0, 0, 5);
    ASSERT_TRUE(agent.SetDestination(target));

    float widest = 0.0f;
    bool crossedTheWall = false;
    // The condition also takes the measurements: each time it is evaluated it updates the widest
    // sideways distance and checks whether the agent is inside the wall's footprint.
    ASSERT_TRUE(RunUntil(
        [&] {
            const glm::vec3 p = agent.transform().position();
            widest = std::max(widest, std::fabs(p.x));
            if (std::fabs(p.x) < 3.0f && std::fabs(p.z) < 0.5f) crossedTheWall = true;
            return DistanceTo(agent, target) < 0.2f;
        },
        900));
    EXPECT_FALSE(crossedTheWall);
    // The wall ends at x = 3 and the agent's radius is 0.5 m, so its centre should pass at about
    // 3.5 m; 0.1 m is left as tolerance.
    EXPECT_GE(widest, 3.4f); // around the wall's end, an agent radius away from it
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.05f);
    EXPECT_LE(agent.remainingDistance(), 0.2f);
}

TEST_F(NavigationTest, AnAgentOfAnInactiveObjectDoesNotMove) {
    MakeLevel(false);
    engine::NavMeshAgent& walker = MakeAgent({-5, 0, -5}, "walker");
    engine::NavMeshAgent& idle = MakeAgent({5, 0, -5}, "idle");
    ASSERT_TRUE(walker.SetDestination({-5, 0, 5}));
    ASSERT_TRUE(idle.SetDestination({5, 0, 5}));
    // The object is switched off after its destination was accepted, so the agent had somewhere to
    // go and still must not move.
    idle.gameObject().SetActive(false);
    RunFrames(30);
    EXPECT_EQ(idle.transform().position(), glm::vec3(5, 0, -5));
    EXPECT_FALSE(idle.isOnNavMesh());
    // Half a second of walking must cover more than a metre, which shows that the frames did move
    // the other agent.
    EXPECT_GT(walker.transform().position().z, -4.0f);

    // Deactivated mid-way: it stays where it was, and comes back without a destination.
    walker.gameObject().SetActive(false);
    const glm::vec3 stopped = walker.transform().position();
    RunFrames(30);
    EXPECT_EQ(walker.transform().position(), stopped);
    // Deactivating an agent's object loses the destination, so it stands still afterwards.
    // Switching off the surface instead keeps it, as a later test shows.
    walker.gameObject().SetActive(true);
    EXPECT_TRUE(walker.isOnNavMesh());
    EXPECT_FALSE(walker.hasDestination());
    RunFrames(30);
    EXPECT_LT(glm::distance(walker.transform().position(), stopped), 1e-3f);
}

TEST_F(NavigationTest, AnAgentOffTheMeshCannotWalkUntilWarpedOntoIt) {
    MakeLevel();
    // The floor ends 10 m from the origin, so this agent starts with no mesh under it.
    engine::NavMeshAgent& agent = MakeAgent({50, 0, 50});
    EXPECT_FALSE(agent.isOnNavMesh());
    // Refused with a false result and a logged error, not an exception.
    EXPECT_FALSE(agent.SetDestination({0, 0, 5}));
    EXPECT_THAT(Errors(),
                ElementsAre("SetDestination can only be called on an active agent that has been placed on a NavMesh."));

    // There is no mesh near the target, so the warp fails and leaves the object where it was.
    EXPECT_FALSE(agent.Warp({80, 0, 0}));
    EXPECT_EQ(agent.transform().position(), glm::vec3(50, 0, 50));
    // The target is half a metre above the floor; the agent is set down on the mesh, at y = 0.
    EXPECT_TRUE(agent.Warp({-4, 0.5f, -4}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(glm::distance(agent.transform().position(), glm::vec3(-4, 0, -4)), 0.0f, 0.05f);
    EXPECT_TRUE(agent.SetDestination({-4, 0, 4}));
    EXPECT_TRUE(RunUntil([&] { return DistanceTo(agent, {-4, 0, 4}) < 0.2f; }));
}

TEST_F(NavigationTest, MovingTheObjectPlacesTheAgentThereAndItWalksOn) {
    MakeLevel(false);
    engine::NavMeshAgent& agent = MakeAgent({-5, 0, -5});
    ASSERT_TRUE(agent.SetDestination({5, 0, 5}));
    RunFrames(10);
    // Moves the object directly, in the middle of a walk. The agent takes the new place over in
    // the next frame and keeps its destination.
    agent.transform().SetPosition({5, 0, -5});
    RunFrames(1);
    EXPECT_NEAR(agent.transform().position().x, 5.0f, 0.2f);
    EXPECT_TRUE(agent.hasDestination());
    EXPECT_TRUE(RunUntil([&] { return DistanceTo(agent, {5, 0, 5}) < 0.2f; }));
    // Straight along z from where it was put: it never strays back to the old track.
    EXPECT_NEAR(agent.transform().position().x, 5.0f, 0.2f);
}

TEST_F(NavigationTest, SpeedVelocityRemainingDistanceAndFacing) {
    MakeLevel(false);
    engine::NavMeshAgent& agent = MakeAgent({-8, 0, 0});
    agent.SetSpeed(2.0f);
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    // The path is not computed by SetDestination itself. Until frames have run it is pending and
    // the remaining distance is infinite, so code waiting for a small distance does not take this
    // for an arrival.
    EXPECT_TRUE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    // In 1.5 s at 2 m/s the agent covers at most 3 m of the 16 m, so it is measured at full speed
    // and far from the end.
    RunFrames(90);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(glm::length(agent.velocity()), 2.0f, 0.05f);
    // On an open floor the path is straight, so what remains is simply the difference in x.
    EXPECT_NEAR(agent.remainingDistance(), 8.0f - agent.transform().position().x, 0.05f);
    EXPECT_NEAR(glm::distance(agent.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 0.02f);
}

TEST_F(NavigationTest, TheStoppingDistanceHaltsTheAgentShortOfItsDestination) {
    MakeLevel(false);
    engine::NavMeshAgent& agent = MakeAgent({-8, 0, 0});
    agent.SetSpeed(2.0f);
    agent.SetStoppingDistance(2.0f);
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    // The agent has to cover about 12 m at 2 m/s, some six seconds; 600 frames are ten, enough to
    // come to rest.
    RunFrames(600);
    const float left = DistanceTo(agent, {6, 0, 0});
    EXPECT_LE(left, 2.0f);
    // The lower bound catches an agent that ignores the stopping distance and walks on towards the
    // target.
    EXPECT_GE(left, 1.5f);
    EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
    // Halting short does not discard the path.
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(NavigationTest, StopHaltsAtOnceAndResumeWalksOn) {
    MakeLevel(false);
    engine::NavMeshAgent& agent = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    RunFrames(30);
    agent.Stop();
    const glm::vec3 halted = agent.transform().position();
    // The velocity is zero right after Stop, before another frame runs.
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    RunFrames(30);
    EXPECT_LT(glm::distance(agent.transform().position(), halted), 1e-3f);
    EXPECT_TRUE(agent.hasPath());
    // No new SetDestination is needed, as Stop kept the path.
    agent.Resume();
    EXPECT_TRUE(RunUntil([&] { return DistanceTo(agent, {8, 0, 0}) < 0.2f; }));
}

TEST_F(NavigationTest, NoAgentMovesWhileTimeIsStopped) {
    MakeLevel(false);
    engine::NavMeshAgent& agent = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    engine::Time::SetTimeScale(0.0f);
    RunFrames(30);
    // Compared exactly: with time stopped, not even a small correction may reach the transform.
    EXPECT_EQ(agent.transform().position(), glm::vec3(-8, 0, 0));
}

TEST_F(NavigationTest, OffMeshLinksAreNeverEntered) {
    MakeLevel();
    engine::NavMeshAgent& agent = MakeAgent({0, 0, -5});
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    bool onLink = false;
    RunUntil([&] {
        // Once true it stays true, so a single check on a link is enough to fail the test.
        onLink = onLink || agent.isOnOffMeshLink();
        // Called at each check although the agent is on no link.
        agent.CompleteOffMeshLink();
        return DistanceTo(agent, {0, 0, 5}) < 0.2f;
    });
    EXPECT_FALSE(onLink);
}

TEST_F(NavigationTest, ASurfaceSwitchedOffTakesItsAgentsAlongAndBackWithTheirDestinations) {
    engine::NavMeshSurface& surface = MakeLevel(false);
    engine::NavMeshAgent& agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    RunFrames(20);
    // The agent leaves the mesh at once and stands still, but remembers where it was going. When
    // the surface returns it is placed again and walks on without a new SetDestination.
    surface.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    const glm::vec3 there = agent.transform().position();
    RunFrames(20);
    EXPECT_EQ(agent.transform().position(), there);
    surface.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(RunUntil([&] { return DistanceTo(agent, {5, 0, 0}) < 0.2f; }));

    engine::Destroy(surface.gameObject());
    RunFrames(1);
    EXPECT_FALSE(agent.isOnNavMesh());
    // Steps on with an agent whose surface has been destroyed; the point is that these frames
    // complete.
    RunFrames(2);
}

TEST_F(NavigationTest, ARebuiltMeshKeepsTheAgentsWalkingAroundTheNewObstacle) {
    engine::NavMeshSurface& surface = MakeLevel(false);
    engine::NavMeshAgent& agent = MakeAgent({0, 0, -5});
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    RunFrames(5);
    // Added to a surface already in use, five frames into the walk. At the default 3.5 m/s the
    // agent has covered at most about 0.3 m, so the wall appears well ahead of it and across its
    // path.
    surface.AddObstacleBox({0, 0.5f, 0}, {6, 1, 1});
    bool crossedTheWall = false;
    EXPECT_TRUE(RunUntil([&] {
        const glm::vec3 p = agent.transform().position();
        if (std::fabs(p.x) < 3.0f && std::fabs(p.z) < 0.5f) crossedTheWall = true;
        return DistanceTo(agent, {0, 0, 5}) < 0.2f;
    }));
    EXPECT_FALSE(crossedTheWall);
}

TEST_F(NavigationTest, TheCrowdGrowsWhenMoreAgentsJoinThanItWasMadeFor) {
    engine::GameObject& level = world().CreateGameObject("level");
    engine::NavMeshBuildSettings settings;
    // Room for two, while five agents are about to join.
    settings.maxAgents = 2;
    auto& surface = level.AddComponent<engine::NavMeshSurface>(settings);
    surface.AddFloorRectangle({0, 0, 0}, {20, 20});
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        engine::NavMeshAgent& a = MakeAgent({-6.0f + 3.0f * static_cast<float>(i), 0, -6});
        // Checked for each agent as it joins, so the third one fails here if the crowd does not
        // grow.
        ASSERT_TRUE(a.isOnNavMesh());
        ASSERT_TRUE(a.SetDestination({-6.0f + 3.0f * static_cast<float>(i), 0, 6}));
        agents.push_back(&a);
    }
    // The agents that joined before the growth must arrive too, so their destinations have to
    // survive it.
    EXPECT_TRUE(RunUntil([&] {
        return std::all_of(agents.begin(), agents.end(),
                           [](auto* a) { return glm::distance(a->transform().position(), a->destination()) < 0.2f; });
    }));
}

TEST_F(NavigationTest, NeighboursReachDestinationsCloseToEachOther) {
    MakeLevel(false);
    engine::NavMeshAgent& a = MakeAgent({-4, 0, -5}, "a");
    engine::NavMeshAgent& b = MakeAgent({4, 0, -5}, "b");
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    // The two targets are 1.2 m apart, a little more than two agent radii of 0.5 m, so both agents
    // can stand at their goals together.
    ASSERT_TRUE(b.SetDestination({1.2f, 0, 5}));
    EXPECT_TRUE(RunUntil([&] { return DistanceTo(a, {0, 0, 5}) < 0.2f && DistanceTo(b, {1.2f, 0, 5}) < 0.2f; }));
}

struct AvoidanceCase {
    std::string name;
    engine::ObstacleAvoidanceType type;
    // Picks which pair of limits the test applies: a clear detour, or a walk straight through each
    // other.
    bool stepsAside;
};

class AvoidanceTable : public NavigationTest, public ::testing::WithParamInterface<AvoidanceCase> {};

// Two agents walking head-on along the same line.
TEST_P(AvoidanceTable, AgentsMeetingHeadOn) {
    MakeLevel(false);
    engine::NavMeshAgent& a = MakeAgent({0, 0, -6}, "a");
    engine::NavMeshAgent& b = MakeAgent({0, 0, 6}, "b");
    for (auto* agent : {&a, &b}) agent->SetObstacleAvoidanceType(GetParam().type);
    ASSERT_TRUE(a.SetDestination({0, 0, 6}));
    ASSERT_TRUE(b.SetDestination({0, 0, -6}));
    float aside = 0.0f;
    // Starts above any distance possible on the floor, whose diagonal is about 28 m, so the first
    // frame replaces it.
    float closest = 100.0f;
    // A fixed number of frames covers the whole encounter: 12 m at 3.5 m/s takes about 3.4 s, and
    // 400 frames are roughly 6.7 s.
    for (int i = 0; i < 400; ++i) {
        RunFrames(1);
        aside = std::max({aside, std::fabs(a.transform().position().x), std::fabs(b.transform().position().x)});
        closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
    }
    if (GetParam().stepsAside) {
        EXPECT_GT(aside, 0.3f);
        // Two radii add up to 1 m, so a small overlap is tolerated while the agents pass.
        EXPECT_GT(closest, 0.8f);
    } else {
        EXPECT_LT(aside, 0.05f);
        // Without avoidance the agents walk through each other. They close in by about 0.12 m per
        // frame, so some frame catches them well within 0.2 m.
        EXPECT_LT(closest, 0.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Navigation, AvoidanceTable,
                         ::testing::Values(AvoidanceCase{"None", engine::ObstacleAvoidanceType::None, false},
                                           AvoidanceCase{"Low", engine::ObstacleAvoidanceType::LowQuality, true},
                                           AvoidanceCase{"High", engine::ObstacleAvoidanceType::HighQuality, true}),
                         [](const ::testing::TestParamInfo<AvoidanceCase>& row) { return row.param.name; });

TEST_F(NavigationTest, TheMeshLeavesRoomAroundObstaclesAndFollowsTheFloor) {
    engine::NavMeshSurface& surface = MakeLevel();
    ASSERT_TRUE(surface.hasNavMesh());
    // The wall and the agent radius together keep the mesh 1 m away from the origin, beyond the
    // 0.5 m searched.
    EXPECT_FALSE(surface.SamplePosition({0, 0, 0}, 0.5f).has_value());
    // Slightly off centre, so the nearest mesh is clearly on the +z side: 0.8 m away, against 1.2
    // m on the other.
    const auto beside = surface.SamplePosition({0, 0, 0.2f}, 2.0f);
    ASSERT_TRUE(beside.has_value());
    EXPECT_NEAR(beside->z, 1.0f, 0.2f); // wall half depth + agent radius
    EXPECT_NEAR(beside->y, 0.0f, 0.05f);

    const engine::NavMeshPath path = surface.CalculatePath({0, 0, -5}, {0, 0, 5});
    ASSERT_EQ(path.status, engine::NavMeshPath::Status::Complete);
    // Start, end and at least one bend; two corners would mean a straight line through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    float length = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
    // The bound is the way by a point level with the wall's middle and 3.5 m out: twice about 6.1
    // m, less 0.5 m, so roughly 11.7 m. The straight line would be 10 m.
    EXPECT_GT(length, 2.0f * std::sqrt(3.5f * 3.5f + 5.0f * 5.0f) - 0.5f);

    // Outside the floor there is nothing.
    EXPECT_FALSE(surface.SamplePosition({30, 0, 0}, 2.0f).has_value());
    EXPECT_EQ(surface.CalculatePath({30, 0, 0}, {0, 0, 5}).status, engine::NavMeshPath::Status::Invalid);
}

TEST_F(NavigationTest, ARaisedTurnedLevelBuildsWhereItStandsWithEitherWinding) {
    engine::GameObject& go = world().CreateGameObject("level");
    go.transform().SetPosition({100, 2, 0});
    go.transform().SetEulerAngles({0, 90, 0});
    auto& surface = go.AddComponent<engine::NavMeshSurface>();
    // Two halves of a 10 × 4 m floor, wound opposite ways.
    surface.AddFloorTriangles({{-5, 0, -2}, {-5, 0, 2}, {5, 0, 2}, {5, 0, -2}}, {0, 1, 2, 0, 3, 2});
    // The two triangles merge into a single polygon, which requires both windings to count as
    // floor.
    EXPECT_EQ(surface.polygonCount(), 1);
    ASSERT_TRUE(surface.hasNavMesh());
    // Turned a quarter: the long side runs along world z.
    EXPECT_TRUE(surface.SamplePosition({100, 2, 4}, 0.1f).has_value());
    // Turned, the floor reaches only from x = 98 to 102. Unturned, it would have reached 105 and
    // contained this point.
    EXPECT_FALSE(surface.SamplePosition({104, 2, 0}, 0.1f).has_value());
    // Asked from a metre above, the answer lies on the raised floor at y = 2.
    const auto point = surface.SamplePosition({100, 3, 0}, 2.0f);
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->y, 2.0f, 0.05f);
}

TEST_F(NavigationTest, SurfacesWithoutWalkableFloorHaveNoMesh) {
    engine::GameObject& go = world().CreateGameObject("level");
    auto& empty = go.AddComponent<engine::NavMeshSurface>();
    EXPECT_FALSE(empty.hasNavMesh());
    // A surface without any sources is not worth a warning. This has to be checked before the
    // second surface logs one.
    EXPECT_THAT(Warnings(), IsEmpty());

    auto& blocked = go.AddComponent<engine::NavMeshSurface>();
    blocked.AddFloorRectangle({0, 0, 0}, {4, 4});
    // Wider than the 4 × 4 m floor on each side, so nothing is left to walk on.
    blocked.AddObstacleBox({0, 0.5f, 0}, {5, 1, 5});
    EXPECT_FALSE(blocked.hasNavMesh());
    EXPECT_THAT(Warnings(), ElementsAre("NavMeshSurface on 'level': nothing is walkable"));
    engine::NavMeshAgent& agent = MakeAgent({0, 0, 0});
    EXPECT_FALSE(agent.isOnNavMesh());
}

TEST_F(NavigationTest, InvalidSourcesAndSettingsAreRejected) {
    auto& surface = world().CreateGameObject("level").AddComponent<engine::NavMeshSurface>();
    // Two indices do not make a triangle. The next call has the right count but names vertex 3 of
    // a list that ends at 2.
    EXPECT_THROW(surface.AddFloorTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}), engine::ArgumentException);
    EXPECT_THROW(surface.AddFloorTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}),
                 engine::ArgumentOutOfRangeException);
    EXPECT_THROW(surface.AddFloorRectangle({0, 0, 0}, {0, 4}), engine::ArgumentOutOfRangeException);
    engine::NavMeshBuildSettings bad;
    bad.agentRadius = 0.0f;
    EXPECT_THROW(surface.SetSettings(bad), engine::ArgumentOutOfRangeException);
    // None of the rejected calls may leave part of its input behind.
    EXPECT_FALSE(surface.hasSources());

    engine::NavMeshAgent& agent = MakeAgent({0, 0, 0});
    EXPECT_THROW(agent.SetSpeed(-1.0f), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(agent.SetRadius(0.0f), engine::ArgumentOutOfRangeException);
    // The rejected speed leaves the default in place.
    EXPECT_FLOAT_EQ(agent.speed(), 3.5f);
}

} // namespace
