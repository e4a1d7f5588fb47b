/*
 * Builds the player's arena fighter from primitive shapes and wires the parts to its view. The
 * body object carries the animator, and the torso, both hands and the damage point hang from it,
 * so they move with it. The camera point and the health plate hang from the root instead and stay
 * clear of the body's own movement. References to the parts are gathered in one set of fields for
 * the view, and the animator and sound modules are attached last.
 */
#include "content/arena/PlayerFighterGladiator.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "arena/fighters/PlayerFighterGladiatorPresenter.h"
#include "common/Enumerators.h"
#include "content/AnimatorDefinitions.h"
#include "content/PlayerParts.h"
#include "content/square/SiteParts.h"
#include "core/anim/AnimationAction.h"
#include "core/appearance/ModelSelection.h"
#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Content {

namespace {

using Enumerators::SoundName;

// Model ids of the equipment catalogue: 0 is the starting gear, 1 to 6 the forged ones.
constexpr int kModelIds[] = {0, 1, 2, 3, 4, 5, 6};
constexpr SoundName kSounds[] = {SoundName::Audience, SoundName::Def, SoundName::Dodge, SoundName::SuccessfulAttackNPC};

// One hidden model per id under `parent`, shown by the selection.
General::ModelSelection& Models(engine::World& world, const std::string& name, engine::Transform& parent,
                                engine::PrimitiveType shape, glm::vec3 scale, engine::Color color) {
    // The selection sits on this holder and not on a model, so it stays active while all the
    // models under it are hidden.
    engine::GameObject& holder = world.CreateGameObject(name, &parent);
    std::vector<General::Model> models;
    for (int id : kModelIds) {
        // Each id adds 5% of the base scale, so the models differ in size though they share shape
        // and colour: id 0 keeps the base, id 6 gets 1.3 times it, and a sword 0.8 long becomes
        // 1.04.
        engine::GameObject& model =
            PlayerParts::Shape(world, name + std::to_string(id), holder.transform(), shape, glm::vec3(0.0f),
                               scale * (1.0f + 0.05f * static_cast<float>(id)), color);
        // Hidden from the start, so that seven overlapping models never show together before an id
        // is selected.
        model.SetActive(false);
        models.emplace_back(id, engine::Ref<engine::GameObject>(&model));
    }
    return holder.AddComponent<General::ModelSelection>(std::move(models));
}

} // namespace

engine::GameObject& BuildPlayerFighterGladiator(engine::World& world, engine::Transform* parent) {
    engine::GameObject& root = world.CreateGameObject("PlayerFighterGladiator", parent);
    engine::GameObject& model = world.CreateGameObject("Body", &root.transform());
    auto& animator = model.AddComponent<engine::Animator>(PlayerFighterAnimatorDefinition());
    model.AddComponent<General::AnimationAction>();
    engine::GameObject& torso =
        PlayerParts::Shape(world, "Torso", model.transform(), engine::PrimitiveType::Capsule, {0.0f, 0.9f, 0.0f},
                           {0.7f, 0.9f, 0.7f}, engine::Color(0.8f, 0.6f, 0.45f));

    engine::GameObject& camPos = world.CreateGameObject("CameraPoint", &root.transform());
    // The duel's camera: high enough behind the fighter and looking down enough that the
    // fighter and the opponent 6 m ahead both show whole, one above the other.
    camPos.transform().SetLocalPosition({0.0f, 4.5f, -5.5f});
    // The line of sight meets the ground 4.5 / tan(25) = 9.65 m ahead of the camera, which is
    // about 4.15 m in front of the fighter and so between the two opponents. Height, distance and
    // angle have to be changed together to keep that.
    camPos.transform().SetLocalRotation(engine::math::Euler({25.0f, 0.0f, 0.0f}));
    // A child of the body, so the point follows the animated fighter.
    engine::GameObject& posDamag = world.CreateGameObject("DamagePoint", &model.transform());
    posDamag.transform().SetLocalPosition({0.0f, 1.2f, 0.3f});

    // The hand holds the offset and the models sit at its origin, so moving this one object moves
    // all the swords. The shield arm mirrors it at x -0.45.
    engine::GameObject& swordHand = world.CreateGameObject("RightHand", &model.transform());
    swordHand.transform().SetLocalPosition({0.45f, 1.0f, 0.2f});
    auto& swords = Models(world, "Sword", swordHand.transform(), engine::PrimitiveType::Cube, {0.08f, 0.8f, 0.02f},
                          engine::Color(0.75f, 0.75f, 0.8f));
    engine::GameObject& shieldArm = world.CreateGameObject("LeftArm", &model.transform());
    shieldArm.transform().SetLocalPosition({-0.45f, 1.0f, 0.2f});
    auto& shields = Models(world, "Shield", shieldArm.transform(), engine::PrimitiveType::Cylinder, {0.6f, 0.03f, 0.6f},
                           engine::Color(0.6f, 0.4f, 0.25f));

    // The fighter's own health bar just over its head: full all the time (the duel's health
    // is on the arena page). Low and thin, so that from the duel's camera it shows between
    // the fighter's head and the opponent's feet.
    engine::GameObject& plate = Site::WorldCanvas(world, "Plate", root.transform(), {0.0f, 2.2f, 0.0f},
                                                  {0.8f * Site::WorldCanvasUnits, 0.08f * Site::WorldCanvasUnits});
    engine::GameObject& bar = engine::CreateUIObject(world, "HPBar", &plate.transform());
    // This size is in canvas units, while the plate's is in metres times WorldCanvasUnits. The bar
    // fills the plate exactly when a metre has 100 units, so a change to that constant needs a
    // change here.
    engine::RectTransform::Of(bar).SetSize({80.0f, 8.0f});
    auto& hpBar = bar.AddComponent<engine::Image>();
    hpBar.SetType(engine::ImageType::Filled);
    hpBar.SetFillMethod(engine::FillMethod::Horizontal);
    hpBar.SetColor(engine::Color(0.1f, 0.8f, 0.2f));
    hpBar.SetRaycastTarget(false);

    auto sounds = PlayerParts::Sounds(world, root, kSounds, 1.0f);

    General::PlayerFighterGladiatorPresenterView::Fields fields;
    fields.camPos = engine::Ref<engine::Transform>(&camPos.transform());
    // The view gets the whole arm, which holds every shield, as well as the selection that picks
    // among them.
    fields.handWithShield = engine::Ref<engine::GameObject>(&shieldArm);
    fields.posDamag = engine::Ref<engine::Transform>(&posDamag.transform());
    fields.swordModel = engine::Ref<General::ModelSelection>(&swords);
    fields.shieldModel = engine::Ref<General::ModelSelection>(&shields);
    fields.hpBar = engine::Ref<engine::Image>(&hpBar);
    // The torso's renderer alone stands for the body. The weapons reach the view through their
    // selections.
    fields.mesh = engine::Ref<engine::Renderer>(torso.GetComponent<engine::Renderer>());
    root.AddComponent<General::PlayerFighterGladiatorPresenterView>(std::move(fields));
    // The animator lives on the body, but its module is attached through the root. The sounds are
    // moved in, so they must not be used after this call.
    PlayerParts::AnimatorAndSoundModules(root, animator, std::move(sounds));
    return root;
}

void RegisterPlayerFighterGladiator(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(
                                 Enumerators::NameOf(Enumerators::NamePrefabAddressable::PlayerFighterGladiator)),
                             &BuildPlayerFighterGladiator);
}

} // namespace Content
