/*
 * Pulls one InputFrame per engine frame from the source and answers the game's queries from that
 * snapshot. OnInputSnapshot fetches the frame and Apply stores it in the current engine's
 * InputModule, which the static Input calls then read. Pointer position and button state carry
 * over, since each frame is judged against the one before.
 */
#include "engine/input/Input.h"

#include "engine/base/Errors.h"
#include "engine/loop/Engine.h"

namespace engine {

namespace {
InputModule& Module() { return Engine::Current().GetModule<InputModule>(); }
} // namespace

const char* ToString(TouchPhase phase) noexcept {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Cancelled:
        return "cancelled";
    }
    return "unknown";
}

std::optional<TouchPhase> TouchPhaseFromString(std::string_view name) noexcept {
    // Compares against ToString, so both directions share one spelling; a phase left out of this
    // list could be written but not read back.
    for (TouchPhase p :
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Cancelled})
        if (name == ToString(p)) return p;
    return std::nullopt;
}

glm::vec2 ResolvePointer(const InputFrame& frame, glm::vec2 previous) noexcept {
    if (frame.pointer) return *frame.pointer;
    if (!frame.touches.empty()) return frame.touches.front().position;
    return previous;
}

void InputModule::Apply(const InputFrame& frame) {
    _pointer = ResolvePointer(frame, _pointer);
    _touches.assign(frame.touches.begin(), frame.touches.end());
    // Must run before _pressed is overwritten, as the this-frame queries compare the two. Frames
    // with pressed 0, 1, 1, 0 report a press in the second only and a release in the fourth.
    _wasPressed = _pressed;
    _pressed = frame.pointerPressed;
}

void InputModule::OnInputSnapshot() {
    if (!_source) {
        // Applied rather than skipped, so old touches go away and a held button reads as released.
        Apply(InputFrame{});
        return;
    }
    try {
        _source->FillNextFrame(_frame);
    } catch (...) {
        // The source may have filled part of the list before it threw.
        _frame.touches.clear();
        Apply(InputFrame{});
        throw;
    }
    Apply(_frame);
}

int Input::touchCount() { return static_cast<int>(Module().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& list = Module().touches();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) throw ArgumentOutOfRangeException("index");
    return list[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return Module().touches(); }

glm::vec3 Input::pointerPosition() {
    const glm::vec2 p = Module().pointer();
    return {p.x, p.y, 0.0f};
}

bool Input::pointerPressed() { return Module().pointerPressed(); }
bool Input::pointerPressedThisFrame() { return Module().pointerPressedThisFrame(); }
bool Input::pointerReleasedThisFrame() { return Module().pointerReleasedThisFrame(); }

void Input::SetSource(std::shared_ptr<InputSource> source) { Module().SetSource(std::move(source)); }
std::shared_ptr<InputSource> Input::source() { return Module().source(); }

} // namespace engine
