/*
 * Prepare puts the scripted input in place, registers the content and two extra prefabs, installs
 * the client and only then activates the game scene, so what the scene asks for at start-up is
 * already there. The client's factory for Stage writes a raw pointer through a reference into the
 * fixture's world_, which is how a test reaches an object it does not own. RunToSquare steps
 * frames until that pointer is set and the camera controller reports itself active. From then on a
 * test changes state through the gameplay manager and reads results through accessors that look
 * the services up afresh on each call.
 */
#pragma once
// A booted game for the camera and joystick tests: the real game scene (MainApp, canvas,
// main camera with its sky plane), the real UI manager with the real square page and stick,
// the real gameplay manager with the real camera and joystick controllers, and one stand-in
// controller for the rest of the game (tutorial, battle, levels with their camera anchors,
// the player's position, NPCs). Touches are scripted through the engine's input.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/Content.h"
#include "content/GameScene.h"
#include "core/app/MainApp.h"
#include "core/camera/CameraController.h"
#include "core/input/JoystickController.h"
#include "core/input/JoystickPopupView.h"
#include "core/roles/CameraRoles.h"
#include "core/roles/GameplayRoles.h"
#include "core/roles/LevelRoles.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/GameplayManager.h"
#include "core/services/IController.h"
#include "core/services/UIManager.h"
#include "data/assets/GameData.h"
#include "engine/base/Math.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "square/ui/InGameSquarePagePresenter.h"
#include "support/EngineFixture.h"

namespace playfield {

using Enumerators::AppState;

// The rest of the game as the camera and the joystick see it.
class Stage final : public Managers::Interfaces::IController,
                    public Managers::Interfaces::ITutorialCheck,
                    public Managers::Interfaces::IBattleSwitch,
                    public Managers::Interfaces::ILevelSwitch,
                    public Managers::Interfaces::ILevelPlaces,
                    public Managers::Interfaces::IPlayerSwitch,
                    public Managers::Interfaces::IPlayerPosition,
                    public Managers::Interfaces::INPCSwitch {
public:
    // The two poses differ in every position coordinate and in the first two angles, so a camera
    // sitting at the wrong anchor cannot pass for one at the right anchor.
    static inline const glm::vec3 SquareAnchorPos{0.0f, 10.0f, -8.0f};
    static inline const glm::vec3 SquareAnchorEuler{45.0f, 0.0f, 0.0f};
    static inline const glm::vec3 ArenaAnchorPos{100.0f, 6.0f, 3.0f};
    static inline const glm::vec3 ArenaAnchorEuler{30.0f, 90.0f, 0.0f};

    // True from construction on, so it does not tell whether Init has built the anchors yet.
    bool IsInit() const override { return true; }
    // Creates both anchors in the current engine's world but chooses neither: activeAnchor stays
    // empty until ActivationLevelFor runs.
    void Init() override {
        engine::World& world = engine::Engine::Current().world();
        squareAnchor = &world.CreateGameObject("SquareAnchor").transform();
        squareAnchor->SetPosition(SquareAnchorPos);
        squareAnchor->SetEulerAngles(SquareAnchorEuler);
        arenaAnchor = &world.CreateGameObject("ArenaAnchor").transform();
        arenaAnchor->SetPosition(ArenaAnchorPos);
        arenaAnchor->SetEulerAngles(ArenaAnchorEuler);
    }
    void Dispose() override {}
    void ResetAll() override {}
    void CheckTutorial() override {}
    void StartBattle() override {}
    void EndBattle() override {}
    // Only InGameArena selects the arena anchor. Every other state, including those that are not
    // in-game states, selects the square anchor.
    void ActivationLevelFor(AppState state) override {
        activeAnchor = state == AppState::InGameArena ? arenaAnchor : squareAnchor;
    }
    engine::Ref<engine::Transform> GetCameraAnchor() override { return activeAnchor; }
    void ActivationGladiator(AppState) override {}
    glm::vec3 PosPlayer() const override { return player; }
    void SetActionPassant(bool) override {}
    void SetActionFighter(bool) override {}

    // Public so that a test can move the player by plain assignment; the next PosPlayer call
    // returns the new value. State changes do not touch it, because ActivationGladiator does
    // nothing.
    glm::vec3 player{2.0f, 0.0f, 3.0f};
    engine::Ref<engine::Transform> squareAnchor;
    engine::Ref<engine::Transform> arenaAnchor;
    engine::Ref<engine::Transform> activeAnchor;
};

// The arena page and curtain the arena switch shows.
class ArenaPagePresenter;
class ArenaPageView final : public General::SimpleUIPresenterView<ArenaPagePresenter, ArenaPageView> {
public:
    // Prepare registers a prefab under this same string, so the two must be changed together.
    static constexpr Tools::PrefabInfo Prefab{"PlayfieldArenaPage"};
};
class ArenaPagePresenter final : public General::SimpleUIPresenter<ArenaPagePresenter, ArenaPageView>,
                                 public Managers::Interfaces::IArenaPage {
public:
    explicit ArenaPagePresenter(ArenaPageView& view) : SimpleUIPresenter(view) {}
    void Show() override { SetActive(true); }
    void Hide() override { SetActive(false); }
    void Reset() override {}
};
// Show and Hide leave the object as it is, so IsActive reports only the game object's own flag and
// does not follow those calls.
class Curtain final : public engine::Component, public Managers::Interfaces::IArenaCurtainPopup {
public:
    bool IsActive() const override { return gameObject().activeSelf(); }
    void Show() override {}
    // The callback is dropped without being called, so a step that is chained to the end of
    // showing does not run through this popup.
    void Show(std::function<void()>) override {}
    void Hide() override {}
    void Reset() override {}
};

// The settings a test may vary. The remaining values are fixed in the DataManager constructor.
struct Tuning {
    float cameraMovementSpeed = 0.15f;
    float tutorMove = 1.0f;
    float tutorRotation = 0.5f;
    float tutorPause = 2.0f;
};

class DataManager final : public Managers::Interfaces::IService, public Managers::Interfaces::IGameDataManager {
public:
    // Assembles the settings as JSON and lets GameData::FromJson turn them into the object, so the
    // keys here have to match the ones that parser reads. The data is complete once the
    // constructor returns, which is why Init has nothing to wait for.
    explicit DataManager(const Tuning& tuning) {
        engine::JsonValue json;
        json["_foldingScreenSpeed"] = 0.1f;
        json["_delayBeforeTransitionLevels"] = 0.1f;
        json["_cameraData"]["CameraMovementSpeed"] = tuning.cameraMovementSpeed;
        json["_cameraData"]["CameraFileOfViewSquare"] = 55.0f;
        json["_cameraData"]["CameraFileOfViewArena"] = 45.0f;
        json["_cameraData"]["TutorMoveSpeed"] = tuning.tutorMove;
        json["_cameraData"]["TutorRotSpeed"] = tuning.tutorRotation;
        json["_cameraData"]["TutorPause"] = tuning.tutorPause;
        json["_joystickData"]["JoystickSensitivity"] = 0.01f;
        json["_joystickData"]["JoystickMaxMagnitude"] = 1.0f;
        json["_joystickData"]["MaxDistansStick"] = 100.0f;
        json["_joystickData"]["BeginningMoveSmallStick"] = 10.0f;
        gameData = std::make_shared<Data::GameData>(Data::GameData::FromJson(json));
    }
    engine::task::Task<> Init() override { return engine::task::CompletedTask(); }
    void Dispose() override {}
    void SaveDataClients() override {}

