#pragma once
// The animation controllers of the game's characters: their triggers and parameters, states
// with clip lengths, transitions and the animation events of the clips. Each trigger is the
// member name of an animation enumeration; every trigger starts its state from any state.
// The definitions are immutable and shared by every animator that uses them.

#include <memory>

#include "engine/anim/AnimatorDefinition.h"

namespace Content {

// The player's gladiator on the square: the PlayerAnimations triggers ("Idle", "Run",
// "Interaction"), bool "IsWork", float "MoveSpeed", integer "InteractionType". The work clip
// calls "AnimationSound" with the forging sound.
std::shared_ptr<const engine::AnimatorDefinition> PlayerGladiatorAnimatorDefinition();

// The player's arena fighter: every FighterAnimations trigger ("Reset" goes back to "Idle").
std::shared_ptr<const engine::AnimatorDefinition> PlayerFighterAnimatorDefinition();

// A customer on the square: the NPCAnimations triggers and the integers "AttackType" and
// "BattleStartType".
std::shared_ptr<const engine::AnimatorDefinition> PassantAnimatorDefinition();

// One body of the arena opponent: every FighterAnimations trigger, integers "AttackType"
// (0 to 3) and "BattleStartType" (0 to 1).
std::shared_ptr<const engine::AnimatorDefinition> FighterAnimatorDefinition();

// A fighter figure that attacks by itself: the trigger "Attack" and the integers
// "AttackType" and "BattleStartType".
std::shared_ptr<const engine::AnimatorDefinition> NpcFighterAnimatorDefinition();

// A workbench or gym apparatus: "PressDown" starts the pressing loop, "PressUp" lifts the
// press once and goes back to rest (the WorkbenchShield names).
std::shared_ptr<const engine::AnimatorDefinition> BenchAnimatorDefinition();

} // namespace Content
