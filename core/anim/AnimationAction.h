#pragma once
// AnimationAction: sits on an object that carries an animator and receives the animation
// events of its clips. An event calling "AnimationSound" with a SoundName number is passed on
// to the subscribers of animationEvent (the player's animator wrapper plays the sound) and
// counts as handled even without a subscriber; other event names are left to the object's
// other receivers.

#include <string_view>

#include "common/Enumerators.h"
#include "engine/anim/Animator.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace General {

class AnimationAction final : public engine::Component, public engine::IAnimationEventReceiver {
public:
    // The name of the operation that the clips' animation events call.
    static constexpr std::string_view AnimationSoundFunction = "AnimationSound";

    // Raised with the sound an animation event names.
    engine::Event<Enumerators::SoundName> animationEvent;

    // Raises animationEvent with `name` when it has subscribers, else does nothing.
    void AnimationSound(Enumerators::SoundName name);

    // Takes the "AnimationSound" events (the integer is the SoundName), with or without
    // subscribers; leaves any other event to the other components.
    bool OnAnimationEvent(std::string_view function, int intParameter) override;
};

} // namespace General
