// The gym: an apparatus with the real gym popup, the player controller's coins and values,
// the game's gym tables and texts; Yes and No are tapped through the real input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AnimatorDefinitions.h"
#include "data/assets/GymBalanceData.h"
#include "data/assets/UIData.h"
#include "engine/anim/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "square/SquareWorkFixture.h"
#include "square/gym/TrainingApparatus.h"

namespace {

using Enumerators::InteractiveObjectName;
using General::TrainingApparatus;
using UIElements::Popup::GymPopupView;

// Runs visits to gym apparatus through the real popup and checks what each visit leaves behind in
// coins, bought values, the touch lock and the scene. A test builds an apparatus, calls
// Interaction to open the popup, then taps Yes or No. Yes pays, raises one value and starts a
// countdown, while No finishes the visit at once. In both cases EndInteraction has to follow,
// because it closes the visit and makes the apparatus usable again. The popup, the player and the
// touch lock are shared by all apparatus of a test, so several tests check that one apparatus
// leaves another's visit alone.
constexpr float TrainingTime = 1.0f;

// Builds apparatus by hand on top of the booted square and gives short access to the popup's
// elements. The apparatus are not driven by a level here: each test calls Interaction and
// EndInteraction itself, in the order a visit would.
class TrainingApparatusTest : public squaretest::SquareWorkTest {
protected:
    // Recording is switched on before any test builds its animator, since Triggers reads the
    // recorded calls.
    TrainingApparatusTest() { RecordAnimatorCalls(); }
    // Can be called several times in one test. Each call adds another apparatus to the same world
    // and points `animator` and `particles` at the newest one, so Triggers then reports on that
    // one alone.
    TrainingApparatus& MakeApparatus(InteractiveObjectName name) {
        TrainingApparatus* apparatus = nullptr;
        {
            // The object tree is put together inside one activation batch. The batch ends with
            // this block, which is why `apparatus` is declared outside it and Init follows after
            // it.
            engine::World::ActivationBatch batch(world());
            engine::GameObject& root = world().CreateGameObject(std::string(Enumerators::NameOf(name)));
            engine::Image& zone =
                engine::CreateUIObject(world(), "Zone", &root.transform()).AddComponent<engine::Image>();
            engine::GameObject& workplace = world().CreateGameObject("Workplace", &root.transform());
            engine::Image& clock =
                engine::CreateUIObject(world(), "Timer", &root.transform()).AddComponent<engine::Image>();
            // The clock image starts hidden, the state that the end of a training has to bring
            // back.
            clock.gameObject().SetActive(false);
            auto& timer = root.AddComponent<General::Timer>(engine::Ref<engine::Image>(clock), TrainingTime);
            engine::GameObject& icon = world().CreateGameObject("Icon", &root.transform());
            std::vector<engine::Ref<engine::GameObject>> devices{&world().CreateGameObject("Rack", &root.transform()),
                                                                 &world().CreateGameObject("Weights",
                                                                                           &root.transform())};
            engine::GameObject& body = world().CreateGameObject("Body", &root.transform());
            animator = &body.AddComponent<engine::Animator>(Content::BenchAnimatorDefinition());
            auto& wrapper = body.AddComponent<General::BenchAnimatorCustom>(engine::Ref<engine::Animator>(animator),
                                                                            Enumerators::AnimatorUserType::Unknown);
            particles = &body.AddComponent<engine::ParticleSystem>(1.0f, true);
            apparatus =
                &root.AddComponent<TrainingApparatus>(General::InteractiveObject::Fields{name, &workplace.transform(),
                                                                                         &zone},
                                                      TrainingApparatus::Fields{&timer, &icon, devices, &wrapper,
                                                                                particles});
        }
        // Init runs once the batch is closed and the fields are set, and before the first
        // Interaction.
        apparatus->Init();
        apparatus->SetCallbackInteractive([this] { ++walkIns; });
        return *apparatus;
    }

    // `path` starts at the popup's root and names each level, as in "ButtonYes/Lock". The result
    // of Find is used unchecked, so the path has to exist in the template.
    engine::GameObject& Popup(const char* path) { return GymPopup().transform().Find(path)->gameObject(); }
    // Reads the text even when the element or its parent is hidden, which the level lock test
    // relies on for the cost.
    std::string Label(const char* path) { return std::string(Popup(path).GetComponent<engine::Text>()->text()); }
    engine::Button& Yes() { return *Popup("ButtonYes").GetComponent<engine::Button>(); }
    engine::Button& No() { return *Popup("ButtonNo").GetComponent<engine::Button>(); }
    void TapYes() { TapOn(Popup("ButtonYes")); }
    void TapNo() { TapOn(Popup("ButtonNo")); }

