#pragma once
// The way the NPC controller creates the arena opponent: its template ("FighterGladiator")
// instantiated under a parent, with the controller as the presenter's argument.

#include "core/roles/NPCRoles.h"

namespace Arena {

Managers::Interfaces::OpponentFighterFactory NPCFighterFactory();

} // namespace Arena
