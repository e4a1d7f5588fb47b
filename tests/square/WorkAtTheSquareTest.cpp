// The places of work of the game's own square, played: the real square level with its
// workbenches and gym, the real gladiator walked in and out of their volumes, the mini game
// and the gym popup tapped and the joystick touched through the real input.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/arena/ArenaColiseum.h"
#include "content/core/Stick.h"
#include "content/square/SquareLevel.h"
#include "core/audio/SoundCustom.h"
#include "core/input/JoystickPopupView.h"
#include "engine/media/AudioSource.h"
#include "square/SquareWorkFixture.h"
#include "square/gym/GymPopupView.h"
#include "square/gym/TrainingApparatus.h"
#include "square/player/PlayerFixture.h"
#include "square/production/Bench.h"
#include "square/production/InteractiveMiniGamePopup.h"
#include "support/SquareSpots.h"

namespace {

using Enumerators::InteractiveObjectName;
using Enumerators::PlayerStates;
using General::Bench;
using General::TrainingApparatus;

// Each test gets a running game: SetUp builds the app and waits for the square, and the helpers
// then look up controllers, popups and spots on each call. They dereference what they find without
// a null check, so they hold good only once SetUp has succeeded.
class WorkAtTheSquareTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);
        squaretest::RegisterWorkContent();
        // The templates go into the catalogue before the app is built, because the start-up that
        // follows makes the level and the gladiator out of them.
        engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
        Content::RegisterPlayerGladiator(catalogue);
        Content::RegisterPlayerFighterGladiator(catalogue);
        Content::RegisterSquareLevel(catalogue);
        Content::RegisterArenaColiseum(catalogue);
        Content::RegisterStick(catalogue);
        // Each row ties a popup type to its addressable name. MiniGame() and GymPopup() later
        // fetch by the same types, so a type without a row here could not be reached through them.
        std::vector<Managers::UIRow> ui{Managers::UIRow::Popup<UIElements::Popup::JoystickPopupView>(
                                            Enumerators::NamePrefabAddressable::Stick),
                                        Managers::UIRow::Popup<UIElements::Popup::InteractiveMiniGamePopup>(
                                            Enumerators::NamePrefabAddressable::InteractiveMiniGamePopup),
                                        Managers::UIRow::Popup<UIElements::Popup::GymPopupView>(
                                            Enumerators::NamePrefabAddressable::GymPopup)};
        Managers::GameClient::Install(
            std::make_unique<playertest::TestClient>(std::move(ui), Arena::PlayerFighterFactory()));
        app = &Content::BuildMainApp(world());
        // Both conditions are needed: the tests use the gladiator straight away, and the state
        // alone does not tell that its presenter exists. A failed ASSERT in SetUp makes GoogleTest
        // skip the test body, so no test runs on a half-started game.
        ASSERT_TRUE(RunUntil([this] {
            return Gameplay().CurrentState() == Enumerators::AppState::InGameSquare && Gladiator() != nullptr;
        }));
        RunFrames(2);
    }

    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    static Managers::Controller::PlayerController& Player() {
        return *Gameplay().GetController<Managers::Controller::PlayerController>();
    }
    static Managers::Controller::LevelController& Level() {
        return *Gameplay().GetController<Managers::Controller::LevelController>();
    }
    static General::PlayerGladiatorPresenter* Gladiator() {
        return Gameplay()
            .GetController<Managers::Controller::PlayerController>()
            ->GetPresenter<General::PlayerGladiatorPresenter>();
    }
    static UIElements::Popup::InteractiveMiniGamePopup& MiniGame() {
        return *Managers::GameClient::Get<Managers::Interfaces::IUIManager>()
                    .GetPopup<UIElements::Popup::InteractiveMiniGamePopup>();
    }
    static UIElements::Popup::GymPopupView& GymPopup() {
        return *Managers::GameClient::Get<Managers::Interfaces::IUIManager>()
                    .GetPopup<UIElements::Popup::GymPopupView>();
    }
    template <class T>
    static T& Spot(InteractiveObjectName name) {
        return testsupport::SquareSpot<T>(Level(), name);
    }
    static General::ReceptacleUniversal& Backpack() {
        return Gladiator()->GetModule<General::PlayerStorekeeperView>()->Backpack();
    }

    // The gladiator put somewhere (its volume meets what lies there at the next physics step).
    void Teleport(const glm::vec3& position) {
        // glm::quat takes w first, so this is the identity rotation; each teleport also resets
        // where the gladiator faces.
        Gladiator()->SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // A finger on the screen below both popups: the joystick takes it.
    void TouchJoystick() {
        input->Tap(JoystickPoint);
        RunFrames(3);
    }
    // The tap lands on the centre of the element's screen rectangle, then 2 + after frames run: 3
    // by default, 16 with after = 14. The forging test counts on this number when it works out the
    // time left.
    void TapOn(engine::GameObject& element, int after = 1) {
        input->Tap(engine::RectTransform::Of(element).screenRect().center());
        RunFrames(2 + after);
    }
    // Buys the sword workbench at its purchase spot (the start's coins pay it).
    Bench& BuySwordBench() {
        Bench& bench = Spot<Bench>(InteractiveObjectName::WorkbenchSword);
        Teleport(Level().GetPurchase(InteractiveObjectName::WorkbenchSword).transform().position());
        // EXPECT and not ASSERT, because the function returns a value and a fatal assertion needs
        // a void function. When the purchase does not happen in 300 frames, the failure is
        // recorded and the test goes on.
        EXPECT_TRUE(RunUntil([&] { return bench.gameObject().activeSelf(); }, 300));
        // A purchase spot never finishes: the joystick ends the visit.
        TouchJoystick();
        return bench;
    }
    // Adds up the play counts of every sound view with this name and skips empty entries. The
    // total runs from the start of the game, so a test interested in one moment takes a reading
    // beforehand and compares.
    int SoundsPlayed(Enumerators::SoundName name) {
        int played = 0;
        for (const auto& sound : Gladiator()->PlayerSoundView()->Sounds())
            if (sound && sound->SoundName() == name)
                played += sound->gameObject().GetComponent<engine::AudioSource>()->playCount();
        return played;
    }

    static constexpr glm::vec2 JoystickPoint{540.0f, 120.0f};
    std::shared_ptr<engine::ScriptedInputSource> input;
    General::MainApp* app = nullptr;
};

