/*
 * Turns a list of 2D scales into a chain of tweens on one rect transform, with Awake supplying the
 * closing scale and, where none was given, the transform that Bounce works on.
 */
#include "core/ui/BounceUIElements.h"

#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace General {

void BounceUIElements::Awake() {
    if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
    if (!_rectTransform)
        throw engine::NullReferenceException("BounceUIElements on '" + gameObject().name() + "' has no rect transform");
    const glm::vec3 scale = _rectTransform->localScale();
    // Goes to the end of the list: a given step (1.2, 1.2) and a current scale of (1, 1, 1) make
    // the list (1.2, 1.2), (1, 1).
    _scales.emplace_back(scale.x, scale.y);
}

engine::tween::Sequence BounceUIElements::Bounce() {
    engine::Transform& transform = _rectTransform->transform();
    engine::tween::Sequence sequence = engine::tween::NewSequence();
    for (const glm::vec2& scale : _scales)
        sequence.Append(engine::tween::Scale(transform, glm::vec3(scale, 0.0f), _time));
    return sequence;
}

} // namespace General
