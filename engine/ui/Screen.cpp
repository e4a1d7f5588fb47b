/*
 * Holds the pixel size of one engine and lays out the active canvases at once when it changes; the
 * static Screen functions forward to the current engine's module.
 */
#include "engine/ui/Screen.h"

#include "engine/base/Errors.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIModule.h"

namespace engine {

void ScreenModule::SetResolution(int width, int height) {
    // Both checks come before any assignment, so a refused size leaves the old one intact.
    if (width <= 0) throw ArgumentOutOfRangeException("width");
    if (height <= 0) throw ArgumentOutOfRangeException("height");
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    // Without a UI module the size is still stored.
    if (UIModule* ui = engine().FindModule<UIModule>())
        for (Canvas* canvas : ui->canvases())
            if (canvas->isActiveAndEnabled()) canvas->LayOut();
}

int Screen::width() { return Engine::Current().GetModule<ScreenModule>().width(); }
int Screen::height() { return Engine::Current().GetModule<ScreenModule>().height(); }
void Screen::SetResolution(int width, int height) {
    Engine::Current().GetModule<ScreenModule>().SetResolution(width, height);
}

} // namespace engine
