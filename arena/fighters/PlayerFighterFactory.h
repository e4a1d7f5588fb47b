#pragma once
// The way the player controller creates the player's arena fighter: its template
// ("PlayerFighterGladiator") instantiated under a parent, with the controller as the
// presenter's argument.

#include "core/roles/PlayerRoles.h"

namespace Arena {

Managers::Interfaces::PlayerFighterFactory PlayerFighterFactory();

} // namespace Arena
