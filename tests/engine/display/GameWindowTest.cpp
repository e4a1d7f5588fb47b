// The game in a real window (ctest runs these on a virtual display, scripts/xvfb-run.sh):
// what the window shows of the square, the mouse as the player's finger, the window's size
// as the engine's screen, the ways out of a windowed run, and that a windowed run and a
// headless one of the same recorded input reach the same save files.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "engine/base/Log.h"
#include "engine/display/DisplayLoop.h"
#include "engine/display/FrameDrawer.h"
#include "engine/display/Screenshot.h"
#include "engine/display/Window.h"
#include "engine/input/InputRecording.h"
#include "engine/media/Camera.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/Session.h"
#include "support/EngineFixture.h"

namespace {

using engine::display::DisplayLoop;
using engine::display::RgbaImage;
using engine::display::Window;

const std::filesystem::path kContent = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content";
constexpr const char* kSaveFiles[] = {"PlayerDataJson", "NPCDataJson", "LevelDataJson", "TutorialDataJson"};
// A drag from the view's lower middle toward the anvil's purchase spot, held this many frames,
// takes the gladiator there from its spawn; the anvil then costs 20 of the 30 coins.
const glm::vec2 kPress(540.0f, 600.0f);
const glm::vec2 kToTheAnvil(-59.0f, 68.0f);
constexpr int kHoldFrames = 140;
constexpr const char* kCoinsAfterTheAnvil = "\"PlayerCurrentCoin\":10,";

// The active object of that name with a visible renderer.
const engine::Renderer* VisibleRenderer(engine::World& world, const std::string& name) {
    for (engine::GameObject* object : world.AllObjects())
        if (object->name() == name && object->activeInHierarchy())
            if (const auto* renderer = object->GetComponent<engine::Renderer>(); renderer && renderer->isVisible())
                return renderer;
    return nullptr;
}

engine::GameObject* ActiveObject(engine::World& world, const std::string& name) {
    for (engine::GameObject* object : world.AllObjects())
        if (object->name() == name && object->activeInHierarchy()) return object;
    return nullptr;
}

// A colour's proportions (the shares of red, green and blue), which lighting keeps.
glm::vec3 Chroma(glm::vec3 c) { return c / std::max(c.r + c.g + c.b, 1e-6f); }
glm::vec3 Chroma(glm::u8vec4 p) { return Chroma(glm::vec3(p.r, p.g, p.b)); }
glm::vec3 Chroma(const engine::Color& c) { return Chroma(glm::vec3(c.r, c.g, c.b)); }
float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

class GameWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            GTEST_SKIP() << "no display; ctest runs these under Xvfb (scripts/xvfb-run.sh)";
        window = std::make_unique<Window>();
        Start(data.path(), window->mouse());
    }
    void TearDown() override {
        loop.reset();
        session.reset();
        window.reset();
    }

    // The game as the executable runs it, in the window, saving to `dataDir`.
    void Start(const std::filesystem::path& dataDir, std::shared_ptr<engine::InputSource> input) {
        loop.reset();
        session.reset();
        session = std::make_unique<Game::Session>(Game::SessionOptions{.dataDir = dataDir, .contentDir = kContent},
                                                  std::move(input));
        loop = std::make_unique<DisplayLoop>(*window, session->engine(), [this] { session->Step(); });
    }
    engine::World& world() { return session->engine().world(); }
    bool OnTheSquare() const { return session->State() == Enumerators::AppState::InGameSquare; }

    // Runs windowed frames until the game stands on the square, then a second for the
    // folding screen to clear.
    void ReachTheSquare() {
        for (int i = 0; i < 1200 && !OnTheSquare(); ++i) loop->Run(1);
        ASSERT_TRUE(OnTheSquare()) << "the game did not reach the square";
        loop->Run(60);
    }

    // A mouse event as the desktop sends it, at a point of the engine's screen (origin
    // bottom-left).
    void Mouse(Uint32 type, glm::vec2 screen) {
        const glm::ivec2 at(static_cast<int>(screen.x), window->windowSize().y - 1 - static_cast<int>(screen.y));
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(window->handle());
            event.motion.x = at.x;
            event.motion.y = at.y;
            event.motion.state = window->mouse()->pressed() ? SDL_BUTTON_LMASK : 0;
        } else {
            event.button.windowID = SDL_GetWindowID(window->handle());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Presses at `from` and drags by `by` over a few display frames, holding at the end.
    void Drag(glm::vec2 from, glm::vec2 by) {
        Mouse(SDL_MOUSEBUTTONDOWN, from);
        loop->Run(2);
        for (int i = 1; i <= 5; ++i) {
            Mouse(SDL_MOUSEMOTION, from + by * (static_cast<float>(i) / 5.0f));
            loop->Run(2);
        }
    }

    RgbaImage Screenshot() {
        const std::filesystem::path file = shots.path() / "window.png";
        loop->SaveScreenshot(file);
        return engine::display::ReadPng(file);
    }

    glm::ivec2 ScreenOf(const glm::vec3& world) {
        const engine::Camera* camera = engine::Camera::main();
        EXPECT_NE(camera, nullptr);
        const glm::vec3 p = engine::display::WorldToScreen(*camera, window->drawableSize(), world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    engine::ScopedLogCapture log;
    testsupport::TempDir data, shots;
    std::unique_ptr<Window> window;
    std::unique_ptr<Game::Session> session;
    std::unique_ptr<DisplayLoop> loop;
};

TEST_F(GameWindowTest, ShowsTheSquaresGroundTheGladiatorTheJoystickWhileDraggingAndTheCoinLabel) {
    ASSERT_NO_FATAL_FAILURE(ReachTheSquare());
    const glm::vec2 press = kPress; // the 3D view, below the gladiator
    const RgbaImage before = Screenshot();
    ASSERT_NO_FATAL_FAILURE(Drag(press, {0.0f, 80.0f}));
    loop->Run(10);
    const RgbaImage shot = Screenshot();
    ASSERT_EQ(glm::ivec2(shot.width, shot.height), window->drawableSize());

    // The ground: points of the floor between the camera and the gladiator show the floor's
    // colour, lit.
    const engine::Renderer* floor = VisibleRenderer(world(), "Floor");
    const engine::Renderer* torso = VisibleRenderer(world(), "Torso");
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(torso, nullptr);
    const glm::vec3 player = torso->transform().position();
    int groundHits = 0;
    for (float dx : {-1.5f, 0.0f, 1.5f}) {
        const glm::ivec2 at = ScreenOf({player.x + dx, 0.0f, player.z - 2.5f});
        ASSERT_TRUE(at.x >= 0 && at.x < shot.width && at.y >= 0 && at.y < shot.height);
        if (Distance(Chroma(shot.At(at.x, at.y)), Chroma(floor->color())) < 0.03f) ++groundHits;
    }
    EXPECT_GE(groundHits, 2) << "the floor's colour does not show in front of the gladiator";

    // The gladiator: its body's colour where its body is, nearer that colour than the floor's.
    const glm::ivec2 body = ScreenOf(player);
    const glm::vec3 seen = Chroma(shot.At(body.x, body.y));
    EXPECT_LT(Distance(seen, Chroma(torso->color())), 0.03f);
    EXPECT_LT(Distance(seen, Chroma(torso->color())), Distance(seen, Chroma(floor->color())));

    // The joystick: its base, translucent white, shows where the drag began, over the view.
    engine::GameObject* base = ActiveObject(world(), "StickBase");
    ASSERT_NE(base, nullptr) << "the joystick is not shown while dragging";
    const engine::Rect baseRect = base->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(baseRect.Contains(press));
    const glm::ivec2 edge(static_cast<int>(baseRect.x + baseRect.width * 0.12f),
                          static_cast<int>(baseRect.center().y)); // inside the base, off the knob
    const glm::u8vec4 under = before.At(edge.x, edge.y);
    const glm::u8vec4 over = shot.At(edge.x, edge.y);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(over[c], under[c] + (255 - under[c]) * 0.35f, 12.0f) << "channel " << c;

    // The coin label: white glyphs on its dark panel at the top of the screen.
    engine::GameObject* label = ActiveObject(world(), "CounterCoin");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->GetComponent<engine::Text>()->text().empty());
    const engine::Rect labelRect = label->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_GT(labelRect.y, shot.height * 0.85f);
    int white = 0, dark = 0, all = 0;
    for (int y = static_cast<int>(labelRect.y); y < static_cast<int>(labelRect.y + labelRect.height); ++y)
        for (int x = static_cast<int>(labelRect.x); x < static_cast<int>(labelRect.x + labelRect.width); ++x) {
            const glm::u8vec4 p = shot.At(x, y);
            ++all;
            if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
            if (p.r < 110 && p.g < 110 && p.b < 110) ++dark;
        }
    EXPECT_GT(white, all / 50) << "no text in the coin label";
    EXPECT_GT(dark, all / 3) << "the label's panel is not behind it";

    Mouse(SDL_MOUSEBUTTONUP, press + glm::vec2(0.0f, 80.0f));
    loop->Run(5);
    EXPECT_EQ(ActiveObject(world(), "StickBase"), nullptr) << "the joystick stays after the release";
}

TEST_F(GameWindowTest, TheEngineScreenFollowsTheWindowAndTheUIScalesWithIt) {
    ASSERT_NO_FATAL_FAILURE(ReachTheSquare());
    window->SetSize({540, 960});
    for (int i = 0; i < 120 && window->drawableSize() != glm::ivec2(540, 960); ++i) loop->Run(1);
    ASSERT_EQ(window->drawableSize(), glm::ivec2(540, 960));
    loop->Run(1);
    EXPECT_EQ(engine::Screen::width(), 540);
    EXPECT_EQ(engine::Screen::height(), 960);
    // The page keeps its layout at half the size: the coin label is still at the top.
    engine::GameObject* label = ActiveObject(world(), "CounterCoin");
    ASSERT_NE(label, nullptr);
    const engine::Rect rect = label->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_NEAR(rect.width, 180.0f * 0.5f, 0.5f);
    EXPECT_GT(rect.y, 960.0f * 0.85f);
    EXPECT_LE(rect.y + rect.height, 960.0f);
    const RgbaImage shot = Screenshot();
    EXPECT_EQ(glm::ivec2(shot.width, shot.height), glm::ivec2(540, 960));
}

TEST_F(GameWindowTest, TheCloseButtonAndEscapeEndTheRunWithoutRunningMoreFrames) {
    struct Case {
        const char* what;
        SDL_Event event;
    };
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window->handle());
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    escape.key.windowID = close.window.windowID;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const Case& c : {Case{"close button", close}, Case{"escape", escape}, Case{"desktop quit", quit}}) {
        SCOPED_TRACE(c.what);
        Window own;
        DisplayLoop ownLoop(own, session->engine());
        EXPECT_EQ(ownLoop.Run(0), 0);
        EXPECT_EQ(ownLoop.Run(3), 3);
        SDL_Event event = c.event;
        if (event.type == SDL_WINDOWEVENT) event.window.windowID = SDL_GetWindowID(own.handle());
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        EXPECT_EQ(ownLoop.Run(), 0);
        EXPECT_TRUE(ownLoop.closeRequested());
        EXPECT_EQ(own.closedByEscape(), c.event.type == SDL_KEYDOWN) << "the run's last line tells which it was";
    }
}

