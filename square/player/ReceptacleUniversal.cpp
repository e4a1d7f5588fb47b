/*
 * Keeps two records of the backpack that change at different moments: the type list, altered for a
 * whole batch at once, and the stored objects, altered piece by piece. The incoming counts cover
 * pieces between launch and landing, so the two records may differ while a transfer runs.
 */
#include "square/player/ReceptacleUniversal.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace General {

using Type = Enumerators::ReceptacleObjectType;

void ReceptacleUniversal::ReserveRoom(int pieces) {
    ReceptacleSimple::ReserveRoom(pieces);
    // The test matters because a negative number cast to size_t would become a huge reservation.
    if (pieces > 0) ReceptacleObjectType.reserve(static_cast<std::size_t>(pieces));
    _incoming.reserve(Enumerators::EnumTable<Type>::Entries.size());
}

int ReceptacleUniversal::InStockSpecific(Type type) const {
    return static_cast<int>(std::count(ReceptacleObjectType.begin(), ReceptacleObjectType.end(), type));
}

void ReceptacleUniversal::ToTakeReceptacleObject(int countObject, Type type) {
    // The request is met in full or refused; it is not cut down to the places left.
    if (FreePlace() < static_cast<float>(countObject)) {
        engine::Debug::LogError("Little storage space");
        return;
    }
    for (int i = 0; i < countObject; ++i) ReceptacleObjectType.push_back(type);
}

void ReceptacleUniversal::ToGiveReceptacleObject(int countObject, Type type) {
    if (InStockSpecific(type) < countObject) {
        engine::Debug::LogError("Not enough objects");
        return;
    }
    for (int i = 0; i < countObject; ++i)
        ReceptacleObjectType.erase(std::find(ReceptacleObjectType.begin(), ReceptacleObjectType.end(), type));
}

std::shared_ptr<ReceptacleObject> ReceptacleUniversal::GetReceptacleObject(Type type) {
    for (auto it = _storageObject.rbegin(); it != _storageObject.rend(); ++it) {
        if (!*it || (*it)->ReceptacleObjectType() != type) continue;
        // Copied before the erase, which destroys the list's own pointer.
        std::shared_ptr<ReceptacleObject> found = *it;
        SetNumberWarehousePlaceItem(false);
        // A reverse iterator's base lies one past its element, so the next one's base is the
        // element itself.
        _storageObject.erase(std::next(it).base());
        return found;
    }
    engine::Debug::LogError("Request for an object of the wrong type");
    return nullptr;
}

bool ReceptacleUniversal::HasStored(Type type) const {
    return std::any_of(_storageObject.begin(), _storageObject.end(),
                       [type](const auto& obj) { return obj && obj->ReceptacleObjectType() == type; });
}

int ReceptacleUniversal::Incoming(Type type) const {
    for (const auto& [incoming, count] : _incoming)
        if (incoming == type) return count;
    return 0;
}

void ReceptacleUniversal::AddIncoming(Type type, int delta) {
    // Clamped so that an unmatched landing cannot make the count negative. An entry at zero stays
    // and is reused.
    const int count = std::max(0, Incoming(type) + delta);
    for (auto& entry : _incoming)
        if (entry.first == type) {
            entry.second = count;
            return;
        }
    _incoming.emplace_back(type, count);
}

} // namespace General
