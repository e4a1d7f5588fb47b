#pragma once
// Session: one game run set up exactly as the shipped executable sets it up, so that the
// executable, the scripted players, the determinism tests and the benchmarks all run the
// same game.
//
// The constructor builds an engine (fixed frame delta, the given seed, platform and data
// folder), puts the input source in place, registers the game's content, points the
// resource catalogue at <contentDir>/assets and activates the boot scene (build index 0:
// the intro, which hands over to the game scene). Step runs one engine frame. Quit ends the
// run as the application does: a quit request and one more frame, in which the game saves.
// The destructor tears the engine down (without a quit: a run that is not quit saves
// nothing, as a killed application).
//
// Only one engine runs at a time in a process: build a Session only when no other engine
// is current, and destroy it before the next one is built.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/Enumerators.h"
#include "engine/input/Input.h"
#include "engine/loop/Application.h"
#include "engine/loop/Engine.h"

namespace Game {

struct SessionOptions {
    std::filesystem::path dataDir;    // saves and preferences
    std::filesystem::path contentDir; // the folder holding assets/
    std::uint64_t seed = 0;           // 0: the default seed
    engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
};

class Session {
public:
    // Builds the engine, sets the input source (none: no input at all), registers the
    // content, sets the asset root and activates the boot scene (build index 0).
    Session(const SessionOptions& options, std::shared_ptr<engine::InputSource> input);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Engine& engine() noexcept { return *_engine; }
    const engine::Engine& engine() const noexcept { return *_engine; }
    const SessionOptions& options() const noexcept { return _options; }

    // One engine frame; nothing once the game has quit.
    void Step();
    // Frames run so far by Step and Quit.
    int frames() const noexcept { return _frames; }
    bool hasQuit() const;
    // As the application quits: a quit request and one more frame (the game saves). Nothing
    // when the game has quit already.
    void Quit();

    // The application state, once the gameplay manager tells it.
    std::optional<Enumerators::AppState> State() const;
    // Where the tutorial stands: "" before its controller is ready, "off", "finished",
    // "completed in an earlier game" or "at step <Step>".
    std::string TutorialStatus() const;

private:
    SessionOptions _options;
    std::unique_ptr<engine::Engine> _engine;
    int _frames = 0;
};

// The application state of the running game, once its gameplay manager is there.
std::optional<Enumerators::AppState> CurrentAppState();
// Where the running game's tutorial stands (see Session::TutorialStatus).
std::string CurrentTutorialStatus();

} // namespace Game
