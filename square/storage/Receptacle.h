#pragma once
// Receptacles: rings of slots that hold pooled goods, with a stock count.
//
// ReceptacleSimple (the base; the player's backpack is the other derived class) holds the
// capacity (_count, negative = unlimited), the parent of the stored objects, the stored
// objects in arrival order, the slots used as a ring and the slot cursor. Init and
// SetReceptacleSize make room for a full receptacle (the capacity, or kUnlimitedPerSlot
// pieces a slot when it is unlimited) in the stored list, under the receptacle and under
// each slot, so that goods coming and going afterwards allocate nothing.
//
// ReceptacleUnidirectional holds one goods type and a stock (InStock; exactly -1 marks an
// unlimited source). The stock and the stored objects are separate: InStock counts goods,
// the list holds the scene objects that show them, and they change in separate steps.
// - ToTakeReceptacleObject(n): stock -1 -> nothing; FreePlace >= n -> InStock += n; else
//   the error "Little storage space" and no change.
// - ToGiveReceptacleObject(n): stock -1 -> nothing; InStock < n -> the error "Not enough
//   objects" and no change; else InStock -= n.
// - GetReceptacleObject(type): another type logs "Request for an object of the wrong type"
//   and is a NullReferenceException; with no stored object a fresh pooled object of the
//   type's key, activated without arguments, parented under the receptacle at slot 0 (cursor
//   unchanged), nullptr when the pool has none; otherwise the last stored object, removed
//   from the list, with the cursor moved one back (from 0 to the last slot).

#include <limits>
#include <memory>
#include <vector>

#include "common/Enumerators.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "square/storage/ReceptacleObject.h"

namespace Managers::Controller {
class PoolController;
}

namespace General {

class ReceptacleSimple {
public:
    // Pieces a slot of an unlimited receptacle is given room for at set-up.
    static constexpr int kUnlimitedPerSlot = 4;

    ReceptacleSimple() = default;
    // The configuration: capacity (negative: unlimited), the parent of the stored objects
    // and the slots.
    ReceptacleSimple(int count, engine::Ref<engine::Transform> receptacle,
                     std::vector<engine::Ref<engine::Transform>> warehousePlace);
    virtual ~ReceptacleSimple() = default;

    // Takes the pool controller from the gameplay manager.
    virtual void Init();
    virtual std::shared_ptr<ReceptacleObject> GetReceptacleObject(Enumerators::ReceptacleObjectType type) = 0;

    bool ThereAreObjects() const noexcept { return !_storageObject.empty(); }
    // The slot at the cursor; the cursor then advances, wrapping to 0 after the last slot
    // (nullptr without slots).
    engine::Transform* GetWarehousePlace();
    void SetReceptacleObject(std::shared_ptr<ReceptacleObject> obj);
    // GetCurrentIdMod() of the stored object at `index`; 0 past the end of the list.
    int GetIdMod(int index) const;
    // Cursor one forward (wrap to 0) or one back (wrap to the last slot).
    void SetNumberWarehousePlaceItem(bool add);
    void SetReceptacleSize(int size);

    int Count() const noexcept { return _count; }
    engine::Transform* receptacle() const noexcept { return _receptacle.Get(); }
    const std::vector<std::shared_ptr<ReceptacleObject>>& StorageObjects() const noexcept { return _storageObject; }
    const std::vector<engine::Ref<engine::Transform>>& WarehousePlaces() const noexcept { return _warehousePlace; }
    int WarehousePlaceItem() const noexcept { return _warehousePlaceItem; }
    Managers::Controller::PoolController* Pool() const noexcept { return _poolController; }

protected:
    // Makes room for `pieces` stored objects (see the top comment).
    virtual void ReserveRoom(int pieces);
    // Removes and returns the last stored object (nullptr when none).
    std::shared_ptr<ReceptacleObject> PopLast();

    int _count = 0;
    engine::Ref<engine::Transform> _receptacle;
    std::vector<std::shared_ptr<ReceptacleObject>> _storageObject;
    std::vector<engine::Ref<engine::Transform>> _warehousePlace;
    Managers::Controller::PoolController* _poolController = nullptr;
    int _warehousePlaceItem = 0;
};

class ReceptacleUnidirectional : public ReceptacleSimple {
public:
    static constexpr int Unlimited = -1;

    ReceptacleUnidirectional() = default;
    ReceptacleUnidirectional(int count, engine::Ref<engine::Transform> receptacle,
                             std::vector<engine::Ref<engine::Transform>> warehousePlace,
                             Enumerators::ReceptacleObjectType type, int inStock);

    std::shared_ptr<ReceptacleObject> GetReceptacleObject(Enumerators::ReceptacleObjectType type) override;
    void ToTakeReceptacleObject(int countObject);
    void ToGiveReceptacleObject(int countObject);

    // +infinity when the capacity is negative, else capacity - stock.
    float FreePlace() const noexcept {
        return _count < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(_count - InStock);
    }

    Enumerators::ReceptacleObjectType ReceptacleObjectType = Enumerators::ReceptacleObjectType::Unknown;
    int InStock = 0;
};

} // namespace General
