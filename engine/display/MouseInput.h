#pragma once
// MouseInputSource: the desktop mouse as the engine's input source. The left button is
// touch 0: pressing it begins the touch, moving with it held moves it, holding it still
// keeps it stationary, releasing it ends it. The pointer follows the mouse with or without
// the button, and pointerPressed is the button's state.
//
// The window reports the mouse's events as they come, between engine frames; each engine
// frame takes one frame of input. A press and a release that come before the same engine
// frame still give a Began frame and then an Ended frame: each change of the button takes
// a frame of its own, in order, at the place where it happened (touch and pointer); a move
// after it shows in the next frame as Moved. Positions are screen
// pixels, origin bottom-left, as the engine's input has them.
//
// FillNextFrame reuses the input module's frame and the list of pending changes keeps its
// room (made for kChangeRoom changes at the start), so a frame of live input allocates
// nothing.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace engine::display {

class MouseInputSource final : public InputSource {
public:
    // Button changes that may wait for engine frames before the list grows: more than a
    // few only when the game stalls while the button is clicked again and again.
    static constexpr std::size_t kChangeRoom = 16;
    MouseInputSource() { _changes.reserve(kChangeRoom); }

    void Press(glm::vec2 position);
    void Move(glm::vec2 position);
    void Release(glm::vec2 position);

    InputFrame NextFrame() override;
    void FillNextFrame(InputFrame& frame) override;

    bool pressed() const noexcept { return _pressed; }

private:
    struct Change {
        bool press;
        glm::vec2 position;
    };
    std::vector<Change> _changes; // button changes; those from _nextChange on not handed out yet
    std::size_t _nextChange = 0;
    bool _buttonDown = false;  // as the window last reported it
    bool _pressed = false;     // as the engine last saw it
    glm::vec2 _mouse{0.0f};    // latest position reported
    glm::vec2 _reported{0.0f}; // position of the touch in the frame handed out last
};

} // namespace engine::display