TEST_F(WorkAtTheSquareTest, ForgingAtTheSwordWorkbenchWithTapsAndLeavingByTheJoystick) {
    Bench& bench = BuySwordBench();
    // The start gives 30 coins. The barbell test below finds 10 left after the same purchase,
    // which puts the price at 20.
    ASSERT_EQ(Player().CurrentCoin(), 30 - Content::SquareSwordPurchaseCost);
    EXPECT_FALSE(bench.AllowAccess()) << "no material yet";

    // The gladiator leaves the purchase spot first, and two frames run so that physics sees it
    // gone before the carrying begins.
    Teleport(Level().GetPointSpawn()->position());
    RunFrames(2);
    auto supplies = Level()
                        .GetLevel<General::SquareLevelPresent>()
                        ->GetView()
                        .gameObject()
                        .GetComponentsInChildren<General::StorekeeperView>(true);
    // The supply is picked by its storage id out of the storekeepers under the square's view. It
    // stays null when no id matches, and the assertion after the loop stops the test before it is
    // dereferenced.
    General::StorekeeperView* supply = nullptr;
    for (General::StorekeeperView* storage : supplies)
        if (storage->GetId() == Content::SquareStorageIds::Supply) supply = storage;
    ASSERT_NE(supply, nullptr);
    Teleport(supply->transform().position());
    // Waiting for a full backpack makes one trip enough: the workbench's material storage must
    // reach 10 from this load alone.
    ASSERT_TRUE(RunUntil([] { return Backpack().InStock() == Player().PlayerBackpackSize(); }, 300));
    Teleport(bench.MaterialStorage()->transform().position());
    ASSERT_TRUE(RunUntil([&] { return bench.MaterialStorage()->GetAvailableNumberObjects() == 10.0f; }, 300));
    RunFrames(30);

    Teleport(bench.Workplace()->position());
    ASSERT_TRUE(RunUntil([&] { return bench.IsInteraction(); }, 200)) << "zone fill, walk-in, then work";
    EXPECT_TRUE(MiniGame().IsActive());
    // The interaction begins before the countdown does, so the test waits for the timer itself; a
    // reading taken earlier would not belong to a running countdown.
    ASSERT_TRUE(RunUntil([&] { return bench.GetTimer()->IsRunning(); }, 100));
    const float before = bench.GetTimer()->TimeLeft();
    // Each tap runs 2 + 14 = 16 frames, so three taps last 48 frames, or 0.8 s at 60 frames a
    // second. With 0.25 s taken off per tap, the timer should stand 0.75 + 0.8 = 1.55 s lower. The
    // tolerance of 0.02 s is a little more than one frame.
    for (int tap = 0; tap < 3; ++tap) TapOn(MiniGame().transform().Find("Bottom")->gameObject(), 14);
    // Three taps take 0.75 s off on top of the 48 frames they lasted.
    EXPECT_NEAR(bench.GetTimer()->TimeLeft(), before - 0.75f - 48.0f / 60.0f, 0.02f);
    EXPECT_TRUE(bench.IsInteraction()) << "taps on the mini game never reach the joystick";
    EXPECT_EQ(Gladiator()->CurrentState(), PlayerStates::Interaction);

    ASSERT_TRUE(RunUntil([&] { return bench.ProductStorage()->GetReceptacle().InStock == 1; }, 300));
    // After the first sword the bench starts the next countdown by itself. Leaving while it runs
    // is what lets the lines below tell a paused timer from a finished one.
    ASSERT_TRUE(RunUntil([&] { return bench.GetTimer()->IsRunning(); }, 100));
    TouchJoystick();
    EXPECT_FALSE(bench.IsInteraction());
    EXPECT_FALSE(MiniGame().IsActive());
    const float paused = bench.GetTimer()->TimeLeft();
    RunFrames(30);
    // Exact equality is right for these floats: a stopped timer is not recalculated, so even a
    // tiny difference means it kept counting during the 30 frames.
    EXPECT_EQ(bench.GetTimer()->TimeLeft(), paused);
    EXPECT_NE(Player().IdModelSword(), 0) << "the first sword was offered and worn";
}

