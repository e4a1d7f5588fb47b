#pragma once
// The customer's template ("PassantGladiator"): a walker of the square.
//
// - The root carries the customer's view (NPCPresenterView) and its modules: the navigation
//   module with its agent (base speed 3.5 m/s, stopping distance 0) and the animator wrapper
//   with the customer's animator (the six NPCAnimations triggers).
// - "Body": the renderer that takes a tunic material; "Bag": where bought goods and paid
//   coins start and end; "Emotions": the icons above the head, one "Evil" icon, inactive (a
//   red disc on a world canvas of its own, sized in metres; the icon turns it to the camera).
//
// The agent walks through other agents instead of steering around them: customers share
// places once every place of a kind is taken, and an agent that has to keep clear of the one
// standing on its place would never come within the 0.2 m that counts as arrived.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

// Base walking speed of a customer (m/s) before its random slowdown.
inline constexpr float PassantSpeed = 3.5f;

engine::GameObject& BuildPassantGladiator(engine::World& world, engine::Transform* parent);

void RegisterPassantGladiator(engine::ResourceCatalogue& catalogue);

} // namespace Content