    // Sets the player's coins.
    static void SetCoins(int coins) {
        // Only the difference goes through the player controller. From 30 coins, a target of 100
        // adds 70 and a target of 9 pays 21; an equal target makes a payment of 0, which has to
        // succeed too.
        const int held = Player().CurrentCoin();
        if (coins > held) {
            Player().AddCoin(coins - held);
        } else {
            // A failed assertion leaves only this helper, not the test that called it.
            ASSERT_TRUE(Player().Payment(held - coins));
        }
    }
    static Data::GymBalanceData& Gym() {
        return *Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                    .GetDataScriptable<Data::GymBalanceData>();
    }
    // Names of the triggers set so far, in order; other kinds of animator calls are left out. The
    // list is not cleared between checks, so the end of a visit adds to what its start recorded.
    std::vector<std::string> Triggers() const {
        std::vector<std::string> out;
        for (const engine::AnimatorCall& call : animator->calls())
            if (call.kind == engine::AnimatorCall::Kind::SetTrigger) out.push_back(call.name);
        return out;
    }

    // The scene owns both objects. The pointers dangle once the apparatus they belong to is
    // destroyed.
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* particles = nullptr;
    // Shared by all apparatus of a test. It counts runs of the interaction callback, which comes
    // with a paid training and not with opening the popup.
    int walkIns = 0;
};

// Follows one paid visit from start to end: opening, paying, training, ending. The numbers come
// from the first step of the health table: 30 coins less 10 leave 20, and the value goes from 0 to
// 10.
TEST_F(TrainingApparatusTest, YesPaysRaisesByTheStepTrainsAndHidesThePopup) {
    TrainingApparatus& barbell = MakeApparatus(InteractiveObjectName::TrainingApparatusBarbell);
    ASSERT_EQ(Player().CurrentCoin(), 30);
    ASSERT_EQ(Player().PlayerAddedHealth(), 0);
    EXPECT_TRUE(barbell.AllowAccess());
    barbell.Interaction();
    EXPECT_FALSE(barbell.AllowAccess()) << "not again while the popup shows";
    EXPECT_TRUE(GymPopup().IsActive());
    EXPECT_FALSE(barbell.transform().Find("Rack")->gameObject().activeSelf());
    EXPECT_EQ(Label("Message"), Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                                    .GetDataScriptable<Data::UIData>()
                                    ->gymPopupData()
                                    .MassageBarbell);
    EXPECT_TRUE(Popup("Characteristic/Health").activeSelf());
    EXPECT_FALSE(Popup("Characteristic/Attack").activeSelf());
    EXPECT_EQ(Label("CurrentBonus"), "0");
    EXPECT_EQ(Label("AddedBonus"), "+10");
    EXPECT_EQ(Label("ButtonYes/InfoBottomYes/Cost"), "10");
    EXPECT_TRUE(Yes().interactable());

    TapYes();
    EXPECT_EQ(Player().CurrentCoin(), 20);
    EXPECT_EQ(Player().PlayerAddedHealth(), 10);
    EXPECT_FALSE(GymPopup().IsActive());
    EXPECT_EQ(GymPopup().TypeSimulator(), InteractiveObjectName::Unknown);
    // The popup is shared, so a listener left on Yes would fire again during the next visit.
    EXPECT_EQ(Yes().onClick.listenerCount(), 0u);
    EXPECT_TRUE(app->IsLockTouch());
    EXPECT_TRUE(barbell.GetTimer()->IsRunning());
    EXPECT_EQ(walkIns, 1);
    EXPECT_FALSE(barbell.transform().Find("Icon")->gameObject().activeSelf());
    EXPECT_EQ(Triggers(), std::vector<std::string>{"PressDown"});
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_FALSE(barbell.FinishedWorking());

    // The lower bound shows that the training takes its time instead of finishing at once. It
    // leaves some slack because TapYes has already run frames after the click. A training that
    // never finishes gives -1 and fails here as well.
    ASSERT_GE(FramesUntil([&] { return barbell.FinishedWorking(); }), 55);
    barbell.EndInteraction();
    EXPECT_FALSE(app->IsLockTouch());
    EXPECT_FALSE(barbell.FinishedWorking());
    EXPECT_TRUE(barbell.transform().Find("Icon")->gameObject().activeSelf());
    EXPECT_TRUE(barbell.transform().Find("Rack")->gameObject().activeSelf());
    // PressDown is still in the list from the start of the training; only PressUp is new.
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"PressDown", "PressUp"}));
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_FALSE(barbell.GetTimer()->TimerImage()->gameObject().activeSelf());
    EXPECT_EQ(barbell.ZoneImage()->fillAmount(), 1.0f);
    EXPECT_TRUE(barbell.AllowAccess());
}

