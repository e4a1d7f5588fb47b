#pragma once
// Window: the desktop window the game is shown in: SDL2 with an OpenGL 3.3 core context.
//
// It opens portrait: the UI's reference size (1080 x 1920) scaled down to fit the
// display's usable area, never up; the player may resize it. Its size in pixels (the
// drawable size, which differs from the window's size on high-density screens) is what
// the engine's screen should be; DisplayLoop keeps the engine's screen at it.
//
// Events: the left mouse button and the mouse's moves go to its MouseInputSource, in
// pixels with the origin at the bottom-left; the close button and Escape ask to close.
// Releasing the button outside the window, or losing the focus while it is held, ends the
// touch where the mouse was last seen.

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/display/MouseInput.h"

struct SDL_Window;

namespace engine::display {

struct WindowOptions {
    std::string title = "Gladiator";
    glm::ivec2 referenceSize{1080, 1920};
    // A size of its own instead of the fitted one (tests, screenshots of a given size).
    std::optional<glm::ivec2> size;
    bool vsync = true;
};

// The reference size scaled to fit `available` (keeping its proportions, never larger than
// itself, at least 1 x 1).
glm::ivec2 FitWindowSize(glm::ivec2 reference, glm::ivec2 available);

class Window {
public:
    // Opens the window and its context; a DisplayError saying why when there is no
    // display (SDL's offscreen and dummy drivers count as none unless SDL_VIDEODRIVER names
    // them) or no OpenGL 3.3.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the events that came since the last call. True once closing was asked.
    bool PollEvents();
    bool closeRequested() const noexcept { return _closeRequested; }
    // True when the first ask to close was the Escape key.
    bool closedByEscape() const noexcept { return _closedByEscape; }
    // Asks to close as the close button does (the executable on SIGINT or SIGTERM).
    void RequestClose() noexcept { _closeRequested = true; }
    // Shows what was drawn (waits for the display's refresh when vsync is on).
    void Present();

    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // Resizes the window (as a player dragging its border would).
    void SetSize(glm::ivec2 size);
    bool vsync() const noexcept { return _vsync; }
    // The OpenGL renderer, as the driver names it.
    std::string rendererName() const;

    const std::shared_ptr<MouseInputSource>& mouse() const noexcept { return _mouse; }
    // Mouse coordinates of the window (origin top-left, window units) in screen pixels.
    glm::vec2 ToScreen(glm::vec2 windowPoint) const;

    SDL_Window* handle() const noexcept { return _window; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    bool _closeRequested = false;
    bool _closedByEscape = false;
    glm::vec2 _lastMouse{0.0f};
    std::shared_ptr<MouseInputSource> _mouse = std::make_shared<MouseInputSource>();
};

} // namespace engine::display
