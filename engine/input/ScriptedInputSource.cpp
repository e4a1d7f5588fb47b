/*
 * Builds a queue of input frames from simple gestures and hands them out from the front, one per
 * call. The gesture methods append at the back and return the source itself, so calls can be
 * chained and play in the order written.
 */
#include "engine/input/ScriptedInputSource.h"

#include "engine/base/Errors.h"

namespace engine {

ScriptedInputSource& ScriptedInputSource::AddFrame(InputFrame frame) {
    _frames.push_back(std::move(frame));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::AddTouches(std::vector<Touch> touches) {
    InputFrame frame;
    frame.touches = std::move(touches);
    return AddFrame(std::move(frame));
}

ScriptedInputSource& ScriptedInputSource::Idle(int frames) {
    // As in Tap and Drag, the argument is checked before anything is queued, so a refused call
    // leaves the script unchanged.
    if (frames < 0) throw ArgumentOutOfRangeException("frames");
    for (int i = 0; i < frames; ++i) _frames.emplace_back();
    return *this;
}

// Takes holdFrames + 2 frames: with holdFrames 3, one began, three stationary and one ended.
ScriptedInputSource& ScriptedInputSource::Tap(glm::vec2 position, int holdFrames, int fingerId) {
    if (holdFrames < 0) throw ArgumentOutOfRangeException("holdFrames");
    AddTouches({Touch{fingerId, position, TouchPhase::Began}});
    for (int i = 0; i < holdFrames; ++i) AddTouches({Touch{fingerId, position, TouchPhase::Stationary}});
    return AddTouches({Touch{fingerId, position, TouchPhase::Ended}});
}

ScriptedInputSource& ScriptedInputSource::Drag(glm::vec2 from, glm::vec2 to, int steps, int fingerId) {
    if (steps < 1) throw ArgumentOutOfRangeException("steps");
    AddTouches({Touch{fingerId, from, TouchPhase::Began}});
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // The last step uses the target itself, since rounding could make the sum miss it
        // slightly. Example: from (0, 0) to (10, 0) in 2 steps moves to (5, 0), then (10, 0).
        const glm::vec2 p = i == steps ? to : from + (to - from) * t;
        AddTouches({Touch{fingerId, p, TouchPhase::Moved}});
    }
    return AddTouches({Touch{fingerId, to, TouchPhase::Ended}});
}

InputFrame ScriptedInputSource::NextFrame() {
    if (_frames.empty()) return {};
    // The frame is moved out before pop_front destroys its slot.
    InputFrame frame = std::move(_frames.front());
    _frames.pop_front();
    return frame;
}

} // namespace engine
