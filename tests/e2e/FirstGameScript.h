#pragma once
// FirstGameScript: how a person plays a first game, as a series of errands on the square and
// visits to the arena, each played by the ScriptedPlayer through touches. Every errand
// reads where its places are from the scene (the places the tutorial's arrow points at) and
// returns whether its goal was seen to happen; the tests assert on that and on the game's
// state.

#include <functional>
#include <string>
#include <string_view>

#include "common/Enumerators.h"
#include "e2e/ScriptedPlayer.h"

namespace General {
class StorekeeperView;
}

namespace e2e {

// How the player fights a duel: a newcomer hammers the attack button; a practised player
// attacks while the opponent is open and guards or dodges its blows.
enum class FightStyle { Newcomer, Practised };

// The end of a duel as the player saw it.
enum class DuelEnd { None, Won, Lost };

class FirstGameScript {
public:
    explicit FirstGameScript(ScriptedPlayer& player) : _player(player) {}

    // From the boot scene to the square, ready to play (the intro plays first).
    bool ReachSquare();

    // Walks into a workbench's purchase spot and stands there until it is bought.
    bool BuyWorkbench(Enumerators::InteractiveObjectName bench);
    // Walks into the material supply and stays until the backpack is full.
    bool FetchMaterial();
    // Walks to a workbench's material input and stays until the backpack holds no material.
    bool DropMaterial(Enumerators::InteractiveObjectName bench);
    // Works at the workbench, tapping the mini game, until the work is finished; closes the
    // equipment popup when a better item is announced.
    bool Forge(Enumerators::InteractiveObjectName bench);
    // Walks to the workbench's output and takes its goods (as many as fit).
    bool TakeProducts(Enumerators::InteractiveObjectName bench);
    // Walks to the rack of that workbench's goods and stays until they are all on it.
    bool StockRack(Enumerators::InteractiveObjectName bench);
    // Waits until coins lie on a coin table (at most maxFrames), then walks over the tables
    // that hold coins.
    bool CollectCoins(int maxFrames = 3600);
    // Goes through the fighter zone into the arena, fights the duel and returns to the square.
    DuelEnd VisitArena(FightStyle style);
    // Trains at the barbell (health) once: the gym popup's Train.
    bool TrainHealth();

    // One round of a workbench's trade: material, forging, goods to the rack, coins.
    bool TradeRound(Enumerators::InteractiveObjectName bench);

    // What went wrong last (for the failure messages).
    const std::string& failure() const noexcept { return _failure; }

private:
    bool Fail(std::string what);
    // Walks into a storage point and stays until `done` holds for it.
    bool VisitStorage(std::string_view id, const std::string& what,
                      const std::function<bool(const General::StorekeeperView&)>& done);
    // Closes the equipment popup when it is shown (its OK).
    void CloseEquipmentPopup();
    bool Fight(FightStyle style, DuelEnd& end);

    ScriptedPlayer& _player;
    std::string _failure;
};

} // namespace e2e
