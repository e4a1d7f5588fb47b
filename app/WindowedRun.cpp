/*
 * Decides whether a run gets a window, then drives the session in it. A null window sends the
 * caller down its own headless loop, so RunWindowed takes a reference and needs a window that
 * opened. The display loop gets a callback that steps the session; the screenshot and the closing
 * message wait until the loop returns.
 */
#include "app/WindowedRun.h"

#include <cstdlib>
#include <iostream>
#include <optional>

#include "engine/display/DisplayError.h"
#include "engine/display/DisplayLoop.h"

namespace App {

std::unique_ptr<engine::display::Window> OpenWindowOrHeadless(bool headless) {
    if (headless) {
        std::cout << "gladiator: headless (--headless)\n";
        return nullptr;
    }
    // Without a display to talk to, SDL is not even started: it would only fail, and its
    // video drivers, loaded and unloaded on the way, leave memory the leak checker reports.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset: DISPLAY="" with WAYLAND_DISPLAY="wayland-0" still goes on
    // to try a window.
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
        std::cout << "gladiator: headless (no display: neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
        return nullptr;
    }
    // Only a DisplayError falls back to headless; other exceptions reach the caller.
    try {
        auto window = std::make_unique<engine::display::Window>();
        const glm::ivec2 size = window->drawableSize();
        std::cout << "gladiator: in a window of " << size.x << " x " << size.y << " pixels (" << window->rendererName()
                  << ")\n";
        return window;
    } catch (const engine::display::DisplayError& error) {
        std::cout << "gladiator: headless (" << error.what() << ")\n";
        return nullptr;
    }
}

void RunWindowed(engine::display::Window& window, Game::Session& session, int frames,
                 const std::filesystem::path& screenshot, const std::function<void()>& afterStep) {
    engine::display::DisplayLoop loop(window, session.engine(), [&session, &afterStep] {
        session.Step();
        // Calling an empty std::function would throw std::bad_function_call.
        if (afterStep) afterStep();
    });
    // Zero and negative counts both mean no limit: 600 passes 600, 0 passes nullopt.
    loop.Run(frames > 0 ? std::optional<int>(frames) : std::nullopt);
    if (!screenshot.empty()) {
        loop.SaveScreenshot(screenshot);
        std::cout << "gladiator: screenshot " << screenshot.string() << '\n';
    }
    if (loop.closeRequested())
        std::cout << (window.closedByEscape() ? "gladiator: Escape was pressed\n"
                                              : "gladiator: the window was closed\n");
}

} // namespace App
