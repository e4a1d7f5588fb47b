// The gladiator executable: runs the game in a desktop window where a display exists
// (played with the mouse until the window is closed; app/WindowedRun.h), else headless, and
// reports what happened.
//
//   gladiator [--data-dir DIR] [--content-dir DIR] [--frames N] [--seed S]
//             [--platform desktop|android|ios] [--replay FILE] [--record FILE]
//             [--headless] [--screenshot FILE]
//
// It finds the game's content (the folder holding assets/: the given one, else one found
// from the executable's place, else ./content; engine/resources/ContentFolder.h) and sets a
// run up as every driver of the game does (game/Session.h): the boot scene's intro, then the
// game scene. Headless and without --replay it replays the shipped demo,
// <content>/demo/first-game.rec. A replay runs until its recording ends plus ReplayTailFrames
// (or --frames N); without a recording it runs DefaultFrames. A window runs until it is
// closed (or --frames N; DefaultFrames with --screenshot). Then it quits as the application
// does (one more frame, in which the game saves). SIGINT and SIGTERM end the run early the
// same way.
//
// The saves of a replay go to a fresh temporary folder, removed at the end, unless
// --data-dir is given: replaying never touches the player's own saves by default. Other runs
// use --data-dir or the default persistent data directory. A replay onto a folder that
// already holds saves starts from them, so it is warned that it reproduces its run only from
// a fresh folder.
//
// A recording made with --record names the run's seed; replaying it runs with that seed, and
// a --seed that differs is refused. A recording that names no seed runs with --seed (or the
// default seed).
//
// Standard output: "gladiator: ..." lines, one per milestone as it happens
// (game/Milestones.h), then the frames run, the application state reached and the
// tutorial's step or, when start-up did not complete, why; then the recording written with
// --record and a summary of the save files as the quit left them. Standard error: the data
// folder at the start (kept off standard output, which is the same for the same input in
// any folder), warnings about the command line, and the log. The exit status is 0 when start-up
// completed and nothing logged an error, 1 otherwise (also when the demo or the content is
// missing), 2 for a wrong command line.

#include <CLI/CLI.hpp>

#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/WindowedRun.h"
#include "common/Enumerators.h"
#include "content/square/SquareLevel.h"
#include "content/startup/BootScene.h"
#include "core/app/MainApp.h"
#include "data/records/LevelData.h"
#include "data/records/NPCData.h"
#include "data/records/PlayerData.h"
#include "data/records/TutorialData.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ContentFolder.h"
#include "engine/storage/IntPreferences.h"
#include "game/Milestones.h"
#include "game/Session.h"

namespace {

// Frames of a run without a recording and without --frames.
constexpr int DefaultFrames = 600;
// Frames run after a recording ends (five seconds), so that what its last touches started
// (a flight of goods, a popup's slide, a duel's end) settles before the quit.
constexpr int ReplayTailFrames = 300;
// The shipped demo, inside the content folder.
const std::filesystem::path DemoRecording = std::filesystem::path("demo") / "first-game.rec";

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int /*signal*/) { stopRequested = 1; }

// Writes the log to standard error and keeps the error lines for the final report.
class ReportingLogSink final : public engine::ILogSink {
public:
    void Write(engine::LogLevel level, std::string_view message) override {
        _stderr.Write(level, message);
        if (level == engine::LogLevel::Error) _errors.emplace_back(message);
    }
    const std::vector<std::string>& errors() const noexcept { return _errors; }

private:
    engine::StderrLogSink _stderr;
    std::vector<std::string> _errors;
};

// A fresh folder of its own under the system's temporary directory (mkdtemp: created with
// mode 0700 under an unpredictable name), removed with its contents when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gladiator-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw engine::IOException("cannot create a temporary data folder in " +
                                      std::filesystem::temp_directory_path().string());
        _path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const noexcept { return _path; }

private:
    std::filesystem::path _path;
};

struct Options {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir; // empty: searched for
    std::filesystem::path executable;
    std::optional<int> frames;
    std::optional<std::uint64_t> seed; // none: the recording's, else the default seed
    engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
    std::filesystem::path replay;
    std::filesystem::path record;
    bool headless = false; // else a window where a display exists
    std::filesystem::path screenshot;
};

// The content folder, or nullopt after printing the folders tried.
std::optional<std::filesystem::path> LocateContent(const Options& options) {
    std::error_code error;
    const std::filesystem::path workingDirectory = std::filesystem::current_path(error);
    const auto candidates = engine::ContentFolderCandidates(options.contentDir, options.executable, workingDirectory);
    if (auto found = engine::FindContentFolder(candidates)) return found;
    std::cerr << "gladiator: " << engine::ContentNotFoundMessage(candidates)
              << "\ngladiator: point at the content folder with --content-dir DIR\n";
    return std::nullopt;
}