    std::shared_ptr<Data::GameData> gameData;

protected:
    // The type index is ignored. The caller's predicate is tried on the one asset held here, and a
    // request for another kind of asset gets null.
    std::shared_ptr<Data::ConfigurationAsset> FindDataScriptable(std::type_index, AssetTest isInstance) override {
        return isInstance(*gameData) ? gameData : nullptr;
    }
    // Throws instead of returning null, so a test that makes some client register a record stops
    // at the cause.
    std::shared_ptr<Managers::Interfaces::IData> RegisterRecord(Managers::Interfaces::IDataClient&,
                                                                const Managers::RecordType&) override {
        throw engine::InvalidOperationException("no records here");
    }
};

inline std::vector<Managers::UIRow> UITable() {
    Managers::UIRow curtain;
    curtain.kind = Managers::UIRow::Kind::Popup;
    curtain.key = "PlayfieldCurtain";
    // This lambda is a coroutine and must stay free of captures: captures live in the closure,
    // which may be gone when the coroutine resumes after co_await. The canvas is a by-value
    // parameter and is therefore kept in the coroutine's own frame.
    curtain.create = [](engine::Ref<engine::Transform> canvas) -> engine::task::Task<Managers::UIElementHandle> {
        engine::Ref<Curtain> popup = co_await Tools::ResourceLoader::Instantiate<Curtain>("PlayfieldCurtain", canvas);
        // The handle carries the same object twice, once as the popup interface and once as a
        // component reference.
        Managers::UIElementHandle handle;
        handle.popup = popup.Get();
        handle.popupComponent = engine::Ref<engine::Component>(popup.Get());
        co_return handle;
    };
    return {Managers::UIRow::Page<ArenaPagePresenter, ArenaPageView>(),
            Managers::UIRow::Page<UIElements::Page::InGameSquarePagePresenter,
                                  UIElements::Page::InGameSquarePagePresenterView>(),
            Managers::UIRow::Popup<UIElements::Popup::JoystickPopupView>(Enumerators::NamePrefabAddressable::Stick),
            curtain};
}

class Client final : public Managers::GameClient {
public:
    // WithoutServices picks the base constructor, and the three services are then added here. The
    // world reference is captured by the Stage factory below, so the variable behind it must
    // outlive that factory.
    Client(const Tuning& tuning, Stage*& world) : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(std::make_shared<DataManager>(tuning));
        // The canvas is fetched by a lambda when the UI manager asks for it, since this
        // constructor runs before Prepare has activated the game scene.
        AddService<Managers::Interfaces::IUIManager>(std::make_shared<Managers::UIManager>(UITable(), [] {
            return General::MainApp::Instance()->Canvas().Get();
        }));
        AddService<Managers::Interfaces::IGameplayManager>(
            std::make_shared<Managers::GameplayManager>(std::vector<Managers::ControllerFactory>{
                [&world] {
                    auto made = std::make_unique<Stage>();
                    // The address is taken before the return gives ownership away. The pointer
                    // stored in the fixture owns nothing and is good only while the controller
                    // lives.
                    world = made.get();
                    return made;
                },
                [] { return std::make_unique<Managers::Controller::CameraController>(); },
                [] { return std::make_unique<Managers::Controller::JoystickController>(); }}));
    }
};

