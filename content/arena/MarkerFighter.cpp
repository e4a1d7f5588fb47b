/*
 * Builds a small marker object with two coloured icons and registers it as a prefab. Neither icon
 * is hidden here, so choosing between them is left to the code that uses the marker.
 */
#include "content/arena/MarkerFighter.h"

#include <string>
#include <utility>

#include "common/Enumerators.h"
#include "content/square/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Content {

engine::GameObject& BuildMarkerFighter(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = engine::CreateUIObject(world, "MarkerFighter", parent);
    engine::RectTransform::Of(root).SetSize({120.0f, 120.0f});
    // Each pair gives a child's name and colour. Size and position are shared, so the two icons
    // lie exactly on top of each other.
    for (const auto& [name, color] : {std::pair{"Attack", engine::Color(0.9f, 0.25f, 0.15f, 1.0f)},
                                      std::pair{"Protection", engine::Color(0.25f, 0.5f, 0.9f, 1.0f)}}) {
        engine::Image& icon =
            SquareUI::ImageElement(world, name, root.transform(), {90.0f, 90.0f}, {0.0f, MarkerIconHeight}, color);
        icon.SetRaycastTarget(false);
    }
    return root;
}

void RegisterMarkerFighter(engine::ResourceCatalogue& catalogue) {
    // The key is taken from the enumerator, so renaming it there changes the registration too.
    catalogue.RegisterPrefab(std::string(Enumerators::NameOf(Enumerators::NamePrefabAddressable::MarkerFighter)),
                             &BuildMarkerFighter);
}

} // namespace Content
