#pragma once
// The lose popup ("ArenaPopupLose"): a full-screen root with the ArenaPopupLoseView, the
// three points of its slide (above the screen, a little below the rest, the centre) and its
// panel with the "Defeat" title, a line of text and the Yes button.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

engine::GameObject& BuildArenaPopupLose(engine::World& world, engine::Transform* parent);

void RegisterArenaPopupLose(engine::ResourceCatalogue& catalogue);

} // namespace Content
