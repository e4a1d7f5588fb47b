#pragma once
// Templates of the shared presentation pieces, and their registration with the resource
// catalogue.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

// The message popup ("MessagePopup"): a full-screen root with the MessagePopupView, its
// panel with the message label, and the three points of the slide-in (below the screen, a
// little above the rest point, the rest point at the centre).
engine::GameObject& BuildMessagePopup(engine::World& world, engine::Transform* parent);

// Registers the templates above under their keys.
void RegisterMediaContent(engine::ResourceCatalogue& catalogue);

} // namespace Content
