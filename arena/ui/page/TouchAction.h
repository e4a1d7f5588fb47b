#pragma once
// TouchAction: one action button of the arena page (attack, protection, a dodge). Its images
// catch the touches; a press on them gives the button a short pulse (scale to 0.9 over
// 0.2 s, then back to 1 over 0.2 s) and raises onPointerDown to its subscribers in
// subscription order (the page's cooldown starter first, then the player fighter's action).
// A release raises onPointerUp. While `OffClick` is set (the button's cooldown runs) presses
// and releases are ignored: no pulse, no event.
//
// SetClickTracking switches whether the images catch touches at all: an untouchable button
// gets no pointer events, whatever its busy flag says.

#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace UIElements::Page {

class TouchAction final : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    static constexpr float PulseScale = 0.9f;
    static constexpr float PulseTime = 0.2f;

    TouchAction() = default;
    // The editor field: the images that catch touches (the button's own and its children's).
    explicit TouchAction(std::vector<engine::Ref<engine::Image>> images) : _images(std::move(images)) {}

    // Raised by a press / a release while the button is not busy. Subscribe with
    // `onPointerDown.Add(this, &X::F)` and remove with `onPointerDown.Remove(this, &X::F)`.
    engine::Event<> onPointerDown;
    engine::Event<> onPointerUp;

    // The button is busy (its cooldown runs): presses and releases are ignored.
    bool OffClick = false;

    // Whether each image catches touches.
    void SetClickTracking(bool isTracking);
    // Whether the first image catches touches (false without images).
    bool IsClickTracking() const;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    const std::vector<engine::Ref<engine::Image>>& Images() const noexcept { return _images; }

private:
    void Pulse();

    std::vector<engine::Ref<engine::Image>> _images;
    engine::tween::Tween _pulse;
};

} // namespace UIElements::Page
