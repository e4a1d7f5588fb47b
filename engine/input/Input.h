#pragma once
// Touches and the pointer. Once per frame, at the input snapshot stage, the InputModule
// asks its InputSource for the frame's state; everything the game reads during the frame
// comes from that snapshot. Positions are screen pixels, origin bottom-left.
//
// Pointer position: the source may give it explicitly; when it does not, it follows the
// first touch of the frame, and with no touch it keeps its last value.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/loop/EngineModule.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// "began", "moved", "stationary", "ended", "cancelled".
const char* ToString(TouchPhase phase) noexcept;
// The phase of one of those names; std::nullopt for any other text.
std::optional<TouchPhase> TouchPhaseFromString(std::string_view name) noexcept;

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
    bool operator==(const Touch&) const = default;
};

// What a source reports for one frame.
struct InputFrame {
    std::vector<Touch> touches;
    std::optional<glm::vec2> pointer; // absent: derived as described above
    bool pointerPressed = false;      // the primary pointer button (desktop mouse)
    bool operator==(const InputFrame&) const = default;
};

// The seam that feeds input: scripted frames in tests, a recording, a desktop window.
class InputSource {
public:
    virtual ~InputSource() = default;
    // The state of the next frame; called once per engine frame.
    virtual InputFrame NextFrame() = 0;
    // The same into `frame`, which the input module keeps from frame to frame: a source
    // that overrides it can reuse the frame's touch list and allocate nothing. By default
    // the frame is replaced by NextFrame().
    virtual void FillNextFrame(InputFrame& frame) { frame = NextFrame(); }
};

// Holds the snapshot of the current frame. Created on first use.
class InputModule final : public EngineModule {
public:
    static constexpr StageSlot kStages[] = {{FrameStage::InputSnapshot, 0}};

    // Room for this many fingers at once in the kept lists, made with the module, so that
    // the first touch of a run (whenever it comes) allocates nothing; a phone's screen
    // reports at most ten.
    static constexpr std::size_t kTouchRoom = 10;

    explicit InputModule(Engine& engine) : EngineModule(engine) {
        _frame.touches.reserve(kTouchRoom);
        _touches.reserve(kTouchRoom);
    }

    void SetSource(std::shared_ptr<InputSource> source) { _source = std::move(source); }
    const std::shared_ptr<InputSource>& source() const noexcept { return _source; }

    const std::vector<Touch>& touches() const noexcept { return _touches; }
    glm::vec2 pointer() const noexcept { return _pointer; }
    bool pointerPressed() const noexcept { return _pressed; }
    bool pointerPressedThisFrame() const noexcept { return _pressed && !_wasPressed; }
    bool pointerReleasedThisFrame() const noexcept { return !_pressed && _wasPressed; }

    // Takes the frame from the source (no source: no touches, pointer unchanged). An error
    // of the source leaves the frame without touches and propagates (the engine logs it).
    void OnInputSnapshot() override;

    // Applies a frame as if a source had reported it; the snapshot stage does this.
    void Apply(const InputFrame& frame);

private:
    std::shared_ptr<InputSource> _source;
    InputFrame _frame; // the source's last frame, kept for its touch list's room
    std::vector<Touch> _touches;
    glm::vec2 _pointer{0.0f};
    bool _pressed = false;
    bool _wasPressed = false;
};

// The pointer position a frame leads to, given the position before it.
glm::vec2 ResolvePointer(const InputFrame& frame, glm::vec2 previous) noexcept;

// Read access for game code, on the current engine.
class Input {
public:
    static int touchCount();
    // Touch i of this frame; an ArgumentOutOfRangeException("index") outside 0..touchCount-1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // The pointer position in pixels, z = 0.
    static glm::vec3 pointerPosition();
    static bool pointerPressed();
    static bool pointerPressedThisFrame();
    static bool pointerReleasedThisFrame();

    static void SetSource(std::shared_ptr<InputSource> source);
    static std::shared_ptr<InputSource> source();
};

} // namespace engine
