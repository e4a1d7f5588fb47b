/*
 * Builds the square and arena levels, switches between them and keeps the level record that their
 * spots read and change. Creation runs as a coroutine started by Init, so the levels arrive later
 * than the record. While the square is being built, its storage points register here and its spots
 * read their bench rows. Later queries look a level up by type in the shared list, and purchases
 * mark bench rows in the record. GetData brings the storage rows up to date from the registered
 * points before handing the record out.
 */
#include "square/level/LevelController.h"

#include <functional>
#include <optional>
#include <string_view>

#include "core/pools/PoolController.h"
#include "core/resources/ResourceLoader.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/TaskManager.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/Tasks.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/storage/NPCInteractiveObject.h"
#include "square/storage/StorekeeperView.h"

namespace Managers::Controller {

using Enumerators::AppState;

// An empty factory is allowed; CreateLevels tests it before the call and leaves the arena null.
LevelController::LevelController(Interfaces::ArenaLevelFactory arenaFactory) : _arenaFactory(std::move(arenaFactory)) {}

LevelController::~LevelController() = default;

void LevelController::Init() {
    // GetData writes one row for each entry in this list, so entries kept from an earlier Init
    // would add outdated or duplicate rows.
    _storekeepers.clear();
    _poolLevel = &engine::Engine::Current().world().CreateGameObject("[PoolLevel]").transform();
    // The record has to be in place before creation starts: ReceptacleRegistration and
    // GetBenchData both throw without it, and the square's spots call them while they are built.
    _levelData = GameClient::Get<Interfaces::IGameDataManager>().Registration<Data::LevelData>(*this);
    engine::task::Task<> creation = CreateLevels();
    engine::task::Bind(_poolLevel->gameObject(), creation);
    // Init returns without waiting for the levels, so callers must check IsInit before they rely
    // on them.
    creation.Forget();
}

engine::task::Task<> LevelController::CreateLevels() {
    PoolController* pool = &GameClient::Get<Interfaces::IGameplayManager>().Controller<PoolController>();
    // Kept as a named local so that it lives in the coroutine frame for the whole wait. The lambda
    // copies the pool pointer and does not refer to the local variable.
    std::function<bool()> poolReady = [pool] { return pool->IsInit(); };
    co_await Tools::TaskManager::WaitUntil(poolReady);
    // The list of levels is still empty while this runs, so a spot's Init can read bench rows and
    // register storage, but a call that goes through Square() would throw.
    std::shared_ptr<General::SquareLevelPresent> square =
        co_await Tools::ResourceLoader::Instantiate<General::SquareLevelPresent, General::SquareLevelPresentView>(
            _poolLevel, std::nullopt);
    std::shared_ptr<Interfaces::IArenaLevel> arena;
    if (_arenaFactory) arena = co_await _arenaFactory(_poolLevel);
    // Both places are filled in one step and either may be null. FindLevel passes over a null
    // entry because dynamic_cast of a null pointer gives null; the plain loops test for it.
    _levels = {square, arena};
    // Set last, so an exception during creation leaves it false and GetData keeps returning the
    // storage rows as loaded.
    _isInit = true;
}

void LevelController::Dispose() {
    for (const auto& level : _levels)
        if (level) level->OnDestroy();
}

void LevelController::ResetAll() {
    for (const auto& level : _levels)
        if (level) level->SetActive(false);
}

std::shared_ptr<Interfaces::IData> LevelController::GetData() {
    // Before the level exists its storage points have not given their contents back yet:
    // the record goes out as it was loaded.
    if (!_isInit || !_levelData) return _levelData;
    // The rows are rebuilt from the live storage points, so a row whose id no registered point
    // holds is not carried over. The caller receives the shared record itself, not a copy.
    _levelData->ReceptacleData.clear();
    for (const auto& storekeeper : _storekeepers)
        if (storekeeper) _levelData->ReceptacleData.push_back(storekeeper->GetReceptacleData());
    // The coins a customer still pays for a product taken off a rack belong on its coin
    // table: a save in that moment must not lose the price.
    if (auto* square = GetLevel<General::SquareLevelPresent>()) {
        for (const auto& rack : square->GetView().Content().npcInteractiveObect) {
            const General::StorekeeperView* table = rack ? rack->GetTable() : nullptr;
            // The count must be positive before it reaches insert, where a negative number would
            // convert to a huge unsigned size.
            if (table == nullptr || rack->CoinsOwed() <= 0) continue;
            for (auto& row : _levelData->ReceptacleData)
                if (row.id == table->GetId()) row.idMod.insert(row.idMod.end(), rack->CoinsOwed(), 0);
        }
    }
    return _levelData;
}

void LevelController::ActivationLevelFor(AppState state) {
    switch (state) {
    case AppState::InGameSquare:
        ActivationLevel<General::SquareLevelPresent>();
        return;
    case AppState::InGameArena:
        ActivationLevel<Interfaces::IArenaLevel>();
        return;
    default:
        // States without a level are refused before ShowLevel runs, so the active level stays
        // visible.
        throw engine::ArgumentOutOfRangeException("state", "The state has no level");
    }
}

void LevelController::ShowLevel(std::shared_ptr<Interfaces::ILevel> level) {
    // The old level is hidden even when the new one is null. A failed switch therefore leaves no
    // active level, and GetCameraAnchor returns an empty reference until a later switch succeeds.
    if (_activeLevel) _activeLevel->SetActive(false);
    _activeLevel = std::move(level);
    if (_activeLevel)
        _activeLevel->SetActive(true);
    else
        engine::Debug::LogError("[LevelController] [GetCameraAnchor] No such level");
}

// The point joins the list that GetData walks, then receives a copy of its row. Changes the point
// makes to that copy reach the record only when GetData asks for its contents.
Data::ReceptacleDataJson LevelController::ReceptacleRegistration(General::StorekeeperView& storekeeper) {
    _storekeepers.emplace_back(&storekeeper);
    if (!_levelData) throw engine::NullReferenceException("The level controller has no level record");
    for (const Data::ReceptacleDataJson& row : _levelData->ReceptacleData)
        if (row.id == storekeeper.GetId()) return row;
    Data::ReceptacleDataJson row;
    row.id = storekeeper.GetId();
    // Appending the new row means a later registration with the same id finds it and adds no
    // second one.
    _levelData->ReceptacleData.push_back(row);
    return row;
}

engine::Ref<engine::Transform> LevelController::GetCameraAnchor() {
    if (!_activeLevel) {
        engine::Debug::LogError("[LevelController] [GetCameraAnchor] No active level");
        return {};
    }
    return _activeLevel->GetCameraAnchor();
}

engine::Ref<engine::Transform> LevelController::GetPointSpawnFighter() {
    auto* arena = GetLevel<Interfaces::IArenaLevel>();
    // Unlike the square queries, which throw, a missing arena gives an empty reference. The arena
    // does not have to be the active level.
    if (arena == nullptr) return {};
    return arena->GetPointSpawnFighter();
}

// Shared entry to the square queries. It throws until CreateLevels has filled the list, and also
// afterwards if the square's place is empty; whether the square is shown makes no difference.
General::SquareLevelPresent& LevelController::Square() const {
    auto* square = GetLevel<General::SquareLevelPresent>();
    if (square == nullptr) throw engine::NullReferenceException("There is no square level");
    return *square;
}

std::shared_ptr<General::PointInterest> LevelController::GetPlaceInterest(Enumerators::PlaceInterestType typePoint) {
    return Square().GetRandomPoint(typePoint);
}

// Returns the numbered point of the group, where the overload without a number picks a random one.
engine::Ref<engine::Transform> LevelController::GetPlaceInterest(Enumerators::PlaceInterestType typePoint, int number) {
    return Square().GetPoint(typePoint, number);
}

engine::Ref<engine::Transform> LevelController::GetPointSpawn() {
    return Square().GetPointTransform(Enumerators::PlaceInterestType::SpawnPosPlace);
}

bool LevelController::FreeSpaceRack(engine::Ref<General::NPCInteractiveObject>& rack) {
    return Square().FreeSpaceRack(rack);
}

void LevelController::LockLocation(Enumerators::LockLocation lockType, bool isLock) {
    Square().LockLocation(lockType, isLock);
}

void LevelController::ActivationPurchase(Enumerators::InteractiveObjectName purchaseName, bool isActive) {
    // A bought workbench is never offered for sale again.
    if (isActive && BenchIsActivation(purchaseName)) return;
    Square().ActivationPurchase(purchaseName, isActive);
}

General::WorkbenchPurchaseView& LevelController::GetPurchase(Enumerators::InteractiveObjectName purchaseName) {
    return Square().GetPurchase(purchaseName);
}

void LevelController::RecordPurchase(General::WorkbenchPurchaseView& purchaseView) {
    // The spot leads to its purchase, the purchase to the workbench, and the workbench's name to
    // the bench row. The square's objects are left as they are.
    GetBenchData(Square().GetView().GetPurchase(purchaseView).objectPurchase->InteractiveName()).isActivation = true;
}

void LevelController::ActivationPurchaseInSquare(General::WorkbenchPurchaseView& purchaseView) {
    // The square changes first and returns the workbench's name; if it throws, the row is not
    // marked here. Setting a row that RecordPurchase has already marked changes nothing.
    const Enumerators::InteractiveObjectName name = Square().ActivationPurchase(purchaseView);
    GetBenchData(name).isActivation = true;
}

// Returns a writable reference into the shared record although the method is const, which is how
// purchases change a row in place. The first row with the name wins, and a missing record gives
// the same exception as a missing row.
Data::BenchData& LevelController::GetBenchData(Enumerators::InteractiveObjectName name) const {
    if (_levelData)
        for (Data::BenchData& bench : _levelData->Benches)
            if (bench.name == name) return bench;
    throw engine::ArgumentOutOfRangeException("name", "The level record has no bench row for " +
                                                          std::string(Enumerators::NameOf(name)));
}

bool LevelController::BenchIsActivation(Enumerators::InteractiveObjectName name) const {
    // A name without a bench row throws; it does not count as not bought.
    return GetBenchData(name).isActivation;
}

std::uint16_t LevelController::BenchIdProduct(Enumerators::InteractiveObjectName name) const {
    return GetBenchData(name).idProduct;
}

float LevelController::BenchTimeZoneActivation(Enumerators::InteractiveObjectName name) const {
    // Read from the record at each call, but TrainingApparatus keeps the value it got in its Init,
    // so a later change to the row does not reach it.
    return GetBenchData(name).timeZoneActivation;
}

std::uint16_t LevelController::BenchReceptacleVolumeForMaterials(Enumerators::InteractiveObjectName name) const {
    return GetBenchData(name).receptacleVolumeForMaterials;
}

std::uint16_t LevelController::BenchReceptacleVolumeForProducts(Enumerators::InteractiveObjectName name) const {
    return GetBenchData(name).receptacleVolumeForProducts;
}

} // namespace Managers::Controller