// The names of the level save's storage rows, for the summary.
Game::StorageNames StorageNames() {
    namespace Ids = Content::SquareStorageIds;
    return {{std::string(Ids::Supply), "supply"},
            {std::string(Ids::SwordMaterial), "sword bench material"},
            {std::string(Ids::SwordProduct), "sword bench swords"},
            {std::string(Ids::ShieldMaterial), "shield bench material"},
            {std::string(Ids::ShieldProduct), "shield bench shields"},
            {std::string(Ids::SwordRack), "sword rack"},
            {std::string(Ids::SwordTable), "sword rack coins"},
            {std::string(Ids::ShieldRack), "shield rack"},
            {std::string(Ids::ShieldTable), "shield rack coins"}};
}

void Print(const std::string& line) { std::cout << "gladiator: " << line << '\n' << std::flush; }
void PrintToStderr(const std::string& line) { std::cerr << "gladiator: " << line << '\n' << std::flush; }

// A whole number written in decimal digits only, or nothing when `text` is not one or is
// larger than the largest T.
template <class T>
std::optional<T> ParseWholeNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() ||
        end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// True when the folder holds a save file or the preferences file with the saves' mark.
bool HoldsSaves(const std::filesystem::path& dataDir) {
    const std::string saveNames[] = {Data::DataName<Data::TutorialDataJson>::Name(),
                                     Data::DataName<Data::LevelDataJson>::Name(),
                                     Data::DataName<Data::PlayerDataJson>::Name(),
                                     Data::DataName<Data::NPCDataJson>::Name(),
                                     "/" + std::string(engine::IntPreferences::DefaultFileName)};
    for (const std::string& name : saveNames) {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(dataDir.string() + name, error))) return true;
    }
    return false;
}

struct Played {
    int frames = 0;          // frames of play, the quit's frame not counted
    bool quitByGame = false; // the game quit by itself before the frames ran out
    bool stopped = false;    // a signal ended the run early
};

// Runs the frames (fewer when the game quits or a signal asks to stop; in a window also
// when it is closed; 0 frames in a window: until then), printing the milestones as they
// happen, then quits as the application would: with a quit, which saves the game.
Played PlayFrames(Game::Session& session, Game::Milestones& milestones, int frames, engine::display::Window* window,
                  const std::filesystem::path& screenshot) {
    if (window != nullptr) {
        App::RunWindowed(*window, session, frames, screenshot, [&] {
            for (const std::string& line : milestones.Observe()) Print(line);
            if (stopRequested != 0) window->RequestClose();
        });
    } else {
        while (session.frames() < frames && !session.hasQuit() && stopRequested == 0) {
            session.Step();
            for (const std::string& line : milestones.Observe()) Print(line);
        }
    }
    const Played played{session.frames(), session.hasQuit(), stopRequested != 0};
    session.Quit();
    for (const std::string& line : milestones.Observe()) Print(line);
    return played;
}

// The status lines; returns whether start-up completed.
bool ReportStatus(Game::Session& session, const Played& played, const ReportingLogSink& log) {
    Print(std::to_string(played.frames) + " frames on " + engine::ToString(session.engine().platform()) +
          (played.quitByGame ? ", then the game quit"
           : played.stopped  ? ", then stopped by a signal and quit"
                             : ", then quit"));
    const std::optional<Enumerators::AppState> state = session.State();
    const bool startedUp = state && *state != Enumerators::AppState::Unknown;
    if (startedUp) {
        Print("application state " + Enumerators::ToString(*state));
        if (const std::string tutorial = session.TutorialStatus(); !tutorial.empty()) Print("tutorial " + tutorial);
    } else if (!log.errors().empty()) {
        Print("start-up did not complete: " + log.errors().front());
    } else if (session.engine().scenes().activeScene() == Content::BootSceneIndex) {
        Print("start-up did not complete within " + std::to_string(played.frames) + " frames: the intro still plays");
    } else if (General::MainApp::Instance() == nullptr) {
        Print("start-up did not complete: the game scene has no MainApp");
    } else {
        Print("start-up did not complete within " + std::to_string(played.frames) + " frames: still loading");
    }
    if (startedUp && !log.errors().empty())
        Print(std::to_string(log.errors().size()) + " error(s) were logged, the first: " + log.errors().front());
    return startedUp;
}

