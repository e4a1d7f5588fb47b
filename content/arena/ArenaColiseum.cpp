#include "content/arena/ArenaColiseum.h"

#include <string>

#include "arena/level/ArenaColiseumPresenterView.h"
#include "common/Enumerators.h"
#include "content/square/SiteParts.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Content {

namespace {

engine::Transform& Pose(engine::World& world, engine::GameObject& root, const char* name, glm::vec3 position,
                        glm::vec3 euler) {
    engine::GameObject& object = Site::Place(world, name, root.transform(), position);
    object.transform().SetLocalRotation(engine::math::Euler(euler));
    return object.transform();
}

} // namespace

engine::GameObject& BuildArenaColiseum(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = world.CreateGameObject("ArenaColiseum", parent);
    root.transform().SetLocalPosition(ArenaColiseumOrigin);
    Site::Shape(world, "Sand", root.transform(), engine::PrimitiveType::Cylinder, glm::vec3(0.0f),
                {30.0f, 0.02f, 30.0f}, engine::Color(0.85f, 0.75f, 0.5f));
    Site::Shape(world, "Wall", root.transform(), engine::PrimitiveType::Cylinder, {0.0f, 0.6f, 0.0f},
                {31.0f, 1.2f, 31.0f}, engine::Color(0.6f, 0.5f, 0.4f));
    const float half = ArenaFighterDistance * 0.5f;
    engine::Transform& camera = Pose(world, root, "CameraPos", {0.0f, 4.0f, -half - 6.0f}, {20.0f, 0.0f, 0.0f});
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
