#pragma once
// The player's fighter in the arena ("PlayerFighterGladiator"): the view, the animator
// module (the fighter's triggers) and the sound module (Audience, Def, Dodge,
// SuccessfulAttackNPC) on the root; children "Body" (animated, with the camera point, the
// damage point, the shield arm and the sword and shield models of every equipment id).

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

engine::GameObject& BuildPlayerFighterGladiator(engine::World& world, engine::Transform* parent);

void RegisterPlayerFighterGladiator(engine::ResourceCatalogue& catalogue);

} // namespace Content
