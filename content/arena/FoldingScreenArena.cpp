/*
 * Builds the arena curtain as a prefab: a full-screen root, two marker points and a stretched dark
 * red panel. The points and the panel are gathered in the view's fields, and the view component
 * goes onto the root last, once they exist. The catalogue gets the builder under the location that
 * the view itself declares.
 */
#include "content/arena/FoldingScreenArena.h"

#include <string>
#include <utility>

#include "arena/ui/popups/ScreenArenaPopupView.h"
#include "content/core/UIRoot.h"
#include "content/square/UILayout.h"

namespace Content {

engine::GameObject& BuildFoldingScreenArena(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = FullScreenRoot(world, "FoldingScreenArena", parent);
    UIElements::Popup::ScreenArenaPopupView::Fields fields;
    // The order matters because the points are known by index: closed is 0, open is 1. The open
    // point and the panel's starting position below use the same doubled height, 980 * 2 = 1960,
    // which lifts a panel 1920 high clear of the screen with 40 to spare.
    fields.points = {&SquareUI::Element(world, "PointClosed", root.transform(), {10.0f, 10.0f}, {0.0f, 0.0f}),
                     &SquareUI::Element(world, "PointOpen", root.transform(), {10.0f, 10.0f},
                                        {0.0f, CurtainOpenY * 2.0f})};
    // The panel has the root's size, and it is built open.
    engine::Image& curtain = SquareUI::ImageElement(world, "Curtain", root.transform(), {0.0f, 0.0f}, {0.0f, 0.0f},
                                                    engine::Color(0.35f, 0.05f, 0.05f, 1.0f));
    engine::RectTransform& panel = engine::RectTransform::Of(curtain.gameObject());
    panel.SetAnchorMin({0.0f, 0.0f});
    panel.SetAnchorMax({1.0f, 1.0f});
    panel.SetSizeDelta({0.0f, 0.0f});
    panel.SetAnchoredPosition({0.0f, CurtainOpenY * 2.0f});
    fields.foldingScreen = &panel;
    root.AddComponent<UIElements::Popup::ScreenArenaPopupView>(std::move(fields));
    return root;
}

void RegisterFoldingScreenArena(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(UIElements::Popup::ScreenArenaPopupView::Prefab.Location()),
                             &BuildFoldingScreenArena);
}

} // namespace Content
