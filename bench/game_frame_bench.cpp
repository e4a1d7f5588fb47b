// Whole frames of the shipped game, engine and game together, set up as the executable sets
// the game up (the real content, started from the boot scene at build index 0):
// - BM_SquareFrame: the standard square in its steady state. The saves hold a finished
//   tutorial and both workbenches bought; the customers walk in, queue and buy, and a busy
//   player keeps both racks stocked and takes the coins off the tables between frames
//   (bench/SquareUpkeep.h, not measured). touch:0 without any touch; touch:1 with a finger
//   held on the joystick and moving round a circle (lifted and put down again every ten
//   seconds), so that every frame goes through the joystick's UI test and the event system.
// - BM_DuelFrame: a duel in the arena in its steady state: the player's fighter uses the four
//   actions in turn through taps on the arena page's buttons, the opponent answers as the
//   battle controller decides. A duel that ends is played out through its popup, back to the
//   square and into the arena again; only frames of a running duel are measured. held:1 adds
//   a second finger held and moving outside the buttons all the while.
// - BM_BootToSquare: the CPU time from building the engine to the first frame in the square,
//   as a new game and as the saved game of BM_SquareFrame. Headless frames do not wait for
//   the clock, so the intro's four seconds cost only the CPU time of their frames; the time
//   is that of the process's thread, split into set-up, intro frames and the game scene's
//   frames.
//
// The game is set up by Game::Session, as the executable sets it up.
//
// The frame benchmarks time each frame on its own and sum them into batches of one second of
// game time (60 frames); the counters give the median batch per frame (frame_us, the target
// is 167 µs: 1 % of a 60 fps frame), the fastest and slowest batches per frame
// (best_batch_frame_us, worst_batch_frame_us: on a shared machine the fastest is the least
// disturbed), and
// the heap blocks and bytes a measured frame allocates (target 0), counted by the replaced
// global operator new of CountingAllocator.h. Run with `--alloc-sites` to print instead the
// call sites that allocate during measured frames (the square without and with a held
// touch, the duel; needs symbols, e.g. RelWithDebInfo), and
// with `--digests FRAMES` digests of the game's state every ten seconds of game time, to
// check that a change leaves what the game does as it was.
//
// The frame counters also split the allocations between frames with and without a touch
// (allocs_touch_frame, allocs_no_touch_frame) and give the mean time of each kind of frame
// (touch_frame_us, no_touch_frame_us).
//
// `--demo [PASSES]` replays the shipped demo (content/demo/first-game.rec) as the executable
// does, PASSES times in one process (default 1), and prints for each pass the boot time
// (reading the recording and building the game up to the first square frame, against the
// same boot without a replay), the allocations and the mean CPU per frame by state (square,
// arena, other) and by touch or no touch, the frames after the first 600 that allocate, and
// the heap in use at the last frame and after the game is torn down (mallinfo2);
// `--demo-alloc-sites` replays it once and prints where its frames after the first 600
// allocate (ALLOC_SITE_FRAMES=N in the environment names N functions of each stack, not 3).

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/battle/BattleController.h"
#include "arena/fighters/NPCFighterPresenter.h"
#include "arena/fighters/PlayerFighterGladiatorPresenter.h"
#include "arena/ui/page/InGameArenaPagePresenter.h"
#include "arena/ui/page/TouchAction.h"
#include "arena/ui/popups/ArenaPopupLoseView.h"
#include "arena/ui/popups/ArenaPopupWinView.h"
#include "arena/ui/popups/CharacteristicsFightersPopupView.h"
#include "content/startup/BootScene.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "engine/base/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/IntPreferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/Session.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"

#include "AllocationSites.h"
#include "BenchSupport.h"
#include "CountingAllocator.h"
#include "SquareUpkeep.h"

