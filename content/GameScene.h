#pragma once
// The game scene: the MainApp object with everything its editor-set fields point at.
//
// MainApp (root, kept across scene loads)
//   EventSystem              the UI event system (LockClick switches this object)
//   Canvas                   root canvas: pages and popups are created under it
//   ScreenCanvas             root canvas drawn over the first one
//     LockTouch              full-screen, clear, catches touches; hidden
//     FoldingScreen          full-screen black image of the state switches
//     StartScreen            full-screen start screen, over the black screen while loading
//   Directional Light        the scene's directional light
//   [PoolParticle]           the particle pool with its effects: 4 Red, 4 Blue, 6 Yellow
//                            (three per workbench), 1 Stars
// Main Camera (a root of the game scene, tagged "MainCamera")
//   SkyPlane                 the backdrop, sized to the view and detached by the camera

#include <string_view>

#include "engine/scene/World.h"

namespace General {
class MainApp;
}

namespace Content {

inline constexpr int GameSceneIndex = 1;
inline constexpr std::string_view GameSceneName = "Game";

// Builds one MainApp object tree in the world and returns its component. The event system
// comes up first: MainApp takes the current one as it wakes.
General::MainApp& BuildMainApp(engine::World& world);

} // namespace Content
