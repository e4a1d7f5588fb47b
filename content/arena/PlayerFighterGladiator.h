#pragma once
// The player's fighter in the arena ("PlayerFighterGladiator"): the view, the animator
// module (the fighter's triggers) and the sound module (Audience, Def, Dodge,
// SuccessfulAttackNPC) on the root; children "Body" (animated, with the camera point 4.5 m
// up and 5.5 m behind, looking down 25 degrees so that the duel shows both fighters whole,
// the damage point, the shield arm and the sword and shield models of every equipment id)
// and "Plate" (a world canvas with the fighter's own health bar, just over its head).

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
