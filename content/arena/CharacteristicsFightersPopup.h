#pragma once
// The characteristics popup ("CharacteristicsFightersPopup"): a full-screen root with the
// CharacteristicsFightersPopupView, the three points of its slide, and its panel: the
// player's column ("You") on the left, the opponent's (its name on top) on the right, the
// rows Attack, Defense and Health with their captions between them, and OK at the bottom.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

engine::GameObject& BuildCharacteristicsFightersPopup(engine::World& world, engine::Transform* parent);

void RegisterCharacteristicsFightersPopup(engine::ResourceCatalogue& catalogue);

} // namespace Content