// Runs the same purchase for three apparatus. The member pointers in each row tie the apparatus to
// its message, its balance table and the player's value, so a mix-up between two of them fails.
TEST_F(TrainingApparatusTest, EachApparatusSellsItsOwnCharacteristic) {
    struct Case {
        InteractiveObjectName name;
        const char* icon;
        std::string Data::GymPopupData::*message;
        Data::GymBalance Data::GymBalanceData::*table;
        int (Managers::Controller::PlayerController::*value)() const;
    };
    using PC = Managers::Controller::PlayerController;
    const Case cases[] = {
        {InteractiveObjectName::TrainingApparatusBarbell, "Health", &Data::GymPopupData::MassageBarbell,
         &Data::GymBalanceData::Health, &PC::PlayerAddedHealth},
        {InteractiveObjectName::TrainingApparatusMakiwara, "Defense", &Data::GymPopupData::MassageMakiwara,
         &Data::GymBalanceData::Defense, &PC::PlayerDefense},
        {InteractiveObjectName::TrainingApparatusPunchingBag, "Attack", &Data::GymPopupData::MassagePunchingBag,
         &Data::GymBalanceData::Attack, &PC::PlayerAttack},
    };
    const Data::GymPopupData texts = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                                         .GetDataScriptable<Data::UIData>()
                                         ->gymPopupData();
    for (const Case& c : cases) {
        SCOPED_TRACE(Enumerators::ToString(c.name));
        SetCoins(100);
        const Data::GymBalance& table = Gym().*c.table;
        // Taken before the purchase, because the price depends on the value already reached and
        // the raise is checked against it.
        const int before = (Player().*c.value)();
        TrainingApparatus& apparatus = MakeApparatus(c.name);
        apparatus.Interaction();
        EXPECT_EQ(Label("Message"), texts.*c.message);
        // Exactly one of the three icons may show, so the two that don't match are checked as
        // hidden.
        for (const char* icon : {"Health", "Attack", "Defense"})
            EXPECT_EQ(Popup((std::string("Characteristic/") + icon).c_str()).activeSelf(), std::string(icon) == c.icon);
        EXPECT_EQ(Label("AddedBonus"), "+" + std::to_string(table.step));
        TapYes();
        EXPECT_EQ((Player().*c.value)(), before + table.step);
        EXPECT_EQ(Player().CurrentCoin(), 100 - table.GetCost(before));
        // Ends the visit while the countdown is still running, as TapYes runs only three frames.
        // This closes the visit before the next apparatus opens the shared popup.
        apparatus.EndInteraction();
        apparatus.gameObject().SetActive(false);
    }
}

// The rows share one player, and the health value is only ever raised, so their order matters.
// "open" and "exactly the cost" each buy 10, which brings the value to 20; "level" then adds the
// missing 10 to stand at the limit of 30, and "both" stays there.
TEST_F(TrainingApparatusTest, YesLocksByCoinsByLevelOrBothAndNamesTheLevelThatLiftsIt) {
    struct Case {
        const char* name;
        int coins;
        int bought;
        bool coinLock;
        bool levelLock;
    };
    // Level 1 of the health table: 10 coins up to 30; level 2 allows 60.
    for (const Case c :
         {Case{"open", 30, 0, false, false}, Case{"exactly the cost", 10, 0, false, false},
          Case{"coins", 9, 0, true, false}, Case{"level", 100, 30, false, true}, Case{"both", 5, 30, true, true}}) {
        SCOPED_TRACE(c.name);
        SetCoins(c.coins);
        // `bought` is a minimum: a value that is already higher stays. In the second row the value
        // is 10 while `bought` is 0, and the price is 10 coins for both.
        if (const int more = c.bought - Player().PlayerAddedHealth(); more > 0) Player().AddHealth(more);
        TrainingApparatus& barbell = MakeApparatus(InteractiveObjectName::TrainingApparatusBarbell);
        barbell.Interaction();
        const bool locked = c.coinLock || c.levelLock;
        EXPECT_EQ(Popup("ButtonYes/Lock").activeSelf(), locked);
        EXPECT_EQ(Popup("ButtonYes/LockLevelMessage").activeSelf(), c.levelLock);
        // The level message takes the place of the price. With both locks on, the level message is
        // the one shown.
        EXPECT_EQ(Popup("ButtonYes/InfoBottomYes").activeSelf(), !c.levelLock);
        EXPECT_EQ(Yes().interactable(), !locked);
        // A locked Yes is both not interactable and without a listener.
        EXPECT_EQ(Yes().onClick.listenerCount(), locked ? 0u : 1u);
        // The cost is filled in even when the level lock hides it.
        EXPECT_EQ(Label("ButtonYes/InfoBottomYes/Cost"), std::to_string(Gym().Health.GetCost(c.bought)));
        if (c.levelLock) {
            EXPECT_EQ(Label("ButtonYes/LockLevelMessage/LockLevel"), "Level 2");
        }
        TapYes();
        EXPECT_EQ(GymPopup().IsActive(), locked) << "a locked Yes does nothing";
        // With exactly 10 coins the purchase goes through and leaves 0.
        EXPECT_EQ(Player().CurrentCoin(), locked ? c.coins : c.coins - 10);
        // After a purchase the popup is already gone, so No is tapped only where the lock kept it
        // open.
        if (locked) TapNo();
        barbell.EndInteraction();
        EXPECT_FALSE(app->IsLockTouch());
        barbell.gameObject().SetActive(false);
    }
}

