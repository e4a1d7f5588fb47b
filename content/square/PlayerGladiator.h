#pragma once
// The player's gladiator on the square ("PlayerGladiator").
//
// Root "PlayerGladiator": a rigid body (moved by force, no rotation from physics, drag so
// that it keeps a walking pace), a capsule collider (its physics volume: it brushes the
// square's trigger volumes and is held back by the barriers), then the view and the four
// player modules in this order: movement, storekeeper (carrying), animator, sound. Every
// component look-up of the gladiator searches the root only.
// Children: "Body" (the animated model with its animator and animation-event receiver and
// the three tool props "Hummer", "Barbell", "Shield", hidden), "Basket" (shown while the
// backpack holds anything), "Backpack" (parent of the carried goods and of nothing else),
// "BackpackSlots" (the BackpackSlots places of the goods, stacked on the gladiator's back)
// and "Sounds" (one audio source per sound).

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

// Slots on the back; at least the new-game PlayerBackpackSize.
inline constexpr int BackpackSlots = 10;
// Force per unit of joystick magnitude comes from PlayerMovementSpeed; with this drag the
// gladiator's top speed is PlayerMovementSpeed / drag metres per second.
inline constexpr float PlayerGladiatorDrag = 10.0f;

engine::GameObject& BuildPlayerGladiator(engine::World& world, engine::Transform* parent);

void RegisterPlayerGladiator(engine::ResourceCatalogue& catalogue);

} // namespace Content
