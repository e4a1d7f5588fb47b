#pragma once
// The levels as the rest of the game sees them.
//
// - ILevel: a level presenter (the town square, the arena): its camera anchor, its player
//   spawn, show/hide, and release of its resource instance.
// - IArenaLevel: the arena level, which also places the arena opponent.
// - ArenaLevelFactory: instantiates the arena level under a parent (the level controller's
//   "[PoolLevel]"); completes with nothing when its resource is missing. The game's
//   controller table hands the arena's own factory to the level controller.
// - ILevelPlaces: what the camera asks of the level controller: the camera anchor of the
//   level shown now (empty, with the log line "[LevelController] [GetCameraAnchor] No active
//   level", before any level is shown).

#include <functional>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"

namespace Managers::Interfaces {

class ILevel {
public:
    virtual ~ILevel() = default;
    virtual engine::Ref<engine::Transform> GetCameraAnchor() = 0;
    virtual engine::Ref<engine::Transform> GetPosPlayerSpawn() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void OnDestroy() = 0;
};

class IArenaLevel : public ILevel {
public:
    // Where the arena opponent stands.
    virtual engine::Ref<engine::Transform> GetPointSpawnFighter() = 0;
};

using ArenaLevelFactory =
    std::function<engine::task::Task<std::shared_ptr<IArenaLevel>>(engine::Ref<engine::Transform> parent)>;

class ILevelPlaces {
public:
    virtual ~ILevelPlaces() = default;
    virtual engine::Ref<engine::Transform> GetCameraAnchor() = 0;
};

} // namespace Managers::Interfaces
