#pragma once
// The game scene's main camera: a root object "Main Camera" tagged "MainCamera" with the
// camera, looking down on the square from behind, and its backdrop "SkyPlane": a quad facing
// the camera SkyPlaneDistance metres in front of it, which the camera controller sizes to the
// view and then leaves where it is.

#include "engine/scene/World.h"

namespace engine {
class Camera;
}

namespace Content {

inline constexpr float SkyPlaneDistance = 400.0f;

engine::Camera& BuildMainCamera(engine::World& world);

} // namespace Content
