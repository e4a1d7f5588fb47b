#pragma once
// Helpers shared by the task suites: small coroutines, and a way to run an action at a chosen
// point of frame 1.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/Task.h"
#include "engine/task/Tasks.h"

namespace tasktest {

using engine::task::Task;

// Where in frame 1 an action runs.
enum class Point { BetweenFrames, Update, TaskUpdate, LateUpdate, LastStage };

inline const char* Name(Point point) {
    switch (point) {
    case Point::BetweenFrames:
        return "between frames";
    case Point::Update:
        return "Update";
    case Point::TaskUpdate:
        return "a task update continuation";
    case Point::LateUpdate:
        return "LateUpdate";
    case Point::LastStage:
        return "a last-stage continuation";
    }
    return "?";
}

// Runs its callbacks once, in the frame's Update / LateUpdate.
class Hook : public engine::Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

protected:
    void Update() override {
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
    void LateUpdate() override {
        if (auto f = std::exchange(onLateUpdate, nullptr)) f();
    }
};

inline Task<> Then(Task<> first, std::function<void()> action) {
    co_await first;
    action();
}

// Arranges for `action` to run at `point` of the next frame (frame 1 when called before any).
inline void RunAt(engine::World& world, Point point, std::function<void()> action) {
    switch (point) {
    case Point::BetweenFrames:
        action();
        return;
    case Point::Update:
        world.CreateGameObject("hook").AddComponent<Hook>().onUpdate = std::move(action);
        return;
    case Point::LateUpdate:
        world.CreateGameObject("hook").AddComponent<Hook>().onLateUpdate = std::move(action);
        return;
    case Point::TaskUpdate:
        Then(engine::task::Delay(0), std::move(action)).Forget();
        return;
    case Point::LastStage:
        Then(engine::task::NextLastStage(), std::move(action)).Forget();
        return;
    }
}

// Records the frame in which a task ends.
inline Task<> RecordEnd(Task<> task, std::int64_t* frame) {
    try {
        co_await task;
    } catch (...) {}
    *frame = engine::Time::frameCount();
}

inline Task<int> DelayedValue(int milliseconds, int value) {
    co_await engine::task::Delay(milliseconds);
    co_return value;
}

inline Task<> FailAfter(int milliseconds, std::string message) {
    co_await engine::task::Delay(milliseconds);
    throw engine::InvalidOperationException(message);
}

} // namespace tasktest
