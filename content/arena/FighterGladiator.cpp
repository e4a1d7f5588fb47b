#include "content/arena/FighterGladiator.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "arena/fighters/NPCFighterPresenterView.h"
#include "common/Enumerators.h"
#include "content/AnimatorDefinitions.h"
#include "content/square/SiteParts.h"
#include "core/anim/AnimatorCustom.h"
#include "core/appearance/AvatarSelection.h"
#include "core/appearance/ModelSelection.h"
#include "core/audio/SimpleSoundView.h"
#include "core/audio/SoundCustom.h"
#include "core/ui/ImageAlpha.h"
#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

namespace {

using Enumerators::SoundName;

// Each id names a body, sets its width and is passed to both its avatar and its animator.
constexpr int kAvatarIds[] = {0, 1, 2};
// A count, not the highest id. Each body gets 7 swords, 7 shields and 6 helmets, so the three
// bodies hold 60 variants in all.
constexpr int kWeaponModels = 7; // sword and shield models 0 to 6
constexpr int kHelmetModels = 6; // helmet models 0 to 5
constexpr SoundName kOpponentSounds[] = {SoundName::Def, SoundName::Stun, SoundName::SuccessfulAttackPlayer};

// What the variants of one kind have in common; only their size differs, and it is derived from
// the id.
struct Part {
    engine::PrimitiveType shape;
    glm::vec3 scale;
    engine::Color color;
};

constexpr Part kSword{engine::PrimitiveType::Cube, {0.08f, 0.8f, 0.02f}, engine::Color(0.7f, 0.7f, 0.75f)};
constexpr Part kShield{engine::PrimitiveType::Cylinder, {0.6f, 0.03f, 0.6f}, engine::Color(0.55f, 0.35f, 0.2f)};
constexpr Part kHelmet{engine::PrimitiveType::Sphere, {0.45f, 0.35f, 0.45f}, engine::Color(0.6f, 0.55f, 0.3f)};

// `count` hidden variants (ids 0 .. count - 1) under a holder at `position`, each a little
// larger than the one before; the selection shows one of them.
General::ModelSelection& Variants(engine::World& world, const std::string& name, engine::Transform& parent,
                                  glm::vec3 position, const Part& part, int count) {
    // Variants hang under a holder so that one position serves them all. The names repeat in each
    // body ("Sword0" exists three times), so a name alone does not identify a variant.
    engine::GameObject& holder = world.CreateGameObject(name, &parent);
    holder.transform().SetLocalPosition(position);
    std::vector<General::Model> models;
    for (int id = 0; id < count; ++id) {
        engine::GameObject& variant = world.CreateGameObject(name + std::to_string(id), &holder.transform());
        // Grows by 4% of the base size per id: sword 0 is 0.8 long, and sword 6 is 0.8 * 1.24 =
        // 0.992.
        variant.transform().SetLocalScale(part.scale * (1.0f + 0.04f * static_cast<float>(id)));
        // Each variant has its own material, unlike the pooled products, whose copies share
        // theirs.
        variant.AddComponent<engine::Renderer>(part.shape, std::make_shared<engine::Material>(name, part.color));
        variant.SetActive(false);
        models.emplace_back(id, engine::Ref<engine::GameObject>(&variant));
    }
    // On the holder, which stays active itself while its variants are hidden.
    return holder.AddComponent<General::ModelSelection>(std::move(models));
}

// One body of the opponent (hidden until chosen) with its fighter animator.
General::AvatarSelection::Avatar Body(engine::World& world, engine::Transform& parent, int id,
                                      std::vector<engine::Ref<General::FighterAnimator>>& animators) {
    // Besides returning its avatar, this adds one animator to the caller's list, so the animators
    // end up in the same order as the bodies.
    engine::GameObject& body = world.CreateGameObject("Body" + std::to_string(id), &parent);
    auto& animator = body.AddComponent<engine::Animator>(FighterAnimatorDefinition());
    animators.emplace_back(&body.AddComponent<General::FighterAnimator>(engine::Ref<engine::Animator>(&animator),
                                                                        Enumerators::AnimatorUserType::Unknown, id));
    engine::GameObject& torso = world.CreateGameObject("Torso", &body.transform());
    torso.transform().SetLocalPosition({0.0f, 0.9f, 0.0f});
    // Only the width depends on the id: 0.7, 0.75 and 0.8 for ids 0, 1 and 2. The scale sits on
    // the torso, so it does not stretch the weapons, which are children of the body.
    torso.transform().SetLocalScale(glm::vec3(0.7f + 0.05f * static_cast<float>(id), 0.9f, 0.7f));
    const engine::Color skin(0.75f, 0.55f, 0.4f);
    auto& mesh = torso.AddComponent<engine::Renderer>(engine::PrimitiveType::Capsule,
                                                      std::make_shared<engine::Material>("Skin", skin));
    auto& swords = Variants(world, "Sword", body.transform(), {0.45f, 1.0f, 0.2f}, kSword, kWeaponModels);
    auto& shields = Variants(world, "Shield", body.transform(), {-0.45f, 1.0f, 0.2f}, kShield, kWeaponModels);
    auto& helmets = Variants(world, "Helmet", body.transform(), {0.0f, 1.85f, 0.0f}, kHelmet, kHelmetModels);
    // Each body has its own stun point, while the message and damage points belong to the root and
    // serve all bodies.
    engine::GameObject& stun = world.CreateGameObject("StunPoint", &body.transform());
    stun.transform().SetLocalPosition({0.0f, 2.2f, 0.0f});
    // Hides the whole body, including the children added above.
    body.SetActive(false);
    // Swords, shields and helmets have the same type, so their order here is not checked by the
    // compiler.
    return General::AvatarSelection::Avatar(id, &body, &mesh, skin, &swords, &shields, &helmets, &stun.transform());
}

} // namespace

