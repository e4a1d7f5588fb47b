/*
 * Opens an SDL window with an OpenGL 3.3 core context, feeds its events to the mouse input source
 * and shows finished frames. The constructor goes in a fixed order: video driver, window size,
 * context attributes, window, context, function pointers. After that PollEvents turns queued
 * events into mouse calls and a close request, and Present swaps the buffers. Mouse positions pass
 * through ToScreen first, so input and drawing share the same pixels.
 */
#include "engine/display/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayError.h"
#include "engine/display/GlApi.h"

namespace engine::display {

namespace {

// Room left for the window's frame and the desktop's panels when the window is fitted.
constexpr int kFrameAllowance = 64;

// SDL keeps just its latest error text, so call this right after the failing call, before another
// SDL call can replace it.
std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

} // namespace

// The leak checker of sanitizer builds ignores what the system's D-Bus library keeps for the
// process (SDL opens a connection for the screen saver and input methods).
extern "C" const char* __lsan_default_suppressions();
// The leak checker's runtime finds these hooks by their exact names, so they need C linkage; that
// also makes the surrounding namespace irrelevant to the linker.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// Shrinks the reference size to fit while keeping its proportions, and never enlarges it. For 1080
// x 1920 in 1920 x 960 the scales are 1, 1.78 and 0.5, so the result is 540 x 960.
glm::ivec2 FitWindowSize(glm::ivec2 reference, glm::ivec2 available) {
    const double scale =
        std::min({1.0, static_cast<double>(available.x) / reference.x, static_cast<double>(available.y) / reference.y});
    // Rounding down keeps the result inside the available area; the floor of 1 covers an available
    // size that is zero or negative.
    return {std::max(1, static_cast<int>(std::floor(reference.x * scale))),
            std::max(1, static_cast<int>(std::floor(reference.y * scale)))};
}

Window::Window(const WindowOptions& options) {
    // The video subsystem stays up until the process ends: shutting it down unloads the
    // OpenGL driver, whose few allocations kept for the process then show as leaks of
    // unknown code under the leak checker.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw DisplayError(SdlError("no display"));
    // Without a desktop SDL falls back to drivers that show nothing; only a player who asks
    // for one by name (SDL_VIDEODRIVER) gets a window there.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked))
        throw DisplayError("no display");
    try {
        glm::ivec2 size = options.size.value_or(options.referenceSize);
        // A size given in the options is taken as it is, without fitting. Otherwise the reference
        // size is fitted to the first display, or kept whole when the display's bounds cannot be
        // read.
        if (!options.size) {
            SDL_Rect usable{};
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
                size = FitWindowSize(options.referenceSize, {usable.w, usable.h - kFrameAllowance});
        }
        // SDL reads these attributes while creating the window and context, so they must be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                   size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (_window == nullptr) throw DisplayError(SdlError("cannot open a window"));
        _context = SDL_GL_CreateContext(_window);
        if (_context == nullptr) throw DisplayError(SdlError("no OpenGL 3.3 context"));
        // Needs the context current, which SDL_GL_CreateContext has just made it.
        gl().Load();
        // True only when vsync was asked for and the driver accepted it.
        _vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!options.vsync) SDL_GL_SetSwapInterval(0);
    } catch (...) {
        // A throwing constructor never reaches the destructor, so what was already created is
        // released here, the context before its window.
        if (_context != nullptr) SDL_GL_DeleteContext(_context);
        if (_window != nullptr) SDL_DestroyWindow(_window);
        throw;
    }
}

// Anything that still has OpenGL objects to delete must do so before this runs, while the context
// exists.
Window::~Window() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
}

// Converts SDL's top-left window coordinates to drawable pixels from the bottom-left, aiming at
// the middle of the window's pixel. With an 800 x 600 window and a 1600 x 1200 drawable, (0, 0)
// becomes (1, 1199).
glm::vec2 Window::ToScreen(glm::vec2 windowPoint) const {
    const glm::vec2 window(windowSize());
    const glm::vec2 drawable(drawableSize());
    const glm::vec2 scale = drawable / glm::max(window, glm::vec2(1.0f));
    return {(windowPoint.x + 0.5f) * scale.x, drawable.y - (windowPoint.y + 0.5f) * scale.y};
}

// Empties the event queue. The close request is never reset here, so once set, each later call
// returns true as well.
bool Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
            // The button may be let go over another window and never be reported here, which would
            // leave the touch held. Release ignores a button that is already up, so a late
            // button-up does no harm.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _mouse->Release(_lastMouse);
            break;
        case SDL_KEYDOWN:
            // Escape counts as the cause only if no close was requested before it.
            if (event.key.keysym.sym == SDLK_ESCAPE && !_closeRequested) _closeRequested = _closedByEscape = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                _lastMouse = ToScreen({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
                _mouse->Press(_lastMouse);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                _lastMouse = ToScreen({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
                _mouse->Release(_lastMouse);
            }
            break;
        case SDL_MOUSEMOTION:
            _lastMouse = ToScreen({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            _mouse->Move(_lastMouse);
            break;
        default:
            break;
        }
    }
    return _closeRequested;
}

void Window::Present() { SDL_GL_SwapWindow(_window); }

// At least 1 x 1, so that proportions can be computed even for a window without area.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

// Takes window units; on a high-DPI display the drawable can have more pixels than this.
void Window::SetSize(glm::ivec2 size) { SDL_SetWindowSize(_window, size.x, size.y); }

std::string Window::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(gl().GetString(GL_RENDERER));
    return name != nullptr ? name : "";
}

} // namespace engine::display
