/*
 * Lists the concrete controllers, pages, popups and pooled classes of the game and hands them to
 * the managers that create them. Three functions each build a fresh table, and InstallTables
 * passes the results on. Since the concrete types are named here, the managers can work with
 * factories and rows without including the subsystems behind them. The order of entries matters
 * for the controllers and the UI rows.
 */
#include "content/GameTables.h"

#include <memory>

#include "arena/battle/BattleController.h"
#include "arena/fighters/NPCFighterFactory.h"
#include "arena/fighters/PlayerFighterFactory.h"
#include "arena/level/ArenaColiseumPresenterView.h"
#include "arena/markers/MarkerFighterItem.h"
#include "arena/ui/page/InGameArenaPagePresenter.h"
#include "arena/ui/popups/ArenaPopupLoseView.h"
#include "arena/ui/popups/ArenaPopupWinView.h"
#include "arena/ui/popups/CharacteristicsFightersPopupView.h"
#include "arena/ui/popups/ColiseumPopupView.h"
#include "arena/ui/popups/ScreenArenaPopupView.h"
#include "common/Enumerators.h"
#include "core/anim/AnimatorController.h"
#include "core/audio/SoundController.h"
#include "core/camera/CameraController.h"
#include "core/input/JoystickController.h"
#include "core/input/JoystickPopupView.h"
#include "core/pools/PoolController.h"
#include "core/pools/PoolItem.h"
#include "core/pools/PoolItemRegistry.h"
#include "core/services/GameDataManager.h"
#include "core/services/ServiceTables.h"
#include "core/ui/MessagePopupView.h"
#include "data/assets/BattleData.h"
#include "data/assets/GymBalanceData.h"
#include "square/gym/GymPopupView.h"
#include "square/level/LevelController.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"
#include "square/production/InteractiveMiniGamePopup.h"
#include "square/storage/ReceptacleObject.h"
#include "square/ui/InGameSquarePagePresenter.h"
#include "square/ui/UpdateAmmunitionPopupView.h"
#include "tutorial/TutorialController.h"

namespace Game {

// In this order: tutorial, pool, level, player, NPC, camera, joystick, animator, sound, battle.
std::vector<Managers::ControllerFactory> Controllers() {
    // The entries are factories: building this list constructs no controller, and each call of a
    // factory makes a new one owned by the caller. Moving an entry changes the creation order,
    // which the header states as part of the table's contract.
    return {
        [] { return std::make_unique<Managers::Controller::TutorialController>(); },
        [] { return std::make_unique<Managers::Controller::PoolController>(); },
        [] {
            // The level, player and NPC controllers come from the square folder but need arena
            // objects, so the arena factories are passed in here. The argument is evaluated inside
            // the lambda, once for each controller made.
            return std::make_unique<Managers::Controller::LevelController>(General::ArenaColiseumPresenter::Factory());
        },
        [] { return std::make_unique<Managers::Controller::PlayerController>(Arena::PlayerFighterFactory()); },
        [] { return std::make_unique<Managers::Controller::NPCController>(Arena::NPCFighterFactory()); },
        [] { return std::make_unique<Managers::Controller::CameraController>(); },
        [] { return std::make_unique<Managers::Controller::JoystickController>(); },
        [] { return std::make_unique<Managers::Controller::AnimatorController>(); },
        [] { return std::make_unique<Managers::Controller::SoundController>(); },
        [] { return std::make_unique<Managers::Controller::BattleController>(); },
    };
}

// Pages first, then popups, in the order they are created and drawn: arena page, square page;
// Stick, InteractiveMiniGamePopup, ArenaPopup, ArenaPopupLose, ColiseumPopup,
// FoldingScreenArena, GymPopup, UpdateAmmunitionPopup, MessagePopup,
// CharacteristicsFightersPopup.
std::vector<Managers::UIRow> UIRows() {
    // A page row pairs a presenter with its view and takes no key, while a popup row pairs a view
    // with the key of its prefab. Class and key do not always share a name: JoystickPopupView goes
    // with Stick, ArenaPopupWinView with ArenaPopup, and ScreenArenaPopupView with
    // FoldingScreenArena. Check both when changing a row.
    return {
        Managers::UIRow::Page<UIElements::Page::InGameArenaPagePresenter,
                              UIElements::Page::InGameArenaPagePresenterView>(),
        Managers::UIRow::Page<UIElements::Page::InGameSquarePagePresenter,
                              UIElements::Page::InGameSquarePagePresenterView>(),
        Managers::UIRow::Popup<UIElements::Popup::JoystickPopupView>(Enumerators::NamePrefabAddressable::Stick),
        Managers::UIRow::Popup<UIElements::Popup::InteractiveMiniGamePopup>(
            Enumerators::NamePrefabAddressable::InteractiveMiniGamePopup),
        Managers::UIRow::Popup<UIElements::Popup::ArenaPopupWinView>(Enumerators::NamePrefabAddressable::ArenaPopup),
        Managers::UIRow::Popup<UIElements::Popup::ArenaPopupLoseView>(
            Enumerators::NamePrefabAddressable::ArenaPopupLose),
        Managers::UIRow::Popup<UIElements::Popup::ColiseumPopupView>(Enumerators::NamePrefabAddressable::ColiseumPopup),
        Managers::UIRow::Popup<UIElements::Popup::ScreenArenaPopupView>(
            Enumerators::NamePrefabAddressable::FoldingScreenArena),
        Managers::UIRow::Popup<UIElements::Popup::GymPopupView>(Enumerators::NamePrefabAddressable::GymPopup),
        Managers::UIRow::Popup<UIElements::Popup::UpdateAmmunitionPopupView>(
            Enumerators::NamePrefabAddressable::UpdateAmmunitionPopup),
        Managers::UIRow::Popup<UIElements::Popup::MessagePopupView>(Enumerators::NamePrefabAddressable::MessagePopup),
        Managers::UIRow::Popup<UIElements::Popup::CharacteristicsFightersPopupView>(
            Enumerators::NamePrefabAddressable::CharacteristicsFightersPopup),
    };
}

std::vector<General::PoolItemRegistry::PooledClass> PooledClasses() {
    // The list mixes classes from the core, square and arena folders. A new pooled class has to be
    // added here, with its header included above, before a pool row can name it.
    return General::PoolItemRegistry::Of<General::PoolItem, General::ParticlesItem, General::QuickMessageItem,
                                         General::ReceptacleObject, General::ProductReceptacleObject,
                                         General::MarkerFighterItem>();
}

void InstallTables() {
    // Both tables are built as temporaries for this call, so this file keeps no copy of them.
    Managers::InstallServiceTables({Controllers(), UIRows()});
    General::PoolItemRegistry::Install(PooledClasses());
    // The designers' imports read their files through the data manager.
    Data::BattleData::SetEnemyImportReader(&Managers::GameDataManager::LoadJsonOrNull<Data::NPCFighterDataUtility>);
    // As with the enemy reader above, the address of a template instance is passed, so no file is
    // read at this point. The function pointer lets the data classes use the loader in the core
    // folder without naming it themselves, and the template argument fixes which type the import
    // is read into.
    Data::GymBalanceData::SetTrainingImportReader(
        &Managers::GameDataManager::LoadJsonOrNull<Data::GymBalanceDataUtility>);
}

} // namespace Game
