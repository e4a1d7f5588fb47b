#pragma once
// The arena ("ArenaColiseum"): a round sand floor 30 m across, far from the square
// (centred at ArenaColiseumOrigin), with a low wall of blocks round its edge. Root "ArenaColiseum" carries the
// arena view; its three places: "CameraPos" (where the camera sits during a fight, behind
// and above the player), "PosPlayerSpawn" (3 m south of the centre, facing north) and
// "PosNPCSpawn" (3 m north, facing south: the two fighters face each other).

#include <glm/glm.hpp>

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

inline constexpr glm::vec3 ArenaColiseumOrigin{0.0f, 0.0f, 200.0f};
inline constexpr float ArenaFighterDistance = 6.0f;

engine::GameObject& BuildArenaColiseum(engine::World& world, engine::Transform* parent);

void RegisterArenaColiseum(engine::ResourceCatalogue& catalogue);

} // namespace Content
