#pragma once
// The square's places of work and the arena entrance.
//
// A spot has a zone: a radial image on the ground (fill 1 at rest) that empties over the
// spot's zone time while the player stands in the spot's trigger volume; when it is empty
// the player starts working there. The player's square view runs the protocol: it asks
// AllowAccess only when its trigger enters the spot's volume, runs ZoneActivation(), calls
// EndInteraction() when the player leaves before the fill completes, and when the fill
// completes begins the interaction whose callback calls Interaction(). While the player
// works it asks FinishedWorking on every physics step.
//
// InteractiveObject is the base of the three kinds of spot: the workbench (Bench), the
// purchase spot (WorkbenchPurchaseView) and the gym apparatus (TrainingApparatus). The square
// level calls Init() once while it is built and UpdateCustom() once per late frame for the
// whole run, whether the square is shown or not. Derived classes set _timeZoneActivation in
// their Init. The spot's trigger volume sits on the spot's own object.
//
// FighterZone (the arena entrance) has the same zone but is no InteractiveObject.

#include <functional>

#include "common/Enumerators.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace General {

// The zone image and its fill, shared by the spots and the fighter zone.
class ZoneFill {
public:
    ZoneFill() = default;
    explicit ZoneFill(engine::Ref<engine::Image> image) : _image(std::move(image)) {}

    // A tween of the image's fill from its current value to 0 over `seconds`, default ease.
    // Starting a fill kills the one still running. Without an image: an empty tween.
    engine::tween::Tween Start(float seconds);
    // Kills the running fill without completing it and sets the fill to 1.
    void Reset();

    engine::Image* Image() const noexcept { return _image.Get(); }

private:
    engine::Ref<engine::Image> _image;
    engine::tween::Tween _fill;
};

// A spot of the gym (square/gym, above the spots): the player's presenter hands it what to
// run when the player may walk in. The spot keeps the callback and is the only one to run it
// (the callback refers to the spot without checking that it lives).
class IExerciseSpot {
public:
    virtual void SetCallbackInteractive(std::function<void()> callback) = 0;

protected:
    ~IExerciseSpot() = default;
};

class InteractiveObject : public engine::Component {
public:
    // The editor fields of every spot.
    struct Fields {
        Enumerators::InteractiveObjectName interactiveName = Enumerators::InteractiveObjectName::Unknown;
        engine::Ref<engine::Transform> workplace;       // where the player stands to work
        engine::Ref<engine::Image> timerIterationStart; // the zone image
    };

    InteractiveObject() = default;
    explicit InteractiveObject(Fields fields);

    Enumerators::InteractiveObjectName InteractiveName() const noexcept { return _interactiveName; }
    // Where the player stands to work; the coins of a purchase fly to it.
    engine::Transform* Workplace() const noexcept { return _workplace.Get(); }
    engine::Image* ZoneImage() const noexcept { return _zone.Image(); }
    float TimeZoneActivation() const noexcept { return _timeZoneActivation; }

    // The spot has nothing more to do and the player's interaction is to end (false here).
    virtual bool FinishedWorking() const { return false; }
    virtual Enumerators::InteractiveObjectType InteractiveObjectType() const {
        return Enumerators::InteractiveObjectType::Crafts;
    }
    // Whether the player's entering may start the zone fill (false here).
    virtual bool AllowAccess() const { return false; }
    virtual void Init() = 0;
    virtual void Interaction() = 0;
    // Once per late frame, from the square level.
    virtual void UpdateCustom() {}
    // Activates or deactivates the spot's object; `isAnimation` is ignored here.
    virtual void SetActive(bool isActive, bool isAnimation);
    // Kills the zone fill without completing it and sets the fill back to 1.
    virtual void EndInteraction();

    // The zone fill: the image's fill from its current value to 0 over the zone time.
    engine::tween::Tween ZoneActivation();

protected:
    float _timeZoneActivation = 0.0f;

private:
    Enumerators::InteractiveObjectName _interactiveName = Enumerators::InteractiveObjectName::Unknown;
    engine::Ref<engine::Transform> _workplace;
    ZoneFill _zone;
};

// The arena entrance: entering its volume runs the fill over the zone time (1 s unless set);
// when it completes the player's view switches to the arena and 0.5 s later calls
// EndInteraction().
class FighterZone : public engine::Component {
public:
    static constexpr float DefaultTimeZoneActivation = 1.0f;

    FighterZone() = default;
    explicit FighterZone(engine::Ref<engine::Image> timerIterationStart,
                         float timeZoneActivation = DefaultTimeZoneActivation);

    engine::tween::Tween ZoneActivation();
    void EndInteraction();

    float TimeZoneActivation() const noexcept { return _timeZoneActivation; }
    engine::Image* ZoneImage() const noexcept { return _zone.Image(); }

private:
    ZoneFill _zone;
    float _timeZoneActivation = DefaultTimeZoneActivation;
};

} // namespace General
