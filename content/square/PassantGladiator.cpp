/*
 * Builds one customer of the square and registers the builder under the address its view declares.
 * The parts that are seen or marked (body, bag, emotions) are children, while the agent, the
 * animator and the modules that use them sit on the root. Each module takes references to
 * components made before it, so the build runs from the parts to the modules and ends with the
 * view.
 */
#include "content/square/PassantGladiator.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/AnimatorDefinitions.h"
#include "core/anim/AnimatorCustom.h"
#include "engine/anim/Animator.h"
#include "engine/media/Renderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "square/npc/Emotions.h"
#include "square/npc/NPCMoveView.h"
#include "square/npc/NPCPresenterView.h"

namespace Content {

engine::GameObject& BuildPassantGladiator(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root =
        world.CreateGameObject(std::string(General::NPCPresenterView::Prefab.Location()), parent);

    engine::GameObject& body = world.CreateGameObject("Body", &root.transform());
    body.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    body.transform().SetLocalScale({0.7f, 0.9f, 0.7f});
    // The renderer gets a shape but no material here; the view receives the reference to it below.
    auto& mesh = body.AddComponent<engine::Renderer>(engine::PrimitiveType::Capsule);

    engine::GameObject& bag = world.CreateGameObject("Bag", &root.transform());
    bag.transform().SetLocalPosition({0.35f, 1.0f, 0.2f});

    engine::GameObject& emotionsObject = world.CreateGameObject("Emotions", &root.transform());
    emotionsObject.transform().SetLocalPosition({0.0f, 2.4f, 0.0f});
    // The icon is a world canvas of its own: the icon sets its scale as it grows and shrinks
    // and turns it to the camera, so its rectangle is sized in metres at a scale of 1.
    engine::GameObject& evil = engine::CreateUIObject(world, "EmotionEvil", &emotionsObject.transform());
    engine::RectTransform::Of(evil).SetSize({0.6f, 0.6f});
    evil.AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
    auto& evilIcon = evil.AddComponent<engine::Image>();
    evilIcon.SetSprite(engine::DiscSprite);
    evilIcon.SetColor(engine::Color(0.85f, 0.1f, 0.1f));
    evilIcon.SetRaycastTarget(false);
    auto& evilImage = evil.AddComponent<General::ImagesEmotions>(Enumerators::EmotionsType::Evil);
    // Switched off only after its components are on it; the reference passed to Emotions below
    // still points to this inactive icon.
    evil.SetActive(false);
    // The list holds one icon. A further emotion needs its own child with an ImagesEmotions and an
    // entry here.
    auto& emotions = emotionsObject.AddComponent<General::Emotions>(
        std::vector<engine::Ref<General::ImagesEmotions>>{engine::Ref<General::ImagesEmotions>(evilImage)});

    // The agent is on the root, so walking moves the body, the bag and the icons together.
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.SetSpeed(PassantSpeed);
    agent.SetStoppingDistance(0.0f);
    agent.SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::None);
    root.AddComponent<General::NPCMoveView>(engine::Ref<engine::NavMeshAgent>(agent));

    auto& animator = root.AddComponent<engine::Animator>(PassantAnimatorDefinition());
    // The wrapper takes the animator by reference, so the animator has to be added first.
    root.AddComponent<General::PassantAnimator>(engine::Ref<engine::Animator>(animator),
                                                Enumerators::AnimatorUserType::Unknown);

    // Added after the movement and animator modules, so both are already on the root when the view
    // is constructed.
    root.AddComponent<General::NPCPresenterView>(engine::Ref<engine::Renderer>(mesh),
                                                 engine::Ref<engine::Transform>(bag.transform()),
                                                 engine::Ref<General::Emotions>(emotions));
    return root;
}

void RegisterPassantGladiator(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(General::NPCPresenterView::Prefab.Location()), &BuildPassantGladiator);
}

} // namespace Content
