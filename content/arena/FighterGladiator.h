#pragma once
// The arena opponent's template ("FighterGladiator").
//
// - The root carries the opponent's view (NPCFighterPresenterView), its alternative bodies
//   (AvatarSelection), the module of its fighter animators and its sound view (Def, Stun,
//   SuccessfulAttackPlayer).
// - Three bodies, avatar ids 0 to 2 as the roster uses them, each with its own fighter
//   animator (the FighterAnimations triggers, "AttackType" 0 to 3, "BattleStartType" 0 to 1),
//   renderer, sword and shield models 0 to 6, helmet models 0 to 5 and stun anchor.
// - The name plate above the head, a world canvas turned to face the player's side (name
//   label, health bar, fade group), and the anchors of floating damage numbers (turned the
//   same way, so the numbers read from the player's camera) and of hit effects.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

engine::GameObject& BuildFighterGladiator(engine::World& world, engine::Transform* parent);

void RegisterFighterGladiator(engine::ResourceCatalogue& catalogue);

} // namespace Content
