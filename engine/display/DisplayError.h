#pragma once
// DisplayError: the window or its OpenGL context could not be made or used (no display,
// no suitable driver, a shader the driver refuses). The executable then runs headless.

#include "engine/base/Errors.h"

namespace engine::display {

class DisplayError : public Exception {
public:
    using Exception::Exception;
};

} // namespace engine::display
