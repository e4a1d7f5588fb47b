/*
 * Builds the gym's training offer as a fixed-size panel: a message, a row with the characteristic
 * and its bonus, and two buttons. Every part that changes is stored in the view's fields, while
 * fixed captions are created and not kept. Several parts share one place as alternatives, so the
 * layout relies on the view to switch them. The view is added once all fields are set, and is then
 * reset before the popup is returned.
 */
#include "content/square/GymPopup.h"

#include <string>

#include "common/Enumerators.h"
#include "content/square/UILayout.h"
#include "engine/ui/Button.h"
#include "square/gym/GymPopupView.h"

namespace Content {

using SquareUI::Element;
using SquareUI::ImageElement;
using SquareUI::Label;

namespace {

// A button drawn as an image of `color` with a caption.
engine::Button& ButtonElement(engine::World& world, const std::string& name, engine::Transform& parent,
                              glm::vec2 anchored, const engine::Color& color) {
    // The button component goes on the image's own object, so the whole coloured area takes the
    // press.
    engine::Image& image = ImageElement(world, name, parent, {380.0f, 170.0f}, anchored, color);
    return image.gameObject().AddComponent<engine::Button>();
}

engine::GameObject& Icon(engine::World& world, const std::string& name, engine::Transform& parent,
                         const engine::Color& color) {
    engine::Image& icon = ImageElement(world, name, parent, {120.0f, 120.0f}, {0.0f, 0.0f}, color);
    icon.SetRaycastTarget(false);
    return icon.gameObject();
}

} // namespace

engine::GameObject& BuildGymPopup(engine::World& world, engine::Transform* parent) {
    engine::GameObject& root = engine::CreateUIObject(world, "GymPopup", parent);
    engine::RectTransform& rootRect = engine::RectTransform::Of(root);
    rootRect.SetSize({GymPanelWidth, GymPanelHeight});
    rootRect.SetAnchoredPosition({0.0f, GymPanelRaise});
    root.AddComponent<engine::Image>().SetColor(engine::Color(0.16f, 0.12f, 0.09f, 0.95f));
    engine::Transform& panel = root.transform();

    UIElements::Popup::GymPopupView::Fields fields;
    fields.message = &Label(world, "Message", panel, {820.0f, 160.0f}, {0.0f, 260.0f}, "", 44);

    engine::Transform& icons = Element(world, "Characteristic", panel, {120.0f, 120.0f}, {-250.0f, 70.0f}).transform();
    // The three icons fill the same 120 px square, one over the other, so they are meant to be
    // shown one at a time.
    fields.health = &Icon(world, "Health", icons, engine::Color(0.8f, 0.15f, 0.15f, 1.0f));
    fields.attack = &Icon(world, "Attack", icons, engine::Color(0.85f, 0.6f, 0.1f, 1.0f));
    fields.defense = &Icon(world, "Defense", icons, engine::Color(0.25f, 0.45f, 0.8f, 1.0f));
    // The row spans x -310 to -190 for the icon, -160 to 80 for the current bonus and 100 to 340
    // for the added one, so there is little room for wider labels.
    fields.currentBonus = &Label(world, "CurrentBonus", panel, {240.0f, 100.0f}, {-40.0f, 70.0f}, "0", 56);
    fields.addedBonus = &Label(world, "AddedBonus", panel, {240.0f, 100.0f}, {220.0f, 70.0f}, "+0", 56);

    engine::Button& yes =
        ButtonElement(world, "ButtonYes", panel, {-210.0f, -230.0f}, engine::Color(0.2f, 0.6f, 0.25f, 1.0f));
    engine::Transform& yesArea = yes.transform();
    // The normal content of the button, a caption over the cost. It covers the same area as
    // LockLevelMessage below, so showing both would print one text over the other.
    engine::GameObject& info = Element(world, "InfoBottomYes", yesArea, {360.0f, 150.0f}, {0.0f, 0.0f}).gameObject();
    Label(world, "Caption", info.transform(), {360.0f, 70.0f}, {0.0f, 35.0f}, "Train", 44);
    fields.cost = &Label(world, "Cost", info.transform(), {360.0f, 70.0f}, {0.0f, -35.0f}, "0", 40);
    engine::Image& lock =
        ImageElement(world, "Lock", yesArea, {90.0f, 90.0f}, {150.0f, 60.0f}, engine::Color(0.35f, 0.35f, 0.35f, 1.0f));
    // The lock lies over the button's corner, and a press on it should still count as a press on
    // the button.
    lock.SetRaycastTarget(false);
    engine::GameObject& levelMessage =
        Element(world, "LockLevelMessage", yesArea, {360.0f, 150.0f}, {0.0f, 0.0f}).gameObject();
    Label(world, "Caption", levelMessage.transform(), {360.0f, 70.0f}, {0.0f, 35.0f}, "Unlocks at", 36);
    fields.lockLevel = &Label(world, "LockLevel", levelMessage.transform(), {360.0f, 70.0f}, {0.0f, -35.0f}, "", 40);
    fields.buttonYes = &yes;
    fields.lock = &lock.gameObject();
    fields.lockLevelMessage = &levelMessage;
    fields.infoBottomYes = &info;

    // Mirrors the other button at x 210. With a width of 380 px each, 40 px stay free between
    // them.
    engine::Button& no =
        ButtonElement(world, "ButtonNo", panel, {210.0f, -230.0f}, engine::Color(0.6f, 0.2f, 0.15f, 1.0f));
    Label(world, "Caption", no.transform(), {360.0f, 150.0f}, {0.0f, 0.0f}, "Not now", 44);
    fields.buttonNo = &no;

    auto& view = root.AddComponent<UIElements::Popup::GymPopupView>(fields);
    // Has to follow the construction above, since the view works on the parts it received there.
    view.Reset();
    return root;
}

// Files the builder under the enumerator's name, which callers must use to get the popup.
void RegisterGymPopup(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(Enumerators::NameOf(Enumerators::NamePrefabAddressable::GymPopup)),
                             &BuildGymPopup);
}

} // namespace Content
