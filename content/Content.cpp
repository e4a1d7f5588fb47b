/*
 * Fills an engine with everything the game needs before a scene is loaded. The single function
 * installs the game's tables, registers the boot scene and the game scene, and then passes the
 * engine's resource catalogue to one registration function after another. Each of those adds its
 * own assets or templates, so new content becomes available by adding a call here.
 */
#include "content/Content.h"

#include <string>

#include "content/GameScene.h"
#include "content/GameTables.h"
#include "content/MediaContent.h"
#include "content/PoolTemplates.h"
#include "content/arena/ArenaColiseum.h"
#include "content/arena/ArenaPopup.h"
#include "content/arena/ArenaPopupLose.h"
#include "content/arena/CharacteristicsFightersPopup.h"
#include "content/arena/ColiseumPopup.h"
#include "content/arena/FighterGladiator.h"
#include "content/arena/FoldingScreenArena.h"
#include "content/arena/InGameArenaPage.h"
#include "content/arena/MarkerFighter.h"
#include "content/arena/PlayerFighterGladiator.h"
#include "content/core/Stick.h"
#include "content/square/GymPopup.h"
#include "content/square/InGameSquarePage.h"
#include "content/square/InteractiveMiniGamePopup.h"
#include "content/square/PassantGladiator.h"
#include "content/square/PlayerGladiator.h"
#include "content/square/SquareLevel.h"
#include "content/square/UpdateAmmunitionPopup.h"
#include "content/startup/BootScene.h"
#include "content/tutorial/PointerArrow.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"

namespace Content {

void RegisterAll(engine::Engine& engine) {
    Game::InstallTables();
    RegisterBootScene(engine);
    // The scene is registered as a builder, not as a built tree. The lambda captures nothing and
    // takes the world from the engine it is given, so it does not depend on this call's reference
    // staying alive.
    engine.scenes().Register(GameSceneIndex, std::string(GameSceneName),
                             [](engine::Engine& e) { BuildMainApp(e.world()); });
    Data::RegisterConfigurationAssets(engine.GetModule<engine::ResourceCatalogue>());
    // The MessagePopup template comes in with this call, which is why it has no registration of
    // its own below.
    RegisterMediaContent(engine.GetModule<engine::ResourceCatalogue>());
    RegisterPoolTemplates(engine.GetModule<engine::ResourceCatalogue>());
    RegisterSquareLevel(engine.GetModule<engine::ResourceCatalogue>());
    RegisterArenaColiseum(engine.GetModule<engine::ResourceCatalogue>());
    // The popups listed in Game::UIRows have matching registrations among these calls, so a new
    // popup row normally needs a new template registration as well.
    RegisterInteractiveMiniGamePopup(engine.GetModule<engine::ResourceCatalogue>());
    RegisterGymPopup(engine.GetModule<engine::ResourceCatalogue>());
    RegisterStick(engine.GetModule<engine::ResourceCatalogue>());
    RegisterInGameArenaPage(engine.GetModule<engine::ResourceCatalogue>());
    RegisterInGameSquarePage(engine.GetModule<engine::ResourceCatalogue>());
    RegisterMarkerFighter(engine.GetModule<engine::ResourceCatalogue>());
    RegisterUpdateAmmunitionPopup(engine.GetModule<engine::ResourceCatalogue>());
    RegisterArenaPopup(engine.GetModule<engine::ResourceCatalogue>());
    RegisterArenaPopupLose(engine.GetModule<engine::ResourceCatalogue>());
    RegisterColiseumPopup(engine.GetModule<engine::ResourceCatalogue>());
    RegisterFoldingScreenArena(engine.GetModule<engine::ResourceCatalogue>());
    RegisterCharacteristicsFightersPopup(engine.GetModule<engine::ResourceCatalogue>());
    RegisterPassantGladiator(engine.GetModule<engine::ResourceCatalogue>());
    RegisterFighterGladiator(engine.GetModule<engine::ResourceCatalogue>());
    RegisterPlayerGladiator(engine.GetModule<engine::ResourceCatalogue>());
    RegisterPlayerFighterGladiator(engine.GetModule<engine::ResourceCatalogue>());
    RegisterPointerArrow(engine.GetModule<engine::ResourceCatalogue>());
}

} // namespace Content
