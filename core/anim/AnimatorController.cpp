/*
 * Keeps lists of animator wrappers by group and sets one trigger on a whole list at a time. Both
 * SetAnimations overloads go through ForEach, which picks the targets and hands each live one to
 * the caller's action.
 */
#include "core/anim/AnimatorController.h"

#include <string_view>

namespace Managers::Controller {

void AnimatorController::RegistrationInController(Enumerators::AnimatorUserType type,
                                                  Interfaces::IAnimatorCustom& animatorCustom) {
    _animators[type].emplace_back(animatorCustom);
}

template <class F>
void AnimatorController::ForEach(Enumerators::AnimatorUserType type, F&& action) {
    // Walks a copy: a wrapper may register more wrappers while its trigger is set.
    std::vector<General::InterfaceRef<Interfaces::IAnimatorCustom>> targets;
    // Unknown works as a wildcard here, so a wrapper registered under Unknown itself is reached by
    // no narrower SetAnimations call.
    if (type == Enumerators::AnimatorUserType::Unknown) {
        for (const auto& [group, list] : _animators) targets.insert(targets.end(), list.begin(), list.end());
    } else if (const auto it = _animators.find(type); it != _animators.end()) {
        targets = it->second;
    }
    // Get() is asked just before each action, so a wrapper destroyed by an earlier action in the
    // same pass is skipped.
    for (const auto& entry : targets)
        if (Interfaces::IAnimatorCustom* animator = entry.Get()) action(*animator);
}

void AnimatorController::SetAnimations(Enumerators::AnimatorUserType type, int number) {
    ForEach(type, [number](Interfaces::IAnimatorCustom& animator) { animator.SetAnimation(number); });
}

void AnimatorController::SetAnimations(Enumerators::AnimatorUserType type, Enumerators::PlayerAnimations name) {
    const std::string_view trigger = Enumerators::NameOf(name);
    ForEach(type, [trigger](Interfaces::IAnimatorCustom& animator) { animator.SetAnimation(trigger); });
}

engine::tween::Sequence AnimatorController::AnimatedPopupDisplay(engine::GameObject* /*obj*/) { return {}; }

std::vector<Interfaces::IAnimatorCustom*> AnimatorController::Animators(Enumerators::AnimatorUserType type) const {
    return General::LiveEntries(_animators, type);
}

} // namespace Managers::Controller
