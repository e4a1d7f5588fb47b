#pragma once
// The emotion icons above a customer.
//
// ImagesEmotions: one icon of a type. Shown, it grows from nothing to full size over 0.2 s
// (ease out-back) and remembers where the camera stood at that moment; hidden, it shrinks to
// nothing over 0.2 s (ease in-back), then deactivates at full size again. While it is active
// it turns, on every physics step, to face away from that camera position.
//
// Emotions: the icons of one customer. ActivationEmotions(type) shows the first icon of that
// type and, 1 s later, hides whichever icon is current then. A type without an icon logs a
// warning and shows nothing.

#include <vector>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace General {

class ImagesEmotions final : public engine::Component {
public:
    // Seconds the icon takes to grow or shrink.
    static constexpr float ScaleTime = 0.2f;

    ImagesEmotions() = default;
    explicit ImagesEmotions(Enumerators::EmotionsType type) : _type(type) {}

    Enumerators::EmotionsType Type() const noexcept { return _type; }
    // The camera position taken when the icon was last shown.
    const glm::vec3& CamPos() const noexcept { return _camPos; }
    void SetActive(bool isActive);

protected:
    void FixedUpdate() override;

private:
    Enumerators::EmotionsType _type = Enumerators::EmotionsType::Unknown;
    glm::vec3 _camPos{0.0f};
};

class Emotions final : public engine::Component {
public:
    // Seconds an icon stays before it is hidden.
    static constexpr float ShowTime = 1.0f;

    Emotions() = default;
    explicit Emotions(std::vector<engine::Ref<ImagesEmotions>> imagesEmotions)
        : _imagesEmotions(std::move(imagesEmotions)) {}

    void ActivationEmotions(Enumerators::EmotionsType typeActive);

    ImagesEmotions* CurrentEmotion() const noexcept { return _currentEmotion.Get(); }
    const std::vector<engine::Ref<ImagesEmotions>>& Images() const noexcept { return _imagesEmotions; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HideCurrent();

    std::vector<engine::Ref<ImagesEmotions>> _imagesEmotions;
    engine::Ref<ImagesEmotions> _currentEmotion;
    // The hides still to come, so that none reaches a destroyed component.
    std::vector<engine::tween::Sequence> _pendingHides;
};

} // namespace General