namespace {

using Enumerators::AppState;
using Enumerators::ClickArenaState;
using Enumerators::FighterState;

constexpr int kBatchFrames = 60;          // one second of game time
constexpr std::uint64_t kSeed = 20261227; // the seed of the game's own tests

// ---- the game, as the executable sets it up ----------------------------------------------

using benchsupport::CountingSink;

std::filesystem::path SourceContent() {
    const std::filesystem::path relative = "content";
    if (std::filesystem::is_directory(relative / "assets")) return std::filesystem::absolute(relative);
    std::error_code error;
    for (std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
         !error && folder.has_relative_path(); folder = folder.parent_path())
        if (std::filesystem::is_directory(folder / relative / "assets")) return folder / relative;
    std::fprintf(stderr, "content/assets not found: run from the source folder\n");
    std::abort();
}

// A data folder of its own, removed with its contents when the object goes.
class DataFolder {
public:
    DataFolder() {
        static int count = 0;
        _path = std::filesystem::temp_directory_path() /
                ("gladiator-game-bench-" + std::to_string(getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(_path);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& path() const { return _path; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(_path / name, std::ios::binary) << text;
    }
    // A saved game: the tutorial finished and both workbenches bought.
    void SaveFinishedTutorialAndWorkbenches() const {
        std::string steps;
        for (int i = 0; i < 9; ++i)
            steps += (i == 0 ? "" : ",") + (R"({"name":)" + std::to_string(i)) + R"(,"completed":true})";
        Write("TutorialDataJson", R"({"Steps":[)" + steps + "]}");
        Write("LevelDataJson", R"({"BenchData":[{"idName":1,"isActivation":true,"idProduct":0},)"
                               R"({"idName":2,"isActivation":true,"idProduct":0}],"ReceptacleData":[]})");
        engine::IntPreferences(_path / engine::IntPreferences::DefaultFileName).SetInt("savesVersion", 2);
    }

private:
    std::filesystem::path _path;
};

// The scripted frames, with one more finger held on top of them when asked.
class HeldFingerSource final : public engine::InputSource {
public:
    explicit HeldFingerSource(std::shared_ptr<engine::ScriptedInputSource> scripted) : _scripted(std::move(scripted)) {}
    engine::InputFrame NextFrame() override {
        engine::InputFrame frame;
        FillNextFrame(frame);
        return frame;
    }
    // Into the input module's kept frame, so that the held finger costs the frame nothing.
    void FillNextFrame(engine::InputFrame& frame) override {
        _scripted->FillNextFrame(_scratch);
        frame.touches.assign(_scratch.touches.begin(), _scratch.touches.end());
        frame.pointer = _scratch.pointer;
        frame.pointerPressed = _scratch.pointerPressed;
        if (_held) {
            if (_lift) _held->phase = engine::TouchPhase::Ended;
            frame.touches.push_back(*_held);
            _held->phase = engine::TouchPhase::Moved;
            if (_lift) _held.reset();
            _lift = false;
        }
    }
    // Lifts the finger in the next frame, if it is down.
    void Lift() { _lift = _held.has_value(); }
    // Puts the finger down at `at` (began in the next frame) or moves it there.
    void Hold(int fingerId, glm::vec2 at) {
        if (!_held) _held = engine::Touch{fingerId, at, engine::TouchPhase::Began};
        _held->position = at;
    }

private:
    std::shared_ptr<engine::ScriptedInputSource> _scripted;
    engine::InputFrame _scratch;
    std::optional<engine::Touch> _held;
    bool _lift = false;
};

// The game run, set up by Game::Session as the executable sets it up, with scripted input
// and a log that only counts.
class GameRun {
public:
    explicit GameRun(const DataFolder& data)
        : _input(std::make_shared<engine::ScriptedInputSource>()),
          _heldFinger(std::make_shared<HeldFingerSource>(_input)), _sinkScope(log),
          _session(std::make_unique<Game::Session>(Game::SessionOptions{.dataDir = data.path(),
                                                                        .contentDir = SourceContent(),
                                                                        .seed = kSeed},
                                                   _heldFinger)) {}
    ~GameRun() { _session.reset(); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void Step() { _session->Step(); }
    engine::Engine& engine() { return _session->engine(); }
    engine::ScriptedInputSource& input() { return *_input; }
    HeldFingerSource& heldFinger() { return *_heldFinger; }
    std::optional<AppState> State() const { return _session->State(); }

    // Runs frames until the square is shown, or aborts the program after `limit` frames.
    void RunToSquare(int limit = 3000) {
        for (int frame = 0; frame < limit && State() != AppState::InGameSquare; ++frame) Step();
        if (State() != AppState::InGameSquare) Fail("the game did not reach the square");
    }
    [[noreturn]] void Fail(const char* what) const {
        std::fprintf(stderr, "%s: %s\n", what, log.firstError.c_str());
        std::abort();
    }

    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    template <class C>
    static C& Controller() {
        return *Gameplay().GetController<C>();
    }

    CountingSink log;

private:
    std::shared_ptr<engine::ScriptedInputSource> _input;
    std::shared_ptr<HeldFingerSource> _heldFinger;
    engine::ScopedLogSink _sinkScope;
    std::unique_ptr<Game::Session> _session;
};

// ---- measuring frames ----------------------------------------------------------------------

using benchsupport::Median;

// Times frames one by one and gathers them into batches, with their allocations.
class FrameMeter {
public:
    // One measured frame (not inlined, so that a profiler can collect measured frames only:
    // valgrind --tool=callgrind --toggle-collect='*FrameMeter::Frame*').
    [[gnu::noinline]] void Frame(GameRun& game) {
        using Clock = std::chrono::steady_clock;
        const benchsupport::AllocationCount before = benchsupport::g_allocations;
        if (benchsupport::g_siteRecorder != nullptr) benchsupport::g_siteRecorder->SetOn(true);
        const auto t0 = Clock::now();
        game.Step();
        const auto t1 = Clock::now();
        if (benchsupport::g_siteRecorder != nullptr) benchsupport::g_siteRecorder->SetOn(false);
        const benchsupport::AllocationCount made = benchsupport::AllocationsSince(before);
        _blocks += made.blocks;
        _bytes += made.bytes;
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        _batch += seconds;
        const bool touched = !game.engine().GetModule<engine::InputModule>().touches().empty();
        Kind& kind = touched ? _touch : _noTouch;
        ++kind.frames;
        kind.blocks += made.blocks;
        kind.seconds += seconds;
        ++_frames;
        if (++_inBatch == kBatchFrames) {
            _batches.push_back(_batch);
            _inBatch = 0;
            _batch = 0.0;
        }
    }
    bool BatchDone() const { return _inBatch == 0 && _frames > 0; }
    std::size_t frames() const { return _frames; }
    double LastBatchSeconds() const { return _batches.empty() ? 0.0 : _batches.back(); }

    void Report(benchmark::State& state, const GameRun& game) const {
        const double frames = static_cast<double>(std::max<std::size_t>(_frames, 1));
        state.counters["frame_us"] = Median(_batches) / kBatchFrames * 1e6;
        state.counters["best_batch_frame_us"] =
            _batches.empty() ? 0.0 : *std::min_element(_batches.begin(), _batches.end()) / kBatchFrames * 1e6;
        state.counters["worst_batch_frame_us"] =
            _batches.empty() ? 0.0 : *std::max_element(_batches.begin(), _batches.end()) / kBatchFrames * 1e6;
        state.counters["allocs_per_frame"] = static_cast<double>(_blocks) / frames;
        state.counters["bytes_per_frame"] = static_cast<double>(_bytes) / frames;
        state.counters["frames"] = frames;
        state.counters["log_lines"] = game.log.lines;
        state.counters["touch_frames"] = static_cast<double>(_touch.frames);
        state.counters["allocs_touch_frame"] = _touch.AllocsPerFrame();
        state.counters["allocs_no_touch_frame"] = _noTouch.AllocsPerFrame();
        state.counters["touch_frame_us"] = _touch.MicrosPerFrame();
        state.counters["no_touch_frame_us"] = _noTouch.MicrosPerFrame();
    }

private:
    struct Kind {
        std::size_t frames = 0;
        std::size_t blocks = 0;
        double seconds = 0.0;
        double AllocsPerFrame() const { return frames ? static_cast<double>(blocks) / static_cast<double>(frames) : 0; }
        double MicrosPerFrame() const { return frames ? seconds / static_cast<double>(frames) * 1e6 : 0; }
    };
    Kind _touch;
    Kind _noTouch;
    std::vector<double> _batches; // seconds of each full batch
    double _batch = 0.0;
    int _inBatch = 0;
    std::size_t _frames = 0;
    std::size_t _blocks = 0;
    std::size_t _bytes = 0;
};

// ---- the square ----------------------------------------------------------------------------

constexpr int kSquareWarmUpFrames = 90 * 60; // every customer has been round

// A finger on the joystick: put down below the screen's middle, moved round a circle one
// frame at a time, lifted after ten seconds and put down again in the next frame.
class JoystickFinger {
public:
    explicit JoystickFinger(int fingerId = 0) : _fingerId(fingerId) {}
    // Queues the finger's next frame (the scripted source is empty between frames).
    void Next(engine::ScriptedInputSource& input, glm::vec2 screen) {
        constexpr int kHold = 600;
        constexpr int kTurn = 120; // frames per round
        const glm::vec2 centre(0.5f * screen.x, 0.3f * screen.y);
        const float radius = 0.1f * screen.x;
        const float angle = 6.2831853f * static_cast<float>(_frame % kTurn) / static_cast<float>(kTurn);
        const glm::vec2 at = centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
        const engine::TouchPhase phase = _frame == 0           ? engine::TouchPhase::Began
                                         : _frame == kHold - 1 ? engine::TouchPhase::Ended
                                                               : engine::TouchPhase::Moved;
        input.AddTouches({engine::Touch{_fingerId, _frame == 0 ? centre : at, phase}});
        _frame = (_frame + 1) % kHold;
    }
    static glm::vec2 Screen(GameRun& game) {
        const auto& screen = game.engine().GetModule<engine::ScreenModule>();
        return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    }

private:
    int _fingerId;
    int _frame = 0;
};

class SquareScene {
public:
    SquareScene() {
        _data.SaveFinishedTutorialAndWorkbenches();
        _game = std::make_unique<GameRun>(_data);
        _game->RunToSquare();
        _upkeep =
            std::make_unique<benchsupport::SquareUpkeep>(GameRun::Controller<Managers::Controller::LevelController>(),
                                                         GameRun::Controller<Managers::Controller::PoolController>());
        for (int frame = 0; frame < kSquareWarmUpFrames; ++frame) {
            _upkeep->Work();
            _game->Step();
        }
    }
    // The player's work (and with `touch` the joystick finger's move), then one measured frame.
    void Frame(FrameMeter& meter, bool touch = false) {
        _upkeep->Work();
        if (touch) _finger.Next(_game->input(), JoystickFinger::Screen(*_game));
        meter.Frame(*_game);
    }
    GameRun& game() { return *_game; }
    const benchsupport::SquareUpkeep& upkeep() const { return *_upkeep; }

private:
    DataFolder _data;
    std::unique_ptr<GameRun> _game;
    std::unique_ptr<benchsupport::SquareUpkeep> _upkeep;
    JoystickFinger _finger;
};

// Each iteration is one batch of frames, its time the sum of its frames' times.
void BM_SquareFrame(benchmark::State& state) {
    SquareScene square;
    FrameMeter meter;
    const bool touch = state.range(0) == 1;
    const long soldBefore = square.upkeep().restocked;
    for (auto _ : state) {
        do square.Frame(meter, touch);
        while (!meter.BatchDone());
        state.SetIterationTime(meter.LastBatchSeconds());
    }
    meter.Report(state, square.game());
    state.counters["products_sold"] = static_cast<double>(square.upkeep().restocked - soldBefore);
    state.counters["customers"] =
        static_cast<double>(GameRun::Controller<Managers::Controller::NPCController>().Customers().size());
}
BENCHMARK(BM_SquareFrame)
    ->ArgName("touch")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// ---- the duel ------------------------------------------------------------------------------

// Plays duels one after another through the real input: enters the arena, confirms the
// characteristics popup, uses the four actions in turn whenever the fighter is idle and the
// button answers, and after a duel taps the win or lose popup's button back to the square.
class DuelScene {
public:
    // heldFinger: a second finger held and moving outside the buttons while a duel runs.
    explicit DuelScene(bool heldFinger = false) : _held(heldFinger) {
        _game = std::make_unique<GameRun>(_data);
        _game->RunToSquare();
        // Two duels played from start to end: every pool, popup and opponent met once.
        while (_duelsEnded < 2) Frame(nullptr);
    }
    // The player's move, then one frame: measured when a duel runs.
    void Frame(FrameMeter* meter) {
        const bool dueling = Play();
        if (_held && dueling) HoldFinger();
        if (_held && !dueling) _game->heldFinger().Lift();
        if (dueling && meter != nullptr)
            meter->Frame(*_game);
        else
            _game->Step();
        if (++_frames > kFrameLimit) _game->Fail("the duels did not go on");
    }
    GameRun& game() { return *_game; }
    int duelsEnded() const { return _duelsEnded; }
    long actions = 0; // taps on the arena page's action buttons

private:
    static constexpr int kFrameLimit = 60 * 60 * 60; // an hour of game time
    static constexpr int kTapEvery = 30;             // frames between taps on a popup's button

    static Managers::Controller::BattleController& Battle() {
        return GameRun::Controller<Managers::Controller::BattleController>();
    }
    static Managers::Interfaces::IUIManager& UI() {
        return Managers::GameClient::Get<Managers::Interfaces::IUIManager>();
    }
    template <class Popup>
    static engine::GameObject* ShownButton() {
        Popup* popup = UI().GetPopup<Popup>();
        if (popup == nullptr || !popup->gameObject().activeInHierarchy()) return nullptr;
        auto* button = popup->gameObject().template GetComponentInChildren<engine::Button>();
        return button != nullptr ? &button->gameObject() : nullptr;
    }
    void TapOn(engine::GameObject& object) {
        _game->input().Tap(engine::RectTransform::Of(object).screenRect().center());
    }
    // A popup's button, tapped every so often while it is shown (it answers once its slide
    // has ended).
    template <class Popup>
    bool TapPopup() {
        engine::GameObject* button = ShownButton<Popup>();
        if (button == nullptr) return false;
        if (_frames % kTapEvery == 0) TapOn(*button);
        return true;
    }

    // Decides the player's input for the next frame; returns whether a duel is running.
    bool Play() {
        if (!_game->input().finished()) return Dueling(); // a tap under way
        auto& gameplay = GameRun::Gameplay();
        if (gameplay.CurrentState() == AppState::InGameSquare && !Battle().IsBattle()) {
            if (++_squareFrames == 60) gameplay.ChangeAppState(AppState::InGameArena);
            return false;
        }
        _squareFrames = 0;
        if (TapPopup<UIElements::Popup::CharacteristicsFightersPopupView>()) return false;
        if (TapPopup<UIElements::Popup::ArenaPopupWinView>() || TapPopup<UIElements::Popup::ArenaPopupLoseView>()) {
            _duelEnding = true;
            return false;
        }
        if (!Dueling()) return false;
        if (_duelEnding) {
            _duelEnding = false;
            ++_duelsEnded;
        }
        Act();
        return true;
    }
    static bool Dueling() { return Battle().IsBattle() && Battle().IsBattleReady(); }

    // Moves the held finger (put down at the first duel frame, never lifted): it rides on
    // every frame after a tap's touches, if any.
    void HoldFinger() {
        const glm::vec2 screen = JoystickFinger::Screen(*_game);
        const glm::vec2 at(0.5f * screen.x + 0.05f * screen.x * std::sin(0.05f * static_cast<float>(_frames)),
                           0.6f * screen.y);
        _game->heldFinger().Hold(kHeldFinger, at);
    }

    void Act() {
        auto& fighter = *GameRun::Controller<Managers::Controller::PlayerController>()
                             .GetPresenter<General::PlayerFighterGladiatorPresenter>();
        if (fighter.CurrentState() != FighterState::Idle) return;
        auto& page = *UI().GetPage<UIElements::Page::InGameArenaPagePresenter>();
        static constexpr ClickArenaState kActions[] = {ClickArenaState::Attack, ClickArenaState::Protection,
                                                       ClickArenaState::DodgeLeft, ClickArenaState::DodgeRight};
        for (std::size_t tried = 0; tried < std::size(kActions); ++tried) {
            auto& action = page.GetTouchAction(kActions[_nextAction]);
            _nextAction = (_nextAction + 1) % std::size(kActions);
            if (!action.IsClickTracking()) continue;
            TapOn(action.gameObject());
            ++actions;
            return;
        }
    }

    static constexpr int kHeldFinger = 7;
    DataFolder _data;
    std::unique_ptr<GameRun> _game;
    bool _held = false;
    int _frames = 0;
    int _squareFrames = 0;
    bool _duelEnding = false;
    int _duelsEnded = 0;
    std::size_t _nextAction = 0;
};

void BM_DuelFrame(benchmark::State& state) {
    DuelScene duel(state.range(0) == 1);
    FrameMeter meter;
    const int duelsBefore = duel.duelsEnded();
    const long actionsBefore = duel.actions;
    for (auto _ : state) {
        do duel.Frame(&meter);
        while (!meter.BatchDone());
        state.SetIterationTime(meter.LastBatchSeconds());
    }
    meter.Report(state, duel.game());
    state.counters["duels_ended"] = duel.duelsEnded() - duelsBefore;
    state.counters["actions"] = static_cast<double>(duel.actions - actionsBefore);
}
BENCHMARK(BM_DuelFrame)
    ->ArgName("held")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// ---- the boot ------------------------------------------------------------------------------

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Arg 0: a new game; 1: the saved game of the square benchmark.
void BM_BootToSquare(benchmark::State& state) {
    std::vector<double> setUp, intro, scene, total;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<DataFolder>();
        if (state.range(0) == 1) data->SaveFinishedTutorialAndWorkbenches();
        state.ResumeTiming();
        const double t0 = ThreadSeconds();
        auto game = std::make_unique<GameRun>(*data);
        const double t1 = ThreadSeconds();
        int count = 0;
        while (game->engine().scenes().activeScene() == Content::BootSceneIndex && count < 3000) {
            game->Step();
            ++count;
        }
        const double t2 = ThreadSeconds();
        while (game->State() != AppState::InGameSquare && count < 6000) {
            game->Step();
            ++count;
        }
        const double t3 = ThreadSeconds();
        state.SetIterationTime(t3 - t0);
        if (game->State() != AppState::InGameSquare) game->Fail("the game did not reach the square");
        state.PauseTiming();
        game.reset();
        data.reset();
        state.ResumeTiming();
        setUp.push_back(t1 - t0);
        intro.push_back(t2 - t1);
        scene.push_back(t3 - t2);
        total.push_back(t3 - t0);
        frames = count;
    }
    state.counters["cpu_ms"] = Median(total) * 1e3;
    state.counters["setup_ms"] = Median(setUp) * 1e3;
    state.counters["intro_frames_ms"] = Median(intro) * 1e3;
    state.counters["game_scene_ms"] = Median(scene) * 1e3;
    state.counters["frames"] = frames;
    state.SetLabel(state.range(0) == 1 ? "saved game" : "new game");
}
BENCHMARK(BM_BootToSquare)
    ->ArgName("saved")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// ---- where measured frames allocate ------------------------------------------------------

int PrintAllocationSites() {
    constexpr std::size_t kFrames = 1200;
    {
        benchsupport::SiteRecorder recorder(200000);
        SquareScene square;
        FrameMeter meter;
        benchsupport::g_siteRecorder = &recorder;
        for (std::size_t f = 0; f < kFrames; ++f) square.Frame(meter);
        benchsupport::g_siteRecorder = nullptr;
        benchsupport::PrintSites("square, measured frames", recorder.sites(), kFrames);
    }
    {
        constexpr std::size_t kTouchFrames = 6000; // the joystick finger's circles, as BM_SquareFrame/touch:1
        benchsupport::SiteRecorder recorder(200000);
        SquareScene square;
        FrameMeter meter;
        benchsupport::g_siteRecorder = &recorder;
        for (std::size_t f = 0; f < kTouchFrames; ++f) square.Frame(meter, true);
        benchsupport::g_siteRecorder = nullptr;
        benchsupport::PrintSites("square with a held touch, measured frames", recorder.sites(), kTouchFrames);
    }
    {
        benchsupport::SiteRecorder recorder(200000);
        DuelScene duel;
        FrameMeter meter;
        benchsupport::g_siteRecorder = &recorder;
        while (meter.frames() < kFrames) duel.Frame(&meter);
        benchsupport::g_siteRecorder = nullptr;
        benchsupport::PrintSites("duel, measured frames", recorder.sites(), kFrames);
    }
    return 0;
}

// ---- a digest of the game's state ----------------------------------------------------------

// Every scene object's world pose and active flag, and the player's coins, folded into one
// number: two builds that play the same game print the same digests.
std::uint64_t Mix(std::uint64_t hash, std::uint32_t value) { return (hash ^ value) * 1099511628211ull; }
std::uint64_t MixFloat(std::uint64_t hash, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Mix(hash, bits);
}
std::uint64_t Digest(const engine::Transform& t, std::uint64_t hash) {
    const glm::vec3 p = t.position();
    const glm::quat r = t.rotation();
    for (float v : {p.x, p.y, p.z, r.w, r.x, r.y, r.z}) hash = MixFloat(hash, v);
    hash = Mix(hash, t.gameObject().activeSelf() ? 1u : 0u);
    for (const engine::Transform* child : t.children()) hash = Digest(*child, hash);
    return hash;
}
std::uint64_t Digest(GameRun& game) {
    std::uint64_t hash = 14695981039346656037ull;
    for (engine::GameObject* root : game.engine().world().RootObjects()) hash = Digest(root->transform(), hash);
    return Mix(hash,
               static_cast<std::uint32_t>(GameRun::Controller<Managers::Controller::PlayerController>().CurrentCoin()));
}

// Prints the digests of both scenes every ten seconds of game time for `frames` frames.
int PrintDigests(int frames) {
    {
        SquareScene square;
        FrameMeter meter;
        for (int f = 1; f <= frames; ++f) {
            square.Frame(meter);
            if (f % 600 == 0)
                std::printf("square %6d %016llx\n", f, static_cast<unsigned long long>(Digest(square.game())));
        }
    }
    {
        DuelScene duel;
        for (int f = 1; f <= frames; ++f) {
            duel.Frame(nullptr);
            if (f % 600 == 0)
                std::printf("duel   %6d %016llx\n", f, static_cast<unsigned long long>(Digest(duel.game())));
        }
    }
    return 0;
}

// ---- the shipped demo, replayed as the executable replays it -------------------------------

// Builds a game on a fresh data folder with the given input and runs it to the first frame in
// the square; gives the thread's CPU seconds from before `makeInput` to that frame.
template <class MakeInput>
double BootSeconds(MakeInput&& makeInput) {
    DataFolder data;
    CountingSink log;
    engine::ScopedLogSink scope(log);
    const double t0 = ThreadSeconds();
    std::shared_ptr<engine::InputSource> input = makeInput();
    Game::Session session(Game::SessionOptions{.dataDir = data.path(), .contentDir = SourceContent()}, input);
    for (int frame = 0; frame < 3000 && session.State() != AppState::InGameSquare; ++frame) session.Step();
    const double t1 = ThreadSeconds();
    if (session.State() != AppState::InGameSquare) {
        std::fprintf(stderr, "the game did not reach the square: %s\n", log.firstError.c_str());
        std::abort();
    }
    return t1 - t0;
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Allocations and time of the frames of one kind.
struct FrameKind {
    std::size_t frames = 0;
    std::size_t blocks = 0;
    std::size_t framesAllocatingLate = 0; // after the first 600 frames
    double seconds = 0.0;
};

int PrintDemo(int passes, bool sites) {
    const std::filesystem::path demo = SourceContent() / "demo" / "first-game.rec";
    // The boot, with and without the replay, alternating so that both see the same machine.
    std::vector<double> withReplay, without;
    for (int i = 0; i < 7; ++i) {
        withReplay.push_back(BootSeconds([&] { return engine::RecordedInputSource::FromFile(demo); }));
        without.push_back(BootSeconds([] { return std::make_shared<engine::ScriptedInputSource>(); }));
    }
    std::printf("boot to the square, median of 7: with the demo's replay %.2f ms, without a replay %.2f ms, "
                "ratio %.2f\n",
                Median(withReplay) * 1e3, Median(without) * 1e3, Median(withReplay) / Median(without));

    constexpr int kLateFrame = 600;
    static const char* const kStates[] = {"square", "arena", "other"};
    for (int pass = 1; pass <= passes; ++pass) {
        FrameKind kinds[3][2]; // [state][touch]
        std::size_t heapAtEnd = 0;
        int frames = 0;
        {
            DataFolder data;
            CountingSink log;
            engine::ScopedLogSink scope(log);
            auto recording = engine::RecordedInputSource::FromFile(demo);
            Game::Session session(Game::SessionOptions{.dataDir = data.path(), .contentDir = SourceContent()},
                                  recording);
            const auto& input = session.engine().GetModule<engine::InputModule>();
            using Clock = std::chrono::steady_clock;
            benchsupport::SiteRecorder recorder(200000);
            if (sites) benchsupport::g_siteRecorder = &recorder;
            while (!recording->finished()) {
                recorder.SetOn(sites && frames >= kLateFrame);
                const benchsupport::AllocationCount before = benchsupport::g_allocations;
                const auto t0 = Clock::now();
                session.Step();
                const auto t1 = Clock::now();
                const std::size_t made = benchsupport::AllocationsSince(before).blocks;
                ++frames;
                const std::optional<AppState> now = session.State();
                const int state = now == AppState::InGameSquare ? 0 : now == AppState::InGameArena ? 1 : 2;
                FrameKind& kind = kinds[state][input.touches().empty() ? 0 : 1];
                ++kind.frames;
                kind.blocks += made;
                kind.seconds += std::chrono::duration<double>(t1 - t0).count();
                if (frames > kLateFrame && made > 0) ++kind.framesAllocatingLate;
            }
            recorder.SetOn(false);
            benchsupport::g_siteRecorder = nullptr;
            if (sites) benchsupport::PrintSites("demo, frames after the first 600", recorder.sites(), frames);
            heapAtEnd = HeapInUse();
            if (log.firstError.size()) std::printf("first error: %s\n", log.firstError.c_str());
        }
        std::printf("pass %d: %d frames, heap in use at the last frame %zu bytes, after the teardown %zu bytes\n", pass,
                    frames, heapAtEnd, HeapInUse());
        if (pass > 1) continue;
        std::printf("%-7s %-9s %8s %14s %22s %14s\n", "state", "touch", "frames", "allocs/frame",
                    "allocating after 600", "cpu us/frame");
        for (int state = 0; state < 3; ++state) {
            FrameKind all;
            for (int touch = 0; touch < 2; ++touch) {
                const FrameKind& k = kinds[state][touch];
                all.frames += k.frames;
                all.blocks += k.blocks;
                all.framesAllocatingLate += k.framesAllocatingLate;
                all.seconds += k.seconds;
                std::printf("%-7s %-9s %8zu %14.3f %22zu %14.2f\n", kStates[state], touch ? "touch" : "no touch",
                            k.frames, k.frames ? static_cast<double>(k.blocks) / static_cast<double>(k.frames) : 0.0,
                            k.framesAllocatingLate, k.frames ? k.seconds / static_cast<double>(k.frames) * 1e6 : 0.0);
            }
            std::printf("%-7s %-9s %8zu %14.3f %22zu %14.2f\n", kStates[state], "all", all.frames,
                        all.frames ? static_cast<double>(all.blocks) / static_cast<double>(all.frames) : 0.0,
                        all.framesAllocatingLate,
                        all.frames ? all.seconds / static_cast<double>(all.frames) * 1e6 : 0.0);
        }
        const FrameKind& held = kinds[0][1];
        const FrameKind& free = kinds[0][0];
        if (held.frames && free.frames)
            std::printf("square frame with a touch / without: %.2f\n",
                        (held.seconds / static_cast<double>(held.frames)) /
                            (free.seconds / static_cast<double>(free.frames)));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--alloc-sites") == 0) {
            benchsupport::g_allocationHook = &benchsupport::RecordAllocationSite;
            return PrintAllocationSites();
        }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--demo") == 0)
            return PrintDemo(i + 1 < argc ? std::max(1, std::atoi(argv[i + 1])) : 1, false);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--demo-alloc-sites") == 0) {
            benchsupport::g_allocationHook = &benchsupport::RecordAllocationSite;
            return PrintDemo(1, true);
        }
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--digests") == 0) return PrintDigests(std::atoi(argv[i + 1]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
