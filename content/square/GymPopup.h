#pragma once
// The gym popup ("GymPopup"): a panel in the upper half of the screen, 900 x 760 px centred
// 420 px above the screen's centre, with the apparatus's message, the icons of the three
// characteristics, the current value and the step of one upgrade, the Yes button (its price,
// its locked look and the level message that names the fame level lifting a level lock) and
// the No button. The lower half of the screen stays free for the joystick.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

inline constexpr float GymPanelWidth = 900.0f;
inline constexpr float GymPanelHeight = 760.0f;
inline constexpr float GymPanelRaise = 420.0f;

engine::GameObject& BuildGymPopup(engine::World& world, engine::Transform* parent);

void RegisterGymPopup(engine::ResourceCatalogue& catalogue);

} // namespace Content
