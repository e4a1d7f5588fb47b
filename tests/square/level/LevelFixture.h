/*
 * Builds a small square level in code and boots the game around it, so that tests can drive the
 * level controller and look at the results. Start registers the prefabs, installs the client and
 * builds the main app; when the level asks for the square, BuildTestSquare assembles it and leaves
 * a reference in `square`. Boot then runs frames until the gameplay manager reports the in-square
 * state. Options such as extraStorages, withModels and a written save take effect only if set
 * before Boot, while the accessors are for use after it. The fixture and the client share one
 * gameplay manager, which is how tests reach the controllers directly.
 */
#pragma once
// A fixture for the levels: the game scene with its entry component boots the real data
// manager over the game's assets (save files in the test's data directory) and a gameplay
// manager holding the real pool and level controllers; the level controller creates the
// square from the "SquareLevel" key and the arena from the real "ArenaColiseum" prefab.
//
// The square is a small test square whose spots are test spots (they count what the level
// asks of them and initialise their storage points the way workbenches do), with the real
// purchase spots, racks, storage points, barriers, anchors, spawns and point groups. A test
// may add storage points (`extraStorages`) and replace the product templates by ones with
// models before it boots.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "arena/level/ArenaColiseumPresenterView.h"
#include "content/GameScene.h"
#include "content/PoolTemplates.h"
#include "content/arena/ArenaColiseum.h"
#include "content/square/SiteParts.h"
#include "core/app/MainApp.h"
#include "core/appearance/ModelSelection.h"
#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/TaskManager.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/records/LevelData.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/IntPreferences.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Text.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/spots/InteractiveObject.h"
#include "square/spots/PointsInterest.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/storage/NPCInteractiveObject.h"
#include "square/storage/StorekeeperView.h"
#include "support/EngineFixture.h"

namespace leveltest {

using Enumerators::InteractiveObjectName;
using Enumerators::PlaceInterestType;
using Enumerators::ReceptacleObjectType;
using Enumerators::StorekeeperType;
using Managers::Controller::LevelController;
using Managers::Controller::PoolController;

// Built from the source directory macro, so the assets are found whatever the working directory of
// the test run is.
const std::filesystem::path AssetRoot = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets";

// A spot that records what the level asks of it. Like a workbench, its Init initialises its
// storage points with the capacities of its bench row.
class TestSpot final : public General::InteractiveObject {
public:
    // Either storage reference may be empty: Init skips the one that is not set.
    TestSpot(InteractiveObject::Fields fields, engine::Ref<General::StorekeeperView> material,
             engine::Ref<General::StorekeeperView> product)
        : InteractiveObject(std::move(fields)), _material(std::move(material)), _product(std::move(product)) {}

    // Needs the installed client, because the level controller is looked up through it. The spot's
    // own name selects the bench row, so a bench called WorkbenchSword gets the capacities of that
    // row rather than those given when its storages were built.
    void Init() override {
        // Counted before the possible throw, so a failed start still shows up as one init, with
        // both storage points left uninitialised by this call.
        ++inits;
        if (failInit) throw engine::InvalidOperationException("the spot cannot start");
        auto* level =
            Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().GetController<LevelController>();
        if (_material) _material->Init(level->BenchReceptacleVolumeForMaterials(InteractiveName()));
        if (_product) _product->Init(level->BenchReceptacleVolumeForProducts(InteractiveName()));
    }
    void Interaction() override { ++interactions; }
    void UpdateCustom() override { ++updates; }
    // The animation flag is noted first, then the base class does the real switching. The entry is
    // added for showing and hiding alike, so the vector holds one flag per call, in call order.
    void SetActive(bool isActive, bool isAnimation) override {
        animations.push_back(isAnimation);
        InteractiveObject::SetActive(isActive, isAnimation);
    }

