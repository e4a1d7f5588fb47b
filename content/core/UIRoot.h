#pragma once
// The root of a page or popup template that covers its parent (the canvas) whole. It has
// no graphic, so it catches no touches itself. And the screen size the game's UI is laid
// out for, which its root canvases scale from.

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace Content {

inline constexpr glm::vec2 UIReferenceResolution{1080.0f, 1920.0f};

inline engine::GameObject& FullScreenRoot(engine::World& world, std::string name, engine::Transform* parent) {
    engine::GameObject& root = engine::CreateUIObject(world, std::move(name), parent);
    engine::RectTransform& rect = engine::RectTransform::Of(root);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return root;
}

} // namespace Content