class PlayfieldTest : public testsupport::EngineTest {
protected:
    // Registers the content, installs the services and builds the game scene; `Boot` then
    // runs start-up to the square.
    void Prepare(const Tuning& tuning = {}) {
        // The fixture keeps its own share of the source, so a test can go on scripting touches
        // after the engine has taken it.
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);
        auto& catalogue = engine::ResourceCatalogue::Current();
        catalogue.SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
        Content::RegisterAll(engine());
        catalogue.RegisterPrefab("PlayfieldArenaPage",
                                 [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
                                     auto& go = engine::CreateUIObject(w, "arena page", parent);
                                     go.AddComponent<ArenaPageView>();
                                     return go;
                                 });
        catalogue.RegisterPrefab("PlayfieldCurtain",
                                 [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
                                     auto& go = engine::CreateUIObject(w, "curtain", parent);
                                     go.AddComponent<Curtain>();
                                     return go;
                                 });
        // world_ goes in by reference and is still null at this call unless the factory has
        // already run, hence the null check in RunToSquare.
        Managers::GameClient::Install(std::make_unique<Client>(tuning, world_));
        engine().scenes().ActivateNow(Content::GameSceneIndex);
    }
    // A test that has to change something before start-up can call Prepare and RunToSquare itself,
    // with its own steps in between.
    void Boot(const Tuning& tuning = {}) {
        Prepare(tuning);
        RunToSquare();
    }
    void RunToSquare() {
        // The order of the checks matters: Camera() may be null until the client and its
        // controllers exist, so IsActive is asked last. A failed ASSERT leaves only this function;
        // Boot and the test body carry on after it.
        ASSERT_TRUE(RunUntil([this] { return world_ != nullptr && Camera() != nullptr && Camera()->IsActive(); }));
        RunFrames(2);
    }

    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    // Null while no client is installed, which lets RunToSquare poll it from the first frame.
    // Joystick and Stick dereference at once and are for use after start-up.
    static Managers::Controller::CameraController* Camera() {
        return Managers::GameClient::Exists() ? Gameplay().GetController<Managers::Controller::CameraController>()
                                              : nullptr;
    }
    static Managers::Controller::JoystickController& Joystick() {
        return *Gameplay().GetController<Managers::Controller::JoystickController>();
    }
    static UIElements::Popup::JoystickPopupView& Stick() {
        return *Managers::GameClient::Get<Managers::Interfaces::IUIManager>()
                    .GetPopup<UIElements::Popup::JoystickPopupView>();
    }
    static engine::Transform& CameraTransform() { return Camera()->CameraMain()->transform(); }
    Stage& Playfield() { return *world_; }

    // Switches state and runs until the switch has completed.
    void SwitchTo(AppState state) {
        Gameplay().ChangeAppState(state);
        RunSeconds(0.3f);
    }
    // Rounds to the nearest frame at 60 frames a second: 0.3 gives 18.5 before the cast and so 18
    // frames, while 0.008 gives 0.98 and runs none.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A button of `size` on the canvas at `centre` (screen pixels).
    engine::Button& AddButton(glm::vec2 centre, glm::vec2 size) {
        engine::GameObject& canvas = *General::MainApp::Instance()->Canvas();
        engine::GameObject& object = engine::CreateUIObject(world(), "TestButton", &canvas.transform());
        engine::RectTransform& rect = engine::RectTransform::Of(object);
        rect.SetSize(size);
        rect.SetPosition({centre.x, centre.y, 0.0f});
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }

    std::shared_ptr<engine::ScriptedInputSource> input;

private:
    // Written by the client's Stage factory, not by the fixture, and never deleted here.
    Stage* world_ = nullptr;
};

} // namespace playfield
