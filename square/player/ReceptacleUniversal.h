#pragma once
// ReceptacleUniversal: the player's backpack, a receptacle of several goods types sharing
// one capacity. Its stock is the list of the carried pieces' types in arrival order; the
// stored objects (inherited) are the scene objects of the pieces that have landed on the
// gladiator's back.
// - ToTakeReceptacleObject(n, type): n more entries of the type when FreePlace >= n, else the
//   error "Little storage space" and no change.
// - ToGiveReceptacleObject(n, type): removes n entries of the type (each time the first
//   matching one) when it holds that many, else the error "Not enough objects".
// - GetReceptacleObject(type): the most recently stored object of the type, removed from the
//   stored list, with the slot cursor one back; without one, the error "Request for an
//   object of the wrong type" and nullptr.
// Pieces flying toward the backpack are counted as incoming (per type) from their launch to
// their landing, so a transfer out of the backpack can wait for one of them. The counts sit
// in a short list with room for every goods type from set-up (counting allocates nothing).

#include <memory>
#include <utility>
#include <vector>

#include "common/Enumerators.h"
#include "square/storage/Receptacle.h"

namespace General {

class ReceptacleUniversal final : public ReceptacleSimple {
public:
    using ReceptacleSimple::ReceptacleSimple;

    std::shared_ptr<ReceptacleObject> GetReceptacleObject(Enumerators::ReceptacleObjectType type) override;
    void ToTakeReceptacleObject(int countObject, Enumerators::ReceptacleObjectType type);
    void ToGiveReceptacleObject(int countObject, Enumerators::ReceptacleObjectType type);

    int InStock() const noexcept { return static_cast<int>(ReceptacleObjectType.size()); }
    float FreePlace() const noexcept { return static_cast<float>(_count - InStock()); }
    int InStockSpecific(Enumerators::ReceptacleObjectType type) const;

    // Whether a landed object of the type is stored.
    bool HasStored(Enumerators::ReceptacleObjectType type) const;
    // Pieces of the type flying toward the backpack now.
    int Incoming(Enumerators::ReceptacleObjectType type) const;
    void AddIncoming(Enumerators::ReceptacleObjectType type, int delta);

    // The carried pieces' types in order of arrival (the stock).
    std::vector<Enumerators::ReceptacleObjectType> ReceptacleObjectType;

protected:
    // Also makes room in the list of carried types.
    void ReserveRoom(int pieces) override;

private:
    // The count of each type that has flown in, in order of its first piece.
    std::vector<std::pair<Enumerators::ReceptacleObjectType, int>> _incoming;
};

} // namespace General
