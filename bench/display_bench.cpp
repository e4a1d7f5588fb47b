// The window's cost per frame on the standard square: the shipped game started as the
// executable starts it, on the square with its customers walking and buying, drawn into a
// window of the phone's 1080 x 1920 and of half that. Three measurements per size:
//   Draw        drawing the scene and the UI, up to the end of OpenGL's work (glFinish)
//   EngineStep  one engine frame of the game alone, as the headless loop runs it
//   Frame       both, plus presenting the frame, as the windowed loop runs each frame
// The share of the frame the game takes is EngineStep / Frame. Scene draws the 3D view
// alone (no screen UI), with the world canvases' images and texts (third argument 1) and
// without them (0): the difference is the world UI's cost within the 3D view. The benchmark needs a
// display: run it on a virtual one with scripts/xvfb-run.sh (software OpenGL there, so the
// drawing costs far more than on a graphics card).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/Enumerators.h"
#include "engine/base/Log.h"
#include "engine/display/DisplayError.h"
#include "engine/display/DisplayLoop.h"
#include "engine/display/FrameDrawer.h"
#include "engine/display/GlApi.h"
#include "engine/display/Window.h"
#include "engine/loop/Engine.h"
#include "game/Session.h"

namespace {

namespace display = engine::display;

// The game in a window of `size`, run onto the square and on for ten seconds, so the
// customers are out walking and buying.
struct SquareInWindow {
    explicit SquareInWindow(glm::ivec2 size)
        : window(display::WindowOptions{.size = size, .vsync = false}),
          session(Game::SessionOptions{.dataDir = data,
                                       .contentDir = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content"},
                  nullptr),
          game(&session.engine()) {
        engine::Debug::SetLogEnabled(false);
        loop = std::make_unique<display::DisplayLoop>(window, *game, [this] { session.Step(); });
        for (int i = 0; i < 1200 && session.State() != Enumerators::AppState::InGameSquare; ++i) session.Step();
        for (int i = 0; i < 600; ++i) session.Step();
        loop->Capture(); // the screen at the window's size, the font's atlases made
    }
    ~SquareInWindow() {
        loop.reset();
        std::filesystem::remove_all(data);
    }
    std::filesystem::path data = std::filesystem::temp_directory_path() / "gladiator-display-bench";
    display::Window window;
    Game::Session session;
    engine::Engine* game;
    std::unique_ptr<display::DisplayLoop> loop;
};

glm::ivec2 SizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void Report(benchmark::State& state, const display::FrameDrawer& drawer) {
    state.counters["renderers"] = drawer.stats().renderers;
    state.counters["graphics"] = drawer.stats().images + drawer.stats().texts;
    state.counters["worldGraphics"] = drawer.stats().worldGraphics;
}

void Draw(benchmark::State& state) {
    SquareInWindow square(SizeOf(state));
    display::FrameDrawer& drawer = square.loop->drawer();
    for (auto _ : state) {
        drawer.Draw(*square.game, square.window.drawableSize());
        display::gl().Finish();
    }
    Report(state, drawer);
}

void Scene(benchmark::State& state) {
    SquareInWindow square(SizeOf(state));
    display::FrameDrawer& drawer = square.loop->drawer();
    const display::DrawPasses passes{.worldUi = state.range(2) != 0, .screenUi = false};
    for (auto _ : state) {
        drawer.Draw(*square.game, square.window.drawableSize(), passes);
        display::gl().Finish();
    }
    Report(state, drawer);
}

void EngineStep(benchmark::State& state) {
    SquareInWindow square(SizeOf(state));
    for (auto _ : state) square.session.Step();
}

void Frame(benchmark::State& state) {
    SquareInWindow square(SizeOf(state));
    display::FrameDrawer& drawer = square.loop->drawer();
    for (auto _ : state) {
        square.session.Step();
        drawer.Draw(*square.game, square.window.drawableSize());
        square.window.Present();
        display::gl().Finish();
    }
    Report(state, drawer);
}

void Sizes(benchmark::internal::Benchmark* b) {
    // The drawing runs in the driver's threads: wall time is what a frame costs.
    b->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
}

BENCHMARK(Draw)->Apply(Sizes);
BENCHMARK(Scene)
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();
BENCHMARK(EngineStep)->Apply(Sizes);
BENCHMARK(Frame)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        display::Window probe;
    } catch (const display::DisplayError& error) {
        std::fprintf(stderr, "display_bench needs a display (run it with scripts/xvfb-run.sh): %s\n", error.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
