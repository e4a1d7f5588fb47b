/*
 * Sets up one engine run from its options, advances it frame by frame and reports where the game
 * stands. Stepping and quitting go through the Session's own engine, while the state and tutorial
 * read-outs go through the static GameClient and so describe whichever game is current in the
 * process.
 */
#include "game/Session.h"

#include "content/Content.h"
#include "content/startup/BootScene.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"
#include "engine/resources/ContentFolder.h"
#include "engine/resources/ResourceCatalogue.h"
#include "tutorial/TutorialController.h"

namespace Game {

namespace {

engine::EngineOptions EngineOptionsOf(const SessionOptions& options) {
    engine::EngineOptions engineOptions;
    engineOptions.dataPath = options.dataDir;
    engineOptions.seed = options.seed;
    engineOptions.platform = options.platform;
    return engineOptions;
}

} // namespace

// The boot scene is activated last, so that the input source, the registered content and the asset
// root are in place when it starts.
Session::Session(const SessionOptions& options, std::shared_ptr<engine::InputSource> input)
    : _options(options), _engine(std::make_unique<engine::Engine>(EngineOptionsOf(options))) {
    engine::Input::SetSource(std::move(input));
    Content::RegisterAll(*_engine);
    _engine->GetModule<engine::ResourceCatalogue>().SetAssetRoot(options.contentDir / engine::kAssetsFolderName);
    _engine->scenes().ActivateNow(Content::BootSceneIndex);
}

Session::~Session() = default;

// The frame is counted after the engine returns, so a frame that throws is not counted.
void Session::Step() {
    if (_engine->hasQuit()) return;
    _engine->Step();
    ++_frames;
}

bool Session::hasQuit() const { return _engine->hasQuit(); }

// The request alone runs no frame; Step does, and counts it: after 100 steps, Quit leaves frames()
// at 101. This relies on hasQuit() staying false until that last frame has run.
void Session::Quit() {
    if (_engine->hasQuit()) return;
    _engine->RequestQuit();
    Step();
}

std::optional<Enumerators::AppState> Session::State() const { return CurrentAppState(); }

std::string Session::TutorialStatus() const { return CurrentTutorialStatus(); }

std::optional<Enumerators::AppState> CurrentAppState() {
    if (!Managers::GameClient::Exists()) return std::nullopt;
    // The client can exist before the gameplay manager is registered; that lookup failure reads as
    // no state yet, while any other exception passes through.
    try {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().CurrentState();
    } catch (const engine::KeyNotFoundException&) {
        return std::nullopt;
    }
}

// The order of the tests decides the answer: a disabled tutorial reads "off" even if it is also
// finished, and the step is named only when one is in progress.
std::string CurrentTutorialStatus() {
    if (!Managers::GameClient::Exists()) return {};
    try {
        auto* tutorial = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                             .GetController<Managers::Controller::TutorialController>();
        if (tutorial == nullptr || !tutorial->IsInit()) return {};
        if (!tutorial->IsEnabled()) return "off";
        if (tutorial->IsFinished()) return "finished";
        if (!tutorial->IsStepInProgress()) return "completed in an earlier game";
        return std::string("at step ") + std::string(Enumerators::NameOf(tutorial->CurrentStep()));
    } catch (const engine::KeyNotFoundException&) {
        return {};
    }
}

} // namespace Game