// No marks the visit as finished without a countdown, so whoever waits on FinishedWorking can end
// it straight away. The interaction callback does not run.
TEST_F(TrainingApparatusTest, NoEndsTheVisitWithoutChangingCoinsOrValues) {
    TrainingApparatus& makiwara = MakeApparatus(InteractiveObjectName::TrainingApparatusMakiwara);
    makiwara.Interaction();
    TapNo();
    EXPECT_FALSE(GymPopup().IsActive());
    EXPECT_TRUE(makiwara.FinishedWorking());
    EXPECT_EQ(Player().CurrentCoin(), 30);
    EXPECT_EQ(Player().PlayerDefense(), 0);
    EXPECT_FALSE(makiwara.GetTimer()->IsRunning());
    EXPECT_EQ(walkIns, 0);
    makiwara.EndInteraction();
    EXPECT_FALSE(app->IsLockTouch());
}

// Ends a visit with neither button tapped. The popup has to go and lose its listener, or a later
// Yes would charge the player for an apparatus already left.
TEST_F(TrainingApparatusTest, LeavingHidesThePopupOfThisApparatusSoItCanStartNoTrainingLater) {
    TrainingApparatus& barbell = MakeApparatus(InteractiveObjectName::TrainingApparatusBarbell);
    TrainingApparatus& bag = MakeApparatus(InteractiveObjectName::TrainingApparatusPunchingBag);
    barbell.Interaction();
    // Another apparatus's ending leaves the popup to its own apparatus.
    bag.EndInteraction();
    EXPECT_TRUE(GymPopup().IsActive());
    // The player touches the joystick and walks away.
    barbell.EndInteraction();
    EXPECT_FALSE(GymPopup().IsActive());
    EXPECT_EQ(Yes().onClick.listenerCount(), 0u);
    // Aims at the place where Yes was, although the popup is hidden; neither coins nor countdown
    // may react.
    TapYes();
    EXPECT_EQ(Player().CurrentCoin(), 30);
    EXPECT_FALSE(barbell.GetTimer()->IsRunning());
    EXPECT_FALSE(app->IsLockTouch());
    EXPECT_TRUE(barbell.AllowAccess());
}

// Covers both sides of the cleanup: destroying an apparatus without an open visit must not touch
// the popup, while destroying the one being visited must hide it and clear both buttons.
TEST_F(TrainingApparatusTest, ADestroyedApparatusTakesTheListenersOfItsPopupWithItAndLeavesOthersAlone) {
    TrainingApparatus& barbell = MakeApparatus(InteractiveObjectName::TrainingApparatusBarbell);
    TrainingApparatus& bag = MakeApparatus(InteractiveObjectName::TrainingApparatusPunchingBag);
    bag.Interaction();
    // `barbell` must not be used from here on. The frame that follows lets the destruction take
    // effect before the checks.
    engine::Destroy(barbell.gameObject());
    RunFrames(1);
    EXPECT_TRUE(GymPopup().IsActive()) << "the popup shows another apparatus";
    // The tap reaching `bag` shows that its listeners survived the other apparatus's destruction.
    TapNo();
    EXPECT_TRUE(bag.FinishedWorking());
    bag.EndInteraction();

    bag.Interaction();
    // This time the popup is open for the destroyed apparatus, and no EndInteraction comes to
    // close it.
    engine::Destroy(bag.gameObject());
    RunFrames(1);
    EXPECT_FALSE(GymPopup().IsActive());
    EXPECT_EQ(Yes().onClick.listenerCount(), 0u);
    EXPECT_EQ(No().onClick.listenerCount(), 0u);
    TapYes();
    EXPECT_EQ(Player().CurrentCoin(), 30);
    EXPECT_EQ(walkIns, 0);
    EXPECT_FALSE(app->IsLockTouch());
}

