#pragma once
// PointerArrow: the arrow the tutorial places over each step's goal. It is created once,
// hidden, and lives for the whole run; each step resets it (animator trigger "Reset", then
// hidden) before placing it again, and its appearance pops it in from nothing.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace General {

class PointerArrow final : public engine::Component {
public:
    static constexpr int ResetId = engine::Animator::StringToHash("Reset");
    // The scale the appearance ends on and how long it takes.
    static constexpr float AppearanceScale = 1.5f;
    static constexpr float AppearanceDuration = 1.0f;

    PointerArrow() = default;
    explicit PointerArrow(engine::Ref<engine::Animator> animator) : _animator(animator) {}

    // Sets the animator trigger "Reset" (when there is an animator), then hides the arrow.
    void Reset();
    void SetActive(bool isActive);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // Stops the tweens on its transform where they stand, sets the local scale to 0 and grows
    // it to AppearanceScale over AppearanceDuration with an ease-out-back curve.
    void Appearance();

    engine::Animator* GetAnimator() const noexcept { return _animator.Get(); }

private:
    engine::Ref<engine::Animator> _animator;
};

} // namespace General