TEST_F(WorkAtTheSquareTest, AFirstHealthUpgradeAtTheBarbellAfterBuyingTheWorkbench) {
    // The purchase leaves 30 - 20 = 10 coins, exactly the price of the first health step. The
    // upgrade must therefore be allowed at equality and bring the purse to 0.
    BuySwordBench();
    TrainingApparatus& barbell = Spot<TrainingApparatus>(InteractiveObjectName::TrainingApparatusBarbell);
    // Earlier events may have played this sound already, so the count before the visit is the base
    // for the single extra play expected from the walk-in.
    const int crafting = SoundsPlayed(Enumerators::SoundName::CraftingZone);
    Teleport(barbell.Workplace()->position());
    ASSERT_TRUE(RunUntil([] { return GymPopup().IsActive(); }, 200));
    ASSERT_EQ(Player().CurrentCoin(), 10);
    TapOn(GymPopup().transform().Find("ButtonYes")->gameObject());
    EXPECT_EQ(Player().CurrentCoin(), 0);
    EXPECT_EQ(Player().PlayerAddedHealth(), 10);
    EXPECT_TRUE(app->IsLockTouch());
    EXPECT_EQ(SoundsPlayed(Enumerators::SoundName::CraftingZone), crafting + 1) << "the walk-in";
    // Nothing is touched during the training: the lock has to come off through the end of the
    // training itself, within 400 frames.
    ASSERT_TRUE(RunUntil([] { return !General::MainApp::Instance()->IsLockTouch(); }, 400));
    EXPECT_EQ(SoundsPlayed(Enumerators::SoundName::AddingCharacteristics), 1);
    EXPECT_EQ(Gladiator()->CurrentState(), PlayerStates::Inaction);
    EXPECT_FALSE(GymPopup().IsActive());
    EXPECT_TRUE(barbell.AllowAccess());
}

TEST_F(WorkAtTheSquareTest, WalkingAwayFromAnOpenGymPopupClosesIt) {
    TrainingApparatus& makiwara = Spot<TrainingApparatus>(InteractiveObjectName::TrainingApparatusMakiwara);
    Teleport(makiwara.Workplace()->position());
    ASSERT_TRUE(RunUntil([] { return GymPopup().IsActive(); }, 200));
    engine::GameObject& yes = GymPopup().transform().Find("ButtonYes")->gameObject();
    // The button's position is read while the popup still shows. The same point is tapped after
    // the popup has closed, to prove that a tap there no longer buys anything.
    const glm::vec2 yesPoint = engine::RectTransform::Of(yes).screenRect().center();
    // The gladiator is not teleported away; the touch on the joystick is what ends the visit and
    // closes the popup.
    TouchJoystick();
    EXPECT_FALSE(GymPopup().IsActive());
    input->Tap(yesPoint);
    RunFrames(3);
    // The purse still holds the 30 coins of the start, defence is still 0 and no countdown runs,
    // so the late tap neither paid nor trained.
    EXPECT_EQ(Player().CurrentCoin(), 30);
    EXPECT_EQ(Player().PlayerDefense(), 0);
    EXPECT_FALSE(app->IsLockTouch());
    EXPECT_FALSE(makiwara.GetTimer()->IsRunning());
}

} // namespace
