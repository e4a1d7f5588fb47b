// The square's camera anchor and player spawn through the game's own start-up: the real data,
// UI and gameplay managers with the real pool, level, player, camera and joystick
// controllers (and the animator and sound controllers) over the shipped content (the square level too), and one stand-in for the
// controllers of later issues (tutorial, battle, NPCs). The game starts with the gladiator on
// spawn 0 and the camera on anchor 0; every later placement uses entry 1.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "arena/fighters/PlayerFighterFactory.h"
#include "arena/level/ArenaColiseumPresenterView.h"
#include "content/Content.h"
#include "content/GameScene.h"
#include "content/GameTables.h"
#include "core/anim/AnimatorController.h"
#include "core/app/MainApp.h"
#include "core/audio/SoundController.h"
#include "core/camera/CameraController.h"
#include "core/input/JoystickController.h"
#include "core/pools/PoolController.h"
#include "core/roles/GameplayRoles.h"
#include "core/roles/PlayerRoles.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/GameplayManager.h"
#include "core/services/UIManager.h"
#include "engine/loop/Engine.h"
#include "engine/loop/SceneManager.h"
#include "engine/media/Camera.h"
#include "engine/resources/ResourceCatalogue.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::AppState;

class LaterIssues final : public Managers::Interfaces::IController,
                          public Managers::Interfaces::ITutorialCheck,
                          public Managers::Interfaces::IBattleSwitch,
                          public Managers::Interfaces::INPCSwitch,
                          public Managers::Interfaces::IOpponentOfPlayer {
public:
    bool IsInit() const override { return true; }
    void Init() override {}
    void Dispose() override {}
    void ResetAll() override {}
    void CheckTutorial() override {}
    void StartBattle() override {}
    void EndBattle() override {}
    void SetActionPassant(bool) override {}
    void SetActionFighter(bool) override {}
    // The delegate is dropped, so no listener is ever called back through this object.
    void AddListenerToDeathOfFighter(const engine::Delegate<>&) override {}
    void RemoveListenerToDeathOfFighter(const engine::Delegate<>&) override {}
    void SetStateFighter(Enumerators::FighterState) override {}
};

class StartUpClient final : public Managers::GameClient {
public:
    // The tag argument selects the base constructor, and the body adds the services itself. Each
    // is registered under its interface type, the same type that Gameplay() asks for.
    StartUpClient() : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(std::make_shared<Managers::GameDataManager>());
        AddService<Managers::Interfaces::IUIManager>(std::make_shared<Managers::UIManager>(Game::UIRows()));
        // The list holds factories, not controllers: a controller is constructed only when its
        // lambda is called, not while this list is built.
        AddService<Managers::Interfaces::IGameplayManager>(
            std::make_shared<Managers::GameplayManager>(std::vector<Managers::ControllerFactory>{
                [] { return std::make_unique<LaterIssues>(); },
                [] { return std::make_unique<Managers::Controller::PoolController>(); },
                [] {
                    return std::make_unique<Managers::Controller::LevelController>(
                        General::ArenaColiseumPresenter::Factory());
                },
                [] { return std::make_unique<Managers::Controller::PlayerController>(Arena::PlayerFighterFactory()); },
                [] { return std::make_unique<Managers::Controller::CameraController>(); },
                [] { return std::make_unique<Managers::Controller::JoystickController>(); },
                [] { return std::make_unique<Managers::Controller::AnimatorController>(); },
                [] { return std::make_unique<Managers::Controller::SoundController>(); }}));
    }
};

// The accessors dereference what they look up without a null check, so the square's view, spawns
// and anchors may be read only once the level exists.
class StartUpAnchorsTest : public testsupport::EngineTest {
protected:
    // The order matters: the scene is activated last, so whatever it starts finds the content
    // registered and this client installed.
    void SetUp() override {
        Content::RegisterAll(engine());
        // The assets are found from the sources, wherever the tests run.
        engine::ResourceCatalogue::Current().SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" /
                                                          "assets");
        Managers::GameClient::Install(std::make_unique<StartUpClient>());
        engine().scenes().ActivateNow(Content::GameSceneIndex);
    }
    Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    Managers::Controller::LevelController& Level() {
        return *Gameplay().GetController<Managers::Controller::LevelController>();
    }
    General::SquareLevelPresentView& Square() { return Level().GetLevel<General::SquareLevelPresent>()->GetView(); }
    glm::vec3 Spawn(std::size_t i) { return Square().Content().posPlayerSpawn[i]->position(); }
    glm::vec3 Anchor(std::size_t i) { return Square().Content().cameraPos[i]->position(); }
    glm::vec3 Gladiator() { return Gameplay().GetController<Managers::Controller::PlayerController>()->PosPlayer(); }
    glm::vec3 CameraPos() { return engine::Camera::main()->transform().position(); }
    // The limit applies to the straight-line distance, not to each axis: an offset of 0.0005 on
    // all three axes is about 0.00087 and passes, while 0.0006 on all three is about 0.00104 and
    // fails.
    bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-3f; }
};

TEST_F(StartUpAnchorsTest, TheGameStartsOnEntryZeroAndEveryLaterPlacementUsesEntryOne) {
    // The state is tested first, so the level is looked up only once the square is the current
    // state.
    const bool started = RunUntil(
        [&] { return Gameplay().CurrentState() == AppState::InGameSquare && Level().ActiveLevel() != nullptr; }, 600);
    // Checked before the assertion below, which would leave the test, so a failed start still
    // shows the errors logged.
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
    ASSERT_TRUE(started);
    RunFrames(1);
    EXPECT_TRUE(Near(Gladiator(), Spawn(0)));
    EXPECT_TRUE(Near(CameraPos(), Anchor(0)));
    // Both indices already read 1 while the gladiator and camera stand on entry 0: they name the
    // entry for the next placement, not the one in use.
    EXPECT_EQ(Square().NumberPosCum(), 1);
    EXPECT_EQ(Square().NumberPosPlayer(), 1);

    // The first pass takes the gladiator from entry 0 to entry 1; the second begins with it
    // already on entry 1.
    for (int visit = 0; visit < 2; ++visit) {
        // This requests the state that is already current.
        Gameplay().ChangeAppState(AppState::InGameSquare);
        // The switch completes behind the folding screen.
        ASSERT_TRUE(RunUntil([&] { return Near(Gladiator(), Spawn(1)); }, 600)) << "visit " << visit;
        // The wait above watches only the gladiator, so one more frame runs before the camera is
        // compared.
        RunFrames(1);
        EXPECT_TRUE(Near(CameraPos(), Anchor(1))) << "visit " << visit;
    }
}

} // namespace
