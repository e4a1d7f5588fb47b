// Session's constructor: setting a run up registers the game's content, which sits above
// game/, so it is defined here (the rest of Session is in game/Session.cpp).

#include "content/Content.h"
#include "content/startup/BootScene.h"
#include "engine/resources/ContentFolder.h"
#include "engine/resources/ResourceCatalogue.h"
#include "game/Session.h"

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

Session::Session(const SessionOptions& options, std::shared_ptr<engine::InputSource> input)
    : _options(options), _engine(std::make_unique<engine::Engine>(EngineOptionsOf(options))) {
    engine::Input::SetSource(std::move(input));
    Content::RegisterAll(*_engine);
    _engine->GetModule<engine::ResourceCatalogue>().SetAssetRoot(options.contentDir / engine::kAssetsFolderName);
    _engine->scenes().ActivateNow(Content::BootSceneIndex);
}

} // namespace Game
