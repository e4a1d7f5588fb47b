/*
 * Builds the equipment popup as a tree of UI objects and hands the view pointers to the parts it
 * has to drive. Each part is created first and its address put into one Fields value, which moves
 * into the view component at the very end, so the view never starts with half a tree. Slide points
 * hang on the full-screen root, while texts, pictures, models and button hang on the panel and
 * move with it. A separate registration step ties the builder to the view's prefab location.
 */
#include "content/square/UpdateAmmunitionPopup.h"

#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "content/core/UIRoot.h"
#include "content/square/UILayout.h"
#include "core/appearance/ModelSelection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "square/ui/UpdateAmmunitionPopupView.h"

namespace Content {

using Enumerators::ReceptacleObjectType;
using SquareUI::Element;
using SquareUI::ImageElement;
using SquareUI::Label;

namespace {

// A point of the slide, `y` pixels above the bottom of the screen, centred across.
engine::Transform& Point(engine::World& world, const std::string& name, engine::Transform& root, float y) {
    engine::GameObject& point = engine::CreateUIObject(world, name, &root);
    engine::RectTransform& rect = engine::RectTransform::Of(point);
    // Both anchors sit on the bottom edge, so y counts up from there and not from the parent's
    // centre as with Element().
    rect.SetAnchorMin({0.5f, 0.0f});
    rect.SetAnchorMax({0.5f, 0.0f});
    rect.SetSize({10.0f, 10.0f});
    rect.SetAnchoredPosition({0.0f, y});
    return point.transform();
}

// A hidden picture of one variant.
engine::GameObject& Variant(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 size,
                            const engine::Color& color) {
    engine::Image& image = ImageElement(world, name, parent, size, {0.0f, 0.0f}, color);
    image.SetRaycastTarget(false);
    // Hidden from the start, because the variants of one holder lie on top of each other.
    image.gameObject().SetActive(false);
    return image.gameObject();
}

// Makes one picture per model id under a shared holder and gives the list to a ModelSelection on
// that holder. The ids must stay the same as the numbers the popup is asked to show.
General::ModelSelection& Models(engine::World& world, const std::string& name, engine::Transform& panel,
                                glm::vec2 anchored, const engine::Color& base) {
    engine::GameObject& holder = Element(world, name, panel, {220.0f, 220.0f}, anchored).gameObject();
    std::vector<General::Model> models;
    for (int id = 0; id < AmmunitionModelIds; ++id) {
        // Brightness rises evenly from half to full: with 7 ids, id 0 gets 0.5, id 3 gets 0.75 and
        // id 6 gets 1.0. The divisor needs at least two ids.
        const float shade = 0.5f + 0.5f * static_cast<float>(id) / static_cast<float>(AmmunitionModelIds - 1);
        engine::Color color(base.r * shade, base.g * shade, base.b * shade, 1.0f);
        models.emplace_back(id, &Variant(world, name + "Model" + std::to_string(id), holder.transform(),
                                         {200.0f, 200.0f}, color));
    }
    return holder.AddComponent<General::ModelSelection>(std::move(models));
}

} // namespace

engine::GameObject& BuildUpdateAmmunitionPopup(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = FullScreenRoot(world, "UpdateAmmunitionPopup", parent);
    engine::Transform& popup = root.transform();

    UIElements::Popup::UpdateAmmunitionPopupView::Fields fields;
    // The order is start, overshoot, rest: from 2500 down to 1200, then 60 pixels back up to 1260.
    fields.pointAniamtion = {&Point(world, "PointStart", popup, AmmunitionStartY),
                             &Point(world, "PointOvershoot", popup, AmmunitionOvershootY),
                             &Point(world, "PointRest", popup, AmmunitionRestY)};

    engine::Image& media =
        ImageElement(world, "Media", popup, {820.0f, 700.0f}, {0.0f, 0.0f}, engine::Color(0.16f, 0.12f, 0.09f, 0.95f));
    engine::Transform& panel = media.transform();
    // The view gets the panel's transform, not the root's, so sliding it leaves the points where
    // they are.
    fields.media = &panel;
    fields.textMessageUpdate = &Label(world, "TextMessageUpdate", panel, {700.0f, 110.0f}, {0.0f, 260.0f}, "", 60);

    engine::GameObject& pictures = Element(world, "Message", panel, {300.0f, 80.0f}, {0.0f, 170.0f}).gameObject();
    std::vector<General::Model> labels;
    // These keys are enumerator values, unlike the model ids counted from 0 below.
    labels.emplace_back(static_cast<int>(ReceptacleObjectType::Sword),
                        &Variant(world, "PictureSword", pictures.transform(), {300.0f, 80.0f},
                                 engine::Color(0.75f, 0.75f, 0.8f, 1.0f)));
    labels.emplace_back(static_cast<int>(ReceptacleObjectType::Shield),
                        &Variant(world, "PictureShield", pictures.transform(), {300.0f, 80.0f},
                                 engine::Color(0.6f, 0.4f, 0.2f, 1.0f)));
    fields.message = &pictures.AddComponent<General::ModelSelection>(std::move(labels));

    // Sword and shield holders share one place, so showing a model in both at once would overlap
    // them.
    fields.sword = &Models(world, "Sword", panel, {0.0f, 10.0f}, engine::Color(0.8f, 0.82f, 0.9f, 1.0f));
    fields.shield = &Models(world, "Shield", panel, {0.0f, 10.0f}, engine::Color(0.75f, 0.5f, 0.25f, 1.0f));

    Label(world, "PowerCaption", panel, {200.0f, 70.0f}, {-80.0f, -150.0f}, "Power", 40);
    fields.textPower = &Label(world, "TextPower", panel, {160.0f, 70.0f}, {110.0f, -150.0f}, "", 48);

    engine::Image& ok = ImageElement(world, "ButtonOk", panel, {320.0f, 130.0f}, {0.0f, -260.0f},
                                     engine::Color(0.2f, 0.6f, 0.25f, 1.0f));
    // The caption takes no touches, so a press on the word still lands on the button's image.
    Label(world, "Caption", ok.transform(), {300.0f, 110.0f}, {0.0f, 0.0f}, "OK", 52);
    fields.buttonOk = &ok.gameObject().AddComponent<engine::Button>();

    // The fields are moved from here, so nothing may read or fill them afterwards.
    root.AddComponent<UIElements::Popup::UpdateAmmunitionPopupView>(std::move(fields));
    return root;
}

void RegisterUpdateAmmunitionPopup(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(UIElements::Popup::UpdateAmmunitionPopupView::Prefab.Location()),
                             &BuildUpdateAmmunitionPopup);
}

} // namespace Content
