#pragma once
// The executable's windowed run: the game in a desktop window, played with the mouse, where
// a display exists; headless elsewhere or when asked.

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/display/Window.h"
#include "game/Session.h"

namespace App {

// The window the run shows the game in, or nullptr for a headless run: when `headless` is
// set or no window can be opened. Prints one line saying which it is.
std::unique_ptr<engine::display::Window> OpenWindowOrHeadless(bool headless);

// Runs the session in the window until the player closes it (close button, Escape), the
// game quits or the session ran `frames` frames (0: no limit), then saves a screenshot of
// the last frame when `screenshot` is not empty. `afterStep`, when given, runs after each
// engine frame (the executable prints the milestones from it). The caller then quits the
// session as the application quits, so the game saves as on any quit.
void RunWindowed(engine::display::Window& window, Game::Session& session, int frames,
                 const std::filesystem::path& screenshot, const std::function<void()>& afterStep = {});

} // namespace App
