#pragma once
// The size of the screen in pixels, per engine. Headless runs default to a portrait phone
// (1080 x 1920); tests and the desktop window set their own. Changing the size lays out
// every root canvas again.

#include "engine/loop/EngineModule.h"

namespace engine {

class ScreenModule final : public EngineModule {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    explicit ScreenModule(Engine& engine) : EngineModule(engine) {}

    int width() const noexcept { return _width; }
    int height() const noexcept { return _height; }
    void SetResolution(int width, int height);

private:
    int _width = kDefaultWidth;
    int _height = kDefaultHeight;
};

class Screen {
public:
    static int width();
    static int height();
    // Both must be positive (else an ArgumentOutOfRangeException naming the parameter).
    static void SetResolution(int width, int height);
};

} // namespace engine
