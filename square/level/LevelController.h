#pragma once
// LevelController: the gameplay controller of the two levels (the town square and the arena)
// and of the level record.
//
// Init creates the root "[PoolLevel]", registers as the level record's data client and
// starts the creation (not awaited): wait until the pool controller is ready, instantiate the
// square (its view's Init builds the square's spots and storage points, which register here,
// and leaves it hidden), then the arena through the arena factory (hidden too); IsInit
// becomes true once both exist. A level whose resource is missing leaves its place empty:
// IsInit still becomes true and activating it logs "[LevelController] [GetCameraAnchor] No
// such level". An error during creation ends it and IsInit stays false.
//
// The record: storage points register with ReceptacleRegistration and get their saved row
// (or a new empty one, appended to the record). GetData() rebuilds the storage rows from the
// registered storage points in registration order and returns the record; until the
// controller is ready it returns the record as loaded, unchanged, so a save during start-up
// never wipes the level's goods. The bench rows are kept in memory and written as they are.
//
// Square queries forward to the square presenter; see SquareLevelPresentView.h.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "core/roles/GameplayRoles.h"
#include "core/roles/LevelRoles.h"
#include "core/services/IController.h"
#include "data/model/DataModel.h"
#include "data/records/LevelData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/storage/StorekeeperView.h"

namespace General {
class SquareLevelPresent;
class StorekeeperView;
class NPCInteractiveObject;
class PointInterest;
class WorkbenchPurchaseView;
} // namespace General

namespace Managers::Controller {

class LevelController final : public Interfaces::IController,
                              public Interfaces::IDataClient,
                              public Interfaces::ILevelSwitch,
                              public Interfaces::ILevelPlaces,
                              public General::IWorkbenchPurchases,
                              public General::IReceptacleRegistry {
public:
    // `arenaFactory` creates the arena level (the game's table passes the arena's own);
    // without one the arena's place stays empty.
    explicit LevelController(Interfaces::ArenaLevelFactory arenaFactory = {});
    ~LevelController() override;

    // IController.
    bool IsInit() const override { return _isInit; }
    void Init() override;
    // OnDestroy() of every level in list order.
    void Dispose() override;
    // SetActive(false) on every level in list order.
    void ResetAll() override;

    // IDataClient.
    std::shared_ptr<Interfaces::IData> GetData() override;

    // ILevelSwitch: the square for InGameSquare, the arena for InGameArena.
    void ActivationLevelFor(Enumerators::AppState state) override;

    // Registers a storage point and returns its saved row.
    Data::ReceptacleDataJson ReceptacleRegistration(General::StorekeeperView& storekeeper) override;

    // Hides the active level and shows the first level that is a T.
    template <class T>
    void ActivationLevel() {
        ShowLevel(FindLevel<T>());
    }
    // The first level that is a T, nullptr when there is none.
    template <class T>
    T* GetLevel() const {
        return dynamic_cast<T*>(FindLevel<T>().get());
    }
    // The active level's camera anchor (ILevelPlaces).
    engine::Ref<engine::Transform> GetCameraAnchor() override;
    // The player spawn of the first level that is a T.
    template <class T>
    engine::Ref<engine::Transform> GetPosPlayerSpawn() {
        auto level = FindLevel<T>();
        if (!level) return {};
        return level->GetPosPlayerSpawn();
    }
    // The arena opponent's spawn.
    engine::Ref<engine::Transform> GetPointSpawnFighter();

    // Square queries.
    std::shared_ptr<General::PointInterest> GetPlaceInterest(Enumerators::PlaceInterestType typePoint);
    engine::Ref<engine::Transform> GetPlaceInterest(Enumerators::PlaceInterestType typePoint, int number);
    engine::Ref<engine::Transform> GetPointSpawn();
    bool FreeSpaceRack(engine::Ref<General::NPCInteractiveObject>& rack);
    void LockLocation(Enumerators::LockLocation lockType, bool isLock);
    // Shows or hides the purchase spot of that workbench; showing the spot of a workbench that
    // is already bought does nothing.
    void ActivationPurchase(Enumerators::InteractiveObjectName purchaseName, bool isActive);
    General::WorkbenchPurchaseView& GetPurchase(Enumerators::InteractiveObjectName purchaseName);
    // Marks the bench row of the workbench that the spot sells bought (in memory; written at
    // the next save), without showing it: the purchase is paid and its coins are on their way.
    void RecordPurchase(General::WorkbenchPurchaseView& purchaseView) override;
    // Shows the bought workbench and its rack (animated), hides the spot and marks the
    // workbench's bench row bought (in memory; written at the next save).
    void ActivationPurchaseInSquare(General::WorkbenchPurchaseView& purchaseView) override;

    // Bench rows (the first row of that name; an ArgumentOutOfRangeException "name" when the
    // record has none).
    bool BenchIsActivation(Enumerators::InteractiveObjectName name) const;
    std::uint16_t BenchIdProduct(Enumerators::InteractiveObjectName name) const;
    float BenchTimeZoneActivation(Enumerators::InteractiveObjectName name) const;
    std::uint16_t BenchReceptacleVolumeForMaterials(Enumerators::InteractiveObjectName name) const;
    std::uint16_t BenchReceptacleVolumeForProducts(Enumerators::InteractiveObjectName name) const;

    // Read-outs.
    engine::Transform* PoolLevel() const noexcept { return _poolLevel.Get(); }
    const std::vector<engine::Ref<General::StorekeeperView>>& Storekeepers() const noexcept { return _storekeepers; }
    Interfaces::ILevel* ActiveLevel() const noexcept { return _activeLevel.get(); }
    const std::shared_ptr<Data::LevelData>& LevelRecord() const noexcept { return _levelData; }
    const std::vector<std::shared_ptr<Interfaces::ILevel>>& Levels() const noexcept { return _levels; }

private:
    template <class T>
    std::shared_ptr<Interfaces::ILevel> FindLevel() const {
        for (const auto& level : _levels)
            if (dynamic_cast<T*>(level.get()) != nullptr) return level;
        return nullptr;
    }
    void ShowLevel(std::shared_ptr<Interfaces::ILevel> level);
    General::SquareLevelPresent& Square() const;
    Data::BenchData& GetBenchData(Enumerators::InteractiveObjectName name) const;
    engine::task::Task<> CreateLevels();

    bool _isInit = false;
    engine::Ref<engine::Transform> _poolLevel;
    std::vector<std::shared_ptr<Interfaces::ILevel>> _levels;
    std::vector<engine::Ref<General::StorekeeperView>> _storekeepers;
    std::shared_ptr<Interfaces::ILevel> _activeLevel;
    std::shared_ptr<Data::LevelData> _levelData;
    Interfaces::ArenaLevelFactory _arenaFactory;
    engine::task::Task<> _creation;
};

} // namespace Managers::Controller
