/*
 * Keeps stored goods as a stack beside a ring of slots: objects are added and taken at the end of
 * the list, while a cursor steps forward when a slot is handed out and back when an object is
 * taken. The stock number has its own pair of methods, so callers have to keep it in step with the
 * objects. Init must run before an empty receptacle is asked for an object, because that path
 * draws from the pool.
 */
#include "square/storage/Receptacle.h"

#include <algorithm>

#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace General {

ReceptacleSimple::ReceptacleSimple(int count, engine::Ref<engine::Transform> receptacle,
                                   std::vector<engine::Ref<engine::Transform>> warehousePlace)
    : _count(count), _receptacle(std::move(receptacle)), _warehousePlace(std::move(warehousePlace)) {}

void ReceptacleSimple::Init() {
    _poolController = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                          .GetController<Managers::Controller::PoolController>();
    const int slots = static_cast<int>(_warehousePlace.size());
    // An unlimited capacity gives no number to reserve, so a share per slot stands in: 3 slots
    // give 4 * 3 = 12 pieces, and no slots at all still give 4.
    ReserveRoom(_count >= 0 ? _count : kUnlimitedPerSlot * std::max(slots, 1));
}

void ReceptacleSimple::SetReceptacleSize(int size) {
    // The stock and the stored objects stay as they are, so a size below the current stock makes
    // FreePlace negative: size 5 with stock 8 gives -3.
    _count = size;
    if (size > 0) ReserveRoom(size);
}

void ReceptacleSimple::ReserveRoom(int pieces) {
    if (pieces <= 0) return;
    const auto wanted = static_cast<std::size_t>(pieces);
    _storageObject.reserve(wanted);
    if (engine::Transform* parent = _receptacle.Get()) parent->ReserveChildren(parent->childCount() + wanted);
    if (_warehousePlace.empty()) return;
    // Pieces go round the ring of slots, so each slot holds its share, rounded up.
    const std::size_t perSlot = (wanted + _warehousePlace.size() - 1) / _warehousePlace.size();
    // With 10 pieces and 4 slots the share is (10 + 3) / 4 = 3.
    for (const engine::Ref<engine::Transform>& slot : _warehousePlace)
        if (engine::Transform* place = slot.Get()) place->ReserveChildren(place->childCount() + perSlot);
}

engine::Transform* ReceptacleSimple::GetWarehousePlace() {
    if (_warehousePlace.empty()) return nullptr;
    if (_warehousePlaceItem < 0 || _warehousePlaceItem >= static_cast<int>(_warehousePlace.size()))
        _warehousePlaceItem = 0;
    // An empty reference at the cursor comes back as null and the cursor still moves on, so
    // callers have to test the result.
    engine::Transform* place = _warehousePlace[static_cast<std::size_t>(_warehousePlaceItem)].Get();
    SetNumberWarehousePlaceItem(true);
    return place;
}

void ReceptacleSimple::SetReceptacleObject(std::shared_ptr<ReceptacleObject> obj) {
    // Null is dropped here, which lets GetIdMod dereference an entry after checking only its
    // index.
    if (obj) _storageObject.push_back(std::move(obj));
}

int ReceptacleSimple::GetIdMod(int index) const {
    if (index < 0 || index >= static_cast<int>(_storageObject.size())) return 0;
    return _storageObject[static_cast<std::size_t>(index)]->GetCurrentIdMod();
}

void ReceptacleSimple::SetNumberWarehousePlaceItem(bool add) {
    const int slots = static_cast<int>(_warehousePlace.size());
    if (slots == 0) {
        _warehousePlaceItem = 0;
        return;
    }
    _warehousePlaceItem += add ? 1 : -1;
    // With 3 slots, a step forward from 2 reaches 3 and wraps to 0; a step back from 0 reaches -1
    // and wraps to 2.
    if (_warehousePlaceItem >= slots) _warehousePlaceItem = 0;
    if (_warehousePlaceItem < 0) _warehousePlaceItem = slots - 1;
}

std::shared_ptr<ReceptacleObject> ReceptacleSimple::PopLast() {
    if (_storageObject.empty()) return nullptr;
    std::shared_ptr<ReceptacleObject> last = std::move(_storageObject.back());
    _storageObject.pop_back();
    return last;
}

ReceptacleUnidirectional::ReceptacleUnidirectional(int count, engine::Ref<engine::Transform> receptacle,
                                                   std::vector<engine::Ref<engine::Transform>> warehousePlace,
                                                   Enumerators::ReceptacleObjectType type, int inStock)
    : ReceptacleSimple(count, std::move(receptacle), std::move(warehousePlace)), ReceptacleObjectType(type),
      InStock(inStock) {}

void ReceptacleUnidirectional::ToTakeReceptacleObject(int countObject) {
    // Counting on the marker would turn it into an ordinary stock: -1 plus 1 would read as an
    // empty receptacle.
    if (InStock == Unlimited) return;
    // The take is all or nothing: capacity 10 with stock 8 leaves 2 free, so a take of 3 is
    // refused and the stock stays 8. The comparison is in float because FreePlace can be infinite.
    if (FreePlace() >= static_cast<float>(countObject))
        InStock += countObject;
    else
        engine::Debug::LogError("Little storage space");
}

void ReceptacleUnidirectional::ToGiveReceptacleObject(int countObject) {
    if (InStock == Unlimited) return;
    if (InStock < countObject)
        engine::Debug::LogError("Not enough objects");
    else
        InStock -= countObject;
}

std::shared_ptr<ReceptacleObject>
ReceptacleUnidirectional::GetReceptacleObject(Enumerators::ReceptacleObjectType type) {
    if (type != ReceptacleObjectType) {
        engine::Debug::LogError("Request for an object of the wrong type");
        throw engine::NullReferenceException("Request for an object of the wrong type");
    }
    if (!ThereAreObjects()) {
        if (_poolController == nullptr) throw engine::NullReferenceException("The receptacle has no pool controller");
        auto fresh = _poolController->GetPoolObj<ReceptacleObject>(
            static_cast<Enumerators::NamePrefabAddressable>(static_cast<int>(type)));
        if (!fresh) return nullptr;
        // The fresh object goes straight to the caller and never enters the stored list, so there
        // is no cursor step to undo on this path.
        fresh->Activation({});
        fresh->transform().SetParent(_receptacle.Get(), false);
        if (!_warehousePlace.empty()) {
            if (engine::Transform* slot = _warehousePlace.front().Get())
                fresh->transform().SetPositionAndRotation(slot->position(), slot->rotation());
        }
        return fresh;
    }
    std::shared_ptr<ReceptacleObject> last = PopLast();
    // Stepping back makes the slot just vacated the next one to fill. With pieces in slots 0, 1
    // and 2 of four the cursor is at 3, and taking the last piece puts it at 2.
    SetNumberWarehousePlaceItem(false);
    return last;
}

} // namespace General
