/*
 * Builds the coliseum popup, a message with a choice of two buttons, and registers it under its
 * view's location. The message label and both buttons are kept in the view's Fields, which are
 * moved into the view when the tree is complete.
 */
#include "content/arena/ColiseumPopup.h"

#include <string>
#include <utility>

#include "arena/ui/popups/ColiseumPopupView.h"
#include "content/arena/ArenaPopupLayout.h"
#include "content/core/UIRoot.h"

namespace Content {

engine::GameObject& BuildColiseumPopup(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = FullScreenRoot(world, "ColiseumPopup", parent);
    UIElements::Popup::ColiseumPopupView::Fields fields;
    fields.pointAniamtion = ArenaUI::Points(world, root.transform(), {});
    engine::Transform& panel = ArenaUI::Panel(world, root.transform(), {900.0f, 760.0f});
    fields.media = &panel;
    SquareUI::Label(world, "Title", panel, {800.0f, 120.0f}, {0.0f, 260.0f}, "Coliseum", 72);
    // Left empty here, since its text is set at each show.
    fields.massage = &SquareUI::Label(world, "Massage", panel, {800.0f, 300.0f}, {0.0f, 40.0f}, "", 44);
    // At 320 wide and centred on -190 and 190, the buttons cover -350 to -30 and 30 to 350, with
    // 60 pixels between them.
    fields.buttonYes = &ArenaUI::CaptionButton(world, "ButtonYes", panel, {-190.0f, -250.0f}, ArenaUI::YesColor, "Yes");
    fields.buttonNo = &ArenaUI::CaptionButton(world, "ButtonNo", panel, {190.0f, -250.0f}, ArenaUI::NoColor, "No");
    root.AddComponent<UIElements::Popup::ColiseumPopupView>(std::move(fields));
    return root;
}

void RegisterColiseumPopup(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(UIElements::Popup::ColiseumPopupView::Prefab.Location()), &BuildColiseumPopup);
}

} // namespace Content
