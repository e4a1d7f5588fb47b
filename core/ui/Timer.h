#pragma once
// Timer: a countdown shown on a radial image, shared by the workbenches, the gym apparatus
// and the arena page's action buttons.
//
// - StartTimer(callback, time, isRevert): unpauses, subscribes the tick to the late-frame
//   event (once: starting a running timer keeps a single subscription), takes the stored
//   length when `time` is not above 0 (the editor value, or the length of the last start
//   with a positive time), sets the length and the time left to it, the fill to 1 and
//   remembers the callback. It does not show the image: callers show it with SetActive(true)
//   or by activating the timer's object.
// - The tick (each late frame while subscribed) does nothing while the image's own object
//   is switched off (its own flag: a hidden parent, such as a hidden page, does not stop it)
//   or while paused; else it takes the frame's delta time off the time left while some is
//   left, and otherwise resets itself (ResetTimer) and runs the callback. The callback
//   therefore runs on the first tick that finds the time at or below zero, one frame after
//   the tick that brought it there; since the timer is idle by then, a callback may start
//   it again.
// - TakeTime(number): time left -= number; fill = |revert - left / length| (a normal timer
//   empties from 1 to 0, a reversed one fills from 0 to 1).
// - SetActive(isActive): shows or hides the image's object; hiding pauses, showing resumes.
// - ResetTimer(): forgets the callback and unsubscribes the tick; time left, fill and shown
//   state stay as they are.
// The editor gives every timer a positive default length (0 would divide by zero).

#include <functional>

#include "engine/base/Event.h"
#include "engine/base/InlineFunction.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace General {

class Timer : public engine::Component {
public:
    Timer() = default;
    // The editor fields: the radial image and the default length in seconds.
    Timer(engine::Ref<engine::Image> timerImage, float timeItem);

    // Room for a callback holding a few handles and a nested callback without allocating.
    using Callback = engine::InlineFunction<void(), 96>;

    void StartTimer(Callback callback, float time, bool isRevert);
    void SetActive(bool isActive);
    void TakeTime(float number);
    void ResetTimer();
    // Whether the timer's own scene object is active.
    bool IsActive() const;

    // Read-outs for callers and tests.
    float TimeLeft() const noexcept { return _timerItem; }
    float Length() const noexcept { return _timeItem; }
    bool IsPause() const noexcept { return _isPause; }
    bool IsRunning() const noexcept { return _subscribed; }
    engine::Image* TimerImage() const noexcept { return _timerImage.Get(); }

protected:
    void OnDestroy() override;

private:
    void Tick();
    void Unsubscribe();
    engine::Delegate<> TickDelegate();

    Callback _timerCallback;
    engine::Ref<engine::Image> _timerImage;
    float _timeItem = 1.0f;
    float _timerItem = 0.0f;
    float _revert = 0.0f;
    bool _isPause = false;
    bool _subscribed = false;
};

} // namespace General