    // Static because the spots do not exist until the level builds the square during boot: a test
    // sets the flag beforehand and it applies to both benches. It outlives the test, so TearDown
    // has to clear it.
    static inline bool failInit = false;
    int inits = 0;
    int updates = 0;
    int interactions = 0;
    std::vector<bool> animations;

private:
    engine::Ref<General::StorekeeperView> _material;
    engine::Ref<General::StorekeeperView> _product;
};

// Storage ids of the test square.
inline const std::string SupplyId = "supply";
inline const std::string SwordMaterialId = "sword-material";
inline const std::string SwordProductId = "sword-product";
inline const std::string ShieldMaterialId = "shield-material";
inline const std::string ShieldProductId = "shield-product";
inline const std::string SwordRackId = "sword-rack";
inline const std::string SwordTableId = "sword-table";
inline const std::string ShieldRackId = "shield-rack";
inline const std::string ShieldTableId = "shield-table";

// The two prices differ, so an amount seen in a test tells which purchase spot it belongs to.
inline constexpr int SwordCost = 20;
inline constexpr int ShieldCost = 60;
// Differs from the unit scale, so a test can tell whether a barrier still has, or has regained,
// the size it was built with.
inline const glm::vec3 BarrierScale{2.0f, 3.0f, 2.0f};

// A minimal gameplay manager: it owns the two controllers, keeps the app state and passes state
// changes to the level. It reports itself as never paused and never ended, and its stop, refresh
// and dispose calls do nothing.
class LevelGameplay final : public Managers::Interfaces::IGameplayManager {
public:
    LevelGameplay()
        : pool(std::make_unique<PoolController>()),
          level(std::make_unique<LevelController>(General::ArenaColiseumPresenter::Factory())) {}

    // Starts both controllers without waiting in between, the pool first, then suspends until both
    // report that they are initialised. If one never does, this task does not finish.
    engine::task::Task<> Init() override {
        pool->Init();
        level->Init();
        // Captures this, so the manager must stay alive while the wait is pending. The function
        // object itself is a local of the coroutine and lives on across the suspension.
        std::function<bool()> ready = [this] { return pool->IsInit() && level->IsInit(); };
        co_await Tools::TaskManager::WaitUntil(ready);
    }
    void Dispose() override {}
    Enumerators::AppState CurrentState() const override { return _state; }
    bool IsPause() const override { return false; }
    bool EndGame() const override { return false; }
    engine::task::Task<> StartGameplay() override { return engine::task::CompletedTask(); }
    void StopGameplay() override {}
    void RefreshGameplay() override {}
    // The state is stored before the level is told, so code that runs inside ActivationLevelFor
    // and asks for CurrentState already sees the new value. A repeated state is passed on again,
    // as there is no check for a change.
    void ChangeAppState(Enumerators::AppState stateTo) override {
        _state = stateTo;
        level->ActivationLevelFor(stateTo);
    }
    // Plain pointers without ownership: they are valid as long as this manager lives.
    std::vector<Managers::Interfaces::IController*> Controllers() const override { return {pool.get(), level.get()}; }

    // Declared before the level, so on destruction the level controller goes first and the pool is
    // still there while it does.
    std::unique_ptr<PoolController> pool;
    std::unique_ptr<LevelController> level;

private:
    // Starts as Unknown, so the wait in Boot cannot succeed before some code has changed the
    // state.
    Enumerators::AppState _state = Enumerators::AppState::Unknown;
};

// Starts from the base without its services and adds just the two that these tests need. The
// gameplay manager comes from outside, whereas the data manager is created anew with each client,
// so a restart gets a fresh one.
class LevelClient final : public Managers::GameClient {
public:
    explicit LevelClient(std::shared_ptr<LevelGameplay> gameplay) : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(std::make_shared<Managers::GameDataManager>());
        AddService<Managers::Interfaces::IGameplayManager>(std::move(gameplay));
    }
};

class LevelTest : public testsupport::EngineTest {
protected:
    // Storage points beyond the test square's own, standalone ones (initialised with
    // Init(0) after the supply).
    std::vector<Content::Site::StorageDesc> extraStorages;

    // Clears the shared flag before the base teardown; otherwise the spots of the next test in the
    // same process would throw from Init.
    void TearDown() override {
        TestSpot::failInit = false;
        EngineTest::TearDown();
    }

