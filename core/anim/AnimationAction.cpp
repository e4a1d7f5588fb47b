/*
 * Filters a clip's animation events by function name and passes the integer, cast to SoundName, to
 * subscribers; the returned bool says whether the event was taken.
 */
#include "core/anim/AnimationAction.h"

namespace General {

void AnimationAction::AnimationSound(Enumerators::SoundName name) {
    if (animationEvent.HasSubscribers()) animationEvent.Invoke(name);
}

bool AnimationAction::OnAnimationEvent(std::string_view function, int intParameter) {
    if (function != AnimationSoundFunction) return false;
    AnimationSound(static_cast<Enumerators::SoundName>(intParameter));
    return true;
}

} // namespace General
