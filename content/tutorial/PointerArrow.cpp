/*
 * Builds the arrow as a two-level object: the root carries the scale and the PointerArrow
 * component, while the child "Model" carries the two red shapes and the animator. The component
 * receives a reference to that animator, so the model must be finished first. Registration hands
 * the builder to the resource catalogue under the same enumerated name that the root object gets.
 */
#include "content/tutorial/PointerArrow.h"

#include <memory>
#include <string>

#include "common/Enumerators.h"
#include "content/square/SiteParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorDefinition.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tutorial/PointerArrow.h"

namespace Content {

namespace {

// The static local is built on the first call, and later arrows share the same immutable
// definition.
std::shared_ptr<const engine::AnimatorDefinition> ArrowAnimatorDefinition() {
    static const auto definition = [] {
        auto d = std::make_shared<engine::AnimatorDefinition>();
        d->AddState("Bob", engine::AnimationClip{1.2f, true, {}});
        d->AddTrigger("Reset");
        // Firing "Reset" while "Bob" already plays enters "Bob" again, which is how the loop
        // restarts.
        d->AddAnyStateTransition("Bob", "Reset");
        return std::shared_ptr<const engine::AnimatorDefinition>(std::move(d));
    }();
    return definition;
}

} // namespace

engine::GameObject& BuildPointerArrow(engine::World& world, engine::Transform* parent) {
    // Declared first, so it is destroyed last and spans the creation of the objects and components
    // below.
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root =
        world.CreateGameObject(std::string(Enumerators::NameOf(Enumerators::NamePrefabAddressable::PointerArrow)),
                               parent);
    // Scaling the root enlarges the offsets below too: at 1.5 the head's centre, 0.1 up, ends at
    // 0.15.
    root.transform().SetLocalScale(glm::vec3(General::PointerArrow::AppearanceScale));
    engine::GameObject& model = world.CreateGameObject("Model", &root.transform());
    const engine::Color red(0.9f, 0.15f, 0.1f, 1.0f);
    Site::Shape(world, "Shaft", model.transform(), engine::PrimitiveType::Cylinder, {0.0f, 0.6f, 0.0f},
                {0.15f, 0.4f, 0.15f}, red);
    Site::Shape(world, "Head", model.transform(), engine::PrimitiveType::Cube, {0.0f, 0.1f, 0.0f}, {0.4f, 0.4f, 0.4f},
                red);
    auto& animator = model.AddComponent<engine::Animator>(ArrowAnimatorDefinition());
    root.AddComponent<General::PointerArrow>(engine::Ref<engine::Animator>(&animator));
    return root;
}

void RegisterPointerArrow(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(Enumerators::NameOf(Enumerators::NamePrefabAddressable::PointerArrow)),
                             &BuildPointerArrow);
}

} // namespace Content
