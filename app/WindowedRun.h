#pragma once
// The executable's windowed run: the game in a desktop window, played with the mouse, where
// a display exists; headless elsewhere or when asked.

#include <filesystem>
#include <memory>

#include "engine/display/Window.h"

namespace engine {
class Engine;
}

namespace App {

// The window the run shows the game in, or nullptr for a headless run: when `headless` is
// set or no window can be opened. Prints one line saying which it is.
std::unique_ptr<engine::display::Window> OpenWindowOrHeadless(bool headless);

// Runs the game in the window until the player closes it (close button, Escape), the game
// quits or `frames` engine frames ran (0: no limit), then saves a screenshot of the last
// frame when `screenshot` is not empty. Returns the engine frames run. The caller then
// quits the game as the application does, so it saves as on any quit.
int RunWindowed(engine::display::Window& window, engine::Engine& engine, int frames,
                const std::filesystem::path& screenshot);

} // namespace App
