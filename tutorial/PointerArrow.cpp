/*
 * Hides, places and pops in the tutorial arrow by acting on its own game object and transform.
 */
#include "tutorial/PointerArrow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace General {

void PointerArrow::Reset() {
    if (_animator) _animator->SetTrigger(ResetId);
    SetActive(false);
}

void PointerArrow::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void PointerArrow::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    transform().SetPositionAndRotation(position, rotation);
}

void PointerArrow::Appearance() {
    engine::Transform& self = transform();
    // A scale tween left from an earlier appearance would keep writing the scale against the new
    // one, which overshoots 1.5 before settling.
    engine::tween::Kill(self);
    self.SetLocalScale(glm::vec3(0.0f));
    engine::tween::Scale(self, glm::vec3(AppearanceScale), AppearanceDuration).SetEase(engine::tween::Ease::OutBack);
}

} // namespace General
