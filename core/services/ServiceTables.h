#pragma once
// ServiceTables: the rows the game's own services are built from, which only the game's top
// folder (game/) knows: the gameplay manager's controller factories and the UI manager's
// page and popup rows. The start-up installs them once per process (Game::InstallTables),
// before the first locator is made; they hold factories only, no state of a run, so unlike
// the statics of a run they outlast an engine instance.

#include <vector>

#include "core/services/GameplayManager.h"
#include "core/services/UIManager.h"

namespace Managers {

struct ServiceTables {
    std::vector<ControllerFactory> Controllers;
    std::vector<UIRow> UIRows;
};

// Replaces the installed tables.
void InstallServiceTables(ServiceTables tables);
// The installed tables; an InvalidOperationException when none were installed.
const ServiceTables& InstalledServiceTables();

} // namespace Managers
