#pragma once
// The executable's windowed run: the game in a desktop window, played with the mouse, where
// a display exists; headless elsewhere or when asked.

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/display/Window.h"
#include "game/Session.h"

namespace App {

// The window the run shows the game in, or nullptr for a headless run: when `headless` is
// set or no window can be opened. Prints one line saying which it is.
std::unique_ptr<engine::display::Window> OpenWindowOrHeadless(bool headless);

// Runs the session in the window until the player closes it (close button, Escape), the
// game quits or the session ran `frames` frames (none given: no limit), then saves a
// screenshot of the last frame when `screenshot` is not empty. The caller then quits the session as the
// application quits, so the game saves as on any quit.
void RunWindowed(engine::display::Window& window, Game::Session& session, std::optional<int> frames,
                 const std::filesystem::path& screenshot);

} // namespace App
