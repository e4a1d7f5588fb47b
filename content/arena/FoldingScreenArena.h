#pragma once
// The arena curtain ("FoldingScreenArena"): a full-screen root with the ScreenArenaPopupView
// and its curtain panel, a full-screen dark red image that catches every touch while it is
// shut, with two points: "PointClosed" (element 0) at the centre, where the panel covers the
// screen, and "PointOpen" (element 1) just above the screen, where the panel is built.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

// The open point's height above the centre: the panel's half height and a margin.
inline constexpr float CurtainOpenY = 980.0f;

engine::GameObject& BuildFoldingScreenArena(engine::World& world, engine::Transform* parent);

void RegisterFoldingScreenArena(engine::ResourceCatalogue& catalogue);

} // namespace Content
