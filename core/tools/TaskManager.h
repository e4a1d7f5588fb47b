#pragma once
// TaskManager: waits and deferred actions on the engine's frame loop, a one-second tick,
// and two texts of a time span.
//
// Timing (see engine/task/Tasks.h for the frame-loop waits underneath):
// - WaitUntilDelay(seconds) waits seconds x 1000 milliseconds, truncated toward zero to a
//   whole number, of scaled time counted at the task update stage; it never ends in the
//   frame it starts. A negative, NaN or too large duration fails the returned task with an
//   ArgumentOutOfRangeException("seconds").
// - WaitUntil(predicate) evaluates the predicate once per task update stage and ends at the
//   first true; WaitUntil(task) ends when the task ends.
// - WaitUntilNextFrame, ExecuteInNextFrame and PostLateUpdate continue at the next pass of
//   the task last stage, after LateUpdate.
// - The Execute... forms return at once and cannot be cancelled; an error of their action
//   is logged as an unobserved task error. They keep the action as an `Action`, which holds
//   a lambda of a few handles inside itself: deferring one allocates no callable.
// - Tick: adding a handler removes an earlier registration of it, registers it, calls it at
//   once and starts the tick loop unless it already runs. The loop calls every handler
//   registered when a beat starts, then waits 1000 ms of scaled time, and ends at the first
//   beat that finds no handler. A handler that throws ends the loop (the error is logged as
//   unobserved); the next registration starts a new loop.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/InlineFunction.h"
#include "engine/task/Task.h"

namespace Tools {

class TaskManager {
public:
    TaskManager() = delete;

    // A deferred action: room for a lambda holding two handles, or a std::function.
    using Action = engine::InlineFunction<void()>;

    static engine::task::Task<> WaitUntilDelay(float seconds);
    static engine::task::Task<> WaitUntil(std::function<bool()> predicate);
    static engine::task::Task<> WaitUntil(engine::task::Task<> task);
    static engine::task::Task<> WaitUntilNextFrame();
    // Ends when the first of the tasks ends (its error when it failed); an empty list fails.
    static engine::task::Task<> WaitAny(std::vector<engine::task::Task<>> tasks);
    // Ends when every task has ended (at once for an empty list).
    static engine::task::Task<> WaitAll(std::vector<engine::task::Task<>> tasks);

    static void ExecuteAfterDelay(float seconds, Action action);
    static void ExecuteWhen(std::function<bool()> predicate, Action action);
    static void ExecuteInNextFrame(Action action);
    static void PostLateUpdate(Action action);

    // The tick event: `TaskManager::Tick += handler;`, `TaskManager::Tick -= handler;`.
    class TickEvent {
    public:
        TickEvent& operator+=(const engine::Delegate<>& handler);
        TickEvent& operator-=(const engine::Delegate<>& handler);
    };
    static inline TickEvent Tick{};

    // Drops every tick handler; a running tick loop ends at its next beat.
    static void Destroy();
    // Whether the tick loop runs.
    static bool Ticking() noexcept { return ticking; }

    // Up to three segments "HH:", "MM:", "SS" of `seconds` (less one unless isStatic, and
    // nothing subtracted from 0): hours, as total hours, when the hours of the day are above
    // 0 or alwaysShowHours; minutes when above 0 or alwaysShowMinutes; seconds always.
    static std::string FormatTime(std::uint32_t seconds, bool alwaysShowHours, bool alwaysShowMinutes, bool isStatic);
    // (true, "HH:MM:SS") when the span is longer than one hour, else (false, "MM:SS") with
    // the total minutes; `seconds` is adjusted as in FormatTime.
    static std::pair<bool, std::string> FormatRewardLifeTime(std::uint32_t seconds, bool isStatic);

private:
    static engine::task::Task<> TickLoop();
    static void ForgetAtShutdown();

    static inline engine::Event<> tick;
    static inline bool ticking = false;
    static inline bool resetRegistered = false;
};

} // namespace Tools