TEST_F(GameWindowTest, ARunRecordedInTheWindowReplaysHeadlessToTheSameSaveFiles) {
    ASSERT_EQ(window->drawableSize(), glm::ivec2(1080, 1920))
        << "the display is too small for the window's full size, so the screens would differ";
    testsupport::TempDir windowed, headless;
    auto recorder = std::make_shared<engine::InputRecorder>(window->mouse());
    Start(windowed.path(), recorder);

    ASSERT_NO_FATAL_FAILURE(ReachTheSquare());
    // The player walks to the anvil's purchase spot, up and to the left, and buys it.
    ASSERT_NO_FATAL_FAILURE(Drag(kPress, kToTheAnvil));
    loop->Run(kHoldFrames - 12);
    Mouse(SDL_MOUSEBUTTONUP, kPress + kToTheAnvil);
    loop->Run(300);
    // The window's close button ends the run; the application's quit path saves.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    loop->Run();
    ASSERT_TRUE(loop->closeRequested());
    session->Quit();
    const int frames = session->frames();
    const std::vector<engine::InputFrame> recorded = recorder->frames();
    ASSERT_EQ(static_cast<int>(recorded.size()), frames);

    loop.reset();
    session.reset(); // one engine at a time
    session = std::make_unique<Game::Session>(Game::SessionOptions{.dataDir = headless.path(), .contentDir = kContent},
                                              std::make_shared<engine::RecordedInputSource>(recorded));
    while (session->frames() < frames - 1) session->Step();
    session->Quit();

    for (const char* name : kSaveFiles) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine::File::Exists(windowed.path() / name)) << "the windowed run did not save";
        EXPECT_EQ(engine::File::ReadAllText(windowed.path() / name), engine::File::ReadAllText(headless.path() / name));
    }
    EXPECT_NE(engine::File::ReadAllText(windowed.path() / "PlayerDataJson").find(kCoinsAfterTheAnvil),
              std::string::npos)
        << "the walk in the window bought nothing";
}

