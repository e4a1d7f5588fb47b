#include "core/ui/Timer.h"

#include <cmath>

#include "core/app/MainApp.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

namespace General {

Timer::Timer(engine::Ref<engine::Image> timerImage, float timeItem)
    : _timerImage(std::move(timerImage)), _timeItem(timeItem) {}

void Timer::StartTimer(Callback callback, float time, bool isRevert) {
    _isPause = false;
    _revert = isRevert ? 1.0f : 0.0f;
    // A running timer keeps its single subscription, so a restart does not tick twice.
    if (!_subscribed) {
        if (MainApp* main = MainApp::Instance()) {
            main->LateUpdateEvent.Add(TickDelegate());
            _subscribed = true;
        }
    }
    if (time <= 0.0f) time = _timeItem;
    _timeItem = time;
    _timerItem = time;
    if (engine::Image* image = _timerImage.Get()) image->SetFillAmount(1.0f);
    _timerCallback = std::move(callback);
}

void Timer::SetActive(bool isActive) {
    if (engine::Image* image = _timerImage.Get()) image->gameObject().SetActive(isActive);
    _isPause = !isActive;
}

void Timer::TakeTime(float number) {
    _timerItem -= number;
    if (engine::Image* image = _timerImage.Get()) image->SetFillAmount(std::fabs(_revert - _timerItem / _timeItem));
}

void Timer::ResetTimer() {
    _timerCallback = nullptr;
    Unsubscribe();
}

bool Timer::IsActive() const { return gameObject().activeSelf(); }

void Timer::Tick() {
    engine::Image* image = _timerImage.Get();
    if (image == nullptr || !image->gameObject().activeSelf() || _isPause) return;
    if (_timerItem > 0.0f) {
        TakeTime(engine::Time::deltaTime());
        return;
    }
    // The timer is idle before its callback runs, so a callback may start it again.
    Callback callback = std::move(_timerCallback);
    ResetTimer();
    if (callback) callback();
}

engine::Delegate<> Timer::TickDelegate() {
    // Guarded by the timer's life: a timer destroyed before it ever woke (and so without
    // OnDestroy) is never called. Making it allocates nothing, so starts and ends are free.
    return engine::Delegate<>::Guarded(this, &Timer::Tick);
}

void Timer::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (MainApp* main = MainApp::Instance()) main->LateUpdateEvent.Remove(TickDelegate());
}

void Timer::OnDestroy() { Unsubscribe(); }

} // namespace General
