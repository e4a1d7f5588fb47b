/*
 * Builds the square's page as a tree of UI objects and registers that builder under the address
 * the view declares. Small helpers make a counter or a row of characteristics and hand back the
 * components that must change at run time. The builder collects these in one View::Fields and
 * gives it to the view on the root, which it adds last, so every reference is filled by the time
 * the view is constructed.
 */
#include "content/square/InGameSquarePage.h"

#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "content/core/UIRoot.h"
#include "content/square/UILayout.h"
#include "core/ui/BounceUIElements.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "square/ui/InGameSquarePagePresenter.h"
#include "square/ui/InGameSquarePagePresenterView.h"

namespace Content {

using SquareUI::Element;
using SquareUI::ImageElement;
using SquareUI::Label;
using View = UIElements::Page::InGameSquarePagePresenterView;

namespace {

// A drawn part of the page that lets touches through.
engine::Image& Backdrop(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 size,
                        glm::vec2 anchored, const engine::Color& color) {
    engine::Image& image = ImageElement(world, name, parent, size, anchored, color);
    image.SetRaycastTarget(false);
    return image;
}

// A counter of the top bar: its panel, its icon and its label.
engine::Text& Counter(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 anchored,
                      const engine::Color& iconColor) {
    engine::Image& panel =
        Backdrop(world, name + "Panel", parent, {300.0f, 110.0f}, anchored, engine::Color(0.1f, 0.07f, 0.05f, 0.7f));
    // The icon and the label hang under the panel, so both move with it. Their centres are 135 px
    // apart and their half widths add up to 130, which leaves 5 px between them; a wider label
    // would run into the icon.
    Backdrop(world, name + "Icon", panel.transform(), {80.0f, 80.0f}, {-95.0f, 0.0f}, iconColor);
    return Label(world, "Counter" + name, panel.transform(), {180.0f, 90.0f}, {40.0f, 0.0f}, "0", 56);
}

// One row of the characteristics panel.
View::Feature Characteristic(engine::World& world, const std::string& name, engine::Transform& panel, float y,
                             const engine::Color& iconColor) {
    engine::Transform& row = Element(world, name, panel, {280.0f, 110.0f}, {0.0f, y}).transform();
    Backdrop(world, "Icon", row, {70.0f, 70.0f}, {-95.0f, 0.0f}, iconColor);
    engine::Text& counter = Label(world, "Counter", row, {120.0f, 80.0f}, {10.0f, 0.0f}, "0", 52);
    engine::Text& added = Label(world, "Added", row, {110.0f, 60.0f}, {100.0f, 35.0f}, "+0", 36);
    added.SetColor(engine::Color(0.4f, 0.95f, 0.35f, 1.0f));
    // The whole badge object is switched off, so its "+0" placeholder is not seen until something
    // activates it.
    added.gameObject().SetActive(false);
    // The bounce is given the counter's own rectangle, and the badge is a sibling of the counter
    // rather than a child, so the badge keeps its size. The scales first go over the normal size
    // and then under it.
    auto& bounce = counter.gameObject().AddComponent<General::BounceUIElements>(&counter.rectTransform(),
                                                                                std::vector<glm::vec2>{{1.35f, 1.35f},
                                                                                                       {0.9f, 0.9f}},
                                                                                0.08f);
    return View::Feature(&counter, &added, &bounce);
}

} // namespace

engine::GameObject& BuildInGameSquarePage(engine::World& world, engine::Transform* parent) {
    // Stays open until the function returns, so the whole page is built inside one batch.
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = FullScreenRoot(world, "InGameSquarePage", parent);
    engine::Transform& page = root.transform();

    View::Fields fields;
    fields.counterCoin = &Counter(world, "Coin", page, {-350.0f, 860.0f}, engine::Color(0.95f, 0.78f, 0.2f, 1.0f));
    fields.counterLevel = &Counter(world, "Level", page, {350.0f, 860.0f}, engine::Color(0.75f, 0.2f, 0.2f, 1.0f));

    engine::GameObject& panelObject = engine::CreateUIObject(world, "Characteristics", &page);
    engine::RectTransform& panel = engine::RectTransform::Of(panelObject);
    panel.SetAnchorMin({0.0f, 0.5f});
    panel.SetAnchorMax({0.0f, 0.5f});
    // The pivot sits on the panel's left side. With a centred pivot, half of the panel would
    // already be off-screen at anchored X 0.
    panel.SetPivot({0.0f, 0.5f});
    panel.SetSize({CharacteristicsPanelWidth, 380.0f});
    panel.SetAnchoredPosition({0.0f, 250.0f});
    engine::Image& panelImage = panelObject.AddComponent<engine::Image>();
    panelImage.SetColor(engine::Color(0.1f, 0.07f, 0.05f, 0.7f));
    panelImage.SetRaycastTarget(false);
    // The rows are 110 px high and 120 px apart, so three of them take 350 of the panel's 380 px.
    fields.counterHealth =
        Characteristic(world, "Health", panelObject.transform(), 120.0f, engine::Color(0.8f, 0.15f, 0.15f, 1.0f));
    fields.counterAttack =
        Characteristic(world, "Attack", panelObject.transform(), 0.0f, engine::Color(0.85f, 0.6f, 0.1f, 1.0f));
    fields.counterDefense =
        Characteristic(world, "Defense", panelObject.transform(), -120.0f, engine::Color(0.25f, 0.45f, 0.8f, 1.0f));
    fields.characteristics = &panel;

    // The fields are moved into the view; nothing may be read from them after this line.
    root.AddComponent<View>(std::move(fields));
    return root;
}

void RegisterInGameSquarePage(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(View::Prefab.Location()), &BuildInGameSquarePage);
}

} // namespace Content
