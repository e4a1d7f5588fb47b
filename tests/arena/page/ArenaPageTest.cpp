/*
 * Drives the arena page through its four action buttons, their cooldown timers, the two bars, the
 * damage screen and the fading display group. A press runs along a chain: the page's starter marks
 * the button busy with OffClick and starts its timer, the other subscribers are told next, and the
 * end of the timer frees the button. Tests that press buttons call ShowPage first, then read the
 * outcome from the view, the button and the timer. Waits are counted in frames at 60 to the
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/arena/InGameArenaPage.h"
#include "engine/base/Errors.h"
#include "engine/loop/Time.h"
#include "tests/arena/ArenaPageFixture.h"

namespace {

using arenatest::ArenaPageTest;
using Enumerators::ClickArenaState;
using UIElements::Page::TouchAction;

// The order matters: one test pairs entry i with fighters[i] and expects Protection at index 1.
constexpr ClickArenaState AllActions[] = {ClickArenaState::Attack, ClickArenaState::Protection,
                                          ClickArenaState::DodgeRight, ClickArenaState::DodgeLeft};

// A subscriber standing in for the player fighter: counts the presses it gets and whether
// the button was already busy then (the page's starter ran first).
struct Fighter {
    int presses = 0;
    bool busyWhenReached = false;
    TouchAction* button = nullptr;

    // Reads OffClick at the moment of the call, which shows whether an earlier subscriber has
    // already set it. button is used unchecked, so Subscribe must come first.
    void Press() {
        ++presses;
        busyWhenReached = button->OffClick;
    }
    // The delegate is given this object's address, so a subscribed Fighter must stay where it is
    // and be removed, with the same object and method, before it goes out of scope.
    void Subscribe(TouchAction& action) {
        button = &action;
        action.onPointerDown.Add(this, &Fighter::Press);
    }
};

float Cooldown(const Data::BattleData& battle, ClickArenaState type) {
    switch (type) {
    case ClickArenaState::Attack:
        return battle.CooldownAttack;
    case ClickArenaState::Protection:
        return battle.CooldownProtection;
    default:
        return battle.CooldownDodge;
    }
}

TEST_F(ArenaPageTest, APressOnAFreeButtonPulsesReachesTheStarterFirstAndRunsItsCooldownFillingTheTimer) {
    ShowPage();
    for (ClickArenaState type : AllActions) {
        SCOPED_TRACE(Enumerators::ToString(type));
        TouchAction& button = Button(type);
        General::Timer& timer = TimerOf(type);
        const float cooldown = Cooldown(Battle(), type);
        // The fill check below divides by the cooldown, so a zero stops the test here.
        ASSERT_GT(cooldown, 0.0f);
        // A timer is off until its button is pressed, but for the protection timer: the page
        // is reset when the UI manager hides it at start-up, and a reset shows that one.
        EXPECT_EQ(timer.gameObject().activeSelf(), type == ClickArenaState::Protection);
        EXPECT_FALSE(timer.IsRunning());
        Fighter fighter;
        fighter.Subscribe(button);

        input->Tap(engine::RectTransform::Of(button.gameObject()).screenRect().center());
        // Exactly one frame follows the tap, so the timer has taken a single step. For Attack,
        // with 0.6 s at 60 frames per second, the fill is then 1/36, about 0.028.
        RunFrames(1); // the press
        EXPECT_EQ(fighter.presses, 1);
        EXPECT_TRUE(fighter.busyWhenReached) << "the page's cooldown starter runs before the fighter";
        EXPECT_TRUE(button.OffClick);
        EXPECT_TRUE(timer.gameObject().activeSelf());
        EXPECT_TRUE(timer.IsRunning());
        EXPECT_EQ(timer.Length(), cooldown);
        EXPECT_NEAR(timer.TimerImage()->fillAmount(), engine::Time::deltaTime() / cooldown, 1e-4f)
            << "reversed: the image fills from empty";

        // The pulse: down to 0.9 within 0.2 s, back to 1 within another 0.2 s; the fill grows.
        float smallest = 1.0f;
        int smallestAt = 0;
        float lastFill = timer.TimerImage()->fillAmount();
        // The whole pulse takes 0.4 s, or 24 frames, so 26 leave a little slack. Its lowest point
        // is due after 12, and the check below allows one frame either way.
        for (int frame = 1; frame <= 26; ++frame) {
            RunFrames(1);
            const float scale = button.transform().localScale().x;
            if (scale < smallest) {
                smallest = scale;
                smallestAt = frame;
            }
            EXPECT_GE(timer.TimerImage()->fillAmount(), lastFill);
            lastFill = timer.TimerImage()->fillAmount();
        }
        EXPECT_EQ(smallest, TouchAction::PulseScale);
        EXPECT_NEAR(smallestAt, 12, 1);
        EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));

        // Busy until one late frame after the cooldown has run out, then free with its timer off.
        const int cooldownFrames = static_cast<int>(std::lround(cooldown * 60.0f));
        const int freedAfter = 26 + FramesUntil([&] { return !button.OffClick; });
        EXPECT_GE(freedAfter, cooldownFrames);
        EXPECT_LE(freedAfter, cooldownFrames + 1);
        EXPECT_FALSE(timer.gameObject().activeSelf());
        EXPECT_NEAR(timer.TimerImage()->fillAmount(), 1.0f, 0.02f) << "full when the cooldown ends";
        EXPECT_EQ(fighter.presses, 1);

        Press(type);
        EXPECT_EQ(fighter.presses, 2) << "the next press works";
        RunFrames(static_cast<int>(cooldown * 60.0f) + 3);
        EXPECT_FALSE(button.OffClick);
        // The fighter ends with this pass of the loop while the button lives on, so the
        // subscription has to go first.
        button.onPointerDown.Remove(&fighter, &Fighter::Press);
    }
}

TEST_F(ArenaPageTest, APressOnABusyButtonGivesNoPulseAndReachesNobody) {
    ShowPage();
    TouchAction& attack = Button(ClickArenaState::Attack);
    Fighter fighter;
    fighter.Subscribe(attack);
    int releases = 0;
    engine::Delegate<> release([&] { ++releases; });
    // Attached before the first press, so the final count of zero covers the accepted press as
    // well as the ignored tap: a release finds the button already busy.
    attack.onPointerUp.Add(release);

    Press(ClickArenaState::Attack);
    RunFrames(30); // the pulse is over, the cooldown (0.6 s) still runs
    ASSERT_TRUE(attack.OffClick);
    ASSERT_EQ(fighter.presses, 1);
    input->Tap(engine::RectTransform::Of(attack.gameObject()).screenRect().center());
    for (int frame = 0; frame < 4; ++frame) {
        RunFrames(1);
        EXPECT_EQ(attack.transform().localScale(), glm::vec3(1.0f)) << "no pulse";
    }
    EXPECT_EQ(fighter.presses, 1);
    EXPECT_EQ(releases, 0) << "a busy button ignores releases too";
    attack.onPointerDown.Remove(&fighter, &Fighter::Press);
}

TEST_F(ArenaPageTest, TheDodgesShareTheirLengthButNotTheirBusyFlagOrTimer) {
    ShowPage();
    // Only the left dodge is pressed at first, so a shared flag or timer would show on the right
    // one.
    Press(ClickArenaState::DodgeLeft);
    EXPECT_TRUE(Button(ClickArenaState::DodgeLeft).OffClick);
    EXPECT_FALSE(Button(ClickArenaState::DodgeRight).OffClick);
    EXPECT_FALSE(TimerOf(ClickArenaState::DodgeRight).gameObject().activeSelf());
    Press(ClickArenaState::DodgeRight);
    EXPECT_TRUE(Button(ClickArenaState::DodgeRight).OffClick);
    EXPECT_EQ(TimerOf(ClickArenaState::DodgeLeft).Length(), TimerOf(ClickArenaState::DodgeRight).Length());
    EXPECT_NE(&TimerOf(ClickArenaState::DodgeLeft), &TimerOf(ClickArenaState::DodgeRight));
    for (ClickArenaState other : {ClickArenaState::Attack, ClickArenaState::Protection})
        EXPECT_FALSE(Button(other).OffClick) << Enumerators::ToString(other);
}

TEST_F(ArenaPageTest, UntouchableButtonsGetNoEventsAndKeepTheirCooldowns) {
    ShowPage();
    // Attack is pressed while touch still works, so one cooldown is already running when the
    // buttons are switched off. That blocks new events only: the timer goes on and clears
    // OffClick.
    Press(ClickArenaState::Attack);
    ASSERT_TRUE(Button(ClickArenaState::Attack).OffClick);
    Page().SetActionClicks(false);
    // Sized once and never grown, because a reallocation would move the fighters away from the
    // addresses the buttons hold.
    std::vector<Fighter> fighters(4);
    for (std::size_t i = 0; i < 4; ++i) fighters[i].Subscribe(Button(AllActions[i]));
    for (ClickArenaState type : AllActions) {
        EXPECT_FALSE(Button(type).IsClickTracking());
        Press(type);
    }
    for (const Fighter& fighter : fighters) EXPECT_EQ(fighter.presses, 0);
    EXPECT_FALSE(Button(ClickArenaState::Protection).OffClick) << "no press reached it";
    EXPECT_TRUE(Button(ClickArenaState::Attack).OffClick) << "the busy flag stays";
    EXPECT_NE(FramesUntil([&] { return !Button(ClickArenaState::Attack).OffClick; }), -1)
        << "the running cooldown ends and frees the button";

    Page().SetActionClicks(true);
    Press(ClickArenaState::Protection);
    EXPECT_EQ(fighters[1].presses, 1);
    for (std::size_t i = 0; i < 4; ++i) Button(AllActions[i]).onPointerDown.Remove(&fighters[i], &Fighter::Press);
}

TEST_F(ArenaPageTest, APressWithoutATimerLogsTheErrorAndLeavesTheButtonFree) {
    ShowPage();
    engine::Destroy(&TimerOf(ClickArenaState::Attack).gameObject());
    // The frame lets the destruction take effect before the view is asked for the timer.
    RunFrames(1);
    ASSERT_EQ(view->GetTimer(ClickArenaState::Attack), nullptr);
    Fighter fighter;
    fighter.Subscribe(Button(ClickArenaState::Attack));
    // Emptied so that the exact comparison below sees only the error logged from this press on.
    ClearLog();

    Press(ClickArenaState::Attack);
    EXPECT_EQ(fighter.presses, 1) << "the press still reaches the fighter";
    EXPECT_FALSE(Button(ClickArenaState::Attack).OffClick);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"[InGameArenaPagePresenterView] [ActivationTimer]: there is no such timer"});
    RunFrames(30);
    Press(ClickArenaState::Attack);
    EXPECT_EQ(fighter.presses, 2) << "usable again, without a cooldown";

    // Switching the missing timer does nothing; the button still follows.
    Page().SetActionBottom(ClickArenaState::Attack, false);
    EXPECT_FALSE(Button(ClickArenaState::Attack).IsClickTracking());
    Page().SetActionBottom(ClickArenaState::Attack, true);
    EXPECT_TRUE(Button(ClickArenaState::Attack).IsClickTracking());
    Button(ClickArenaState::Attack).onPointerDown.Remove(&fighter, &Fighter::Press);
}

TEST_F(ArenaPageTest, ALostProtectionButtonKeepsItsCooldownPausedUntilTheResetOnTheWayBack) {
    ShowPage();
    General::Timer& timer = TimerOf(ClickArenaState::Protection);
    Press(ClickArenaState::Protection);
    RunFrames(20);
    // Switching the action off stops touches and hides and pauses the timer. The time left is read
    // after this call and must not change over the next 180 frames, or 3 s.
    Page().SetActionBottom(ClickArenaState::Protection, false);
    const float left = timer.TimeLeft();
    EXPECT_GT(left, 0.0f);
    EXPECT_FALSE(Button(ClickArenaState::Protection).IsClickTracking());
    EXPECT_FALSE(timer.gameObject().activeSelf());
    EXPECT_TRUE(timer.IsPause());

    RunFrames(180);
    EXPECT_EQ(timer.TimeLeft(), left);
    EXPECT_TRUE(Button(ClickArenaState::Protection).OffClick);

    Page().Hide(); // the square page is set: hidden, then reset
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_TRUE(Button(ClickArenaState::Protection).IsClickTracking());
    EXPECT_TRUE(timer.gameObject().activeSelf());
    EXPECT_FALSE(timer.IsPause());
    // The view is inactive now, yet the timer counts down. The expected number comes from the time
    // left: 1.5 s would mean 90 frames, with 88 to 92 accepted.
    const int frames = FramesUntil([&] { return !Button(ClickArenaState::Protection).OffClick; });
    EXPECT_NEAR(frames, static_cast<int>(left * 60.0f), 2) << "the rest of the cooldown runs out in the background";
    EXPECT_FALSE(timer.gameObject().activeSelf());
}

TEST_F(ArenaPageTest, ResetMakesEveryButtonTouchableShowsTheProtectionTimerTheDisplayAndClearsTheDamageScreen) {
    ShowPage();
    // Touch, display and damage screen are each put in the opposite of their reset state, so that
    // Reset has something to undo. A show time of 0 reaches full alpha by the next frame.
    Page().SetActionClicks(false);
    Page().SetActiveDisplayFast(false);
    Page().ShowDamageScreen(0.0f);
    RunFrames(1);
    ASSERT_EQ(view->DamageScreen()->alpha(), view->ColorAlpha());

    Page().Reset();
    RunFrames(1);
    for (ClickArenaState type : AllActions) EXPECT_TRUE(Button(type).IsClickTracking()) << Enumerators::ToString(type);
    EXPECT_TRUE(TimerOf(ClickArenaState::Protection).gameObject().activeSelf())
        << "shown even though no protection cooldown ran";
    EXPECT_FALSE(TimerOf(ClickArenaState::Protection).IsRunning());
    EXPECT_FALSE(TimerOf(ClickArenaState::Attack).gameObject().activeSelf());
    EXPECT_EQ(view->DamageScreen()->alpha(), 0.0f);
    // RecordedAlpha gives an optional that is dereferenced unchecked, so both bars must belong to
    // the display group. Their alpha returns to the recorded value, whatever that is, rather than
    // to a fixed 1.
    for (const auto& image : {view->HPBar(), view->ProtectionBar()})
        EXPECT_EQ(image->alpha(), *view->imageAlpha()->RecordedAlpha(*image));
}

TEST_F(ArenaPageTest, BarsShowFillAmountsClampedToTheUnitRange) {
    ShowPage();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float set;
        float shown;
    };
    // Values outside 0 to 1 go to the nearer end, infinities included. NaN has no nearer end and
    // must show 0; std::clamp would hand it back unchanged.
    for (const Case& c : {Case{0.25f, 0.25f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f},
                          Case{nan, 0.0f}, Case{inf, 1.0f}, Case{-inf, 0.0f}}) {
        SCOPED_TRACE(c.set);
        Page().SetHP(c.set);
        Page().SetProtection(c.set);
        EXPECT_EQ(view->HPBar()->fillAmount(), c.shown);
        EXPECT_EQ(view->ProtectionBar()->fillAmount(), c.shown);
    }
    // The last case, minus infinity, has left both bars at 0, so a fill of 1 must come from Show.
    Page().Show();
    EXPECT_EQ(view->HPBar()->fillAmount(), 1.0f);
    EXPECT_EQ(view->ProtectionBar()->fillAmount(), 1.0f);
}

TEST_F(ArenaPageTest, TheDamageScreenFadesToItsDesignedAlphaAndBack) {
    ShowPage();
    EXPECT_EQ(view->ColorAlpha(), Content::DamageScreenAlpha);
    EXPECT_EQ(view->DamageScreen()->alpha(), 0.0f) << "the page starts it clear";

    engine::tween::Tween show = Page().ShowDamageScreen(0.4f);
    // A 0.4 s fade is 24 frames: 13 land about midway, and 12 more make 25, just past the end. The
    // 0.15 s fade below is 9 frames, so 11 finish it.
    RunFrames(13);
    EXPECT_GT(view->DamageScreen()->alpha(), 0.0f);
    EXPECT_LT(view->DamageScreen()->alpha(), Content::DamageScreenAlpha);
    RunFrames(12);
    EXPECT_FALSE(show.IsActive());
    EXPECT_EQ(view->DamageScreen()->alpha(), Content::DamageScreenAlpha);

    engine::tween::Tween hide = Page().HideDamageScreen(0.15f);
    RunFrames(11);
    EXPECT_FALSE(hide.IsActive());
    EXPECT_EQ(view->DamageScreen()->alpha(), 0.0f);
}

TEST_F(ArenaPageTest, TheDisplayGroupHidesAtOnceAndFadesBackIn) {
    ShowPage();
    General::ImageAlpha& group = *view->imageAlpha();
    std::vector<engine::Image*> members{view->HPBar(), view->ProtectionBar()};
    for (ClickArenaState type : AllActions) members.push_back(Button(type).gameObject().GetComponent<engine::Image>());
    // The later checks dereference the recorded alpha, so an image without one stops the test
    // here.
    for (engine::Image* member : members) ASSERT_TRUE(group.RecordedAlpha(*member).has_value());

    Page().SetActiveDisplayFast(false);
    for (engine::Image* member : members) EXPECT_EQ(member->alpha(), 0.0f);

    Page().SetActiveDisplay(true);
    // Runs one starting frame and half the fade; the second wait adds the other half and one more.
    // A fade of 0.5 s would get 16 and 16 frames against the 30 it needs, and the two spare frames
    // also make up for halves cut down to whole numbers.
    RunFrames(1 + static_cast<int>(Content::DisplayFadeTime * 60.0f / 2.0f));
    for (engine::Image* member : members) {
        EXPECT_GT(member->alpha(), 0.0f);
        EXPECT_LT(member->alpha(), *group.RecordedAlpha(*member));
    }
    RunFrames(static_cast<int>(Content::DisplayFadeTime * 60.0f / 2.0f) + 1);
    for (engine::Image* member : members) EXPECT_EQ(member->alpha(), *group.RecordedAlpha(*member));
}

TEST_F(ArenaPageTest, GetTouchActionRefusesAValueOutsideTheActions) {
    for (ClickArenaState type : AllActions) EXPECT_EQ(&Page().GetTouchAction(type), view->TouchActions()->Get(type));
    // A try block is used because the exception's parameter name is checked too; reaching
    // ADD_FAILURE means nothing was thrown.
    try {
        Page().GetTouchAction(static_cast<ClickArenaState>(4));
        ADD_FAILURE() << "no error";
    } catch (const engine::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "type");
    }
}

TEST_F(ArenaPageTest, ClearAllMarkerReturnsEveryListedMarkerToItsPoolOnce) {
    Page().ClearAllMarker(); // an empty list
    EXPECT_TRUE(view->MarkerFighter().empty());

    auto shown = TakeMarker();
    shown->SetState(Enumerators::FighterState::Attack, 0.0f);
    auto pressed = TakeMarker();
    pressed->SetState(Enumerators::FighterState::Idle, 0.0f);
    pressed->Pressed();
    RunFrames(10); // halfway through its rise
    // The list is filled by hand through the reference that MarkerFighter returns. It holds one
    // marker that is merely shown and one still rising, so clearing has to handle both.
    view->MarkerFighter() = {shown, pressed};

    Page().ClearAllMarker();
    EXPECT_TRUE(view->MarkerFighter().empty());
    for (const auto& marker : {shown, pressed}) {
        EXPECT_FALSE(marker->gameObject().activeSelf());
        EXPECT_EQ(marker->RotationSubscriptions(), 0);
    }
    RunFrames(60); // past the end of the killed rise: no second return
    std::vector<std::shared_ptr<General::MarkerFighterItem>> taken;
    // These takes draw out the whole queue, so each returned marker has to appear among them.
    for (int i = 0; i < arenatest::MarkerPoolSize; ++i) taken.push_back(TakeMarker());
    EXPECT_EQ(std::count(taken.begin(), taken.end(), shown), 1);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), pressed), 1);
}

} // namespace
