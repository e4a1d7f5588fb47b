#pragma once
// The coliseum popup ("ColiseumPopup"): a full-screen root with the ColiseumPopupView, the
// three points of its slide, and its panel with the message label (filled from the UIData
// asset at each show) over the Yes and No buttons.

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

engine::GameObject& BuildColiseumPopup(engine::World& world, engine::Transform* parent);

void RegisterColiseumPopup(engine::ResourceCatalogue& catalogue);

} // namespace Content
