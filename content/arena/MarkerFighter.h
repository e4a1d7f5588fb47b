#pragma once
// The fighter marker ("MarkerFighter"): a UI object with two child icons, "Attack" (a red
// square) and "Protection" (a blue one), both 90 px, MarkerIconHeight above the marker's
// origin; neither catches touches. The pooled MarkerFighterItem wraps it.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

inline constexpr float MarkerIconHeight = 60.0f;

engine::GameObject& BuildMarkerFighter(engine::World& world, engine::Transform* parent);

void RegisterMarkerFighter(engine::ResourceCatalogue& catalogue);

} // namespace Content
