#pragma once
// The win popup ("ArenaPopup"): a full-screen root with the ArenaPopupWinView, the three
// points of its slide, and its panel:
// - the "Victory" title; the coins won (a coin picture and the coin label);
// - the level badge (its label shows the fame level), which bounces through
//   WinBadgeBounceScales, WinBadgeBounceTime seconds each, back to its designed scale;
// - the experience: counted so far "/" needed for the next level;
// - "Bottom", the group that fades in over WinBottomFadeTime once the count has ended,
//   holding the Yes button;
// - "CoinSound", the coin clip (WinCoinClipLength seconds).

#include <array>

#include <glm/glm.hpp>

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

inline constexpr std::array<glm::vec2, 2> WinBadgeBounceScales{glm::vec2{1.35f, 1.35f}, glm::vec2{0.9f, 0.9f}};
inline constexpr float WinBadgeBounceTime = 0.12f;
inline constexpr float WinBottomFadeTime = 0.3f;
inline constexpr float WinCoinClipLength = 0.25f;

engine::GameObject& BuildArenaPopup(engine::World& world, engine::Transform* parent);

void RegisterArenaPopup(engine::ResourceCatalogue& catalogue);

} // namespace Content