engine::GameObject& BuildFighterGladiator(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root =
        world.CreateGameObject(std::string(General::NPCFighterPresenterView::Prefab.Location()), parent);

    std::vector<engine::Ref<General::FighterAnimator>> animators;
    std::vector<General::AvatarSelection::Avatar> avatars;
    for (int id : kAvatarIds) avatars.push_back(Body(world, root.transform(), id, animators));
    auto& avatarSelection = root.AddComponent<General::AvatarSelection>(std::move(avatars));
    root.AddComponent<General::FighterAnimatorModule>(std::move(animators));

    engine::GameObject& sounds = world.CreateGameObject("Sounds", &root.transform());
    std::vector<engine::Ref<General::SoundCustom>> soundCustoms;
    for (SoundName name : kOpponentSounds) {
        const std::string clip(Enumerators::NameOf(name));
        engine::GameObject& holder = world.CreateGameObject(clip, &sounds.transform());
        auto& source = holder.AddComponent<engine::AudioSource>(clip, 1.0f);
        soundCustoms.emplace_back(
            &holder.AddComponent<General::SoundCustom>(Enumerators::SoundType::Unknown, name,
                                                       engine::Ref<engine::AudioSource>(&source)));
    }
    root.AddComponent<General::NpcSoundView>(std::move(soundCustoms));

    // The plate over the head: a world canvas 2.4 m wide, turned back to face the player's
    // camera (the opponent faces the player), the name above the health bar.
    engine::GameObject& plate = Site::WorldCanvas(world, "Plate", root.transform(), {0.0f, 2.45f, 0.0f},
                                                  {3.2f * Site::WorldCanvasUnits, 0.7f * Site::WorldCanvasUnits});
    plate.transform().SetLocalRotation(engine::math::Euler({0.0f, 180.0f, 0.0f}));
    engine::GameObject& name = engine::CreateUIObject(world, "Name", &plate.transform());
    engine::RectTransform::Of(name).SetSize({320.0f, 36.0f});
    engine::RectTransform::Of(name).SetAnchoredPosition({0.0f, 18.0f});
    auto& nameLabel = name.AddComponent<engine::Text>();
    nameLabel.SetFontSize(28);
    nameLabel.SetRaycastTarget(false);
    engine::GameObject& bar = engine::CreateUIObject(world, "HPBar", &plate.transform());
    engine::RectTransform::Of(bar).SetSize({200.0f, 16.0f});
    engine::RectTransform::Of(bar).SetAnchoredPosition({0.0f, -14.0f});
    auto& hpBar = bar.AddComponent<engine::Image>();
    hpBar.SetType(engine::ImageType::Filled);
    hpBar.SetFillMethod(engine::FillMethod::Horizontal);
    hpBar.SetColor(engine::Color(0.8f, 0.1f, 0.1f));
    hpBar.SetRaycastTarget(false);
    auto& imageAlpha =
        plate.AddComponent<General::ImageAlpha>(std::vector<engine::Ref<engine::Image>>{&hpBar},
                                                std::vector<engine::Ref<engine::Text>>{&nameLabel}, 0.3f);

    engine::GameObject& message = world.CreateGameObject("MessagePoint", &root.transform());
    message.transform().SetLocalPosition({0.0f, 2.3f, 0.3f});
    // Turned back like the plate, so the numbers read from the player's side.
    message.transform().SetLocalRotation(engine::math::Euler({0.0f, 180.0f, 0.0f}));
    engine::GameObject& damage = world.CreateGameObject("DamagePoint", &root.transform());
    damage.transform().SetLocalPosition({0.0f, 1.2f, 0.3f});

    General::NPCFighterPresenterView::Fields fields;
    fields.name = &nameLabel;
    fields.hpBar = &hpBar;
    fields.posMessage = &message.transform();
    fields.posDamage = &damage.transform();
    fields.avatarSelection = &avatarSelection;
    fields.imageAlpha = &imageAlpha;
    root.AddComponent<General::NPCFighterPresenterView>(std::move(fields));
    return root;
}

// The root object is named after the same location, so the key and the object's name agree.
void RegisterFighterGladiator(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(General::NPCFighterPresenterView::Prefab.Location()), &BuildFighterGladiator);
}

} // namespace Content
