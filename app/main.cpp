// The gladiator executable: runs the game headless for a number of frames and reports how
// far it got.
//
//   gladiator [--data-dir DIR] [--content-dir DIR] [--frames N] [--seed S]
//             [--platform desktop|android|ios] [--replay FILE] [--record FILE]
//
// It finds the game's content (the folder holding assets/: the given one, else one found
// from the executable's place, else ./content; engine/resources/ContentFolder.h), builds an
// engine, registers the game's content, activates the boot scene (build index 0: the intro,
// which hands over to the game scene) and runs the frames (fewer when the game quits), then
// quits as the application would (one more frame, in which the game saves). At the end it
// prints the application state the game reached or, when start-up did not complete, the
// first error the game logged. The exit
// status is 0 when start-up completed and nothing logged an error, 1 otherwise, 2 for a
// wrong command line.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/startup/BootScene.h"
#include "core/app/MainApp.h"
#include "core/common/Enumerators.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ContentFolder.h"
#include "game/Session.h"

namespace {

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

struct Options {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir; // empty: searched for
    std::filesystem::path executable;
    int frames = 600;
    std::uint64_t seed = 0;
    engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
    std::filesystem::path replay;
    std::filesystem::path record;
};

// Installs a log sink for its lifetime.
class SinkScope {
public:
    explicit SinkScope(engine::ILogSink& sink) : _previous(engine::Debug::SetSink(&sink)) {}
    ~SinkScope() { engine::Debug::SetSink(_previous); }
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;

private:
    engine::ILogSink* _previous;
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

struct Played {
    int frames = 0;          // frames of play, the quit's frame not counted
    bool quitByGame = false; // the game quit by itself before the frames ran out
};

// Runs the frames (fewer when the game quits), then quits as the application would: with a
// quit, which saves the game.
Played PlayFrames(Game::Session& session, int frames) {
    while (session.frames() < frames && !session.hasQuit()) session.Step();
    const Played played{session.frames(), session.hasQuit()};
    session.Quit();
    return played;
}

int Run(const Options& options) {
    const std::optional<std::filesystem::path> content = LocateContent(options);
    if (!content) return 1;

    ReportingLogSink log;
    SinkScope logScope(log);

    std::shared_ptr<engine::InputSource> input =
        options.replay.empty()
            ? std::make_shared<engine::RecordedInputSource>(std::vector<engine::InputFrame>{})
            : std::shared_ptr<engine::InputSource>(engine::RecordedInputSource::FromFile(options.replay));
    std::shared_ptr<engine::InputRecorder> recorder;
    if (!options.record.empty()) {
        recorder = std::make_shared<engine::InputRecorder>(input);
        input = recorder;
    }
    Game::SessionOptions sessionOptions;
    sessionOptions.dataDir = options.dataDir;
    sessionOptions.contentDir = *content;
    sessionOptions.seed = options.seed;
    sessionOptions.platform = options.platform;
    auto session = std::make_unique<Game::Session>(sessionOptions, input);

    const auto [frames, quitByGame] = PlayFrames(*session, options.frames);

    std::cout << "gladiator: " << frames << " frames on " << engine::ToString(session->engine().platform())
              << (quitByGame ? ", then the game quit" : ", then quit") << '\n';
    const std::optional<Enumerators::AppState> state = session->State();
    const bool startedUp = state && *state != Enumerators::AppState::Unknown;
    if (startedUp) {
        std::cout << "gladiator: application state " << Enumerators::ToString(*state) << '\n';
        if (const std::string tutorial = session->TutorialStatus(); !tutorial.empty())
            std::cout << "gladiator: tutorial " << tutorial << '\n';
    } else if (!log.errors().empty()) {
        std::cout << "gladiator: start-up did not complete: " << log.errors().front() << '\n';
    } else if (session->engine().scenes().activeScene() == Content::BootSceneIndex) {
        std::cout << "gladiator: start-up did not complete within " << frames << " frames: the intro still plays\n";
    } else if (General::MainApp::Instance() == nullptr) {
        std::cout << "gladiator: start-up did not complete: the game scene has no MainApp\n";
    } else {
        std::cout << "gladiator: start-up did not complete within " << frames << " frames: still loading\n";
    }
    if (startedUp && !log.errors().empty())
        std::cout << "gladiator: " << log.errors().size()
                  << " error(s) were logged, the first: " << log.errors().front() << '\n';

    if (recorder) recorder->Save(options.record);
    session.reset();
    return startedUp && log.errors().empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"gladiator: runs the game headless and reports how far it got"};
    Options options;
    app.add_option("--data-dir", options.dataDir, "persistent data directory (saves, preferences)");
    app.add_option("--content-dir", options.contentDir,
                   "the game's content folder, the one holding assets/ (default: found from the executable's place)");
    app.add_option("--frames", options.frames, "frames to run")->check(CLI::NonNegativeNumber)->capture_default_str();
    app.add_option("--seed", options.seed, "seed of the random source (0: the default seed)");
    const std::map<std::string, engine::RuntimePlatform> platforms = {
        {"desktop", engine::RuntimePlatform::Desktop},
        {"android", engine::RuntimePlatform::Android},
        {"ios", engine::RuntimePlatform::IPhonePlayer},
    };
    app.add_option("--platform", options.platform, "platform to behave as: desktop, android or ios")
        ->transform(CLI::CheckedTransformer(platforms, CLI::ignore_case));
    app.add_option("--replay", options.replay, "input recording to replay")->check(CLI::ExistingFile);
    app.add_option("--record", options.record, "file to record the run's input to");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help ends here too, with status 0.
        return app.exit(error) == 0 ? 0 : 2;
    }

    options.executable = engine::ExecutablePath(argc > 0 ? argv[0] : nullptr);
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::cerr << "gladiator: " << error.what() << '\n';
        return 1;
    }
}
