#pragma once
// A fixture for the player on the square: the entry component boots the real data manager
// over the game's assets, a UI manager and a gameplay manager holding the real pool, level,
// player and joystick controllers and a stand-in for the NPC controller's opponent. The
// square is a small test level (all on y = 0, the player spawn at the origin):
//   supply of material (unlimited)       at (6, 0, 0)   drop-off for material (10)   at (-6, 0, 0)
//   pick-up of swords (stock 4)          at (0, 0, -12) drop-off for swords (2)      at (0, 0, -6)
//   coin table (3 coins)                 at (0, 0, 6)   unlimited coin table         at (6, 0, 6)
//   work spot "WorkbenchSword" (Crafts)  at (-6, 0, 6)  purchase spot (cost 20)      at (-6, 0, -6)
//   fighter zone                         at (0, 0, 12)  "Gym" tagged volume          at (-12, 0, 0)
//   a plain volume overlapping the fighter zone's far edge at (0, 0, 13.6)
// each a 2 m trigger box. The gladiator is the game's "PlayerGladiator" template and the
// arena fighter its "PlayerFighterGladiator"; the player is driven by scripted touches
// through the real joystick.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "arena/fighters/PlayerFighterFactory.h"
#include "arena/fighters/PlayerFighterGladiatorPresenter.h"
#include "arena/level/ArenaColiseumPresenterView.h"
#include "common/Enumerators.h"
#include "content/GameScene.h"
#include "content/PoolTemplates.h"
#include "content/arena/PlayerFighterGladiator.h"
#include "content/square/PlayerGladiator.h"
#include "core/anim/AnimatorController.h"
#include "core/app/MainApp.h"
#include "core/audio/SimpleSoundView.h"
#include "core/audio/SoundController.h"
#include "core/input/JoystickController.h"
#include "core/pools/PoolController.h"
#include "core/roles/PlayerRoles.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/services/UIManager.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "square/player/PlayerMoveView.h"
#include "square/player/PlayerStorekeeperView.h"
#include "square/spots/InteractiveObject.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/storage/StorekeeperView.h"
#include "support/EngineFixture.h"
#include "support/StandInGameplay.h"

namespace playertest {

using Enumerators::AppState;
using Enumerators::FighterState;
using Enumerators::InteractiveObjectName;
using Enumerators::ReceptacleObjectType;
using Enumerators::StorekeeperType;

// A place of work whose answers the test sets: access, finished work and the zone time.
class TestWorkSpot final : public General::InteractiveObject {
public:
    TestWorkSpot(InteractiveObject::Fields fields, float zoneTime)
        : InteractiveObject(std::move(fields)), _zoneTime(zoneTime) {}

    bool AllowAccess() const override { return allowAccess; }
    bool FinishedWorking() const override { return finishedWorking; }
    void Init() override { _timeZoneActivation = _zoneTime; }
    void Interaction() override { ++interactions; }
    void EndInteraction() override {
        ++endings;
        InteractiveObject::EndInteraction();
    }

    bool allowAccess = true;
    bool finishedWorking = false;
    int interactions = 0;
    int endings = 0;

private:
    float _zoneTime;
};

// The NPC controller as the player controller sees it: the opponent's death listeners and
// the commands it receives.
class TestOpponent final : public Managers::Interfaces::IController, public Managers::Interfaces::IOpponentOfPlayer {
public:
    bool IsInit() const override { return true; }
    void Init() override {}
    void Dispose() override {}
    void ResetAll() override {}
    void AddListenerToDeathOfFighter(const engine::Delegate<>& callback) override { death.Add(callback); }
    void RemoveListenerToDeathOfFighter(const engine::Delegate<>& callback) override { death.Remove(callback); }
    void SetStateFighter(FighterState state) override { commands.push_back(state); }

    engine::Event<> death;
    std::vector<FighterState> commands;
};

// The gameplay manager of the tests: the stand-in of tests/support with the controllers the
// player needs; a switch to the square or the arena is carried out at once (level, player,
// then the black screen folds out) and every request is recorded.
class TestGameplay final : public testsupport::StandInGameplay {
public:
    explicit TestGameplay(Managers::Interfaces::PlayerFighterFactory fighters)
        : StandInGameplay(PlayerControllers(std::move(fighters)), &Switch) {}

