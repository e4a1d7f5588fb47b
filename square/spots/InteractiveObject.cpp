/*
 * Drives the zone image for the spots and the arena entrance through one shared ZoneFill.
 * ZoneActivation hands the running tween to the caller, who can chain its own completion to it.
 * EndInteraction stops that same tween and refills the image for the next visit.
 */
#include "square/spots/InteractiveObject.h"

#include "engine/scene/GameObject.h"

namespace General {

engine::tween::Tween ZoneFill::Start(float seconds) {
    _fill.Kill();
    engine::Image* image = _image.Get();
    if (image == nullptr) return {};
    // The tween holds a Ref, so once the image is gone it reads 0 and writes nothing.
    engine::Ref<engine::Image> target = _image;
    _fill = engine::tween::To<float>(
        image, [target] { return target ? target->fillAmount() : 0.0f; },
        [target](const float& value) {
            if (target) target->SetFillAmount(value);
        },
        0.0f, seconds);
    // Restarted at a fill of 0.4, the tween still takes the full time for what remains.
    return _fill;
}

void ZoneFill::Reset() {
    _fill.Kill();
    if (engine::Image* image = _image.Get()) image->SetFillAmount(1.0f);
}

InteractiveObject::InteractiveObject(Fields fields)
    : _interactiveName(fields.interactiveName), _workplace(std::move(fields.workplace)),
      _zone(std::move(fields.timerIterationStart)) {}

void InteractiveObject::SetActive(bool isActive, bool /*isAnimation*/) { gameObject().SetActive(isActive); }

void InteractiveObject::EndInteraction() { _zone.Reset(); }

engine::tween::Tween InteractiveObject::ZoneActivation() { return _zone.Start(_timeZoneActivation); }

FighterZone::FighterZone(engine::Ref<engine::Image> timerIterationStart, float timeZoneActivation)
    : _zone(std::move(timerIterationStart)), _timeZoneActivation(timeZoneActivation) {}

engine::tween::Tween FighterZone::ZoneActivation() { return _zone.Start(_timeZoneActivation); }

void FighterZone::EndInteraction() { _zone.Reset(); }

} // namespace General
