#pragma once
// The square's workbenches: the objects of one workbench and its bench component.
//
// A workbench "Workbench<Sword|Shield>" stands at its position facing -Z (towards the
// square's middle): the object carries the zone's trigger volume (in front of the anvil),
// the zone image and the workplace (where the player stands, in the zone), the anvil model
// with the centre where goods rest while worked, and two storage points beside it: the
// material input (left, ToTake Material, stock 0) and the product output (right, ToGive
// product, stock 0). Both storage points take their capacities from the bench row when the
// bench initialises them. The bench forges its product type over WorkbenchProductionTime,
// its anvil's press driven by the bench animator.

#include <string>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace General {
class InteractiveObject;
class StorekeeperView;
} // namespace General

namespace Content {

// Where and what: the level decides.
struct WorkbenchPlacement {
    Enumerators::InteractiveObjectName name = Enumerators::InteractiveObjectName::Unknown;
    Enumerators::ReceptacleObjectType productType = Enumerators::ReceptacleObjectType::Unknown;
    glm::vec3 position{0.0f};
    std::string materialId; // storage ids (lower-case GUIDs, fixed: saves match rows by them)
    std::string productId;
};

// The parts of one workbench, made before its bench component.
struct WorkbenchSite {
    WorkbenchPlacement placement;
    engine::GameObject* root = nullptr; // the spot's object, trigger volume on it
    engine::Transform* workplace = nullptr;
    engine::Image* zoneImage = nullptr;
    engine::GameObject* model = nullptr;          // the anvil
    engine::Transform* workbenchCenter = nullptr; // where goods rest while worked
    General::StorekeeperView* materialInput = nullptr;
    General::StorekeeperView* productOutput = nullptr;
};

// Local layout of a workbench (metres, from its position).
inline constexpr glm::vec3 WorkbenchZoneOffset{0.0f, 0.0f, -1.8f};
inline constexpr glm::vec3 WorkbenchZoneSize{1.6f, 2.0f, 1.2f};
inline constexpr glm::vec3 WorkbenchInputOffset{-2.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 WorkbenchOutputOffset{2.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 WorkbenchAnvilSize{1.2f, 1.0f, 1.2f};

// Forging: the countdown of one item (seconds; mini game taps shorten it) and the basis of
// the flights of material and product, each a quarter of it.
inline constexpr float WorkbenchProductionTime = 3.0f;
inline constexpr float WorkbenchFlightBasis = 2.0f;

// Builds the workbench's objects under `parent` and its bench component; returns the spot.
General::InteractiveObject& BuildWorkbench(engine::World& world, engine::Transform& parent,
                                           const WorkbenchPlacement& placement);

// The bench component and what it drives (timer, animator, ...) on the site's objects.
General::InteractiveObject& AddWorkbenchComponents(engine::World& world, const WorkbenchSite& site);

} // namespace Content
