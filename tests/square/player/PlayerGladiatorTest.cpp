/*
 * Drives the real player gladiator through scripted touches and teleports, then checks its state,
 * animator, zone images and coins. Boot has already shown the gladiator on the test square, so
 * each test starts in Inaction at the origin. A test queues input or moves the body, runs frames
 * so that physics and timers see the change, and then reads the results through the static
 * helpers. Places of work, purchases and the arena entrance share one pattern: standing in a
 * trigger box runs a timed zone, whose end starts the action. Times are measured on the engine
 * clock with two frames of tolerance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/anim/AnimatorCustom.h"
#include "engine/base/Math.h"
#include "engine/loop/Time.h"
#include "tests/square/player/PlayerFixture.h"

namespace playertest {
namespace {

using Enumerators::PlayerStates;
using ::testing::IsEmpty;

class GladiatorTest : public PlayerTest {
protected:
    // Recording is switched on in the constructor because it runs before SetUp, and SetUp boots
    // the scene that creates the gladiator's animator.
    GladiatorTest() { RecordAnimatorCalls(); }
    // Rounds a partial frame up, so the run is not shorter than asked at 60 frames a second: 0.25
    // s gives 15 frames, 0.01 s gives 1.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(std::ceil(seconds * 60.0f))); }

    static engine::Animator& Animator() {
        return *Gladiator()->GetModule<General::PlayerAnimatorView>()->GetAnimator();
    }
    static PlayerStates State() { return Gladiator()->CurrentState(); }
    static General::PlayerGladiatorPresenterView& View() { return Gladiator()->GetView(); }
    // Searches two levels only: a direct child of the square with the spot's name, then that
    // child's own "Zone" child. A zone nested deeper is not found and ends in the exception.
    static engine::Image& ZoneOf(const std::string& spot) {
        General::SquareLevelPresent* square = Level().GetLevel<General::SquareLevelPresent>();
        for (engine::Transform* child : square->GetView().transform().children())
            if (child->gameObject().name() == spot)
                for (engine::Transform* part : child->children())
                    if (part->gameObject().name() == "Zone") return *part->gameObject().GetComponent<engine::Image>();
        throw engine::MissingReferenceException("no zone of " + spot);
    }
    // Counts over the whole recorded log, so the result adds up across the rounds of a looped
    // test.
    static int Triggers(std::string_view name) {
        int count = 0;
        for (const engine::AnimatorCall& call : Animator().calls())
            if (call.kind == engine::AnimatorCall::Kind::SetTrigger && call.name == name) ++count;
        return count;
    }

    // Stands in the work spot until its zone has filled (the walk-in then starts).
    void EnterWorkSpot() {
        // The zone needs 0.5 s, about 30 frames; the limit of 120 leaves room. The wait ends as
        // soon as the state changes, so callers resume at the start of the walk-in, before the
        // spot's Interaction() has been called.
        Teleport(WorkSpotPos);
        ASSERT_TRUE(RunUntil([] { return State() == PlayerStates::Interaction; }, 120));
    }
};

// ---- the joystick and the states ----------------------------------------------------------

TEST_F(GladiatorTest, TouchesSwitchBetweenMovementAndInaction) {
    EXPECT_EQ(State(), PlayerStates::Inaction);
    // A zero offset shows that the touch itself starts Movement, without any drag. Four frames of
    // touches are queued and two are run, so the finger is still down at the checks below; the
    // next three frames take the remaining two and the lift.
    Press({0.0f, 0.0f}, 2);
    RunFrames(2);
    EXPECT_EQ(State(), PlayerStates::Movement);
    EXPECT_TRUE(Gladiator()->GetModule<General::PlayerMoveView>()->IsMoveJoystick());
    Lift({0.0f, 0.0f});
    RunFrames(3);
    EXPECT_EQ(State(), PlayerStates::Inaction);
    EXPECT_FALSE(Gladiator()->GetModule<General::PlayerMoveView>()->IsMoveJoystick());
    EXPECT_FLOAT_EQ(Animator().GetFloat("MoveSpeed"), 0.0f);
    // A second lift without a touch changes nothing.
    Lift({0.0f, 0.0f});
    RunFrames(2);
    EXPECT_EQ(State(), PlayerStates::Inaction);
}

TEST_F(GladiatorTest, AMagnitudeBelowHalfTurnsTheGladiatorWithoutPushingIt) {
    // 40 pixels at a sensitivity of 0.01: magnitude 0.4, to the right (+x).
    Press({40.0f, 0.0f}, 30);
    // 32 frames are the Began and Moved touches plus the 30 held ones, so the finger is still down
    // when MoveSpeed is read.
    RunFrames(32);
    EXPECT_NEAR(Gladiator()->PosGladiator().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Gladiator()->PosGladiator().z, 0.0f, 1e-4f);
    const glm::vec3 forward = engine::math::Forward(View().transform().rotation());
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
    EXPECT_NEAR(Animator().GetFloat("MoveSpeed"), 0.4f, 1e-4f);
    Lift({40.0f, 0.0f});
    RunFrames(2);

    // 60 pixels: 0.6, pushed along screen up (+z).
    Press({0.0f, 60.0f}, 30);
    // The body still faces +x from the first half of the test, yet x has to stay near 0: the push
    // follows the stick, not the facing.
    RunFrames(32);
    EXPECT_GT(Gladiator()->PosGladiator().z, 0.5f);
    EXPECT_NEAR(Gladiator()->PosGladiator().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Animator().GetFloat("MoveSpeed"), 0.6f, 1e-4f);
    Lift({0.0f, 60.0f});
    RunFrames(3);
    // Sampled a few frames after the lift so that the stop has taken effect; from then on the
    // position must be exactly equal, not just close.
    const glm::vec3 stopped = Gladiator()->PosGladiator();
    RunFrames(10);
    EXPECT_EQ(Gladiator()->PosGladiator(), stopped) << "lifting the finger stops the body";
}

TEST_F(GladiatorTest, TouchesWhileTheArenaIsShownSwitchTheHiddenGladiatorButDoNotMoveIt) {
    Gameplay().ChangeAppState(AppState::InGameArena);
    // The folding screen catches touches until it has faded, so without this wait the press below
    // would not reach the joystick.
    WaitForTheFoldingScreen();
    const glm::vec3 before = Gladiator()->PosGladiator();
    // 100 pixels give a magnitude of 1.0, which is above the push threshold, so only the arena
    // state explains the unchanged position.
    Press({0.0f, 100.0f}, 20);
    RunFrames(22);
    EXPECT_EQ(State(), PlayerStates::Movement);
    EXPECT_EQ(Gladiator()->PosGladiator(), before);
    Lift({0.0f, 100.0f});
    RunFrames(2);
    EXPECT_EQ(State(), PlayerStates::Inaction);
}

// ---- working at a spot --------------------------------------------------------------------

TEST_F(GladiatorTest, AFilledZoneWalksTheGladiatorOntoTheWorkplaceInAQuarterSecond) {
    EnterWorkSpot();
    const float started = engine::Time::time();
    EXPECT_EQ(WorkSpot().interactions, 0);
    EXPECT_TRUE(Animator().GetBool("IsWork"));
    EXPECT_EQ(Animator().GetInteger("InteractionType"), static_cast<int>(InteractiveObjectName::WorkbenchSword));
    EXPECT_TRUE(View().Hummer()->activeSelf());
    EXPECT_FALSE(View().Barbell()->activeSelf());
    ASSERT_TRUE(RunUntil([] { return WorkSpot().interactions == 1; }, 60));
    // The walk takes 0.25 s, or 15 frames, and the spot's Interaction() comes at its end, not when
    // the state changes.
    EXPECT_NEAR(engine::Time::time() - started, 0.25f, 2.0f / 60.0f);
    EXPECT_EQ(Gladiator()->PosGladiator(), WorkplacePos);
    EXPECT_EQ(Triggers("Interaction"), 1);
    EXPECT_EQ(State(), PlayerStates::Interaction);
}

TEST_F(GladiatorTest, ATouchDuringTheWalkInCancelsItForGood) {
    for (bool liftBeforeTheEnd : {false, true}) {
        SCOPED_TRACE(liftBeforeTheEnd ? "touch lifted during the walk" : "touch held");
        EnterWorkSpot();
        // Both rounds use the same spot, and its endings add up, so each round compares with its
        // own starting count. Interactions and triggers need no such base because they must stay 0
        // throughout.
        const int endings = WorkSpot().endings;
        // With one held frame the lift is the fourth touch frame, well inside the 15-frame walk.
        // With 60 the finger is still down when the walk would have ended.
        Press({0.0f, 0.0f}, liftBeforeTheEnd ? 1 : 60);
        RunFrames(2);
        EXPECT_EQ(State(), PlayerStates::Movement);
        EXPECT_EQ(WorkSpot().endings, endings + 1);
        EXPECT_FALSE(View().Hummer()->activeSelf());
        if (liftBeforeTheEnd) {
            Lift({0.0f, 0.0f});
            RunFrames(2);
            EXPECT_EQ(State(), PlayerStates::Inaction);
        }
        // Twice the walk's 0.25 s, so a walk that was only paused, or resumed after the lift,
        // would have reached the workplace by now.
        RunSeconds(0.5f);
        EXPECT_EQ(WorkSpot().interactions, 0) << "the spot never starts";
        EXPECT_EQ(Triggers("Interaction"), 0);
        if (!liftBeforeTheEnd) {
            EXPECT_EQ(State(), PlayerStates::Movement);
            Lift({0.0f, 0.0f});
            RunFrames(2);
        }
        // Out of the spot and back to the start for the next round.
        Teleport({0.0f, 0.0f, 0.0f});
        RunFrames(3);
    }
}

TEST_F(GladiatorTest, ASpotWithoutAccessIsNeitherFilledNorRemembered) {
    WorkSpot().allowAccess = false;
    Teleport(WorkSpotPos);
    // Twice the zone time of 0.5 s, so a zone that had started would have completed. A full image
    // (1.0) is the resting value.
    RunSeconds(1.0f);
    EXPECT_EQ(State(), PlayerStates::Inaction);
    EXPECT_EQ(View().Interactive(), nullptr);
    EXPECT_FLOAT_EQ(ZoneOf("WorkSpot").fillAmount(), 1.0f);
    Teleport({0.0f, 0.0f, 0.0f});
    RunFrames(3);
    // A spot that was not remembered gets no EndInteraction() when the gladiator leaves its box.
    EXPECT_EQ(WorkSpot().endings, 0);
}

TEST_F(GladiatorTest, LeavingBeforeTheFillEndsItLeavingWhileWorkingDoesNot) {
    Teleport(WorkSpotPos);
    // Half of the 0.5 s zone time, so the gladiator leaves while the zone is still running.
    RunSeconds(0.25f);
    EXPECT_LT(ZoneOf("WorkSpot").fillAmount(), 1.0f);
    Teleport({0.0f, 0.0f, 0.0f});
    RunFrames(3);
    EXPECT_EQ(WorkSpot().endings, 1);
    EXPECT_FLOAT_EQ(ZoneOf("WorkSpot").fillAmount(), 1.0f);
    EXPECT_EQ(View().Interactive(), nullptr);

    EnterWorkSpot();
    RunSeconds(0.5f);
    ASSERT_EQ(WorkSpot().interactions, 1);
    Teleport({0.0f, 0.0f, 0.0f});
    RunFrames(3);
    // Still 1 from the first half: once work has begun, leaving the box neither ends the
    // interaction nor forgets the spot.
    EXPECT_EQ(WorkSpot().endings, 1);
    EXPECT_EQ(State(), PlayerStates::Interaction);
    EXPECT_EQ(View().Interactive(), &WorkSpot());
}

TEST_F(GladiatorTest, FinishedWorkEndsTheInteraction) {
    EnterWorkSpot();
    RunSeconds(0.5f);
    // Setting the flag raises no event; the gladiator has to ask FinishedWorking() while it works,
    // and then ends the interaction itself.
    WorkSpot().finishedWorking = true;
    RunFrames(3);
    EXPECT_EQ(State(), PlayerStates::Inaction);
    EXPECT_FALSE(Animator().GetBool("IsWork"));
    EXPECT_EQ(View().Interactive(), nullptr);
    EXPECT_FALSE(View().Hummer()->activeSelf());
    EXPECT_EQ(WorkSpot().endings, 1);
}

TEST_F(GladiatorTest, TouchingTheJoystickWhileWorkingEndsTheInteractionButKeepsIsWork) {
    EnterWorkSpot();
    RunSeconds(0.5f);
    Press({0.0f, 0.0f}, 1);
    RunFrames(2);
    EXPECT_EQ(State(), PlayerStates::Movement);
    EXPECT_EQ(WorkSpot().endings, 1);
    // Only finished work clears IsWork in these tests; breaking off by touch changes the state and
    // ends the spot's interaction but leaves the animator's flag set.
    EXPECT_TRUE(Animator().GetBool("IsWork"));
    Lift({0.0f, 0.0f});
    RunFrames(2);
}

// ---- buying a workbench -------------------------------------------------------------------

class PurchaseTest : public GladiatorTest {
protected:
    static General::WorkbenchPurchaseView& Spot() { return Find<General::WorkbenchPurchaseView>("Purchase"); }
    static engine::Transform& Workplace() { return *Spot().Workplace(); }

    // The distinct coins seen flying to the workplace while the frames run.
    std::set<engine::GameObject*> WatchCoins(float seconds) {
        // A coin stays a child of the workplace for several frames, so a set of objects counts it
        // once. The workplace is built without children, so whatever appears under it was sent
        // there.
        std::set<engine::GameObject*> coins;
        for (int frame = 0; frame < static_cast<int>(std::ceil(seconds * 60.0f)); ++frame) {
            RunFrames(1);
            for (engine::Transform* child : Workplace().children()) coins.insert(&child->gameObject());
        }
        return coins;
    }
};

TEST_F(PurchaseTest, ARefusedPurchaseStaysInInteractionAndSendsNothing) {
    // One coin short of the price, 19 against 20.
    Record().PlayerCurrentCoin = PurchaseCost - 1;
    ClearLog();
    Teleport(PurchasePos);
    ASSERT_TRUE(RunUntil([] { return State() == PlayerStates::Interaction; }, 120));
    EXPECT_FLOAT_EQ(ZoneOf("Purchase").fillAmount(), 1.0f);
    EXPECT_TRUE(WatchCoins(1.0f).empty());
    EXPECT_EQ(State(), PlayerStates::Interaction);
    EXPECT_EQ(Player().CurrentCoin(), PurchaseCost - 1);
    EXPECT_TRUE(Spot().gameObject().activeSelf());
    EXPECT_THAT(Errors(), IsEmpty());
    Press({0.0f, 0.0f}, 1);
    RunFrames(2);
    EXPECT_EQ(State(), PlayerStates::Movement);
    Lift({0.0f, 0.0f});
    RunFrames(2);
}

TEST_F(PurchaseTest, APaidPurchaseSendsTenCoinsThenShowsTheWorkbench) {
    Record().PlayerCurrentCoin = 30;
    // Coins leave at half the player's ejection pause, so the expected duration follows the game
    // data instead of a fixed number.
    const float halfPause = Player().PauseBetweenEjectionReceptacleObject() * 0.5f;
    auto& sound = *Gladiator()->PlayerSoundView();
    Teleport(PurchasePos);
    ASSERT_TRUE(RunUntil([] { return State() == PlayerStates::Interaction; }, 120));
    // The whole price is taken when the interaction starts, before the coins fly, and access
    // closes at the same moment.
    EXPECT_EQ(Player().CurrentCoin(), 30 - PurchaseCost);
    EXPECT_FALSE(Spot().AllowAccess());
    int zoneSounds = 0;
    for (const auto& s : sound.Sounds())
        if (s->SoundName() == Enumerators::SoundName::CraftingZone)
            zoneSounds = s->GetComponent<engine::AudioSource>()->playCount();
    EXPECT_EQ(zoneSounds, 1);

    const float started = engine::Time::time();
    bool shownAt = false;
    float shown = 0.0f;
    std::set<engine::GameObject*> coins;
    // 90 frames are 1.5 s, so ten half pauses fit only while the ejection pause is below 0.3 s. A
    // longer pause in the data needs a longer loop.
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        for (engine::Transform* child : Workplace().children()) coins.insert(&child->gameObject());
        if (!shownAt && Find<TestWorkSpot>("ShieldBench").gameObject().activeSelf()) {
            shownAt = true;
            shown = engine::Time::time() - started;
        }
    }
    // The number of flying coins is not the price: ten objects stand for a cost of 20.
    EXPECT_EQ(coins.size(), 10u);
    ASSERT_TRUE(shownAt);
    EXPECT_NEAR(shown, 10.0f * halfPause, 2.0f / 60.0f);
    EXPECT_FALSE(Spot().gameObject().activeSelf());
    EXPECT_EQ(Player().CurrentCoin(), 30 - PurchaseCost);
}

TEST_F(PurchaseTest, SteppingOutAndBackWhileTheCoinsFlyDoesNotChargeAgain) {
    // Enough for five purchases, so a second charge would not be refused for lack of coins; it
    // would show as 60 left instead of 80.
    Record().PlayerCurrentCoin = 100;
    Record().PauseBetweenEjectionReceptacleObject = 0.5f; // 10 coins over 2.5 s
    Teleport(PurchasePos);
    ASSERT_TRUE(RunUntil([] { return State() == PlayerStates::Interaction; }, 120));
    Teleport({0.0f, 0.0f, 0.0f});
    RunFrames(3);
    Teleport(PurchasePos);
    // About 1.55 s into the 2.5 s flight, so the coins are still on their way at this check; the
    // next 1.5 s carry the run past the end.
    RunSeconds(1.5f);
    EXPECT_EQ(Player().CurrentCoin(), 100 - PurchaseCost);
    RunSeconds(1.5f);
    EXPECT_FALSE(Spot().gameObject().activeSelf());
    EXPECT_EQ(Player().CurrentCoin(), 100 - PurchaseCost);
}

// ---- the arena entrance and the gym ----------------------------------------------------------

TEST_F(GladiatorTest, StayingInTheFighterZoneRequestsTheArenaOnceAndRefillsItsZone) {
    Teleport(FighterZonePos);
    RunSeconds(0.9f);
    // Booting already recorded a switch to the square, so the last request is compared instead of
    // expecting an empty list.
    EXPECT_TRUE(Manager().requests.empty() || Manager().requests.back() != AppState::InGameArena);
    ASSERT_TRUE(RunUntil([] { return Gameplay().CurrentState() == AppState::InGameArena; }, 30));
    const float requested = engine::Time::time();
    EXPECT_FLOAT_EQ(ZoneOf("FighterZone").fillAmount(), 0.0f);
    ASSERT_TRUE(RunUntil([] { return ZoneOf("FighterZone").fillAmount() == 1.0f; }, 60));
    EXPECT_NEAR(engine::Time::time() - requested, 0.5f, 2.0f / 60.0f);
    RunSeconds(2.0f);
    int arena = 0;
    for (AppState state : Manager().requests) arena += state == AppState::InGameArena ? 1 : 0;
    EXPECT_EQ(arena, 1);
}

TEST_F(GladiatorTest, AGladiatorGoneBeforeTheFighterZoneResetLeavesTheZoneAsItIs) {
    Teleport(FighterZonePos);
    ASSERT_TRUE(RunUntil([] { return Gameplay().CurrentState() == AppState::InGameArena; }, 90));
    engine::Image& zone = ZoneOf("FighterZone");
    // Destroyed inside the 0.5 s between the arena request and the zone's refill; the delayed step
    // then finds no gladiator and must neither touch the image nor log an error.
    engine::Destroy(View().gameObject());
    ClearLog();
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(zone.fillAmount(), 0.0f);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(GladiatorTest, LeavingTheFighterZoneStopsItsFillEvenAfterBrushingAnotherVolume) {
    for (bool brush : {false, true}) {
        SCOPED_TRACE(brush ? "another volume brushed inside the zone" : "straight out");
        Teleport(FighterZonePos);
        RunSeconds(0.3f);
        if (brush) {
            // The zone's box spans z 11 to 13 and the marker's 12.6 to 14.6. Entering and leaving
            // the marker must not replace or clear the remembered fighter zone, or its timer would
            // run on. The 0.5 s spent here in total is too short to request the arena.
            Teleport({0.0f, 0.0f, 13.0f}); // inside the zone and the marker
            RunSeconds(0.2f);
        }
        // Lies between the coin table's box, which ends at z 7, and the fighter zone's, which
        // starts at 11.
        Teleport({0.0f, 0.0f, 8.0f});
        RunFrames(3);
        EXPECT_FLOAT_EQ(ZoneOf("FighterZone").fillAmount(), 1.0f);
        EXPECT_EQ(View().RememberedFighterZone(), nullptr);
        // Longer than the roughly one second the zone needs, so a timer left running would have
        // switched to the arena.
        RunSeconds(1.5f);
        EXPECT_EQ(Gameplay().CurrentState(), AppState::InGameSquare);
    }
}

} // namespace
} // namespace playertest
