/*
 * Builds the player's gladiator for the square and registers the builder under its prefab name.
 * Physics acts on the root, and the model, basket and backpack follow it as children. The tool
 * props, the slots and the sounds are made first, because the view and the modules added to the
 * root at the end take references to them. The order of those last additions is part of the
 * contract described in the header.
 */
#include "content/square/PlayerGladiator.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "content/AnimatorDefinitions.h"
#include "content/PlayerParts.h"
#include "core/anim/AnimationAction.h"
#include "core/audio/SimpleSoundView.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "square/player/PlayerMoveView.h"
#include "square/player/PlayerStorekeeperView.h"
#include "square/player/ReceptacleUniversal.h"

namespace Content {

namespace {

using Enumerators::SoundName;

// The gladiator's sounds: the animation's forging strikes and the sounds the square plays on
// it (carrying, coins, stepping into a work place, a finished training).
constexpr SoundName kSounds[] = {SoundName::Forging, SoundName::TransferItemsBetweenWarehouses, SoundName::Coin,
                                 SoundName::CraftingZone, SoundName::AddingCharacteristics};

} // namespace

engine::GameObject& BuildPlayerGladiator(engine::World& world, engine::Transform* parent) {
    engine::GameObject& root = world.CreateGameObject("PlayerGladiator", parent);
    auto& body = root.AddComponent<engine::Rigidbody>();
    // The top speed given in the header leaves the mass out, which works because the mass is 1; a
    // heavier body would need more force for the same pace.
    body.SetMass(1.0f);
    body.SetDrag(PlayerGladiatorDrag);
    // With the height and all rotation frozen, force can only slide the gladiator over the ground;
    // turning has to come from code.
    body.SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
    // The centre is at half the height of 1.8 m, so the capsule reaches from the ground at 0 up to
    // 1.8 m.
    root.AddComponent<engine::CapsuleCollider>(0.4f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));

    // The model.
    engine::GameObject& model = world.CreateGameObject("Body", &root.transform());
    auto& animator = model.AddComponent<engine::Animator>(PlayerGladiatorAnimatorDefinition());
    model.AddComponent<General::AnimationAction>();
    PlayerParts::Shape(world, "Torso", model.transform(), engine::PrimitiveType::Capsule, {0.0f, 0.9f, 0.0f},
                       {0.7f, 0.9f, 0.7f}, engine::Color(0.8f, 0.6f, 0.45f));
    // The hand is a child of the model and the tools are children of the hand, so whatever moves
    // the model or the hand carries the tools along.
    engine::GameObject& hand = world.CreateGameObject("RightHand", &model.transform());
    hand.transform().SetLocalPosition({0.45f, 1.0f, 0.2f});
    engine::GameObject& hummer =
        PlayerParts::Shape(world, "Hummer", hand.transform(), engine::PrimitiveType::Cube, {0.0f, 0.2f, 0.0f},
                           {0.12f, 0.5f, 0.12f}, engine::Color(0.35f, 0.35f, 0.4f));
    // The offset of -0.45 cancels the hand's own 0.45, so the bar is centred in front of the body
    // rather than on the hand.
    engine::GameObject& barbell =
        PlayerParts::Shape(world, "Barbell", hand.transform(), engine::PrimitiveType::Cylinder, {-0.45f, 0.3f, 0.0f},
                           {0.08f, 0.7f, 0.08f}, engine::Color(0.2f, 0.2f, 0.2f));
    engine::GameObject& shield =
        PlayerParts::Shape(world, "Shield", hand.transform(), engine::PrimitiveType::Cylinder, {0.0f, 0.0f, 0.2f},
                           {0.6f, 0.03f, 0.6f}, engine::Color(0.6f, 0.4f, 0.25f));

    // The basket on the back and the places of the carried goods above it.
    engine::GameObject& basket =
        PlayerParts::Shape(world, "Basket", root.transform(), engine::PrimitiveType::Cube, {0.0f, 1.0f, -0.45f},
                           {0.5f, 0.4f, 0.3f}, engine::Color(0.55f, 0.4f, 0.2f));
    // The goods' parent holds nothing else: the basket shows while it has any child.
    engine::GameObject& backpack = world.CreateGameObject("Backpack", &root.transform());
    backpack.transform().SetLocalPosition({0.0f, 1.25f, -0.45f});
    engine::GameObject& places = world.CreateGameObject("BackpackSlots", &root.transform());
    // Same offset as the backpack, so a slot's position is the same whether it is measured from
    // this parent or from the backpack. Move both together.
    places.transform().SetLocalPosition({0.0f, 1.25f, -0.45f});
    std::vector<engine::Ref<engine::Transform>> slots;
    for (int i = 0; i < BackpackSlots; ++i) {
        engine::GameObject& slot = world.CreateGameObject("Slot" + std::to_string(i), &places.transform());
        // Slots rise by 0.12 m each: slot 0 is 1.25 m above the root and slot 9 is at 2.33 m.
        slot.transform().SetLocalPosition({0.0f, 0.12f * static_cast<float>(i), 0.0f});
        slots.emplace_back(&slot.transform());
    }

    auto sounds = PlayerParts::Sounds(world, root, kSounds, 0.5f);

    // The view and the modules, in this order, on the root.
    root.AddComponent<General::PlayerGladiatorPresenterView>(engine::Ref<engine::GameObject>(&hummer),
                                                             engine::Ref<engine::GameObject>(&barbell),
                                                             engine::Ref<engine::GameObject>(&shield));
    root.AddComponent<General::PlayerMoveView>(engine::Ref<engine::Rigidbody>(&body));
    // The receptacle's size and the number of slots come from the same constant, so they cannot
    // drift apart. The sound reference is left empty because the sound module does not exist yet;
    // it is added by the call below.
    root.AddComponent<General::PlayerStorekeeperView>(
        std::make_shared<General::ReceptacleUniversal>(BackpackSlots,
                                                       engine::Ref<engine::Transform>(&backpack.transform()),
                                                       std::move(slots)),
        engine::Ref<engine::Transform>(&basket.transform()), engine::Ref<General::PlayerSoundView>());
    // Comes last to keep the module order: movement, storekeeper, animator, sound.
    PlayerParts::AnimatorAndSoundModules(root, animator, std::move(sounds));
    return root;
}

void RegisterPlayerGladiator(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(Enumerators::NameOf(Enumerators::NamePrefabAddressable::PlayerGladiator)),
                             &BuildPlayerGladiator);
}

} // namespace Content
