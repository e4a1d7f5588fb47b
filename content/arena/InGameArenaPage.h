#pragma once
// The arena page ("InGameArenaPage"), full screen over a portrait screen:
// - "DamageScreen": a full-screen red image with alpha DamageScreenAlpha as designed (the
//   page starts it at 0); it catches no touches.
// - "Display", the group that fades in when the fight begins (DisplayFadeTime), holding:
//   - the player's bars in the top left, "HPBar" (red) over "ProtectionBar" (blue), each a
//     dark frame with a horizontal fill child "Fill" (the bar the page sets);
//   - "Buttons" (the ArenaTouchAction) along the bottom: "DodgeLeft", "Protection",
//     "Attack", "DodgeRight" from left to right. Each button's own image catches the
//     touches (its icon does not) and carries a "Timer" child: a dark radial fill over the
//     button with its countdown (default length TimerDefaultLength), off until a press.
// Between the buttons the arena stays free for the fight.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

inline constexpr float DamageScreenAlpha = 0.35f;
inline constexpr float DisplayFadeTime = 0.5f;
inline constexpr float TimerDefaultLength = 1.0f;

engine::GameObject& BuildInGameArenaPage(engine::World& world, engine::Transform* parent);

void RegisterInGameArenaPage(engine::ResourceCatalogue& catalogue);

} // namespace Content
