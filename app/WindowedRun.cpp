#include "app/WindowedRun.h"

#include <iostream>

#include "engine/display/DisplayError.h"
#include "engine/display/DisplayLoop.h"

namespace App {

std::unique_ptr<engine::display::Window> OpenWindowOrHeadless(bool headless) {
    if (headless) {
        std::cout << "gladiator: headless (--headless)\n";
        return nullptr;
    }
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

void RunWindowed(engine::display::Window& window, Game::Session& session, std::optional<int> frames,
                 const std::filesystem::path& screenshot) {
    engine::display::DisplayLoop loop(window, session.engine(), [&session] { session.Step(); });
    loop.Run(frames);
    if (!screenshot.empty()) {
        loop.SaveScreenshot(screenshot);
        std::cout << "gladiator: screenshot " << screenshot.string() << '\n';
    }
    if (loop.closeRequested()) std::cout << "gladiator: the window was closed\n";
}

} // namespace App