// ---- The executable --------------------------------------------------------------------

struct Ran {
    int status;
    std::string output;
};

// Runs the executable with `arguments`, under `environment` (a command prefix).
Ran RunGladiator(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + std::string(GLADIATOR_EXECUTABLE) + " --content-dir " +
                                kContent.string() + " " + arguments + " 2>/dev/null";
    Ran ran{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return ran;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) ran.output += buffer.data();
    ran.status = pclose(pipe);
    return ran;
}

TEST(GameWindowExecutable, ReplaysARecordingInAWindowAndHeadlessToTheSameSavesAndSavesAScreenshot) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display; ctest runs this under Xvfb";
    testsupport::TempDir work;
    // Idle through the intro, then the walk to the anvil and a wait while it is bought.
    std::vector<engine::InputFrame> frames(420);
    frames.push_back({{{0, kPress, engine::TouchPhase::Began}}, kPress, true});
    for (int i = 1; i < kHoldFrames; ++i) {
        const glm::vec2 at = kPress + kToTheAnvil * std::min(1.0f, static_cast<float>(i) / 10.0f);
        frames.push_back({{{0, at, i <= 10 ? engine::TouchPhase::Moved : engine::TouchPhase::Stationary}}, at, true});
    }
    frames.push_back({{{0, kPress + kToTheAnvil, engine::TouchPhase::Ended}}, std::nullopt, false});
    const std::filesystem::path recording = work.path() / "walk.rec";
    engine::InputRecording::Save(recording, frames);

    const std::string common = " --frames " + std::to_string(frames.size() + 300) + " --replay " + recording.string();
    const Ran windowed = RunGladiator("--data-dir " + (work.path() / "windowed").string() + common + " --screenshot " +
                                      (work.path() / "shot.png").string());
    const Ran headless = RunGladiator("--headless --data-dir " + (work.path() / "headless").string() + common);
    ASSERT_EQ(windowed.status, 0) << windowed.output;
    ASSERT_EQ(headless.status, 0) << headless.output;
    EXPECT_NE(windowed.output.find("gladiator: in a window of 1080 x 1920 pixels"), std::string::npos)
        << windowed.output;
    EXPECT_NE(headless.output.find("gladiator: headless (--headless)"), std::string::npos) << headless.output;
    EXPECT_NE(windowed.output.find("application state InGameSquare"), std::string::npos) << windowed.output;

    for (const char* name : kSaveFiles) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine::File::Exists(work.path() / "windowed" / name));
        EXPECT_EQ(engine::File::ReadAllText(work.path() / "windowed" / name),
                  engine::File::ReadAllText(work.path() / "headless" / name));
    }
    EXPECT_NE(engine::File::ReadAllText(work.path() / "windowed" / "PlayerDataJson").find(kCoinsAfterTheAnvil),
              std::string::npos)
        << "the replayed walk bought nothing";

    // The screenshot is the square seen from above: mostly the sand-coloured ground.
    const RgbaImage shot = engine::display::ReadPng(work.path() / "shot.png");
    ASSERT_EQ(glm::ivec2(shot.width, shot.height), glm::ivec2(1080, 1920));
    const glm::vec3 sand = Chroma(glm::vec3(0.75f, 0.68f, 0.5f));
    int ground = 0, samples = 0;
    for (int y = 100; y < 900; y += 40)
        for (int x = 40; x < 1040; x += 40, ++samples)
            if (Distance(Chroma(shot.At(x, y)), sand) < 0.03f) ++ground;
    EXPECT_GT(ground, samples / 2);

    // Without a display the same command runs headless, and says so.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY ";
    const Ran elsewhere = RunGladiator("--frames 1 --data-dir " + (work.path() / "elsewhere").string(), noDisplay);
    EXPECT_NE(elsewhere.output.find("gladiator: headless (no display"), std::string::npos) << elsewhere.output;
    // A screenshot needs a window: asked for headless, or without a display, it is refused.
    const std::string screenshot = " --frames 1 --screenshot " + (work.path() / "no.png").string();
    EXPECT_NE(RunGladiator("--headless" + screenshot).status, 0);
    EXPECT_NE(RunGladiator(screenshot, noDisplay).status, 0);
    EXPECT_FALSE(engine::File::Exists(work.path() / "no.png"));
}

} // namespace
