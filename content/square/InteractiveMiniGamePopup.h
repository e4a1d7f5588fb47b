#pragma once
// The workbench mini game popup ("InteractiveMiniGamePopup"): a panel low in the middle of
// the screen, 560 x 640 px from 220 px above the bottom edge, with the round tap button, the
// hint above it and an overlay over the panel (hidden). Everything else on the screen stays
// free, so a touch beside the panel starts the joystick and ends the work at the bench.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

inline constexpr float MiniGamePanelWidth = 560.0f;
inline constexpr float MiniGamePanelHeight = 640.0f;
inline constexpr float MiniGamePanelBottom = 220.0f;

engine::GameObject& BuildInteractiveMiniGamePopup(engine::World& world, engine::Transform* parent);

void RegisterInteractiveMiniGamePopup(engine::ResourceCatalogue& catalogue);

} // namespace Content
