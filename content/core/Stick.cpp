/*
 * Builds the joystick's two round parts as nested images under a full-screen root and gives both
 * to the popup component. The images are plain drawing; the component receives their rects, not
 * their images, and so works on position and size.
 */
#include "content/core/Stick.h"

#include <string>

#include "common/Enumerators.h"
#include "content/core/UIRoot.h"
#include "core/input/JoystickPopupView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Content {

namespace {

engine::RectTransform& StickImage(engine::World& world, const std::string& name, engine::Transform& parent, float size,
                                  const engine::Color& color) {
    engine::GameObject& object = engine::CreateUIObject(world, name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.SetSize({size, size});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    engine::Image& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    // Keeps both parts out of touch handling, since the helper makes the base and the knob alike.
    image.SetRaycastTarget(false);
    return rect;
}

} // namespace

engine::GameObject& BuildStick(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = FullScreenRoot(world, "Stick", parent);

    engine::RectTransform& base =
        StickImage(world, "StickBase", root.transform(), StickBaseSize, engine::Color(1.0f, 1.0f, 1.0f, 0.35f));
    // The knob is a child of the base, so moving the base carries it along. Centred, it has (240 -
    // 110) / 2 = 65 px to the base's edge.
    engine::RectTransform& knob =
        StickImage(world, "StickKnob", base.transform(), StickKnobSize, engine::Color(1.0f, 1.0f, 1.0f, 0.8f));
    // Both arguments have the same type, so swapping base and knob would still compile.
    root.AddComponent<UIElements::Popup::JoystickPopupView>(&base, &knob);
    return root;
}

void RegisterStick(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(Enumerators::NameOf(Enumerators::NamePrefabAddressable::Stick)), &BuildStick);
}

} // namespace Content