    std::vector<AppState> requests;

private:
    static ControllerList PlayerControllers(Managers::Interfaces::PlayerFighterFactory fighters) {
        ControllerList list;
        list.push_back(std::make_unique<Managers::Controller::PoolController>());
        list.push_back(
            std::make_unique<Managers::Controller::LevelController>(General::ArenaColiseumPresenter::Factory()));
        list.push_back(std::make_unique<Managers::Controller::PlayerController>(std::move(fighters)));
        list.push_back(std::make_unique<TestOpponent>());
        list.push_back(std::make_unique<Managers::Controller::JoystickController>());
        list.push_back(std::make_unique<Managers::Controller::AnimatorController>());
        list.push_back(std::make_unique<Managers::Controller::SoundController>());
        return list;
    }
    static void Switch(StandInGameplay& gameplay, AppState stateTo) {
        static_cast<TestGameplay&>(gameplay).requests.push_back(stateTo);
        if (stateTo != AppState::InGameSquare && stateTo != AppState::InGameArena) return;
        gameplay.GetController<Managers::Controller::LevelController>()->ActivationLevelFor(stateTo);
        gameplay.GetController<Managers::Controller::PlayerController>()->ActivationGladiator(stateTo);
        if (General::MainApp* app = General::MainApp::Instance()) (void)app->ActionsFoldingScreen(false, false, 0.0f);
    }
};

class TestClient final : public Managers::GameClient {
public:
    TestClient(std::vector<Managers::UIRow> ui, Managers::Interfaces::PlayerFighterFactory fighters)
        : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(std::make_shared<Managers::GameDataManager>());
        AddService<Managers::Interfaces::IUIManager>(std::make_shared<Managers::UIManager>(std::move(ui), [] {
            return General::MainApp::Instance()->Canvas().Get();
        }));
        AddService<Managers::Interfaces::IGameplayManager>(std::make_shared<TestGameplay>(std::move(fighters)));
    }
};

// ---- the test square ----------------------------------------------------------------------

