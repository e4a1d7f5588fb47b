#pragma once
// The boot scene (build index 0), the first scene of the application: the publisher's
// intro plays for four seconds while the game scene loads, then the game scene takes over.
//
// SDKStarter (root)          the boot component
// UlmokSDK (root, inactive)  the SDK object: social-network and analytics managers; shown
//                            and kept for the whole run when the intro ends
// Intro (root canvas, inactive: the boot component shows it)
//   Backdrop                 full-screen, dark
//   Card0, Card1, Card2      the intro's cards, resting 40 px apart
//   Logo                     the publisher's logo
//   StudioLogo               the studio's logo (its sprite comes from the settings)
//   EyeBlink                 the logo's blink, shown when a logo has faded in; hidden
//
// The start-up layer's settings are the built-in resource "UlmokSDK/Settings"
// (assets/UlmokSDK/Settings.json).

#include <string_view>

namespace engine {
class Engine;
class World;
} // namespace engine

namespace Corvane::UlmokSDK {
class SDKStarter;
}

namespace Content {

inline constexpr int BootSceneIndex = 0;
inline constexpr std::string_view BootSceneName = "Boot";
inline constexpr int IntroCardCount = 3;

// Registers the boot scene and the settings of the start-up layer.
void RegisterBootScene(engine::Engine& engine);

// Builds the boot scene's objects in the world and returns the boot component.
Corvane::UlmokSDK::SDKStarter& BuildBootScene(engine::World& world);

} // namespace Content
