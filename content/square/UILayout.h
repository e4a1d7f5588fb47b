#pragma once
// Small layout helpers shared by the square's popup templates.

#include <string>

#include <glm/glm.hpp>

#include "engine/base/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content::SquareUI {

// A child element of `size` centred on its parent's centre, at `anchored` from it.
inline engine::RectTransform& Element(engine::World& world, const std::string& name, engine::Transform& parent,
                                      glm::vec2 size, glm::vec2 anchored) {
    engine::GameObject& object = engine::CreateUIObject(world, name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.SetSize(size);
    rect.SetAnchoredPosition(anchored);
    return rect;
}

// Element() drawn as a plain image of `color`.
inline engine::Image& ImageElement(engine::World& world, const std::string& name, engine::Transform& parent,
                                   glm::vec2 size, glm::vec2 anchored, const engine::Color& color) {
    engine::Image& image = Element(world, name, parent, size, anchored).gameObject().AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

// Element() showing `text`; labels never catch touches (the element under them does).
inline engine::Text& Label(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 size,
                           glm::vec2 anchored, const std::string& text, int fontSize) {
    engine::Text& label = Element(world, name, parent, size, anchored).gameObject().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    label.SetRaycastTarget(false);
    return label;
}

} // namespace Content::SquareUI
