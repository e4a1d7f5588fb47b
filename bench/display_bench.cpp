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
// Draw and Frame also count the heap blocks a measured frame allocates (allocs_per_frame,
// target 0), with the replaced global operator new of CountingAllocator.h.
// `--alloc-sites` instead replays the shipped demo (content/demo/first-game.rec: the square
// with its customers, then duels) in a window of the phone's 1080 x 1920 (the size the
// recording's touches were made at), each frame as the windowed loop
// runs it (the window's events, one engine frame, drawing, presenting), and prints the
// allocations of the frames after the first 600 by state (square, arena, other), split
// between the game's step and the window's work (events, drawing, presenting), then where
// the window's work allocates, by call stack (ALLOC_SITE_FRAMES=N names N functions of each
// stack, not 3; it needs a build that keeps its symbols).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "AllocationSites.h"
// The counting operator new of this program.
#include "CountingAllocator.h"

#include "common/Enumerators.h"
#include "engine/base/Log.h"
#include "engine/display/DisplayError.h"
#include "engine/display/DisplayLoop.h"
#include "engine/display/FrameDrawer.h"
#include "engine/display/GlApi.h"
#include "engine/display/Window.h"
#include "engine/input/InputRecording.h"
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

// The heap blocks the measured frames allocated, per frame.
void ReportAllocations(benchmark::State& state, const benchsupport::AllocationCount& start) {
    const benchsupport::AllocationCount made = benchsupport::AllocationsSince(start);
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["allocs_per_frame"] = static_cast<double>(made.blocks) / frames;
    state.counters["alloc_bytes_per_frame"] = static_cast<double>(made.bytes) / frames;
}

void Draw(benchmark::State& state) {
    SquareInWindow square(SizeOf(state));
    display::FrameDrawer& drawer = square.loop->drawer();
    benchsupport::AllocationCount start{};
    bool first = true;
    for (auto _ : state) {
        if (first) start = benchsupport::g_allocations, first = false;
        drawer.Draw(*square.game, square.window.drawableSize());
        display::gl().Finish();
    }
    ReportAllocations(state, start);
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
    benchsupport::AllocationCount start{};
    bool first = true;
    for (auto _ : state) {
        if (first) start = benchsupport::g_allocations, first = false;
        square.session.Step();
        drawer.Draw(*square.game, square.window.drawableSize());
        square.window.Present();
        display::gl().Finish();
    }
    ReportAllocations(state, start);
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

// ---- the shipped demo in a window, and where its frames allocate ---------------------------

int PrintDemoAllocationSites() {
    constexpr int kLateFrame = 600;
    const std::filesystem::path source(GLADIATOR_SOURCE_DIR);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "gladiator-display-bench-demo";
    std::filesystem::remove_all(data);
    struct Kind {
        std::size_t frames = 0, stepBlocks = 0, windowBlocks = 0, windowFramesAllocating = 0;
    };
    Kind kinds[3]; // square, arena, other
    int frames = 0;
    {
        display::Window window(display::WindowOptions{.size = glm::ivec2(1080, 1920), .vsync = false});
        auto recording = engine::RecordedInputSource::FromFile(source / "content" / "demo" / "first-game.rec");
        Game::Session session(Game::SessionOptions{.dataDir = data, .contentDir = source / "content"}, recording);
        engine::Debug::SetLogEnabled(false);
        display::DisplayLoop loop(window, session.engine(), [&session] { session.Step(); });
        loop.Capture(); // the game's screen at the window's size, as the windowed loop sets it
        constexpr std::size_t kSiteRoom = 200000;
        benchsupport::SiteRecorder recorder(kSiteRoom);
        benchsupport::g_siteRecorder = &recorder;
        while (!recording->finished()) {
            const bool late = frames >= kLateFrame;
            const benchsupport::AllocationCount beforeStep = benchsupport::g_allocations;
            session.Step();
            const std::size_t step = benchsupport::AllocationsSince(beforeStep).blocks;
            const benchsupport::AllocationCount beforeWindow = benchsupport::g_allocations;
            recorder.SetOn(late);
            window.PollEvents();
            loop.drawer().Draw(session.engine(), window.drawableSize());
            window.Present();
            recorder.SetOn(false);
            const std::size_t drawn = benchsupport::AllocationsSince(beforeWindow).blocks;
            ++frames;
            if (!late) continue;
            const std::optional<Enumerators::AppState> now = session.State();
            Kind& kind = kinds[now == Enumerators::AppState::InGameSquare  ? 0
                               : now == Enumerators::AppState::InGameArena ? 1
                                                                           : 2];
            ++kind.frames;
            kind.stepBlocks += step;
            kind.windowBlocks += drawn;
            if (drawn > 0) ++kind.windowFramesAllocating;
        }
        benchsupport::g_siteRecorder = nullptr;
        std::printf("%-7s %8s %18s %20s %24s\n", "state", "frames", "step allocs/frame", "window allocs/frame",
                    "frames the window allocs");
        static const char* const kStates[] = {"square", "arena", "other"};
        for (int i = 0; i < 3; ++i) {
            const Kind& k = kinds[i];
            const double n = static_cast<double>(std::max<std::size_t>(1, k.frames));
            std::printf("%-7s %8zu %18.3f %20.3f %24zu\n", kStates[i], k.frames, static_cast<double>(k.stepBlocks) / n,
                        static_cast<double>(k.windowBlocks) / n, k.windowFramesAllocating);
        }
        if (recorder.sites().size() == kSiteRoom)
            std::printf("(only the first %zu allocations are named below)\n", kSiteRoom);
        benchsupport::PrintSites("the window's work in the demo's frames after the first 600", recorder.sites(),
                                 static_cast<std::size_t>(std::max(1, frames - kLateFrame)));
    }
    std::filesystem::remove_all(data);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--alloc-sites") == 0) {
            benchsupport::g_allocationHook = &benchsupport::RecordAllocationSite;
            try {
                return PrintDemoAllocationSites();
            } catch (const display::DisplayError& error) {
                std::fprintf(stderr, "display_bench needs a display (run it with scripts/xvfb-run.sh): %s\n",
                             error.what());
                return 1;
            }
        }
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
