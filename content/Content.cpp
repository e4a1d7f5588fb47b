#include "content/Content.h"

#include <string>

#include "content/GameScene.h"
#include "content/MediaContent.h"
#include "content/PoolTemplates.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "engine/loop/Engine.h"
#include "game/GameTables.h"
#include "engine/resources/ResourceCatalogue.h"

namespace Content {

void RegisterAll(engine::Engine& engine) {
    Game::InstallTables();
    engine.scenes().Register(GameSceneIndex, std::string(GameSceneName),
                             [](engine::Engine& e) { BuildMainApp(e.world()); });
    Data::RegisterConfigurationAssets(engine.GetModule<engine::ResourceCatalogue>());
    RegisterMediaContent(engine.GetModule<engine::ResourceCatalogue>());
    RegisterPoolTemplates(engine.GetModule<engine::ResourceCatalogue>());
}

} // namespace Content
