#pragma once
// DisplayLoop: runs the engine in a window in real time.
//
// Every display frame it handles the window's events (the mouse feeds its input source),
// keeps the engine's screen at the window's size in pixels, runs the engine frames that are
// due, draws the scene and presents it. Engine frames keep the engine's fixed frame delta
// (1/60 s, as headless runs): FramePacer makes one due each time that much real time has
// passed, so a recording replays the same in a window and headless. The display's refresh
// paces the drawing (vsync); where the driver cannot wait for it, the loop sleeps until the
// next engine frame is due. When drawing cannot keep up, at most four engine frames run per
// display frame and the game slows down rather than jumping ahead.
//
// Run ends when the window is asked to close (close button, Escape), when the game quit, or
// after a given number of engine frames (none for a count of 0). It never quits the game itself: the caller ends
// the run through the application's quit path, so the game saves as on any quit.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/display/FrameDrawer.h"
#include "engine/display/Screenshot.h"
#include "engine/display/Window.h"

namespace engine {
class Engine;
}

namespace engine::display {

class FramePacer {
public:
    static constexpr int kMaxFramesPerDisplayFrame = 4;

    explicit FramePacer(std::chrono::nanoseconds step);
    // The engine frames due after `elapsed` more real time. The first call has one due
    // whatever the time, so a run starts at once.
    int Advance(std::chrono::nanoseconds elapsed);
    // Real time left before the next engine frame is due.
    std::chrono::nanoseconds untilNext() const noexcept { return _step - _owed; }

private:
    std::chrono::nanoseconds _step;
    std::chrono::nanoseconds _owed;
};

class DisplayLoop {
public:
    // `step` runs one engine frame (default: engine.Step()). The font is DejaVu Sans Bold;
    // without it texts are not drawn and a warning says so.
    DisplayLoop(Window& window, Engine& engine, std::function<void()> step = {});
    ~DisplayLoop();
    DisplayLoop(const DisplayLoop&) = delete;
    DisplayLoop& operator=(const DisplayLoop&) = delete;

    // Runs until the window is asked to close, the game quit or `frames` engine frames ran
    // (none given: no limit); returns the engine frames this call ran.
    int Run(std::optional<int> frames = std::nullopt);
    bool closeRequested() const noexcept { return _window.closeRequested(); }

    // Draws the engine's present state and reads it back (then presents it).
    RgbaImage Capture();
    // Capture() written as a PNG file.
    void SaveScreenshot(const std::filesystem::path& file);

    // Called at the start of each display frame, before the window's events, with the
    // engine frames run so far (tests script the mouse from it).
    std::function<void(int framesRun)> beforeDisplayFrame;

    FrameDrawer& drawer() noexcept { return _drawer; }
    Window& window() noexcept { return _window; }

private:
    void FollowWindowSize();

    Window& _window;
    Engine& _engine;
    std::function<void()> _step;
    FrameDrawer _drawer;
    FramePacer _pacer;
    int _framesRun = 0;
};

} // namespace engine::display
