#pragma once
// The tutorial's pointer arrow ("PointerArrow"): a red arrow pointing down (a shaft and a
// head under "Model"), local scale 1.5, with an animator that bobs it ("Bob", looping) and a
// "Reset" trigger that restarts the bob from its first frame.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

engine::GameObject& BuildPointerArrow(engine::World& world, engine::Transform* parent);

void RegisterPointerArrow(engine::ResourceCatalogue& catalogue);

} // namespace Content