int Run(Options options) {
    const std::optional<std::filesystem::path> content = LocateContent(options);
    if (!content) return 1;

    if (!options.screenshot.empty() && options.headless) {
        std::cerr << "gladiator: --screenshot needs a window\n";
        return 2;
    }
    const std::unique_ptr<engine::display::Window> window = App::OpenWindowOrHeadless(options.headless);
    if (!window && !options.screenshot.empty()) {
        std::cerr << "gladiator: --screenshot needs a window, and none could be opened\n";
        return 1;
    }
    if (options.replay.empty() && !window) {
        options.replay = *content / DemoRecording;
        if (!std::filesystem::is_regular_file(options.replay)) {
            std::cerr << "gladiator: the demo recording " << options.replay.string()
                      << " is missing; give a recording with --replay FILE\n";
            return 1;
        }
    }

    ReportingLogSink log;
    engine::ScopedLogSink logScope(log);

    std::shared_ptr<engine::InputSource> input;
    int frames = options.frames.value_or(window && options.screenshot.empty() ? 0 : DefaultFrames);
    std::unique_ptr<TemporaryFolder> temporaryData;
    std::uint64_t seed = options.seed.value_or(0);
    if (!options.replay.empty()) {
        auto recording = engine::RecordedInputSource::FromFile(options.replay);
        if (const std::optional<std::uint64_t> recorded = recording->seed()) {
            if (options.seed && *options.seed != *recorded) {
                std::cerr << "gladiator: --seed " << *options.seed << " differs from the seed " << *recorded << " that "
                          << options.replay.string()
                          << " was recorded with; leave --seed out to replay it as it was recorded\n";
                return 2;
            }
            seed = *recorded;
        }
        if (!options.frames) frames = static_cast<int>(recording->frameCount()) + ReplayTailFrames;
        input = std::move(recording);
        if (options.dataDir.empty()) {
            temporaryData = std::make_unique<TemporaryFolder>();
            options.dataDir = temporaryData->path();
        } else if (HoldsSaves(options.dataDir)) {
            PrintToStderr("warning: " + options.dataDir.string() +
                          " already holds saves; the replay starts from them, and a replay reproduces its run "
                          "only from a fresh folder");
        }
        Print("replaying " + options.replay.string() + (temporaryData ? " (saves in a temporary folder)" : ""));
    }
    if (!input && window) input = window->mouse();
    std::shared_ptr<engine::InputRecorder> recorder;
    if (!options.record.empty()) {
        recorder = input ? std::make_shared<engine::InputRecorder>(input)
                         : std::make_shared<engine::InputRecorder>(
                               std::make_shared<engine::RecordedInputSource>(std::vector<engine::InputFrame>{}));
        input = recorder;
    }

    Game::SessionOptions sessionOptions;
    sessionOptions.dataDir = options.dataDir;
    sessionOptions.contentDir = *content;
    sessionOptions.seed = seed;
    sessionOptions.platform = options.platform;
    auto session = std::make_unique<Game::Session>(sessionOptions, input);
    const std::filesystem::path dataDir = session->engine().persistentDataPath();
    PrintToStderr("the data folder (saves and preferences) is " + dataDir.string() +
                  (temporaryData ? ", removed at the end" : ""));
    Game::Milestones milestones(*session);

    const Played played = PlayFrames(*session, milestones, frames, window.get(), options.screenshot);
    const bool startedUp = ReportStatus(*session, played, log);
    if (recorder) {
        recorder->Save(options.record, seed);
        Print("recorded " + std::to_string(recorder->frames().size()) + " frames of input to " +
              options.record.string());
    }
    session.reset();

    for (const std::string& line : Game::SummariseSaves(dataDir, StorageNames())) Print(line);
    return startedUp && log.errors().empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"gladiator: runs the game in a window (or headless) and reports what happened"};
    Options options;
    app.add_option("--data-dir", options.dataDir,
                   "persistent data directory (saves, preferences); a replay without it saves in a temporary folder");
    app.add_option("--content-dir", options.contentDir,
                   "the game's content folder, the one holding assets/ (default: found from the executable's place)");
    std::optional<std::string> framesText;
    std::optional<std::string> seedText;
    app.add_option("--frames", framesText,
                   "frames to run (default: a replay's length plus 300; in a window until it is closed; else 600)");
    app.add_option("--seed", seedText,
                   "seed of the random source, 0 to 18446744073709551615 (0: the default seed; a replay: the "
                   "recording's seed when it names one)");
    const std::map<std::string, engine::RuntimePlatform> platforms = {
        {"desktop", engine::RuntimePlatform::Desktop},
        {"android", engine::RuntimePlatform::Android},
        {"ios", engine::RuntimePlatform::IPhonePlayer},
    };
    app.add_option("--platform", options.platform, "platform to behave as: desktop, android or ios")
        ->transform(CLI::CheckedTransformer(platforms, CLI::ignore_case));
    app.add_option("--replay", options.replay,
                   "input recording to replay (default when headless: the shipped demo, demo/first-game.rec)")
        ->check(CLI::ExistingFile);
    app.add_option("--record", options.record, "file to record the run's input to");
    app.add_flag("--headless", options.headless, "run without a window even where a display exists");
    app.add_option("--screenshot", options.screenshot, "save a PNG of the window's last frame (needs a window)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help ends here too, with status 0.
        return app.exit(error) == 0 ? 0 : 2;
    }
    if (framesText) {
        options.frames = ParseWholeNumber<int>(*framesText);
        if (!options.frames) {
            std::cerr << "gladiator: --frames: a whole number of frames, 0 or more (at most 2147483647), not '"
                      << *framesText << "'\n";
            return 2;
        }
    }
    if (seedText) {
        options.seed = ParseWholeNumber<std::uint64_t>(*seedText);
        if (!options.seed) {
            std::cerr << "gladiator: --seed: a whole number from 0 to 18446744073709551615, not '" << *seedText
                      << "'\n";
            return 2;
        }
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    options.executable = engine::ExecutablePath(argc > 0 ? argv[0] : nullptr);
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::cerr << "gladiator: " << error.what() << '\n';
        return 1;
    }
}
