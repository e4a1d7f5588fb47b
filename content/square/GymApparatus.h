#pragma once
// The gym's training apparatus: the objects of one apparatus and its component.
//
// An apparatus "TrainingApparatus<Barbell|Makiwara|PunchingBag>" stands at its position
// facing -Z: the object carries the zone's trigger volume (in front of the device), the zone
// image and the workplace (in the zone), and the device model. The apparatus component gets
// its training countdown, its marker, the loose part the player takes up (hidden while the
// player is there), the device's animator and the particles of the training.

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace General {
class InteractiveObject;
}

namespace Content {

struct ApparatusSite {
    Enumerators::InteractiveObjectName name = Enumerators::InteractiveObjectName::Unknown;
    engine::GameObject* root = nullptr; // the spot's object, trigger volume on it
    engine::Transform* workplace = nullptr;
    engine::Image* zoneImage = nullptr;
    engine::GameObject* model = nullptr; // the device
};

inline constexpr glm::vec3 ApparatusZoneOffset{0.0f, 0.0f, -1.5f};
inline constexpr glm::vec3 ApparatusZoneSize{1.4f, 2.0f, 1.2f};
inline constexpr glm::vec3 ApparatusSize{1.0f, 1.2f, 1.0f};
// Seconds of one training after an upgrade is bought.
inline constexpr float ApparatusTrainingTime = 3.0f;

// Builds the apparatus's objects under `parent` at `position` and its component; returns the spot.
General::InteractiveObject& BuildGymApparatus(engine::World& world, engine::Transform& parent,
                                              Enumerators::InteractiveObjectName name, glm::vec3 position);

// The apparatus component and what it drives (timer, animator, icon, ...) on the site's objects.
General::InteractiveObject& AddApparatusComponents(engine::World& world, const ApparatusSite& site);

} // namespace Content
