#pragma once
// What the gameplay manager asks of the controllers, pages and popups of the other
// subsystems when it starts up and switches application states. The manager finds each by
// type (the first controller, page or popup that implements the interface), so the real
// classes implement these and tests stand in for them through the same interfaces. A role
// nobody implements is a null-reference error naming it (logged by the task or tween that
// ran the step), never a crash.

#include "common/Enumerators.h"
#include "core/roles/IUIElement.h"

namespace Managers::Interfaces {

// The tutorial controller: decides and sets up the tutorial's current step.
class ITutorialCheck {
public:
    virtual ~ITutorialCheck() = default;
    virtual void CheckTutorial() = 0;
};

// The battle controller: begin and end the arena battle (each does nothing when the
// battle is already in that state).
class IBattleSwitch {
public:
    virtual ~IBattleSwitch() = default;
    virtual void StartBattle() = 0;
    virtual void EndBattle() = 0;
};

// The level controller: hides the level it activated last and shows the level of the state
// (the square level for InGameSquare, the arena level for InGameArena).
class ILevelSwitch {
public:
    virtual ~ILevelSwitch() = default;
    virtual void ActivationLevelFor(Enumerators::AppState state) = 0;
};

// The player controller: hides the player presenter shown before and shows the one of the
// state (the square gladiator or the arena fighter).
class IPlayerSwitch {
public:
    virtual ~IPlayerSwitch() = default;
    virtual void ActivationGladiator(Enumerators::AppState state) = 0;
};

// The camera controller: follow the player (false) or sit on the level's camera anchor
// (true); the main camera's field of view.
class ICameraSwitch {
public:
    virtual ~ICameraSwitch() = default;
    virtual void ActivationCameraTrack(bool isAnchorMagnet) = 0;
    virtual void SetFieldOfView(float fieldOfView) = 0;
};

// The NPC controller: show or hide the customers; show or hide the arena opponent.
class INPCSwitch {
public:
    virtual ~INPCSwitch() = default;
    virtual void SetActionPassant(bool active) = 0;
    virtual void SetActionFighter(bool active) = 0;
};

// The two pages and the arena's curtain popup (they implement these in place of
// IUIElement / IUIPopup).
class ISquarePage : public IUIElement {};
class IArenaPage : public IUIElement {};
class IArenaCurtainPopup : public IUIPopup {};

} // namespace Managers::Interfaces
