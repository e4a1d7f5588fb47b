/*
 * Builds the lose popup and registers it under the location its view names. The slide points, the
 * panel and the Yes button are gathered in the view's Fields, which are moved into the view once
 * the tree is complete.
 */
#include "content/arena/ArenaPopupLose.h"

#include <string>
#include <utility>

#include "arena/ui/popups/ArenaPopupLoseView.h"
#include "content/arena/ArenaPopupLayout.h"
#include "content/core/UIRoot.h"

namespace Content {

engine::GameObject& BuildArenaPopupLose(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = FullScreenRoot(world, "ArenaPopupLose", parent);
    UIElements::Popup::ArenaPopupLoseView::Fields fields;
    // Default heights again, so this popup slides exactly like the win popup.
    fields.pointAniamtion = ArenaUI::Points(world, root.transform(), {});
    engine::Transform& panel = ArenaUI::Panel(world, root.transform(), {860.0f, 700.0f});
    fields.media = &panel;
    // Both labels have fixed text, so the view gets no reference to them.
    SquareUI::Label(world, "Title", panel, {760.0f, 130.0f}, {0.0f, 220.0f}, "Defeat", 80);
    SquareUI::Label(world, "Text", panel, {760.0f, 160.0f}, {0.0f, 40.0f}, "Train harder and come back!", 44);
    fields.buttonYes = &ArenaUI::CaptionButton(world, "ButtonYes", panel, {0.0f, -220.0f}, ArenaUI::YesColor, "Yes");
    root.AddComponent<UIElements::Popup::ArenaPopupLoseView>(std::move(fields));
    return root;
}

void RegisterArenaPopupLose(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(UIElements::Popup::ArenaPopupLoseView::Prefab.Location()),
                             &BuildArenaPopupLose);
}

} // namespace Content
