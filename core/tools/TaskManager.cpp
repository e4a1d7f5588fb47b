#include "core/tools/TaskManager.h"

#include <fmt/format.h>

#include "engine/base/Errors.h"
#include "engine/loop/Engine.h"
#include "engine/task/Tasks.h"

namespace Tools {

namespace {

using engine::task::Task;

// Runs `action` once `wait` has ended; fired and forgotten by the Execute... forms.
Task<> RunAfter(Task<> wait, TaskManager::Action action) {
    co_await wait;
    if (action) action();
}

Task<> IgnoreWinner(Task<std::size_t> any) { co_await any; }

// `seconds` less one unless the span is static; nothing is taken from 0.
std::uint32_t Adjusted(std::uint32_t seconds, bool isStatic) {
    return !isStatic && seconds > 0 ? seconds - 1 : seconds;
}

} // namespace

Task<> TaskManager::WaitUntilDelay(float seconds) {
    const float milliseconds = seconds * 1000.0f;
    // The conversion truncates toward zero; values an int cannot hold are refused rather
    // than converted (NaN fails both tests).
    if (!(milliseconds > -1.0f && milliseconds < 2147483648.0f))
        return engine::task::FromException(std::make_exception_ptr(engine::ArgumentOutOfRangeException("seconds")));
    return engine::task::Delay(static_cast<int>(milliseconds));
}

Task<> TaskManager::WaitUntil(std::function<bool()> predicate) { return engine::task::WaitUntil(std::move(predicate)); }

Task<> TaskManager::WaitUntil(Task<> task) { return engine::task::WhenAll({std::move(task)}); }

Task<> TaskManager::WaitUntilNextFrame() { return engine::task::NextLastStage(); }

Task<> TaskManager::WaitAny(std::vector<Task<>> tasks) { return IgnoreWinner(engine::task::WhenAny(std::move(tasks))); }

Task<> TaskManager::WaitAll(std::vector<Task<>> tasks) { return engine::task::WhenAll(std::move(tasks)); }

void TaskManager::ExecuteAfterDelay(float seconds, Action action) {
    RunAfter(WaitUntilDelay(seconds), std::move(action)).Forget();
}

void TaskManager::ExecuteWhen(std::function<bool()> predicate, Action action) {
    RunAfter(WaitUntil(std::move(predicate)), std::move(action)).Forget();
}

void TaskManager::ExecuteInNextFrame(Action action) {
    RunAfter(engine::task::NextLastStage(), std::move(action)).Forget();
}

void TaskManager::PostLateUpdate(Action action) { ExecuteInNextFrame(std::move(action)); }

TaskManager::TickEvent& TaskManager::TickEvent::operator+=(const engine::Delegate<>& handler) {
    ForgetAtShutdown();
    tick.Remove(handler);
    tick.Add(handler);
    handler();
    TickLoop().Forget();
    return *this;
}

TaskManager::TickEvent& TaskManager::TickEvent::operator-=(const engine::Delegate<>& handler) {
    tick.Remove(handler);
    return *this;
}

void TaskManager::Destroy() { tick.Clear(); }

Task<> TaskManager::TickLoop() {
    if (ticking) co_return;
    ticking = true;
    // However the loop ends (no handler left, a handler's error, the engine going), it no
    // longer runs.
    struct EndOfLoop {
        ~EndOfLoop() { ticking = false; }
    } endOfLoop;
    while (tick.HasSubscribers()) {
        tick.Invoke();
        co_await engine::task::Delay(1000);
    }
}

void TaskManager::ForgetAtShutdown() {
    // The handlers and the loop belong to the running engine.
    if (resetRegistered) return;
    engine::Engine::Current().AddShutdownCallback([] {
        tick.Clear();
        ticking = false;
        resetRegistered = false;
    });
    resetRegistered = true;
}

std::string TaskManager::FormatTime(std::uint32_t seconds, bool alwaysShowHours, bool alwaysShowMinutes,
                                    bool isStatic) {
    const std::uint32_t s = Adjusted(seconds, isStatic);
    const std::uint32_t totalHours = s / 3600;
    const std::uint32_t hours = totalHours % 24;
    const std::uint32_t minutes = (s / 60) % 60;
    std::string text;
    if (hours > 0 || alwaysShowHours) text += fmt::format("{:02}:", totalHours);
    if (minutes > 0 || alwaysShowMinutes) text += fmt::format("{:02}:", minutes);
    text += fmt::format("{:02}", s % 60);
    return text;
}

std::pair<bool, std::string> TaskManager::FormatRewardLifeTime(std::uint32_t seconds, bool isStatic) {
    const std::uint32_t s = Adjusted(seconds, isStatic);
    // More than one hour, exactly: one hour itself takes the minutes form.
    if (s > 3600) return {true, fmt::format("{:02}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60)};
    return {false, fmt::format("{:02}:{:02}", s / 60, s % 60)};
}

} // namespace Tools
