/*
 * Builds the message popup in code and registers that builder as a prefab. The popup is a
 * full-screen root holding three marker points and a panel with a text label; the view on the root
 * receives them all and needs them to exist first.
 */
#include "content/MediaContent.h"

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "core/ui/MessagePopupView.h"
#include "engine/base/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

namespace {

// A child element centred on its parent, at `anchored` from the centre.
engine::RectTransform& CentredElement(engine::World& world, const std::string& name, engine::Transform& parent,
                                      glm::vec2 size, glm::vec2 anchored) {
    // Sets only size and position, so the centring rests on the anchors that CreateUIObject gives
    // a new element.
    engine::GameObject& object = engine::CreateUIObject(world, name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.SetSize(size);
    rect.SetAnchoredPosition(anchored);
    return rect;
}

} // namespace

engine::GameObject& BuildMessagePopup(engine::World& world, engine::Transform* parent) {
    engine::GameObject& root = engine::CreateUIObject(world, "MessagePopup", parent);
    engine::RectTransform& rootRect = engine::RectTransform::Of(root);
    rootRect.SetAnchorMin({0.0f, 0.0f});
    rootRect.SetAnchorMax({1.0f, 1.0f});
    rootRect.SetSizeDelta({0.0f, 0.0f});
    rootRect.SetAnchoredPosition({0.0f, 0.0f});

    // The view takes the points by index, so keep the order start, overshoot, rest. They have no
    // size because only their positions count, and they hang under the root rather than the panel
    // so that they stay put while the panel moves. At the start point the panel, 420 high, has its
    // top edge at -1400 + 210 = -1190.
    const std::array<engine::Ref<engine::Transform>, 3> points{
        &CentredElement(world, "PointStart", root.transform(), {0.0f, 0.0f}, {0.0f, -1400.0f}).transform(),
        &CentredElement(world, "PointOvershoot", root.transform(), {0.0f, 0.0f}, {0.0f, 60.0f}).transform(),
        &CentredElement(world, "PointRest", root.transform(), {0.0f, 0.0f}, {0.0f, 0.0f}).transform(),
    };

    engine::RectTransform& media = CentredElement(world, "Media", root.transform(), {900.0f, 420.0f}, {0.0f, 0.0f});
    auto& panel = media.gameObject().AddComponent<engine::Image>();
    panel.SetColor(engine::Color(0.16f, 0.12f, 0.09f, 0.95f));

    // Leaves a margin of 40 on each side of the panel: (900 - 820) / 2 and (420 - 340) / 2.
    engine::RectTransform& label = CentredElement(world, "Massage", media.transform(), {820.0f, 340.0f}, {0.0f, 0.0f});
    auto& text = label.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(48);
    // Touches on the text pass through to the panel behind it.
    text.SetRaycastTarget(false);

    root.AddComponent<UIElements::Popup::MessagePopupView>(points, engine::Ref<engine::Text>(text),
                                                           engine::Ref<engine::Transform>(media.transform()));
    return root;
}

void RegisterMediaContent(engine::ResourceCatalogue& catalogue) {
    // The key is read from the view's own prefab constant, so registration and lookup cannot drift
    // apart. Only the function's address is stored; a popup is built when one is requested.
    catalogue.RegisterPrefab(std::string(UIElements::Popup::MessagePopupView::Prefab.Location()), &BuildMessagePopup);
}

} // namespace Content