    // Installs the services and builds the game scene: start-up runs from the next frame.
    void Start() {
        // A new manager for each start, so after a restart the accessors reach the new
        // controllers. References a test took from the old ones must not be used any more.
        gameplay = std::make_shared<LevelGameplay>();
        engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
        catalogue.SetAssetRoot(AssetRoot);
        Data::RegisterConfigurationAssets(catalogue);
        // Chooses one of two sets of pool templates. It is read here, so changing the flag later
        // has an effect only at the next Start.
        if (withModels)
            RegisterProductsWithModels(catalogue);
        else
            Content::RegisterPoolTemplates(catalogue);
        Content::RegisterArenaColiseum(catalogue);
        // The callback holds a pointer to the fixture, because building the square reads
        // extraStorages and writes `square`. It must therefore not be called after the fixture is
        // gone.
        catalogue.RegisterPrefab("SquareLevel",
                                 [this](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
                                     return BuildTestSquare(w, parent);
                                 });
        // Installed before the app is built, so the services are in place when start-up looks them
        // up.
        Managers::GameClient::Install(std::make_unique<LevelClient>(gameplay));
        Content::BuildMainApp(world());
    }

    // Boots the game: the square, the arena, the pools; ends once the square is shown.
    void Boot() {
        Start();
        // The limit of 300 turns a start-up that hangs or fails into a test failure instead of an
        // endless loop. A failed ASSERT_TRUE leaves only this function, not the test that called
        // it.
        ASSERT_TRUE(RunUntil([&] { return gameplay->CurrentState() == Enumerators::AppState::InGameSquare; }, 300));
        // One further frame, so that work left for the frame after the state change is done before
        // the test looks.
        RunFrames(1);
    }

    // Saves every record (as the game does on quit), then boots a new engine over the same
    // data directory.
    void SaveAndRestart() {
        // Has to come before Restart, since the records are saved by the data manager of the
        // running client. A test that calls Restart alone skips this save.
        Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().SaveDataClients();
        Restart();
    }
    void Restart() {
        // Dropped before the engine is reset, because it refers to a component of the old world.
        // Boot fills it again when the new square is built. The options are fixture members and so
        // carry over to the new boot.
        square = {};
        ResetEngine();
        Boot();
    }

    // Writes a level save (with its version mark) before Boot.
    void WriteLevelSave(const std::string& json) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything can read it.
        std::ofstream(dataDir() / "LevelDataJson") << json;
        engine().preferences().SetInt("savesVersion", 2);
    }

    LevelController& level() { return *gameplay->level; }
    PoolController& pool() { return *gameplay->pool; }
    General::SquareLevelPresentView& view() { return *square; }
    General::SquareLevelPresent& present() { return *level().GetLevel<General::SquareLevelPresent>(); }
    // Searches the level's own list rather than the scene, so finding a storage also shows that
    // the level knows it. Empty references are skipped, and an unknown id throws with the id in
    // the message.
    General::StorekeeperView& Storage(const std::string& id) {
        for (const auto& storekeeper : level().Storekeepers())
            if (storekeeper && storekeeper->GetId() == id) return *storekeeper;
        throw std::runtime_error("no storage " + id);
    }
    TestSpot& Spot(InteractiveObjectName name) {
        // A bench and its purchase spot carry the same name, so the name alone is ambiguous: for
        // WorkbenchSword the list has two entries. The cast keeps the test spot and passes over
        // the purchase view.
        for (const auto& spot : view().Content().interactiveObjects)
            if (auto* test = dynamic_cast<TestSpot*>(spot.Get()); test && test->InteractiveName() == name) return *test;
        throw std::runtime_error("no spot");
    }
    General::WorkbenchPurchaseView& PurchaseSpot(InteractiveObjectName name) { return level().GetPurchase(name); }
    // The result of the lookup is dereferenced at once, so the name must be one that has a rack in
    // the square: WorkbenchSword or WorkbenchShield.
    General::NPCInteractiveObject& Rack(InteractiveObjectName name) { return *present().GetRack(name); }

    std::shared_ptr<LevelGameplay> gameplay;
    engine::Ref<General::SquareLevelPresentView> square;
    bool withModels = false;

