#pragma once
// The equipment popup ("UpdateAmmunitionPopup"): a full-screen root with the popup, its three
// slide points (start above the screen, an overshoot just below the rest, the rest in the
// upper half) and the panel: headline, power, the goods picture (ids -4 sword, -5 shield),
// one model per sword and shield model id (AmmunitionModelIds) and the OK button. Every
// model and picture starts hidden; the root lets touches through around the panel.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

// The model ids the popup can show, for swords and for shields alike.
inline constexpr int AmmunitionModelIds = 7; // 0 .. 6

inline constexpr float AmmunitionRestY = 1260.0f;      // the panel's centre at rest, screen pixels
inline constexpr float AmmunitionOvershootY = 1200.0f; // the overshoot point
inline constexpr float AmmunitionStartY = 2500.0f;     // above the screen

engine::GameObject& BuildUpdateAmmunitionPopup(engine::World& world, engine::Transform* parent);

void RegisterUpdateAmmunitionPopup(engine::ResourceCatalogue& catalogue);

} // namespace Content
