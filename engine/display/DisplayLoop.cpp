/*
 * Drives the engine against the real clock and shows its state in a window. Run measures the time
 * since the last pass, the pacer turns it into a number of due engine frames, and the drawer then
 * shows the result once, however many frames ran. The pacer's remainder carries over from one pass
 * to the next.
 */
#include "engine/display/DisplayLoop.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/display/DisplayError.h"
#include "engine/display/Font.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Screen.h"

namespace engine::display {

namespace {

// A null font is a normal result: the drawer then skips texts, so a missing or unreadable font
// costs a warning, not the window.
std::unique_ptr<Font> DefaultFont() {
    if (const auto path = Font::FindDefault()) {
        try {
            return std::make_unique<Font>(*path);
        } catch (const DisplayError& error) {
            Debug::LogWarning(std::string("The window draws no texts: ") + error.what());
            return nullptr;
        }
    }
    Debug::LogWarning("The window draws no texts: no DejaVu font is installed (fonts-dejavu-core)");
    return nullptr;
}

std::chrono::nanoseconds FrameStep(const Engine& engine) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(engine.frameDelta()));
}

} // namespace

// Advance divides by the step, so it is kept at 1 ns or more.
FramePacer::FramePacer(std::chrono::nanoseconds step)
    : _step(std::max(step, std::chrono::nanoseconds(1))), _owed(_step) {}

int FramePacer::Advance(std::chrono::nanoseconds elapsed) {
    _owed += std::max(elapsed, std::chrono::nanoseconds(0));
    const auto due = _owed / _step;
    // With a 10 ms step and 55 ms owed, 5 frames are due: 4 are returned and the whole debt is
    // cleared. With 45 ms owed, 4 are returned and 5 ms stay.
    if (due > kMaxFramesPerDisplayFrame) {
        // Behind by more than the loop may catch up: the backlog is dropped.
        _owed = std::chrono::nanoseconds(0);
        return kMaxFramesPerDisplayFrame;
    }
    _owed -= due * _step;
    return static_cast<int>(due);
}

DisplayLoop::DisplayLoop(Window& window, Engine& engine, std::function<void()> step)
    : _window(window), _engine(engine), _step(std::move(step)), _drawer(DefaultFont()), _pacer(FrameStep(engine)) {
    if (!_step) _step = [this] { _engine.Step(); };
}

DisplayLoop::~DisplayLoop() = default;

void DisplayLoop::FollowWindowSize() {
    const glm::ivec2 size = _window.drawableSize();
    ScreenModule& screen = _engine.GetModule<ScreenModule>();
    if (screen.width() != size.x || screen.height() != size.y) screen.SetResolution(size.x, size.y);
}

int DisplayLoop::Run(int frames) {
    using Clock = std::chrono::steady_clock;
    int ran = 0;
    // The clock starts anew here, so time between two calls of Run is not made up.
    Clock::time_point last = Clock::now();
    while (!_engine.hasQuit() && (frames <= 0 || ran < frames)) {
        if (beforeDisplayFrame) beforeDisplayFrame(_framesRun);
        if (_window.PollEvents()) break;
        FollowWindowSize();
        const Clock::time_point now = Clock::now();
        int due = _pacer.Advance(now - last);
        last = now;
        // Quit and the limit are tested before each step, since any step may end the game.
        for (; due > 0 && !_engine.hasQuit() && (frames <= 0 || ran < frames); --due) {
            _step();
            ++ran;
            ++_framesRun;
        }
        _drawer.Draw(_engine, _window.drawableSize());
        _window.Present();
        // untilNext was measured at last, so the time spent stepping and drawing since then is
        // taken off.
        if (!_window.vsync()) std::this_thread::sleep_for(_pacer.untilNext() - (Clock::now() - last));
    }
    return ran;
}

RgbaImage DisplayLoop::Capture() {
    FollowWindowSize();
    const glm::ivec2 size = _window.drawableSize();
    _drawer.Draw(_engine, size);
    // Read before Present, because the back buffer's content is undefined after a swap.
    RgbaImage image = ReadFramebuffer(size);
    _window.Present();
    return image;
}

void DisplayLoop::SaveScreenshot(const std::filesystem::path& file) { WritePng(file, Capture()); }

} // namespace engine::display
