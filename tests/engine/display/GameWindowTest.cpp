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
#include <functional>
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
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/Session.h"
#include "square/npc/Emotions.h"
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

// ---- What the world shows ---------------------------------------------------------------

// The pixels of a ring image's band, sampled every 5 degrees round its middle circle, sorted
// into the ring's colour (lighter than the ground under it), the ground, and neither (where
// something stands in front of it).
struct RingCounts {
    int ring = 0, ground = 0, other = 0;
};

int Sum(glm::u8vec4 p) { return p.r + p.g + p.b; }
int Difference(glm::u8vec4 a, glm::u8vec4 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class GameWindowWorldTest : public GameWindowTest {
protected:
    // Where a point of a UI element's rectangle (its own units) shows on the screen.
    glm::ivec2 ScreenOfLocal(const engine::Transform& element, glm::vec2 local) {
        return ScreenOf(glm::vec3(element.localToWorldMatrix() * glm::vec4(local, 0.0f, 1.0f)));
    }

    // The screen's bounds of an element's rectangle, cut to the view.
    engine::Rect ScreenBounds(const engine::Transform& element, const RgbaImage& shot) {
        const engine::Rect r = element.gameObject().GetComponent<engine::RectTransform>()->rect();
        glm::ivec2 lo(shot.width, shot.height), hi(0, 0);
        for (const glm::vec2 corner :
             {r.min(), r.max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
            const glm::ivec2 p = ScreenOfLocal(element, corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        lo = glm::clamp(lo, glm::ivec2(0), glm::ivec2(shot.width - 1, shot.height - 1));
        hi = glm::clamp(hi, glm::ivec2(0), glm::ivec2(shot.width - 1, shot.height - 1));
        return {static_cast<float>(lo.x), static_cast<float>(lo.y), static_cast<float>(hi.x - lo.x),
                static_cast<float>(hi.y - lo.y)};
    }

    RingCounts Ring(const RgbaImage& shot, const engine::Transform& zone, glm::u8vec4 ground) {
        const engine::Rect r = zone.gameObject().GetComponent<engine::RectTransform>()->rect();
        const float radius = r.width * 0.5f * 0.85f; // the band's middle (the hole is 0.7 of the radius)
        RingCounts counts;
        for (int degrees = 0; degrees < 360; degrees += 5) {
            const float a = glm::radians(static_cast<float>(degrees));
            const glm::ivec2 at = ScreenOfLocal(zone, r.center() + radius * glm::vec2(std::cos(a), std::sin(a)));
            if (at.x < 0 || at.x >= shot.width || at.y < 0 || at.y >= shot.height) {
                ++counts.other; // off the view
                continue;
            }
            const glm::u8vec4 p = shot.At(at.x, at.y);
            if (Sum(p) - Sum(ground) > 60 && p.b - ground.b > 40)
                ++counts.ring;
            else if (Difference(p, ground) < 30)
                ++counts.ground;
            else
                ++counts.other;
        }
        return counts;
    }

    // Starts the game on the shipped demo's input and runs it without drawing (drawing
    // changes nothing) until `done` holds.
    void ReplayTheDemoUntil(const std::function<bool()>& done, int maxFrames) {
        Start(data.path(), std::make_shared<engine::RecordedInputSource>(
                               engine::InputRecording::Load(kContent / "demo" / "first-game.rec")));
        for (int i = 0; i < maxFrames && !done(); ++i) session->Step();
        ASSERT_TRUE(done()) << "not reached in " << maxFrames << " frames of the demo";
    }
};

TEST_F(GameWindowWorldTest, TheSquareShowsThePurchaseZoneAndItsPriceAndTheRingEmptiesWhileThePlayerStandsInIt) {
    ASSERT_NO_FATAL_FAILURE(ReachTheSquare());
    engine::GameObject* spot = ActiveObject(world(), "PurchaseWorkbenchSword");
    ASSERT_NE(spot, nullptr);
    engine::Transform* zone = spot->transform().Find("Zone");
    engine::Transform* cost = spot->transform().Find("Cost");
    ASSERT_TRUE(zone != nullptr && cost != nullptr);
    const engine::Image& ring = *zone->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(cost->gameObject().GetComponent<engine::Text>()->text(), "20");

    const RgbaImage start = loop->Capture();
    // The ring's hole shows the ground; the whole band shows the ring, lighter.
    const glm::ivec2 centre = ScreenOfLocal(*zone, glm::vec2(0.0f));
    ASSERT_TRUE(centre.x > 0 && centre.x < start.width && centre.y > 0 && centre.y < start.height);
    const glm::u8vec4 ground = start.At(centre.x, centre.y);
    const RingCounts full = Ring(start, *zone, ground);
    EXPECT_GE(full.ring, 68) << "of 72 samples of the band; ground " << full.ground << ", other " << full.other
                             << "; ground colour " << int(ground.r) << " " << int(ground.g) << " " << int(ground.b);

    // The price: dark glyphs over the zone.
    const engine::Rect label = ScreenBounds(*cost, start);
    int dark = 0, all = 0;
    for (int y = static_cast<int>(label.y); y <= static_cast<int>(label.y + label.height); ++y)
        for (int x = static_cast<int>(label.x); x <= static_cast<int>(label.x + label.width); ++x, ++all) {
            const glm::u8vec4 p = start.At(x, y);
            if (Sum(ground) - Sum(p) > 250 && p.r < 110) ++dark;
        }
    ASSERT_GT(all, 100) << "the price's place is off the view";
    EXPECT_GT(dark, all / 50) << dark << " dark pixels of " << all << " in the price's rectangle";

    // The player walks into the zone; half way through its fill the ring shows about half.
    ASSERT_NO_FATAL_FAILURE(Drag(kPress, kToTheAnvil));
    loop->Run(kHoldFrames - 12);
    Mouse(SDL_MOUSEBUTTONUP, kPress + kToTheAnvil);
    for (int i = 0; i < 200 && ring.fillAmount() > 0.5f; ++i) loop->Run(1);
    const float fill = ring.fillAmount();
    ASSERT_GT(fill, 0.3f);
    ASSERT_LE(fill, 0.5f) << "the player never stood in the zone";
    const RgbaImage half = loop->Capture();
    const RingCounts part = Ring(half, *zone, ground);
    ASSERT_GT(part.ring + part.ground, 36) << "the gladiator hides most of the ring";
    EXPECT_NEAR(static_cast<float>(part.ring) / static_cast<float>(part.ring + part.ground), fill, 0.12f)
        << part.ring << " samples of the ring, " << part.ground << " of the ground, " << part.other << " hidden";
}

TEST_F(GameWindowWorldTest, InTheDuelBothFightersShowWholeInTheirColours) {
    ASSERT_NO_FATAL_FAILURE(
        ReplayTheDemoUntil([this] { return session->State() == Enumerators::AppState::InGameArena; }, 4000));
    for (int i = 0; i < 120; ++i) session->Step(); // the folding screen gone, the fighters in place
    const RgbaImage shot = loop->Capture();

    std::vector<const engine::Renderer*> torsos;
    for (engine::GameObject* object : world().AllObjects())
        if (object->name() == "Torso" && object->activeInHierarchy())
            if (const auto* r = object->GetComponent<engine::Renderer>(); r && r->isVisible())
                if (r->transform().position().z > 150.0f) torsos.push_back(r); // in the arena
    ASSERT_EQ(torsos.size(), 2u) << "the player's fighter and the opponent";
    const glm::vec3 sand = Chroma(glm::vec3(0.85f, 0.75f, 0.5f));
    const glm::vec3 wall = Chroma(glm::vec3(0.6f, 0.5f, 0.4f));
    for (const engine::Renderer* torso : torsos) {
        const glm::ivec2 chest = ScreenOf(torso->transform().position());
        ASSERT_TRUE(chest.x >= 0 && chest.x < shot.width && chest.y >= 0 && chest.y < shot.height);
        const glm::u8vec4 p = shot.At(chest.x, chest.y);
        const glm::vec3 seen = Chroma(p);
        SCOPED_TRACE("the fighter at z " + std::to_string(torso->transform().position().z) + " shows " +
                     std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b));
        EXPECT_LT(Distance(seen, Chroma(torso->color())), 0.03f);
        EXPECT_LT(Distance(seen, Chroma(torso->color())), Distance(seen, wall));
        EXPECT_LT(Distance(seen, Chroma(torso->color())), Distance(seen, sand));
    }
}

TEST_F(GameWindowWorldTest, AProducingWorkbenchShowsItsTimer) {
    engine::Transform* timer = nullptr;
    ASSERT_NO_FATAL_FAILURE(ReplayTheDemoUntil(
        [&] {
            engine::GameObject* bench = ActiveObject(world(), "WorkbenchSword");
            timer = bench != nullptr ? bench->transform().Find("Timer/Fill") : nullptr;
            return timer != nullptr && timer->gameObject().activeInHierarchy() &&
                   timer->gameObject().GetComponent<engine::Image>()->fillAmount() < 0.7f &&
                   timer->gameObject().GetComponent<engine::Image>()->fillAmount() > 0.3f;
        },
        2000));
    const float fill = timer->gameObject().GetComponent<engine::Image>()->fillAmount();
    RgbaImage shot = loop->Capture();
    const glm::vec3 green = Chroma(timer->gameObject().GetComponent<engine::Image>()->color());
    const engine::Rect disc = ScreenBounds(*timer, shot);
    int shown = 0, all = 0;
    for (int y = static_cast<int>(disc.y); y <= static_cast<int>(disc.y + disc.height); ++y)
        for (int x = static_cast<int>(disc.x); x <= static_cast<int>(disc.x + disc.width); ++x, ++all)
            if (Distance(Chroma(shot.At(x, y)), green) < 0.05f) ++shown;
    ASSERT_GT(all, 400) << "the timer's place is off the view";
    // The disc covers pi/4 of its square, the fill that share of it; particles may hide some.
    EXPECT_GT(static_cast<float>(shown), 0.4f * fill * 0.785f * static_cast<float>(all))
        << shown << " pixels of the timer's colour of " << all << " at a fill of " << fill;
}

TEST_F(GameWindowWorldTest, ACustomersEmotionIconShowsWhenSet) {
    // A customer in the middle of the view is told to show its emotion: the icon grows over
    // its head.
    General::Emotions* emotions = nullptr;
    engine::Transform* icon = nullptr;
    const glm::ivec2 view = window->drawableSize();
    ASSERT_NO_FATAL_FAILURE(ReplayTheDemoUntil(
        [&] {
            if (session->State() != Enumerators::AppState::InGameSquare) return false;
            for (engine::GameObject* object : world().AllObjects()) {
                auto* candidate = object->GetComponent<General::Emotions>();
                if (candidate == nullptr || !object->activeInHierarchy()) continue;
                engine::Transform* evil = object->transform().Find("EmotionEvil");
                const glm::ivec2 at = ScreenOf(evil->position());
                if (at.x > 100 && at.x < view.x - 100 && at.y > 400 && at.y < view.y - 500) {
                    emotions = candidate;
                    icon = evil;
                    return true;
                }
            }
            return false;
        },
        3000));
    RgbaImage shot = loop->Capture();
    const int before = loop->drawer().stats().worldGraphics;
    emotions->ActivationEmotions(Enumerators::EmotionsType::Evil);
    for (int i = 0; i < 20; ++i) session->Step(); // grown whole after 0.2 s, hidden after 1 s
    ASSERT_TRUE(icon->gameObject().activeInHierarchy());
    shot = loop->Capture();
    EXPECT_EQ(loop->drawer().stats().worldGraphics, before + 1);
    const glm::ivec2 at = ScreenOfLocal(*icon, glm::vec2(0.0f));
    const glm::u8vec4 p = shot.At(at.x, at.y);
    EXPECT_LT(Distance(Chroma(p), Chroma(icon->gameObject().GetComponent<engine::Image>()->color())), 0.03f)
        << int(p.r) << " " << int(p.g) << " " << int(p.b);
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