private:
    // Sword and shield templates whose model set holds one model per catalogue id (1..6).
    static void RegisterProductsWithModels(engine::ResourceCatalogue& catalogue) {
        for (auto key : {Enumerators::NamePrefabAddressable::Material, Enumerators::NamePrefabAddressable::Coin,
                         Enumerators::NamePrefabAddressable::Sword, Enumerators::NamePrefabAddressable::Shield}) {
            const bool product =
                key == Enumerators::NamePrefabAddressable::Sword || key == Enumerators::NamePrefabAddressable::Shield;
            // Key and product are captured by value, because the callback runs later, when the
            // loop variables no longer exist.
            catalogue.RegisterPrefab(std::string(Enumerators::NameOf(key)),
                                     [key, product](engine::World& w,
                                                    engine::Transform* parent) -> engine::GameObject& {
                                         // Declared first so that its scope spans the creation of
                                         // the root, the models and the component, up to the
                                         // return.
                                         engine::World::ActivationBatch batch(w);
                                         engine::GameObject& root =
                                             w.CreateGameObject(std::string(Enumerators::NameOf(key)), parent);
                                         root.transform().SetLocalScale(glm::vec3(0.5f));
                                         if (!product) return root;
                                         std::vector<General::Model> models;
                                         for (int id = 1; id <= 6; ++id) {
                                             engine::GameObject& model =
                                                 w.CreateGameObject("Model" + std::to_string(id), &root.transform());
                                             // Pairs the id with its object, so id 3 goes with the
                                             // child "Model3". The whole list is gathered first
                                             // because the component takes it at construction.
                                             models.emplace_back(id, engine::Ref<engine::GameObject>(&model));
                                         }
                                         root.AddComponent<General::ModelSelection>(std::move(models));
                                         return root;
                                     });
        }
        // Start calls this function in place of RegisterPoolTemplates, so the message prefab is
        // registered here too, as a root with one text child.
        catalogue.RegisterPrefab("Message", [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& root = w.CreateGameObject("Message", parent);
            w.CreateGameObject("Text", &root.transform()).AddComponent<engine::Text>();
            return root;
        });
    }

    engine::Transform& Point(engine::World& w, engine::GameObject& parent, const std::string& name,
                             glm::vec3 position) {
        engine::GameObject& point = w.CreateGameObject(name, &parent.transform());
        point.transform().SetLocalPosition(position);
        return point.transform();
    }

    // Lays the points in a row along x, one unit apart. For a count of 3 and the origin (0, 0, -2)
    // they stand at x 0, 1 and 2 with z -2, relative to the parent, and their names end in 0, 1
    // and 2.
    std::shared_ptr<General::PointsInterest> Group(engine::World& w, engine::GameObject& parent, PlaceInterestType type,
                                                   int count, glm::vec3 origin) {
        std::vector<engine::Ref<engine::Transform>> points;
        for (int i = 0; i < count; ++i)
            points.emplace_back(&Point(w, parent, std::string(Enumerators::NameOf(type)) + std::to_string(i),
                                       origin + glm::vec3(static_cast<float>(i), 0.0f, 0.0f)));
        return std::make_shared<General::PointsInterest>(type, std::move(points));
    }

    General::StorekeeperView& Store(engine::World& w, engine::GameObject& parent, const std::string& id,
                                    StorekeeperType role, ReceptacleObjectType type, int capacity, int stock,
                                    glm::vec3 position) {
        // The id is given twice, for the first two fields of the description. The values are
        // matched by position, so their order must follow the fields of StorageDesc.
        return Content::Site::Storage(w, parent.transform(), {id, id, role, type, capacity, stock, 6, position});
    }

    // Puts the material storage two units to the left of the bench and the product storage two
    // units to the right. The sword bench at (-8, 0, 8) thus has them at x -10 and x -6 within the
    // square. The capacity of 5 is what they are built with; TestSpot::Init later passes the
    // level's values.
    TestSpot& Bench(engine::World& w, engine::GameObject& root, InteractiveObjectName name,
                    ReceptacleObjectType product, const std::string& materialId, const std::string& productId,
                    glm::vec3 position) {
        engine::GameObject& bench = w.CreateGameObject(std::string(Enumerators::NameOf(name)), &root.transform());
        bench.transform().SetLocalPosition(position);
        auto& material =
            Store(w, bench, materialId, StorekeeperType::ToTake, ReceptacleObjectType::Material, 5, 0, {-2, 0, 0});
        auto& output = Store(w, bench, productId, StorekeeperType::ToGive, product, 5, 0, {2, 0, 0});
        engine::Image& zone = Content::Site::ZoneImage(w, bench, glm::vec3(0.0f), 1.6f);
        // Added last, as the spot takes references to the zone and both storages, which must exist
        // by then.
        return bench.AddComponent<TestSpot>(General::InteractiveObject::Fields{name,
                                                                               engine::Ref<engine::Transform>(
                                                                                   &bench.transform()),
                                                                               engine::Ref<engine::Image>(&zone)},
                                            engine::Ref<General::StorekeeperView>(&material),
                                            engine::Ref<General::StorekeeperView>(&output));
    }

    // Uses the same name value as the bench it belongs to, while the object's name gets a prefix
    // to keep the two apart in the scene. The sword spot stands at z 6, two units in front of its
    // bench at z 8.
    General::WorkbenchPurchaseView& Purchase(engine::World& w, engine::GameObject& root, InteractiveObjectName name,
                                             int cost, glm::vec3 position) {
        engine::GameObject& spot =
            w.CreateGameObject("Purchase" + std::string(Enumerators::NameOf(name)), &root.transform());
        spot.transform().SetLocalPosition(position);
        engine::Image& zone = Content::Site::ZoneImage(w, spot, glm::vec3(0.0f), 1.6f);
        engine::Text& text = w.CreateGameObject("Cost", &spot.transform()).AddComponent<engine::Text>();
        return spot.AddComponent<General::WorkbenchPurchaseView>(
            General::InteractiveObject::Fields{name, engine::Ref<engine::Transform>(&spot.transform()),
                                               engine::Ref<engine::Image>(&zone)},
            engine::Ref<engine::Text>(&text), cost);
    }

    // Joins a shelf that takes the product with a table that gives coins, two units to its right.
    // The rack goes by the name of its workbench, which is the name tests pass to Rack.
    General::NPCInteractiveObject& RackOf(engine::World& w, engine::GameObject& root, InteractiveObjectName name,
                                          ReceptacleObjectType product, const std::string& rackId,
                                          const std::string& tableId, glm::vec3 position, int places) {
        engine::GameObject& rack =
            w.CreateGameObject(std::string(Enumerators::NameOf(name)) + "Rack", &root.transform());
        rack.transform().SetLocalPosition(position);
        auto& shelf = Store(w, rack, rackId, StorekeeperType::ToTake, product, 9, 0, glm::vec3(0.0f));
        auto& table = Store(w, rack, tableId, StorekeeperType::ToGive, ReceptacleObjectType::Coin, -1, 0, {2, 0, 0});
        General::NPCInteractiveObject::Fields fields;
        fields.interactiveName = name;
        fields.storekeeperRack = engine::Ref<General::StorekeeperView>(&shelf);
        fields.storekeeperTable = engine::Ref<General::StorekeeperView>(&table);
        // With no places the list stays empty, instead of holding a group without points.
        if (places > 0)
            fields.pointsInterest.push_back(Group(w, rack, PlaceInterestType::RackPosPlace, places, {0, 0, -2}));
        return rack.AddComponent<General::NPCInteractiveObject>(std::move(fields));
    }

    // Runs as the prefab callback for the level. The parts are built first and gathered in
    // `fields`; the view that takes them over is added at the very end.
    engine::GameObject& BuildTestSquare(engine::World& w, engine::Transform* parent) {
        engine::World::ActivationBatch batch(w);
        engine::GameObject& root = w.CreateGameObject("SquareLevel", parent);
        General::SquareLevelPresentView::Fields fields;
        fields.noInteractive.emplace_back(
            &Store(w, root, SupplyId, StorekeeperType::ToGive, ReceptacleObjectType::Material, -1, -1, {-6, 0, 0}));
        // Added after the supply and in the order the test listed them, so the supply stays the
        // first entry.
        for (const auto& desc : extraStorages)
            fields.noInteractive.emplace_back(&Content::Site::Storage(w, root.transform(), desc));
        TestSpot& sword = Bench(w, root, InteractiveObjectName::WorkbenchSword, ReceptacleObjectType::Sword,
                                SwordMaterialId, SwordProductId, {-8, 0, 8});
        TestSpot& shield = Bench(w, root, InteractiveObjectName::WorkbenchShield, ReceptacleObjectType::Shield,
                                 ShieldMaterialId, ShieldProductId, {0, 0, 8});
        auto& swordSpot = Purchase(w, root, InteractiveObjectName::WorkbenchSword, SwordCost, {-8, 0, 6});
        auto& shieldSpot = Purchase(w, root, InteractiveObjectName::WorkbenchShield, ShieldCost, {0, 0, 6});
        fields.interactiveObjects = {engine::Ref<General::InteractiveObject>(&sword),
                                     engine::Ref<General::InteractiveObject>(&swordSpot),
                                     engine::Ref<General::InteractiveObject>(&shield),
                                     engine::Ref<General::InteractiveObject>(&shieldSpot)};
        // Ties each bench to the spot that sells it. These are the same objects as in the list
        // above, not further copies.
        fields.purchases = {{engine::Ref<General::InteractiveObject>(&sword),
                             engine::Ref<General::WorkbenchPurchaseView>(&swordSpot)},
                            {engine::Ref<General::InteractiveObject>(&shield),
                             engine::Ref<General::WorkbenchPurchaseView>(&shieldSpot)}};
        fields.npcInteractiveObect.emplace_back(&RackOf(w, root, InteractiveObjectName::WorkbenchSword,
                                                        ReceptacleObjectType::Sword, SwordRackId, SwordTableId,
                                                        {-8, 0, -8}, 3));
        fields.npcInteractiveObect.emplace_back(&RackOf(w, root, InteractiveObjectName::WorkbenchShield,
                                                        ReceptacleObjectType::Shield, ShieldRackId, ShieldTableId,
                                                        {0, 0, -8}, 2));
        // Goes over pointers to the two fields so that both barriers are built alike; comparing
        // the address picks the object's name.
        for (engine::Ref<engine::GameObject>* barrier : {&fields.lockForge, &fields.lockGym}) {
            engine::GameObject& object =
                w.CreateGameObject(barrier == &fields.lockForge ? "LockForge" : "LockGym", &root.transform());
            object.transform().SetLocalScale(BarrierScale);
            // Both barriers start hidden, so one that is active later was switched on after the
            // square was built.
            object.SetActive(false);
            *barrier = engine::Ref<engine::GameObject>(&object);
        }
        // Camera and spawn points come in pairs whose x equals the index: pair 1 has its camera at
        // (1, 10, -10) and its spawn at (1, 0, 0). A test can read from the x which index was
        // used.
        for (int i = 0; i < 2; ++i) {
            fields.cameraPos.emplace_back(
                &Point(w, root, "CameraPos" + std::to_string(i), {static_cast<float>(i), 10, -10}));
            fields.posPlayerSpawn.emplace_back(
                &Point(w, root, "PosPlayerSpawn" + std::to_string(i), {static_cast<float>(i), 0, 0}));
        }
        fields.pointsInterest = {Group(w, root, PlaceInterestType::SpawnPosPlace, 3, {0, 0, -18}),
                                 Group(w, root, PlaceInterestType::ShopPosPlace, 2, {0, 0, -12})};
        // Taken from the component just created, so view() has something to refer to only once the
        // level has built the square. The fields are moved into the view and must not be read
        // after this.
        square = engine::Ref<General::SquareLevelPresentView>(
            &root.AddComponent<General::SquareLevelPresentView>(std::move(fields)));
        return root;
    }
};

} // namespace leveltest
