/*
 * Builds the tables that tell the service layer which controllers, pages, popups and pooled
 * classes the game has. The three list functions keep no state and return a fresh vector at each
 * call. InstallTables is where they meet: it hands the controllers and UI rows over as one pair
 * and the pooled classes to their own registry.
 */
#include "game/GameTables.h"

#include <memory>

#include "core/anim/AnimatorController.h"
#include "core/audio/SoundController.h"
#include "core/common/Enumerators.h"
#include "core/pools/PoolController.h"
#include "core/pools/PoolItem.h"
#include "core/services/ServiceTables.h"
#include "core/ui/MessagePopupView.h"
#include "core/camera/CameraController.h"
#include "core/input/JoystickController.h"
#include "core/input/JoystickPopupView.h"
#include "arena/fighters/NPCFighterFactory.h"
#include "arena/fighters/PlayerFighterFactory.h"
#include "arena/level/ArenaColiseumPresenterView.h"
#include "square/gym/GymPopupView.h"
#include "square/level/LevelController.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"
#include "square/production/InteractiveMiniGamePopup.h"
#include "square/storage/ReceptacleObject.h"
#include "square/ui/InGameSquarePagePresenter.h"
#include "square/ui/UpdateAmmunitionPopupView.h"

namespace Game {

// Each entry is a lambda without captures, so listing a controller builds nothing; a call to the
// entry makes a new one and gives its ownership to the caller. The level, player and NPC
// controllers each receive a freshly made arena factory, which ties the arena's classes in here.
std::vector<Managers::ControllerFactory> Controllers() {
    using namespace Managers::Controller;
    // In this order: tutorial, pool, level, player, NPC, camera, joystick, animator, sound,
    // battle.
    return {
        [] { return std::make_unique<PoolController>(); },
        [] { return std::make_unique<LevelController>(General::ArenaColiseumPresenter::Factory()); },
        [] { return std::make_unique<PlayerController>(Arena::PlayerFighterFactory()); },
        [] { return std::make_unique<NPCController>(Arena::NPCFighterFactory()); },
        [] { return std::make_unique<CameraController>(); },
        [] { return std::make_unique<JoystickController>(); },
        [] { return std::make_unique<AnimatorController>(); },
        [] { return std::make_unique<SoundController>(); },
    };
}

// A page row names two types, the presenter and its view, while a popup row names the view class
// and passes the key of its prefab. The position in the list matters, so a new row belongs where
// it should be created and drawn.
std::vector<Managers::UIRow> UIRows() {
    using Managers::UIRow;
    using Key = Enumerators::NamePrefabAddressable;
    // Pages first, then popups, in the order they are created and drawn: arena page, square
    // page; Stick, InteractiveMiniGamePopup, ArenaPopup, ArenaPopupLose, ColiseumPopup,
    // FoldingScreenArena, GymPopup, UpdateAmmunitionPopup, MessagePopup,
    // CharacteristicsFightersPopup.
    return {
        UIRow::Page<UIElements::Page::InGameSquarePagePresenter, UIElements::Page::InGameSquarePagePresenterView>(),
        UIRow::Popup<UIElements::Popup::JoystickPopupView>(Key::Stick),
        UIRow::Popup<UIElements::Popup::InteractiveMiniGamePopup>(Key::InteractiveMiniGamePopup),
        UIRow::Popup<UIElements::Popup::GymPopupView>(Key::GymPopup),
        UIRow::Popup<UIElements::Popup::UpdateAmmunitionPopupView>(Key::UpdateAmmunitionPopup),
        UIRow::Popup<UIElements::Popup::MessagePopupView>(Key::MessagePopup),
    };
}

std::vector<General::PoolItemRegistry::PooledClass> PooledClasses() {
    // The classes are template arguments, so a new pooled class needs both its header included
    // above and its name in this list.
    return General::PoolItemRegistry::Of<General::PoolItem, General::ParticlesItem, General::QuickMessageItem,
                                           General::ReceptacleObject, General::ProductReceptacleObject>();
}

void InstallTables() {
    // The braces fill one value in order, controllers first and UI rows second.
    Managers::InstallServiceTables({Controllers(), UIRows()});
    General::PoolItemRegistry::Install(PooledClasses());
}

} // namespace Game
