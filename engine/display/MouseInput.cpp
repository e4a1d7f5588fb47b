#include "engine/display/MouseInput.h"

namespace engine::display {

void MouseInputSource::Press(glm::vec2 position) {
    _mouse = position;
    // Dropping repeated presses, as Release drops repeated releases, keeps the queue strictly
    // alternating, so a touch cannot begin twice.
    if (_buttonDown) return;
    _buttonDown = true;
    _changes.push_back({true, position});
}

void MouseInputSource::Move(glm::vec2 position) { _mouse = position; }

void MouseInputSource::Release(glm::vec2 position) {
    _mouse = position;
    if (!_buttonDown) return;
    _buttonDown = false;
    _changes.push_back({false, position});
}

InputFrame MouseInputSource::NextFrame() {
    InputFrame frame;
    FillNextFrame(frame);
    return frame;
}

void MouseInputSource::FillNextFrame(InputFrame& frame) {
    frame.touches.clear();
    if (_nextChange < _changes.size()) {
        const Change change = _changes[_nextChange++];
        // All handed out: the list starts again at its front, keeping its room.
        if (_nextChange == _changes.size()) {
            _changes.clear();
            _nextChange = 0;
        }
        _pressed = change.press;
        _reported = change.position;
        frame.touches.push_back({0, change.position, change.press ? TouchPhase::Began : TouchPhase::Ended});
        // The pointer is where the change happened; a move since then shows next frame.
        frame.pointer = change.position;
    } else {
        if (_pressed) {
            const bool moved = _mouse != _reported;
            frame.touches.push_back({0, _mouse, moved ? TouchPhase::Moved : TouchPhase::Stationary});
        }
        _reported = _mouse;
        frame.pointer = _mouse;
    }
    frame.pointerPressed = _pressed;
}

} // namespace engine::display
