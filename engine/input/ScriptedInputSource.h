#pragma once
// An input source for tests: frames queued in advance are handed out one per engine frame;
// once the queue is empty every frame is empty (no touches, pointer unchanged). Frames may
// be appended at any time, also while the engine runs.

#include <cstddef>
#include <deque>

#include "engine/input/Input.h"

namespace engine {

class ScriptedInputSource final : public InputSource {
public:
    // Appends one frame as given.
    ScriptedInputSource& AddFrame(InputFrame frame);
    // Appends one frame with these touches (pointer derived).
    ScriptedInputSource& AddTouches(std::vector<Touch> touches);
    // Appends frames without touches.
    ScriptedInputSource& Idle(int frames = 1);

    // One finger: a frame where it begins at the point, holdFrames frames where it stays
    // (stationary) and a frame where it ends there.
    ScriptedInputSource& Tap(glm::vec2 position, int holdFrames = 0, int fingerId = 0);
    // One finger: begins at `from`, moves in `steps` equal steps (one moved frame each) to
    // `to`, and ends there in the following frame.
    ScriptedInputSource& Drag(glm::vec2 from, glm::vec2 to, int steps, int fingerId = 0);

    InputFrame NextFrame() override;

    std::size_t pending() const noexcept { return _frames.size(); }
    bool finished() const noexcept { return _frames.empty(); }

private:
    std::deque<InputFrame> _frames;
};

} // namespace engine
