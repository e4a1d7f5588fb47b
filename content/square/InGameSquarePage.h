#pragma once
// The square page ("InGameSquarePage"), full screen over a portrait screen:
// - the coin counter in the top left and the fame level in the top right;
// - the characteristics panel (health, attack, defense; CharacteristicsPanelWidth px wide),
//   anchored to the left edge above the centre: at anchored X 0 it is in, at minus its width
//   off-screen. Each counter has a "+" badge beside it (hidden) and bounces when it grows.
// Nothing on the page catches touches: the joystick works everywhere under it.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

inline constexpr float CharacteristicsPanelWidth = 300.0f;

engine::GameObject& BuildInGameSquarePage(engine::World& world, engine::Transform* parent);

void RegisterInGameSquarePage(engine::ResourceCatalogue& catalogue);

} // namespace Content
