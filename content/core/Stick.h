#pragma once
// The joystick's stick ("Stick"): a full-screen root with the popup component, the base
// (StickBaseSize px across) and the knob (StickKnobSize px) centred on it. Nothing in it
// catches touches, so a finger on the stick still steers.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

inline constexpr float StickBaseSize = 240.0f;
inline constexpr float StickKnobSize = 110.0f;

engine::GameObject& BuildStick(engine::World& world, engine::Transform* parent);

void RegisterStick(engine::ResourceCatalogue& catalogue);

} // namespace Content