// The visits cover the same apparatus twice in a row, a change to another one and the way back, so
// a text kept from the visit before would show up.
TEST_F(TrainingApparatusTest, EveryVisitShowsItsApparatusTextWhateverTheVisitBefore) {
    TrainingApparatus& barbell = MakeApparatus(InteractiveObjectName::TrainingApparatusBarbell);
    TrainingApparatus& bag = MakeApparatus(InteractiveObjectName::TrainingApparatusPunchingBag);
    const Data::GymPopupData texts = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                                         .GetDataScriptable<Data::UIData>()
                                         ->gymPopupData();
    // The pairs point into `texts`, which therefore has to outlive the loop.
    const std::pair<TrainingApparatus*, const std::string*> visits[] = {
        {&barbell, &texts.MassageBarbell},
        {&barbell, &texts.MassageBarbell},
        {&bag, &texts.MassagePunchingBag},
        {&barbell, &texts.MassageBarbell},
    };
    for (const auto& [apparatus, text] : visits) {
        apparatus->Interaction();
        EXPECT_EQ(Label("Message"), *text) << Enumerators::ToString(apparatus->InteractiveName());
        TapNo();
        apparatus->EndInteraction();
    }
}

// The lock on Yes is decided when the popup opens. Coins spent after that leave the button usable,
// so the payment itself has to be able to refuse, and the visit then ends as with No, without a
// raise or a training.
TEST_F(TrainingApparatusTest, ARefusedPaymentAtYesActsAsNo) {
    TrainingApparatus& barbell = MakeApparatus(InteractiveObjectName::TrainingApparatusBarbell);
    barbell.Interaction();
    ASSERT_TRUE(Yes().interactable());
    // Has to come after Interaction; with 0 coins beforehand, Yes would be locked and the tap
    // would never reach the payment.
    SetCoins(0);
    TapYes();
    EXPECT_EQ(Player().PlayerAddedHealth(), 0);
    EXPECT_FALSE(GymPopup().IsActive());
    EXPECT_TRUE(barbell.FinishedWorking());
    EXPECT_FALSE(barbell.GetTimer()->IsRunning());
    EXPECT_FALSE(app->IsLockTouch());
    EXPECT_EQ(walkIns, 0);
}

// The touch lock belongs to the app and not to the apparatus, so it would outlast a failed ending
// and keep blocking touches. The error still reaches the caller, but the lock has to be released
// by then.
TEST_F(TrainingApparatusTest, EndingReleasesTheTouchLockEvenWhenAStepFails) {
    TrainingApparatus& barbell = MakeApparatus(InteractiveObjectName::TrainingApparatusBarbell);
    barbell.Interaction();
    TapYes();
    ASSERT_TRUE(app->IsLockTouch());
    // The countdown's object is gone (its step of the ending fails).
    engine::Destroy(*barbell.GetTimer());
    RunFrames(1);
    EXPECT_THROW(barbell.EndInteraction(), engine::MissingReferenceException);
    EXPECT_FALSE(app->IsLockTouch());
}

// Calls the popup directly with a name it has no gym data for. By the time the exception leaves
// SetTypeSimulator, the message is replaced, the listener removed and Yes disabled, so the popup
// still on screen cannot sell anything.
TEST_F(TrainingApparatusTest, AnUnknownApparatusLocksYesBeforeItsError) {
    MakeApparatus(InteractiveObjectName::TrainingApparatusBarbell);
    GymPopupView& popup = GymPopup();
    popup.Show();
    int trainings = 0;
    // Added before the failing call, so that there is a listener for it to remove.
    popup.AddListenerButtonYes([&] { ++trainings; });
    EXPECT_THROW(popup.SetTypeSimulator(InteractiveObjectName::WorkbenchSword), engine::NullReferenceException);
    EXPECT_EQ(Label("Message"), GymPopupView::UnknownApparatusMessage);
    EXPECT_EQ(Yes().onClick.listenerCount(), 0u);
    EXPECT_FALSE(Yes().interactable());
    TapYes();
    EXPECT_EQ(trainings, 0);
    EXPECT_EQ(Player().CurrentCoin(), 30);
    // Hiding makes Yes interactable again, so the failed visit does not lock the button for the
    // next one.
    popup.Hide();
    EXPECT_TRUE(Yes().interactable());
}

} // namespace
