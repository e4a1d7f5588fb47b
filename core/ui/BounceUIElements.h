#pragma once
// BounceUIElements: a bounce of a UI element through a list of scales. When the component is
// created (Awake) it takes its own rect transform when none was given and appends the
// element's current scale as the last step, so every bounce ends on the designed scale.

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace General {

class BounceUIElements final : public engine::Component {
public:
    BounceUIElements() = default;
    BounceUIElements(engine::Ref<engine::RectTransform> rectTransform, std::vector<glm::vec2> scales, float time)
        : _rectTransform(std::move(rectTransform)), _scales(std::move(scales)), _time(time) {}

    // A new sequence of one scale tween per step, in order, each to (x, y, 0) over the step
    // time. It starts by itself; the caller may keep it, chain it or ignore it.
    engine::tween::Sequence Bounce();

    const std::vector<glm::vec2>& Scales() const noexcept { return _scales; }

protected:
    // Without a rect transform given or on its object: a NullReferenceException.
    void Awake() override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    std::vector<glm::vec2> _scales;
    float _time = 0.0f;
};

} // namespace General