inline constexpr glm::vec3 SupplyPos{6.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 MaterialDropPos{-6.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 SwordPickUpPos{0.0f, 0.0f, -12.0f};
inline constexpr glm::vec3 SwordDropPos{0.0f, 0.0f, -6.0f};
inline constexpr glm::vec3 CoinTablePos{0.0f, 0.0f, 6.0f};
inline constexpr glm::vec3 UnlimitedTablePos{6.0f, 0.0f, 6.0f};
inline constexpr glm::vec3 WorkSpotPos{-6.0f, 0.0f, 6.0f};
inline constexpr glm::vec3 PurchasePos{-6.0f, 0.0f, -6.0f};
inline constexpr glm::vec3 FighterZonePos{0.0f, 0.0f, 12.0f};
inline constexpr glm::vec3 GymPos{-12.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 ZoneMarkerPos{0.0f, 0.0f, 13.6f};
inline constexpr glm::vec3 WorkplacePos{-6.5f, 0.0f, 6.5f};
inline constexpr float WorkSpotZoneTime = 0.5f;
inline constexpr int PurchaseCost = 20;

inline engine::GameObject& Place(engine::World& world, const std::string& name, engine::Transform& parent,
                                 const glm::vec3& position) {
    engine::GameObject& object = world.CreateGameObject(name, &parent);
    object.transform().SetPosition(position);
    return object;
}

// A 2 m trigger box on the object.
inline void Volume(engine::GameObject& object) {
    object.AddComponent<engine::BoxCollider>(glm::vec3(2.0f), glm::vec3(0.0f, 1.0f, 0.0f), true);
}

inline engine::Image& ZoneImage(engine::World& world, engine::Transform& parent) {
    engine::GameObject& zone = engine::CreateUIObject(world, "Zone", &parent);
    engine::Image& image = zone.AddComponent<engine::Image>();
    image.SetFillAmount(1.0f);
    return image;
}

inline General::StorekeeperView& Storage(engine::World& world, engine::Transform& parent, const std::string& name,
                                         const std::string& id, const glm::vec3& position, ReceptacleObjectType type,
                                         StorekeeperType role, int capacity, int stock) {
    engine::GameObject& object = Place(world, name, parent, position);
    Volume(object);
    std::vector<engine::Ref<engine::Transform>> slots;
    for (int i = 0; i < 4; ++i)
        slots.emplace_back(&Place(world, name + "Slot" + std::to_string(i), object.transform(),
                                  position + glm::vec3(0.0f, 0.2f * static_cast<float>(i), 0.0f))
                                .transform());
    General::ReceptacleUnidirectional receptacle(capacity, engine::Ref<engine::Transform>(&object.transform()),
                                                 std::move(slots), type, stock);
    return object.AddComponent<General::StorekeeperView>(id, std::move(receptacle), role);
}

inline engine::GameObject& BuildTestSquare(engine::World& world, engine::Transform* parent) {
    engine::GameObject& root = world.CreateGameObject("SquareLevel", parent);
    engine::Transform& t = root.transform();
    General::SquareLevelPresentView::Fields fields;
    fields.sound = engine::Ref<General::SimpleSoundView>(&root.AddComponent<General::SimpleSoundView>());
    for (int i = 0; i < 2; ++i) {
        fields.cameraPos.emplace_back(
            &Place(world, "Camera" + std::to_string(i), t, {0.0f, 10.0f, -10.0f}).transform());
        fields.posPlayerSpawn.emplace_back(
            &Place(world, "Spawn" + std::to_string(i), t, {0.0f, 0.0f, 2.0f * static_cast<float>(i)}).transform());
    }
    auto id = [](int n) { return "00000000-0000-4000-8000-00000000000" + std::to_string(n); };
    const struct {
        const char* name;
        glm::vec3 position;
        ReceptacleObjectType type;
        StorekeeperType role;
        int capacity;
        int stock;
    } storages[] = {
        {"Supply", SupplyPos, ReceptacleObjectType::Material, StorekeeperType::ToGive, -1, -1},
        {"MaterialDrop", MaterialDropPos, ReceptacleObjectType::Material, StorekeeperType::ToTake, 10, 0},
        {"SwordPickUp", SwordPickUpPos, ReceptacleObjectType::Sword, StorekeeperType::ToGive, 10, 4},
        {"SwordDrop", SwordDropPos, ReceptacleObjectType::Sword, StorekeeperType::ToTake, 2, 0},
        {"CoinTable", CoinTablePos, ReceptacleObjectType::Coin, StorekeeperType::ToGive, -1, 3},
        {"UnlimitedTable", UnlimitedTablePos, ReceptacleObjectType::Coin, StorekeeperType::ToGive, -1, -1},
    };
    int n = 1;
    for (const auto& s : storages)
        fields.noInteractive.emplace_back(
            &Storage(world, t, s.name, id(n++), s.position, s.type, s.role, s.capacity, s.stock));

    engine::GameObject& work = Place(world, "WorkSpot", t, WorkSpotPos);
    Volume(work);
    General::InteractiveObject::Fields workFields;
    workFields.interactiveName = InteractiveObjectName::WorkbenchSword;
    workFields.workplace =
        engine::Ref<engine::Transform>(&Place(world, "Workplace", work.transform(), WorkplacePos).transform());
    workFields.timerIterationStart = engine::Ref<engine::Image>(&ZoneImage(world, work.transform()));
    fields.interactiveObjects.emplace_back(&work.AddComponent<TestWorkSpot>(std::move(workFields), WorkSpotZoneTime));

    // The purchase spot sells a shield workbench (another work spot, hidden until bought).
    engine::GameObject& bench = Place(world, "ShieldBench", t, {-12.0f, 0.0f, -12.0f});
    General::InteractiveObject::Fields benchFields;
    benchFields.interactiveName = InteractiveObjectName::WorkbenchShield;
    benchFields.workplace = engine::Ref<engine::Transform>(&bench.transform());
    benchFields.timerIterationStart = engine::Ref<engine::Image>(&ZoneImage(world, bench.transform()));
    auto& shieldBench = bench.AddComponent<TestWorkSpot>(std::move(benchFields), 1.0f);
    fields.interactiveObjects.emplace_back(&shieldBench);
    engine::GameObject& purchase = Place(world, "Purchase", t, PurchasePos);
    Volume(purchase);
    General::InteractiveObject::Fields purchaseFields;
    purchaseFields.interactiveName = InteractiveObjectName::WorkbenchShield;
    purchaseFields.workplace =
        engine::Ref<engine::Transform>(&Place(world, "PurchasePlace", purchase.transform(), PurchasePos).transform());
    purchaseFields.timerIterationStart = engine::Ref<engine::Image>(&ZoneImage(world, purchase.transform()));
    engine::GameObject& costLabel = engine::CreateUIObject(world, "Cost", &purchase.transform());
    auto& spot = purchase.AddComponent<General::WorkbenchPurchaseView>(std::move(purchaseFields),
                                                                       engine::Ref<engine::Text>(
                                                                           &costLabel.AddComponent<engine::Text>()),
                                                                       PurchaseCost);
    fields.interactiveObjects.emplace_back(&spot);
    fields.purchases.push_back(
        {engine::Ref<General::InteractiveObject>(&shieldBench), engine::Ref<General::WorkbenchPurchaseView>(&spot)});

    engine::GameObject& zone = Place(world, "FighterZone", t, FighterZonePos);
    Volume(zone);
    zone.AddComponent<General::FighterZone>(engine::Ref<engine::Image>(&ZoneImage(world, zone.transform())));

    // A volume of nothing in particular that overlaps the fighter zone's far edge.
    Volume(Place(world, "ZoneMarker", t, ZoneMarkerPos));

    engine::GameObject& gym = Place(world, "Gym", t, GymPos);
    gym.SetTag("Gym");
    Volume(gym);

    root.AddComponent<General::SquareLevelPresentView>(std::move(fields));
    return root;
}

inline engine::GameObject& BuildTestArena(engine::World& world, engine::Transform* parent) {
    engine::GameObject& root = world.CreateGameObject("ArenaColiseum", parent);
    root.transform().SetPosition({100.0f, 0.0f, 0.0f});
    auto& camera = Place(world, "Camera", root.transform(), {100.0f, 5.0f, -8.0f});
    auto& player = Place(world, "PlayerSpawn", root.transform(), {100.0f, 0.0f, -2.0f});
    auto& npc = Place(world, "NPCSpawn", root.transform(), {100.0f, 0.0f, 2.0f});
    root.AddComponent<General::ArenaColiseumPresenterView>(engine::Ref<engine::Transform>(&camera.transform()),
                                                           engine::Ref<engine::Transform>(&player.transform()),
                                                           engine::Ref<engine::Transform>(&npc.transform()));
    return root;
}

// ---- the fixture --------------------------------------------------------------------------

class PlayerTest : public testsupport::EngineTest {
protected:
    void SetUp() override { Boot(); }

    // Registers the content, installs the services and starts the game scene; returns once
    // the first switch to the square has shown the gladiator.
    void Boot(std::vector<Managers::UIRow> ui = {},
              Managers::Interfaces::PlayerFighterFactory fighters = Arena::PlayerFighterFactory()) {
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);
        engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
        catalogue.SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
        Data::RegisterConfigurationAssets(catalogue);
        Content::RegisterPoolTemplates(catalogue);
        if (!withoutGladiator) Content::RegisterPlayerGladiator(catalogue);
        Content::RegisterPlayerFighterGladiator(catalogue);
        catalogue.RegisterPrefab("SquareLevel", &BuildTestSquare);
        catalogue.RegisterPrefab("ArenaColiseum", &BuildTestArena);
        Managers::GameClient::Install(std::make_unique<TestClient>(std::move(ui), std::move(fighters)));
        Content::BuildMainApp(world());
        if (withoutGladiator) {
            RunFrames(120);
            return;
        }
        ASSERT_TRUE(
            RunUntil([] { return Gameplay().CurrentState() == AppState::InGameSquare && Gladiator() != nullptr; }));
        WaitForTheFoldingScreen();
    }

    // The folding screen fades out after each switch and catches touches until it is gone.
    void WaitForTheFoldingScreen() {
        RunFrames(static_cast<int>(General::MainApp::Instance()->FoldingScreenSpeed() * 60.0f) + 3);
    }

    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    static TestGameplay& Manager() { return static_cast<TestGameplay&>(Gameplay()); }
    static Managers::Controller::PlayerController& Player() {
        return *Gameplay().GetController<Managers::Controller::PlayerController>();
    }
    static Managers::Controller::LevelController& Level() {
        return *Gameplay().GetController<Managers::Controller::LevelController>();
    }
    static TestOpponent& Opponent() { return *Gameplay().GetController<TestOpponent>(); }
    static Managers::Controller::JoystickController& Joystick() {
        return *Gameplay().GetController<Managers::Controller::JoystickController>();
    }
    static General::PlayerGladiatorPresenter* Gladiator() {
        return Gameplay()
            .GetController<Managers::Controller::PlayerController>()
            ->GetPresenter<General::PlayerGladiatorPresenter>();
    }
    static General::PlayerFighterGladiatorPresenter* Fighter() {
        return Player().GetPresenter<General::PlayerFighterGladiatorPresenter>();
    }
    static Data::PlayerData& Record() { return static_cast<Data::PlayerData&>(*Player().GetData()); }
    static General::PlayerStorekeeperView& Storekeeper() {
        return *Gladiator()->GetModule<General::PlayerStorekeeperView>();
    }
    static General::ReceptacleUniversal& Backpack() { return Storekeeper().Backpack(); }

    template <class T>
    static T& Find(const std::string& name) {
        General::SquareLevelPresent* square = Level().GetLevel<General::SquareLevelPresent>();
        for (engine::Transform* child : square->GetView().transform().children())
            if (child->gameObject().name() == name)
                if (T* found = child->gameObject().GetComponent<T>()) return *found;
        throw engine::MissingReferenceException("no " + name);
    }
    static General::StorekeeperView& StorageAt(const std::string& name) { return Find<General::StorekeeperView>(name); }
    static TestWorkSpot& WorkSpot() { return Find<TestWorkSpot>("WorkSpot"); }

    // Puts the gladiator at a place (its trigger volume meets what lies there at the next
    // physics step).
    void Teleport(const glm::vec3& position) {
        Gladiator()->SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    // Screen points of the joystick (the lower half of the screen is free of UI).
    static constexpr glm::vec2 StickBase{540.0f, 400.0f};

    // A finger that goes down at the stick's base, moves by `offset` pixels and stays there
    // for `holdFrames` frames (without lifting).
    void Press(glm::vec2 offset, int holdFrames) {
        input->AddTouches({{0, StickBase, engine::TouchPhase::Began}});
        input->AddTouches({{0, StickBase + offset, engine::TouchPhase::Moved}});
        for (int i = 0; i < holdFrames; ++i)
            input->AddTouches({{0, StickBase + offset, engine::TouchPhase::Stationary}});
    }
    void Lift(glm::vec2 offset) { input->AddTouches({{0, StickBase + offset, engine::TouchPhase::Ended}}); }

    // Steers toward `target` by touches until the gladiator is within `near` metres of it (at
    // most maxFrames frames), then lifts the finger.
    bool WalkTo(const glm::vec3& target, float near = 0.3f, int maxFrames = 600) {
        input->AddTouches({{0, StickBase, engine::TouchPhase::Began}});
        RunFrames(1);
        for (int frame = 0; frame < maxFrames; ++frame) {
            glm::vec3 to = target - Gladiator()->PosGladiator();
            to.y = 0.0f;
            if (glm::length(to) <= near) break;
            const glm::vec3 dir = glm::normalize(to);
            input->AddTouches({{0, StickBase + glm::vec2(dir.x, dir.z) * 100.0f, engine::TouchPhase::Moved}});
            RunFrames(1);
        }
        input->AddTouches({{0, StickBase, engine::TouchPhase::Ended}});
        RunFrames(1);
        glm::vec3 left = target - Gladiator()->PosGladiator();
        left.y = 0.0f;
        return glm::length(left) <= near + 0.2f;
    }

    std::shared_ptr<engine::ScriptedInputSource> input;
    // Boot without the gladiator's template (and without waiting for the player).
    bool withoutGladiator = false;
};

} // namespace playertest
