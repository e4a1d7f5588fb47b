/*
 * Fills the shared table of OpenGL functions by looking up each listed name through SDL.
 */
#include "engine/display/GlApi.h"

#include <SDL.h>

#include <string>
#include "engine/display/DisplayError.h"

namespace engine::display {

void GlApi::Load() {
#define GLADIATOR_GL_LOAD(type, name)                                 \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (name == nullptr) throw DisplayError("the OpenGL driver lacks gl" #name);
    GLADIATOR_GL_FUNCTIONS(GLADIATOR_GL_LOAD)
#undef GLADIATOR_GL_LOAD
}

GlApi& gl() noexcept {
    // Built on the first call; its pointers stay null until Load has run.
    static GlApi api;
    return api;
}

} // namespace engine::display
