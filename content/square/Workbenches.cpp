/*
 * Builds a workbench in two stages: the first places the objects and records them in a
 * WorkbenchSite, the second puts the behaviour on them and links it up. The site is just the
 * hand-over between the two; the finished components refer to the scene objects themselves. The
 * caller gets the bench back as an InteractiveObject.
 */
#include "content/square/Workbenches.h"

#include <string>

#include "content/AnimatorDefinitions.h"
#include "content/square/SiteParts.h"
#include "core/ui/Timer.h"
#include "engine/anim/Animator.h"
#include "square/production/Bench.h"
#include "square/production/BenchAnimatorCustom.h"
#include "square/spots/InteractiveObject.h"
#include "square/storage/StorekeeperView.h"

namespace Content {

// The placement supplies what differs between benches: name, position, product type and the two
// storage ids. Saves match storage rows by id, so two benches must not share one.
General::InteractiveObject& BuildWorkbench(engine::World& world, engine::Transform& parent,
                                           const WorkbenchPlacement& placement) {
    WorkbenchSite site;
    site.placement = placement;
    engine::GameObject& root =
        Site::Place(world, std::string(Enumerators::NameOf(placement.name)), parent, placement.position);
    site.root = &root;
    // Trigger box, zone image and workplace use the same offset, which keeps the drawn zone, the
    // reacting zone and the standing place together.
    Site::TriggerBox(root, WorkbenchZoneSize, WorkbenchZoneOffset);
    site.zoneImage = &Site::ZoneImage(world, root, WorkbenchZoneOffset, WorkbenchZoneSize.x);
    site.workplace = &Site::Place(world, "Workplace", root.transform(), WorkbenchZoneOffset).transform();
    // Raising the cube by half its height stands it on the root's ground level. An anvil 1.0 high
    // would have its centre at 0.5 and the point below at 1.1, just clear of the top.
    site.model =
        &Site::Shape(world, "Anvil", root.transform(), engine::PrimitiveType::Cube,
                     {0.0f, WorkbenchAnvilSize.y * 0.5f, 0.0f}, WorkbenchAnvilSize, engine::Color(0.3f, 0.3f, 0.35f));
    site.workbenchCenter =
        &Site::Place(world, "WorkbenchCenter", root.transform(), {0.0f, WorkbenchAnvilSize.y + 0.1f, 0.0f}).transform();
    // Capacities here are the storage points' own; the bench row's override them when above 0.
    site.materialInput = &Site::Storage(world, root.transform(),
                                        {"MaterialInput", placement.materialId, Enumerators::StorekeeperType::ToTake,
                                         Enumerators::ReceptacleObjectType::Material, 10, 0, 12, WorkbenchInputOffset});
    site.productOutput = &Site::Storage(world, root.transform(),
                                        {"ProductOutput", placement.productId, Enumerators::StorekeeperType::ToGive,
                                         placement.productType, 6, 0, 9, WorkbenchOutputOffset});
    return AddWorkbenchComponents(world, site);
}

// Needs a completely filled site, since root and model are used without a null check. Timer,
// animator and press come before the bench because its fields refer to them.
General::InteractiveObject& AddWorkbenchComponents(engine::World& world, const WorkbenchSite& site) {
    // The production countdown (its length is the production time).
    General::Timer& timer = Site::CountdownTimer(world, *site.root, WorkbenchProductionTime);
    // The anvil's press goes down while an item is forged and up when it flies off.
    auto& animator = site.model->AddComponent<engine::Animator>(BenchAnimatorDefinition());
    auto& press = site.model->AddComponent<General::BenchAnimatorCustom>(engine::Ref<engine::Animator>(&animator),
                                                                         Enumerators::AnimatorUserType::Unknown);
    General::Bench::Fields fields;
    fields.productType = site.placement.productType;
    fields.workbenchCenter = engine::Ref<engine::Transform>(site.workbenchCenter);
    fields.timer = engine::Ref<General::Timer>(&timer);
    fields.storekeeperMaterial = engine::Ref<General::StorekeeperView>(site.materialInput);
    fields.storekeeperProduct = engine::Ref<General::StorekeeperView>(site.productOutput);
    fields.benchAnimator = engine::Ref<General::BenchAnimatorCustom>(&press);
    // This is the flight basis, not the forging time; that one is the length of the timer above.
    fields.productionTimeItem = WorkbenchFlightBasis;
    return site.root->AddComponent<General::Bench>(
        General::InteractiveObject::Fields{site.placement.name, engine::Ref<engine::Transform>(site.workplace),
                                           engine::Ref<engine::Image>(site.zoneImage)},
        fields);
}

} // namespace Content
