#pragma once
// The game's tables: what the managers in core/ create, listed here because only this folder
// may include every subsystem (core, data, square, arena, tutorial). The managers take the
// tables as they are given; InstallTables hands these to them once per process, and the
// executable and the test program call it at start-up (Content::RegisterAll does as well).
// Rows join a table as the types they name are built.

#include <vector>

#include "core/pools/PoolItemRegistry.h"
#include "core/services/GameplayManager.h"
#include "core/services/UIManager.h"

namespace Game {

// The gameplay controllers in creation order: tutorial, pool, level, player, NPC, camera,
// joystick, animator, sound, battle.
std::vector<Managers::ControllerFactory> Controllers();

// The pages and popups in the order they are created and drawn: the two pages (arena,
// square), then the ten popups (Stick, InteractiveMiniGamePopup, ArenaPopup, ArenaPopupLose,
// ColiseumPopup, FoldingScreenArena, GymPopup, UpdateAmmunitionPopup, MessagePopup,
// CharacteristicsFightersPopup).
std::vector<Managers::UIRow> UIRows();

// The classes a pool row may name.
std::vector<General::PoolItemRegistry::PooledClass> PooledClasses();

// Installs the three tables: the controllers and UI rows as the service tables the game
// client builds its services from, the pooled classes in the pool registry. Idempotent.
void InstallTables();

} // namespace Game
