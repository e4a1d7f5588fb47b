/*
 * Builds the workbench's tap panel and registers the builder under its prefab name. The root
 * carries the image that takes the taps and also the popup component, which receives references to
 * the button, the overlay and the message once all three exist.
 */
#include "content/square/InteractiveMiniGamePopup.h"

#include <string>

#include "common/Enumerators.h"
#include "content/square/UILayout.h"
#include "square/production/InteractiveMiniGamePopup.h"

namespace Content {

using SquareUI::ImageElement;
using SquareUI::Label;

engine::GameObject& BuildInteractiveMiniGamePopup(engine::World& world, engine::Transform* parent) {
    engine::GameObject& root = engine::CreateUIObject(world, "InteractiveMiniGamePopup", parent);
    engine::RectTransform& rootRect = engine::RectTransform::Of(root);
    // Both anchors and the pivot sit at the bottom centre, so the anchored Y is the gap under the
    // panel: it covers 220 to 860 px above the edge.
    rootRect.SetAnchorMin({0.5f, 0.0f});
    rootRect.SetAnchorMax({0.5f, 0.0f});
    rootRect.SetPivot({0.5f, 0.0f});
    rootRect.SetSize({MiniGamePanelWidth, MiniGamePanelHeight});
    rootRect.SetAnchoredPosition({0.0f, MiniGamePanelBottom});
    // The panel itself catches taps, so a tap anywhere on it counts.
    root.AddComponent<engine::Image>().SetColor(engine::Color(0.12f, 0.08f, 0.05f, 0.35f));

    engine::Image& bottom = ImageElement(world, "Bottom", root.transform(), {360.0f, 360.0f}, {0.0f, -70.0f},
                                         engine::Color(0.85f, 0.45f, 0.1f, 1.0f));
    Label(world, "Icon", bottom.transform(), {300.0f, 120.0f}, {0.0f, 0.0f}, "TAP!", 72);
    engine::Text& message =
        Label(world, "Message", root.transform(), {520.0f, 120.0f}, {0.0f, 220.0f}, "Tap quickly to forge faster!", 40);

    engine::Image& overlay =
        ImageElement(world, "FoldingScreen", root.transform(), {MiniGamePanelWidth, MiniGamePanelHeight}, {0.0f, 0.0f},
                     engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    // The overlay has the panel's full size, so it covers all of it once it is activated.
    overlay.gameObject().SetActive(false);

    // The button is passed as a transform, the overlay as an object that can be switched on and
    // the hint as a text.
    root.AddComponent<UIElements::Popup::InteractiveMiniGamePopup>(engine::Ref<engine::Transform>(bottom.transform()),
                                                                   engine::Ref<engine::GameObject>(
                                                                       overlay.gameObject()),
                                                                   engine::Ref<engine::Text>(message));
    return root;
}

void RegisterInteractiveMiniGamePopup(engine::ResourceCatalogue& catalogue) {
    // The key comes from the enum while the root's name is a literal, so renaming one leaves the
    // other unchanged.
    catalogue.RegisterPrefab(std::string(
                                 Enumerators::NameOf(Enumerators::NamePrefabAddressable::InteractiveMiniGamePopup)),
                             &BuildInteractiveMiniGamePopup);
}

} // namespace Content
