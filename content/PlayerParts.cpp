/*
 * Supplies building blocks for assembling a player object: coloured primitive shapes, a set of
 * sound holders, and the view components that tie an animator and those sounds to the root. The
 * list returned by Sounds is meant to be handed on to AnimatorAndSoundModules, which moves it into
 * the sound view.
 */
#include "content/PlayerParts.h"

#include <memory>
#include <utility>

#include "core/anim/AnimatorCustom.h"
#include "core/audio/SimpleSoundView.h"
#include "core/audio/SoundCustom.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"

namespace Content::PlayerParts {

// Position and scale are relative to the parent. Each call makes a new material, so recolouring
// one shape leaves the others alone.
engine::GameObject& Shape(engine::World& world, const std::string& name, engine::Transform& parent,
                          engine::PrimitiveType shape, glm::vec3 position, glm::vec3 scale, engine::Color color) {
    engine::GameObject& object = world.CreateGameObject(name, &parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::Renderer>(shape, std::make_shared<engine::Material>(name, color));
    return object;
}

// The result follows the order of the names, and a repeated name gets a second holder. With no
// names the "Sounds" object is still created and the list is empty. All sources share the one clip
// length.
std::vector<engine::Ref<General::SoundCustom>> Sounds(engine::World& world, engine::GameObject& root,
                                                      std::span<const Enumerators::SoundName> names, float clipLength) {
    engine::GameObject& sounds = world.CreateGameObject("Sounds", &root.transform());
    std::vector<engine::Ref<General::SoundCustom>> out;
    for (Enumerators::SoundName name : names) {
        const std::string label(Enumerators::NameOf(name));
        engine::GameObject& holder = world.CreateGameObject(label, &sounds.transform());
        // The source comes first because SoundCustom is constructed with a reference to it.
        auto& source = holder.AddComponent<engine::AudioSource>(label, clipLength);
        out.emplace_back(&holder.AddComponent<General::SoundCustom>(Enumerators::SoundType::Unknown, name,
                                                                    engine::Ref<engine::AudioSource>(&source)));
    }
    return out;
}

void AnimatorAndSoundModules(engine::GameObject& root, engine::Animator& animator,
                             std::vector<engine::Ref<General::SoundCustom>> sounds) {
    // The sound view is added only afterwards, so the reference passed here is an empty one.
    root.AddComponent<General::PlayerAnimatorView>(engine::Ref<engine::Animator>(&animator),
                                                   Enumerators::AnimatorUserType::Player,
                                                   engine::Ref<General::PlayerSoundView>());
    root.AddComponent<General::PlayerSoundView>(std::move(sounds));
}

} // namespace Content::PlayerParts
