#pragma once
// Pieces that both of the player's templates (the gladiator on the square and the fighter in
// the arena) are built from: plain shapes of the model, the sounds, and the animator and
// sound modules on the root.

#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "engine/anim/Animator.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace General {
class SoundCustom;
}

namespace Content::PlayerParts {

// A child of `parent` drawn as `shape`, at a local position and scale.
engine::GameObject& Shape(engine::World& world, const std::string& name, engine::Transform& parent,
                          engine::PrimitiveType shape, glm::vec3 position, glm::vec3 scale, engine::Color color);

// "Sounds" under `root`: one child per name with its audio source and its sound.
std::vector<engine::Ref<General::SoundCustom>> Sounds(engine::World& world, engine::GameObject& root,
                                                      std::span<const Enumerators::SoundName> names, float clipLength);

// The animator module (group Player) and then the sound module, on the root; the animator
// module finds the sound module on its own object when it is set up.
void AnimatorAndSoundModules(engine::GameObject& root, engine::Animator& animator,
                             std::vector<engine::Ref<General::SoundCustom>> sounds);

} // namespace Content::PlayerParts
