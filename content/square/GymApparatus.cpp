#include "content/square/GymApparatus.h"

#include <string>

#include "content/square/SiteParts.h"
#include "core/ui/Timer.h"
#include "square/gym/TrainingApparatus.h"
#include "square/spots/InteractiveObject.h"

namespace Content {

General::InteractiveObject& BuildGymApparatus(engine::World& world, engine::Transform& parent,
                                              Enumerators::InteractiveObjectName name, glm::vec3 position) {
    ApparatusSite site;
    site.name = name;
    engine::GameObject& root = Site::Place(world, std::string(Enumerators::NameOf(name)), parent, position);
    site.root = &root;
    Site::TriggerBox(root, ApparatusZoneSize, ApparatusZoneOffset);
    site.zoneImage = &Site::ZoneImage(world, root, ApparatusZoneOffset);
    site.workplace = &Site::Place(world, "Workplace", root.transform(), ApparatusZoneOffset).transform();
    site.model = &Site::Shape(world, "Device", root.transform(), engine::PrimitiveType::Cylinder,
                              {0.0f, ApparatusSize.y * 0.5f, 0.0f}, ApparatusSize, engine::Color(0.5f, 0.35f, 0.2f));
    return AddApparatusComponents(world, site);
}

General::InteractiveObject& AddApparatusComponents(engine::World& world, const ApparatusSite& site) {
    // The training countdown.
    General::Timer& timer = Site::CountdownTimer(world, *site.root, 3.0f);
    engine::GameObject& icon = Site::Shape(world, "Icon", site.root->transform(), engine::PrimitiveType::Sphere,
                                           {0.0f, 2.0f, 0.0f}, glm::vec3(0.3f), engine::Color(0.2f, 0.8f, 0.3f));
    General::TrainingApparatus::Fields fields;
    fields.timer = engine::Ref<General::Timer>(&timer);
    fields.icon = engine::Ref<engine::GameObject>(&icon);
    return site.root->AddComponent<General::TrainingApparatus>(
        General::InteractiveObject::Fields{site.name, engine::Ref<engine::Transform>(site.workplace),
                                           engine::Ref<engine::Image>(site.zoneImage)},
        fields);
}

} // namespace Content
