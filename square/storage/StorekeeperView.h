#pragma once
// StorekeeperView: a storage point of the square, owning one one-type receptacle. ToTake:
// the player gives goods here; ToGive: the player takes goods here. Its trigger volume sits
// on its own object. Every storage point registers by its id (a unique lower-case GUID) with
// the level controller, is refilled from the level record at start and gives its row back
// when the game saves. Coins customers still owe for goods taken off a rack are saved on its
// coin table.
//
// Goods in flight: bench and carrying flights are stand-alone tweens on the goods'
// transforms, so a take kills them; a product's landing and the equipment offer run on their
// own sequence. A pool found empty is waited for (its top-up), never used empty.
//
// Init(receptacleSize), in this order: takes the level and pool controllers; Init() of the
// receptacle; a size above 0 becomes the capacity (0 or less keeps the configured one);
// LevelController::ReceptacleRegistration returns the saved row of this id (or a new empty
// one); swords and shields take the ProductCharacteristicsData asset; a row with entries is
// restored:
// - an unlimited source (stock -1) stays -1 and shows nothing;
// - otherwise one pooled object per saved entry, up to the capacity, each placed at the next
//   slot, parented under the receptacle and stored; the stock becomes the number of objects
//   created (the saved count already includes the configured starting stock). Entries beyond
//   the capacity log "Little storage space"; a saved model id that names no catalogue row is
//   skipped with "[StorekeeperView] There is no product with the model id <id>" and does
//   not count;
// - when the pool runs dry the restore waits for the pool's own top-up and goes on from
//   there (start-up does not wait for it). Until the restore has finished, GetReceptacleData
//   adds the entries still waiting to the row, so a save in between loses nothing.
// GetReceptacleData(): max(InStock, 0) model ids, element i being GetIdMod(i) (0 where there
// are fewer stored objects than stock); an unlimited source saves none.

#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "common/Enumerators.h"
#include "data/records/LevelData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "square/storage/Receptacle.h"

namespace Managers::Controller {
class PoolController;
}

namespace Data {
class ProductCharacteristicsData;
}

namespace General {

class StorekeeperView;

// What a storage point asks of the level controller (square/level, above the storage): the
// saved row of its storage id, or a new empty row added to the level record.
class IReceptacleRegistry {
public:
    virtual Data::ReceptacleDataJson ReceptacleRegistration(StorekeeperView& storekeeper) = 0;

protected:
    ~IReceptacleRegistry() = default;
};

class StorekeeperView : public engine::Component {
public:
    StorekeeperView() = default;
    // The editor fields: the id, the receptacle and the role.
    StorekeeperView(std::string id, ReceptacleUnidirectional receptacle, Enumerators::StorekeeperType storekeeperType);

    void Init(int receptacleSize);

    Enumerators::StorekeeperType StorekeeperType() const noexcept { return _storekeeperType; }
    Enumerators::ReceptacleObjectType GetTypeReceptacle() const noexcept { return _receptacle.ReceptacleObjectType; }
    // InStock, or +infinity when the stock is negative.
    float GetAvailableNumberObjects() const noexcept {
        return _receptacle.InStock < 0 ? std::numeric_limits<float>::infinity()
                                       : static_cast<float>(_receptacle.InStock);
    }
    // +infinity when the capacity is negative, else capacity - stock.
    float GetAvailableReceptacleSpace() const noexcept { return _receptacle.FreePlace(); }
    bool ThereAreObjects() const noexcept { return _receptacle.ThereAreObjects(); }
    void GiveReceptacleObject(int n) { _receptacle.ToGiveReceptacleObject(n); }
    void TakeReceptacleObject(int n) { _receptacle.ToTakeReceptacleObject(n); }
    ReceptacleUnidirectional& GetReceptacle() noexcept { return _receptacle; }
    const ReceptacleUnidirectional& GetReceptacle() const noexcept { return _receptacle; }
    Data::ReceptacleDataJson GetReceptacleData() const;
    const std::string& GetId() const noexcept { return id; }
    // Sets the id to a new random GUID (36 characters, hyphenated, lower case); for authoring.
    void CreateId();

    // Whether the restore from the saved row is still waiting for pooled objects.
    bool IsRestoring() const noexcept { return !_pendingEntries.empty(); }

private:
    enum class RestoreStep { Created, Skipped, PoolEmpty };
    static engine::task::Task<> Restore(engine::Ref<StorekeeperView> self);
    // Creates, places and stores the object of one saved entry.
    RestoreStep RestoreOne(int idMod);

    std::string id;
    ReceptacleUnidirectional _receptacle;
    Enumerators::StorekeeperType _storekeeperType = Enumerators::StorekeeperType::Unknown;
    IReceptacleRegistry* _levelController = nullptr;
    Managers::Controller::PoolController* _poolController = nullptr;
    std::shared_ptr<Data::ProductCharacteristicsData> _productCharacteristics;
    std::deque<int> _pendingEntries; // saved model ids whose objects are not made yet
};

} // namespace General
