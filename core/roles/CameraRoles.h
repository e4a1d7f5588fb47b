#pragma once
// What the camera asks of the player controller: where the player stands now. The camera
// follows this point on the square and returns to it after a tutorial fly-over.
// (The level's camera anchor comes through ILevelPlaces, core/roles/LevelRoles.h.)

#include <glm/glm.hpp>

namespace Managers::Interfaces {

class IPlayerPosition {
public:
    virtual ~IPlayerPosition() = default;
    // The world position of the player presenter shown now.
    virtual glm::vec3 PosPlayer() const = 0;
};

} // namespace Managers::Interfaces
