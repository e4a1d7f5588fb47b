/*
 * Builds one gym apparatus in two stages. The first places the objects: the root with its trigger
 * zone, the zone image, the workplace and the device. The second adds the timer, icon, loose part,
 * animator and particles, and binds them all in the apparatus component. The site structure is the
 * link between the stages, so the second can work on any site whose pointers are filled in.
 */
#include "content/square/GymApparatus.h"

#include <string>
#include <vector>

#include "content/AnimatorDefinitions.h"
#include "content/square/SiteParts.h"
#include "core/ui/Timer.h"
#include "engine/anim/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "square/gym/TrainingApparatus.h"
#include "square/production/BenchAnimatorCustom.h"
#include "square/spots/InteractiveObject.h"

namespace Content {

General::InteractiveObject& BuildGymApparatus(engine::World& world, engine::Transform& parent,
                                              Enumerators::InteractiveObjectName name, glm::vec3 position) {
    ApparatusSite site;
    site.name = name;
    engine::GameObject& root = Site::Place(world, std::string(Enumerators::NameOf(name)), parent, position);
    site.root = &root;
    // The trigger, the zone image and the workplace share one offset, so the place the player sees
    // is the place that reacts. In z the zone runs from -2.1 to -0.9, clear of the device, which
    // ends at -0.5.
    Site::TriggerBox(root, ApparatusZoneSize, ApparatusZoneOffset);
    site.zoneImage = &Site::ZoneImage(world, root, ApparatusZoneOffset, ApparatusZoneSize.x);
    site.workplace = &Site::Place(world, "Workplace", root.transform(), ApparatusZoneOffset).transform();
    // Raised by half its height value, 1.2 * 0.5 = 0.6, so the device keeps its footing if
    // ApparatusSize changes.
    site.model = &Site::Shape(world, "Device", root.transform(), engine::PrimitiveType::Cylinder,
                              {0.0f, ApparatusSize.y * 0.5f, 0.0f}, ApparatusSize, engine::Color(0.5f, 0.35f, 0.2f));
    return AddApparatusComponents(world, site);
}

namespace {

// The loose part of an apparatus that the player takes up while training there (the bar of
// the barbell, the shield hung on the makiwara); the punching bag has none.
void LoosePart(engine::World& world, const ApparatusSite& site, std::vector<engine::Ref<engine::GameObject>>& parts) {
    // The offsets derive from ApparatusSize: the bar lies at 1.2 + 0.1 = 1.3, just above the
    // device, and the shield hangs at 1.2 * 0.7 = 0.84, just before its front. Any other name
    // leaves the list empty.
    switch (site.name) {
    case Enumerators::InteractiveObjectName::TrainingApparatusBarbell:
        parts.emplace_back(&Site::Shape(world, "Bar", site.root->transform(), engine::PrimitiveType::Cylinder,
                                        {0.0f, ApparatusSize.y + 0.1f, 0.0f}, {0.1f, 0.8f, 0.1f},
                                        engine::Color(0.25f, 0.25f, 0.28f)));
        break;
    case Enumerators::InteractiveObjectName::TrainingApparatusMakiwara:
        parts.emplace_back(&Site::Shape(world, "HungShield", site.root->transform(), engine::PrimitiveType::Cylinder,
                                        {0.0f, ApparatusSize.y * 0.7f, -0.55f}, {0.6f, 0.03f, 0.6f},
                                        engine::Color(0.6f, 0.4f, 0.25f)));
        break;
    default:
        break;
    }
}

} // namespace

// Requires root and model to be set, as both are dereferenced without a check. The site's objects
// must already exist; the parts made here are added to them.
General::InteractiveObject& AddApparatusComponents(engine::World& world, const ApparatusSite& site) {
    // The training countdown.
    General::Timer& timer = Site::CountdownTimer(world, *site.root, ApparatusTrainingTime);
    engine::GameObject& icon = Site::Shape(world, "Icon", site.root->transform(), engine::PrimitiveType::Sphere,
                                           {0.0f, 2.0f, 0.0f}, glm::vec3(0.3f), engine::Color(0.2f, 0.8f, 0.3f));
    General::TrainingApparatus::Fields fields;
    fields.timer = engine::Ref<General::Timer>(&timer);
    fields.icon = engine::Ref<engine::GameObject>(&icon);
    // Loose parts hang from the root and not from the device, so they do not swing with it and can
    // be hidden while it stays in view.
    LoosePart(world, site, fields.disabledDevices);
    // The device swings under the blows (or the lifts) while the player trains.
    auto& animator = site.model->AddComponent<engine::Animator>(BenchAnimatorDefinition());
    // The animator has to be added first, because this component is constructed with a reference
    // to it.
    fields.animatorCustom = engine::Ref<General::BenchAnimatorCustom>(
        &site.model->AddComponent<General::BenchAnimatorCustom>(engine::Ref<engine::Animator>(&animator),
                                                                Enumerators::AnimatorUserType::Unknown));
    engine::GameObject& sweat = Site::Place(world, "WorkParticles", site.root->transform(), {0.0f, 1.6f, -0.8f});
    auto& drops = sweat.AddComponent<engine::ParticleSystem>(1.0f, true);
    drops.SetColor(engine::Color(0.6f, 0.85f, 1.0f));
    fields.particleWork = engine::Ref<engine::ParticleSystem>(&drops);
    // The spot's general fields and the apparatus's own go in separately. The caller gets the new
    // component back as its InteractiveObject base.
    return site.root->AddComponent<General::TrainingApparatus>(
        General::InteractiveObject::Fields{site.name, engine::Ref<engine::Transform>(site.workplace),
                                           engine::Ref<engine::Image>(site.zoneImage)},
        fields);
}

} // namespace Content
