#include "content/arena/ArenaColiseum.h"

#include <cmath>
#include <string>

#include "arena/level/ArenaColiseumPresenterView.h"
#include "common/Enumerators.h"
#include "content/square/SiteParts.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Content {

namespace {

// A place with a direction: the position is relative to the root and the angles are in degrees, so
// a y of 180 turns the place round.
engine::Transform& Pose(engine::World& world, engine::GameObject& root, const char* name, glm::vec3 position,
                        glm::vec3 euler) {
    engine::GameObject& object = Site::Place(world, name, root.transform(), position);
    object.transform().SetLocalRotation(engine::math::Euler(euler));
    return object.transform();
}

// The wall's blocks stand on a circle just outside the 30 m sand, end to end.
constexpr int kWallBlocks = 24;
constexpr float kWallRadius = 15.25f;
constexpr float kWallBlockLength = 2.0f * kWallRadius * 0.1317f + 0.2f; // 2 r tan(7.5 degrees), overlapping

} // namespace

engine::GameObject& BuildArenaColiseum(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = world.CreateGameObject("ArenaColiseum", parent);
    root.transform().SetLocalPosition(ArenaColiseumOrigin);
    Site::Shape(world, "Sand", root.transform(), engine::PrimitiveType::Cylinder, glm::vec3(0.0f),
                {30.0f, 0.02f, 30.0f}, engine::Color(0.85f, 0.75f, 0.5f));
    // The wall: a ring of blocks round the sand's edge, open over the sand.
    engine::GameObject& wall = Site::Place(world, "Wall", root.transform(), glm::vec3(0.0f));
    for (int i = 0; i < kWallBlocks; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / kWallBlocks;
        const float radians = engine::math::Deg2Rad * angle;
        engine::GameObject& block =
            Site::Shape(world, "WallBlock" + std::to_string(i), wall.transform(), engine::PrimitiveType::Cube,
                        {kWallRadius * std::sin(radians), 0.6f, kWallRadius * std::cos(radians)},
                        {kWallBlockLength, 1.2f, 0.5f}, engine::Color(0.6f, 0.5f, 0.4f));
        block.transform().SetLocalRotation(engine::math::Euler({0.0f, angle, 0.0f}));
    }
    const float half = ArenaFighterDistance * 0.5f;
    engine::Transform& camera = Pose(world, root, "CameraPos", {0.0f, 4.5f, -half - 5.5f}, {25.0f, 0.0f, 0.0f});
    engine::Transform& player = Pose(world, root, "PosPlayerSpawn", {0.0f, 0.0f, -half}, {0.0f, 0.0f, 0.0f});
    engine::Transform& npc = Pose(world, root, "PosNPCSpawn", {0.0f, 0.0f, half}, {0.0f, 180.0f, 0.0f});
    root.AddComponent<General::ArenaColiseumPresenterView>(engine::Ref<engine::Transform>(&camera),
                                                           engine::Ref<engine::Transform>(&player),
                                                           engine::Ref<engine::Transform>(&npc));
    return root;
}

void RegisterArenaColiseum(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(Enumerators::NameOf(Enumerators::NamePrefabAddressable::ArenaColiseum)),
                             &BuildArenaColiseum);
}

} // namespace Content
