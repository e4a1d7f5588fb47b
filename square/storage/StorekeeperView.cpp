/*
 * Ties a storage point's receptacle to its saved row. Init registers the point, turns the row into
 * a queue of model ids and starts Restore, which passes the queue entry by entry to RestoreOne and
 * suspends when the pool has nothing to give. GetReceptacleData goes the other way and builds a
 * row from the stock, the stored objects and the rest of the queue. An entry leaves the queue only
 * once it is made or skipped, so a save during a wait finds finished pieces in the stock and
 * waiting ones in the queue.
 */
#include "square/storage/StorekeeperView.h"

#include <cstdio>
#include <functional>
#include <string>

#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/TaskManager.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace General {

namespace {

bool IsProduct(Enumerators::ReceptacleObjectType type) {
    return type == Enumerators::ReceptacleObjectType::Sword || type == Enumerators::ReceptacleObjectType::Shield;
}

Enumerators::NamePrefabAddressable KeyOf(Enumerators::ReceptacleObjectType type) {
    return static_cast<Enumerators::NamePrefabAddressable>(static_cast<int>(type));
}

} // namespace

StorekeeperView::StorekeeperView(std::string storageId, ReceptacleUnidirectional receptacle,
                                 Enumerators::StorekeeperType storekeeperType)
    : id(std::move(storageId)), _receptacle(std::move(receptacle)), _storekeeperType(storekeeperType) {}

void StorekeeperView::Init(int receptacleSize) {
    auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    _levelController = gameplay.GetController<IReceptacleRegistry>();
    _poolController = gameplay.GetController<Managers::Controller::PoolController>();
    _receptacle.Init();
    // The capacity has to be final before the restore below, which cuts the saved list to Count().
    if (receptacleSize > 0) _receptacle.SetReceptacleSize(receptacleSize);
    if (_levelController == nullptr) throw engine::NullReferenceException("The storage point has no level controller");
    Data::ReceptacleDataJson row = _levelController->ReceptacleRegistration(*this);
    // The catalogue must be in place before Restore starts, because RestoreOne looks up each
    // product's row in it.
    if (IsProduct(GetTypeReceptacle()))
        _productCharacteristics = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                                      .GetDataScriptable<Data::ProductCharacteristicsData>();
    // Without saved entries the configured stock is left untouched.
    if (row.idMod.empty()) return;
    // An unlimited source never stores objects and saves none.
    if (_receptacle.InStock == ReceptacleUnidirectional::Unlimited) return;

    // The saved count already holds the configured starting stock: the stock is rebuilt
    // from the objects actually made, up to the capacity.
    std::deque<int> entries(row.idMod.begin(), row.idMod.end());
    // A negative capacity skips the cut. Otherwise the later entries go: 12 saved with capacity 10
    // keeps the first 10.
    if (_receptacle.Count() >= 0 && entries.size() > static_cast<std::size_t>(_receptacle.Count())) {
        engine::Debug::LogError("Little storage space");
        entries.resize(static_cast<std::size_t>(_receptacle.Count()));
    }
    // Each restored piece adds one, so with a configured stock of 3 and 5 saved entries, counting
    // on from 3 would end at 8 instead of 5.
    _receptacle.InStock = 0;
    _pendingEntries = std::move(entries);
    // Runs at once while the pool has objects; its errors are logged as they happen.
    Restore(engine::Ref<StorekeeperView>(this)).Forget();
}

StorekeeperView::RestoreStep StorekeeperView::RestoreOne(int idMod) {
    const Enumerators::ReceptacleObjectType type = GetTypeReceptacle();
    Tools::ObjectArgs args;
    if (IsProduct(type)) {
        std::optional<Data::ProductCharacteristics> row;
        if (_productCharacteristics) {
            try {
                // A lookup that throws InvalidOperationException leaves the row empty, so an
                // unknown id costs that one entry and not the whole restore. A missing catalogue
                // ends the same way.
                row = _productCharacteristics->GetProductById(idMod, type);
            } catch (const engine::InvalidOperationException&) {}
        }
        if (!row) {
            engine::Debug::LogError("[StorekeeperView] There is no product with the model id " + std::to_string(idMod));
            return RestoreStep::Skipped;
        }
        args.emplace_back(*row);
    }
    if (_poolController == nullptr) throw engine::NullReferenceException("The storage point has no pool controller");
    auto item = _poolController->GetPoolObj<ReceptacleObject>(KeyOf(type));
    // Neither the cursor, the list nor the stock has changed yet, so the same entry can be tried
    // again later.
    if (!item) return RestoreStep::PoolEmpty;
    item->Activation(args);
    // A tween still running on the reused transform could move the piece off its slot, so it is
    // ended before the piece is placed.
    engine::tween::Kill(item->transform());
    engine::Transform& itemTransform = item->transform();
    itemTransform.SetParent(_receptacle.receptacle(), false);
    if (engine::Transform* slot = _receptacle.GetWarehousePlace())
        itemTransform.SetPositionAndRotation(slot->position(), slot->rotation());
    _receptacle.SetReceptacleObject(std::move(item));
    // List and stock grow together here without a capacity test, since Init has already cut the
    // queue to the capacity.
    ++_receptacle.InStock;
    return RestoreStep::Created;
}

engine::task::Task<> StorekeeperView::Restore(engine::Ref<StorekeeperView> self) {
    // Runs without waiting while the pool has objects; a dry pool is waited for (its top-up
    // is already on its way), and a storage point destroyed meanwhile ends the restore.
    while (self && !self->_pendingEntries.empty()) {
        const RestoreStep step = self->RestoreOne(self->_pendingEntries.front());
        // Made and skipped entries both leave the queue; only an empty pool keeps the front entry
        // for another try.
        if (step != RestoreStep::PoolEmpty) {
            self->_pendingEntries.pop_front();
            continue;
        }
        // The pool and the key are copied out so that the wait condition needs self only for its
        // validity test. If the point is gone the condition turns true, and the loop then ends at
        // its own check.
        Managers::Controller::PoolController* pool = self->_poolController;
        const auto key = KeyOf(self->GetTypeReceptacle());
        std::function<bool()> refilled = [self, pool, key] { return !self || pool->FreeCount(key) > 0; };
        co_await Tools::TaskManager::WaitUntil(refilled);
    }
}

Data::ReceptacleDataJson StorekeeperView::GetReceptacleData() const {
    Data::ReceptacleDataJson data;
    data.id = id;
    const int stock = _receptacle.InStock < 0 ? 0 : _receptacle.InStock;
    data.idMod.reserve(static_cast<std::size_t>(stock) + _pendingEntries.size());
    // The stock sets the number of entries, not the list: stock 5 with 3 stored objects writes
    // three model ids and two zeros.
    for (int i = 0; i < stock; ++i) data.idMod.push_back(_receptacle.GetIdMod(i));
    // Entries still waiting for their objects are saved as they were loaded.
    data.idMod.insert(data.idMod.end(), _pendingEntries.begin(), _pendingEntries.end());
    return data;
}

void StorekeeperView::CreateId() {
    // Version 4 GUID in its 36-character hyphenated lower-case form.
    auto& random = engine::Random::Source();
    unsigned char bytes[16];
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random.Range(0, 256));
    // Keeps the low four bits and sets the high four to the version digit: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // Forces the top two bits to 10, so this byte's first digit is 8, 9, a or b: 0xFF becomes
    // 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    // Room for 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof(text), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    id = text;
}

} // namespace General
