#pragma once
// Layout helpers shared by the arena's popup templates (portrait screen, 1080 x 1920): the
// three points of a slide, a sliding panel and a button with its caption. Positions are
// pixels from the centre of the popup's full-screen root.

#include <string>

#include <glm/glm.hpp>

#include "content/square/UILayout.h"
#include "core/ui/PopupSlide.h"
#include "engine/base/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Content::ArenaUI {

inline const engine::Color PanelColor{0.16f, 0.12f, 0.09f, 0.95f};
inline const engine::Color YesColor{0.2f, 0.6f, 0.25f, 1.0f};
inline const engine::Color NoColor{0.65f, 0.2f, 0.15f, 1.0f};

// Where a sliding panel starts, overshoots and rests (its centre's height from the screen's
// centre): it drops in from above the screen.
struct SlideHeights {
    float start = 1700.0f;
    float overshoot = -60.0f;
    float rest = 0.0f;
};

// The three points of the slide, children of `root`, in slide order.
inline UIElements::Popup::SlidePoints Points(engine::World& world, engine::Transform& root,
                                             const SlideHeights& heights) {
    return {&SquareUI::Element(world, "PointStart", root, {10.0f, 10.0f}, {0.0f, heights.start}).transform(),
            &SquareUI::Element(world, "PointOvershoot", root, {10.0f, 10.0f}, {0.0f, heights.overshoot}).transform(),
            &SquareUI::Element(world, "PointRest", root, {10.0f, 10.0f}, {0.0f, heights.rest}).transform()};
}

// The panel that slides, at its rest; it catches the touches that fall on it.
inline engine::Transform& Panel(engine::World& world, engine::Transform& root, glm::vec2 size) {
    return SquareUI::ImageElement(world, "Media", root, size, {0.0f, 0.0f}, PanelColor).transform();
}

// A button: its image catches the touches, its caption (a child) does not.
inline engine::Button& CaptionButton(engine::World& world, const std::string& name, engine::Transform& parent,
                                     glm::vec2 anchored, const engine::Color& color, const std::string& caption) {
    engine::Image& image = SquareUI::ImageElement(world, name, parent, {320.0f, 130.0f}, anchored, color);
    SquareUI::Label(world, "Caption", image.transform(), {300.0f, 110.0f}, {0.0f, 0.0f}, caption, 52);
    return image.gameObject().AddComponent<engine::Button>();
}

} // namespace Content::ArenaUI
