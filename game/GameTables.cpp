#include "game/GameTables.h"

#include <memory>

#include "core/anim/AnimatorController.h"
#include "core/audio/SoundController.h"
#include "core/common/Enumerators.h"
#include "core/pools/PoolController.h"
#include "core/pools/PoolItem.h"
#include "core/services/ServiceTables.h"
#include "core/ui/MessagePopupView.h"

namespace Game {

std::vector<Managers::ControllerFactory> Controllers() {
    return {
        [] { return std::make_unique<Managers::Controller::PoolController>(); },
        [] { return std::make_unique<Managers::Controller::AnimatorController>(); },
        [] { return std::make_unique<Managers::Controller::SoundController>(); },
    };
}

std::vector<Managers::UIRow> UIRows() {
    return {
        Managers::UIRow::Popup<UIElements::Popup::MessagePopupView>(Enumerators::NamePrefabAddressable::MessagePopup),
    };
}

std::vector<General::PoolItemRegistry::PooledClass> PooledClasses() {
    return General::PoolItemRegistry::Of<General::PoolItem, General::ParticlesItem, General::QuickMessageItem>();
}

void InstallTables() {
    Managers::InstallServiceTables({Controllers(), UIRows()});
    General::PoolItemRegistry::Install(PooledClasses());
}

} // namespace Game
