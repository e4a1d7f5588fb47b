#pragma once
// AnimatorController: the animator wrappers of the game by AnimatorUserType group, so that
// triggers can be set on a whole group (or on every wrapper with Unknown). Registrations are
// kept in order and never checked for duplicates; entries whose component has been destroyed
// are skipped.

#include <map>
#include <vector>

#include "common/Enumerators.h"
#include "core/anim/IAnimatorCustom.h"
#include "core/services/IController.h"
#include "core/tools/InterfaceRef.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace Managers::Controller {

class AnimatorController final : public Interfaces::IController {
public:
    bool IsInit() const override { return _isInit; }
    void Init() override { _isInit = true; }
    void Dispose() override {}
    // Forgets every registration.
    void ResetAll() override { _animators.clear(); }

    // Appends the wrapper to the list of `type`, creating the list when there is none.
    void RegistrationInController(Enumerators::AnimatorUserType type, Interfaces::IAnimatorCustom& animatorCustom);

    // SetAnimation(number) on the wrappers of `type` in registration order; with Unknown on
    // every registered wrapper, group by group in the order of the groups. A group with no
    // registration sets nothing.
    void SetAnimations(Enumerators::AnimatorUserType type, int number);
    // The same with the trigger named after `name`.
    void SetAnimations(Enumerators::AnimatorUserType type, Enumerators::PlayerAnimations name);

    // Returns no sequence (an inactive handle) and does nothing.
    engine::tween::Sequence AnimatedPopupDisplay(engine::GameObject* obj);

    // The live wrappers registered under `type`, in registration order (repeats included).
    std::vector<Interfaces::IAnimatorCustom*> Animators(Enumerators::AnimatorUserType type) const;

private:
    template <class F>
    void ForEach(Enumerators::AnimatorUserType type, F&& action);

    std::map<Enumerators::AnimatorUserType, std::vector<General::InterfaceRef<Interfaces::IAnimatorCustom>>> _animators;
    bool _isInit = false;
};

} // namespace Managers::Controller
