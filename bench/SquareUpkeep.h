#pragma once
// What a busy player does on the square between frames, for the benchmarks: keeps both racks
// stocked with the cheapest sword and shield and takes the coins off a table that holds many.
// It works on the game's own storage points and pool, outside the frames that are measured.

#include <vector>

#include "common/Enumerators.h"
#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/storage/NPCInteractiveObject.h"
#include "square/storage/Receptacle.h"
#include "square/storage/ReceptacleObject.h"

namespace benchsupport {

class SquareUpkeep {
public:
    // Coins a table may hold before they are taken off.
    static constexpr std::size_t kCoinsLeftOnTable = 40;

    SquareUpkeep(Managers::Controller::LevelController& level, Managers::Controller::PoolController& pool)
        : _pool(pool) {
        auto* square = level.GetLevel<General::SquareLevelPresent>();
        for (auto name :
             {Enumerators::InteractiveObjectName::WorkbenchSword, Enumerators::InteractiveObjectName::WorkbenchShield})
            _racks.push_back(square->GetRack(name));
        auto catalogue = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                             .GetDataScriptable<Data::ProductCharacteristicsData>();
        _rows = {catalogue->Sword.front(), catalogue->Shield.front()};
    }

    // Products put on the racks and coins taken off the tables so far.
    long restocked = 0;
    long coinsTaken = 0;

    void Work() {
        for (std::size_t r = 0; r < _racks.size(); ++r) {
            Restock(_racks[r]->GetRack()->GetReceptacle(), _rows[r]);
            TakeCoins(_racks[r]->GetTable()->GetReceptacle());
        }
    }

private:
    void Restock(General::ReceptacleUnidirectional& shelf, const Data::ProductCharacteristics& row) {
        while (shelf.FreePlace() > 0.0f) {
            auto product = _pool.GetPoolObj<General::ProductReceptacleObject>(
                Enumerators::ToPrefabKey(shelf.ReceptacleObjectType));
            if (!product) break;
            product->Activation({row});
            shelf.ToTakeReceptacleObject(1);
            engine::Transform* slot = shelf.GetWarehousePlace();
            product->transform().SetParent(shelf.receptacle());
            product->transform().SetPositionAndRotation(slot->position(), slot->rotation());
            shelf.SetReceptacleObject(product);
            ++restocked;
        }
    }

    void TakeCoins(General::ReceptacleUnidirectional& table) {
        if (table.StorageObjects().size() < kCoinsLeftOnTable) return;
        const int coins = table.InStock;
        table.ToGiveReceptacleObject(coins);
        for (int i = 0; i < coins; ++i)
            if (auto coin = table.GetReceptacleObject(Enumerators::ReceptacleObjectType::Coin)) {
                coin->ReturnToPool();
                ++coinsTaken;
            }
    }

    Managers::Controller::PoolController& _pool;
    std::vector<General::NPCInteractiveObject*> _racks;
    std::vector<Data::ProductCharacteristics> _rows;
};

} // namespace benchsupport
