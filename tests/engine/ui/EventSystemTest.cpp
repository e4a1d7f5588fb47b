/*
 * Checks how queued touches and pointer frames become down, up and click events, and which UI
 * element receives them. A test queues input frames, then runs frames so that the event system
 * reads them. PointerLog components write "name:event" into one shared log, while a listener on
 * the button counts the clicks it raises. The log tells what was delivered and the counter what
 * the button made of it, so the two can differ. Later tests switch the event system or a handler
 * off between or during events to check which presses are forgotten.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "UITestScene.h"
#include "engine/ui/Button.h"

namespace {

using engine::Touch;
using engine::TouchPhase;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A button (400..680 x 900..1020) whose image catches the touches, with a PointerLog on the
// button object; another logged element "other" (0..200 x 0..200).
class EventSystemTest : public uitest::UITest {
protected:
    // Button and PointerLog sit on the same object, so a test can see that a click arrived there
    // even when the button does not raise onClick. Both logs write to the same vector, which makes
    // the order of events across the two elements testable.
    EventSystemTest() {
        buttonObject = &AddImage("button", {400, 900, 280, 120}).gameObject();
        button = &buttonObject->AddComponent<engine::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        buttonObject->AddComponent<uitest::PointerLog>(log, "button");
        otherObject = &AddImage("other", {0, 0, 200, 200}).gameObject();
        otherObject->AddComponent<uitest::PointerLog>(log, "other");
    }

    // kOnButton lies inside 400..680 x 900..1020 and kOnOther inside 0..200 x 0..200, while
    // kNowhere is outside both. Moving either element in the constructor means checking these
    // points again.
    static constexpr glm::vec2 kOnButton{500, 950};
    static constexpr glm::vec2 kOnOther{100, 100};
    static constexpr glm::vec2 kNowhere{900, 1500};

    engine::GameObject* buttonObject = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* otherObject = nullptr;
    std::vector<std::string> log;
    int clicks = 0;
};

// The tap is still held after the first frame, so only the down is logged by then. The up and the
// click arrive together later, the up first.
TEST_F(EventSystemTest, TapOnButtonSendsDownUpAndOneClick) {
    input->Tap(kOnButton, 2);
    RunFrames(1);
    EXPECT_THAT(log, ElementsAre("button:down"));
    RunFrames(3);
    EXPECT_THAT(log, ElementsAre("button:down", "button:up", "button:click"));
    EXPECT_EQ(clicks, 1);
    auto* handler = buttonObject->GetComponent<uitest::PointerLog>();
    EXPECT_EQ(handler->lastPointerId, 0);
    EXPECT_EQ(handler->lastPressPosition, kOnButton);
}

// One finger's press and release, with the exact log and click count they must give. The text in
// what is printed on failure to tell which case broke.
struct ReleaseCase {
    const char* what;
    glm::vec2 press;
    glm::vec2 release;
    TouchPhase endPhase;
    std::vector<std::string> expected;
    int clicks;
};

TEST_F(EventSystemTest, ClickNeedsTheReleaseOnThePressedElement) {
    const ReleaseCase cases[] = {
        {"press and release on the button",
         kOnButton,
         {600, 1000},
         TouchPhase::Ended,
         {"button:down", "button:up", "button:click"},
         1},
        {"slid off the button: up still goes to it, no click",
         kOnButton,
         kNowhere,
         TouchPhase::Ended,
         {"button:down", "button:up"},
         0},
        {"slid onto another element", kOnButton, kOnOther, TouchPhase::Ended, {"button:down", "button:up"}, 0},
        {"pressed elsewhere, released on the button",
         kOnOther,
         kOnButton,
         TouchPhase::Ended,
         {"other:down", "other:up"},
         0},
        {"cancelled touch sends up without a click",
         kOnButton,
         kOnButton,
         TouchPhase::Cancelled,
         {"button:down", "button:up"},
         0},
        {"press on nothing", kNowhere, kOnButton, TouchPhase::Ended, {}, 0},
    };
    for (const auto& c : cases) {
        // All cases share one fixture, so the log and the counter are emptied here or each case
        // would also see the events of those before it.
        log.clear();
        clicks = 0;
        // Each AddTouches call fills one frame, so the three calls match RunFrames(3). The finger
        // id stays 3 throughout, which ties the release to its press. The first case presses at
        // (500, 950) and releases at (600, 1000): a click needs the same element, not the same
        // point.
        input->AddTouches({Touch{3, c.press, TouchPhase::Began}})
            .AddTouches({Touch{3, c.release, TouchPhase::Moved}})
            .AddTouches({Touch{3, c.release, c.endPhase}});
        RunFrames(3);
        EXPECT_THAT(log, ElementsAreArray(c.expected)) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAbove) {
    // A plain image inside the button: the touch hits it, the button's handlers answer.
    AddImage("label", {420, 920, 50, 50}, buttonObject);
    // The point (430, 930) is inside the label's 420..470 x 920..970, and the label has no handler
    // of its own, so its parent's log and button answer.
    input->Tap({430, 930});
    RunFrames(2);
    EXPECT_THAT(log, ElementsAre("button:down", "button:up", "button:click"));
    EXPECT_EQ(clicks, 1);

    // A handler on the child itself stops the bubbling there.
    log.clear();
    auto& badge = AddImage("badge", {600, 920, 50, 50}, buttonObject).gameObject();
    badge.AddComponent<uitest::PointerLog>(log, "badge");
    input->Tap({610, 930});
    RunFrames(2);
    // The badge's log takes all three events and nothing reaches the parent, so clicks keeps the 1
    // from the first tap.
    EXPECT_THAT(log, ElementsAre("badge:down", "badge:up", "badge:click"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ImageThatCatchesNoTouchesLetsThemThrough) {
    // An untouchable element over the button: the press reaches the button under it.
    AddImage("veil", {0, 0, 1080, 1920}).SetRaycastTarget(false);
    input->Tap(kOnButton);
    RunFrames(2);
    EXPECT_EQ(clicks, 1);
    // A touchable one blocks it.
    AddImage("blocker", {0, 0, 1080, 1920});
    // The blocker was added last and covers the whole area, so it is hit before the button. The
    // count stays at the 1 left by the tap through the veil.
    input->Tap(kOnButton);
    RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonTakesTheClickWithoutRaisingIt) {
    button->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    input->Tap(kOnButton);
    RunFrames(2);
    EXPECT_EQ(clicks, 0);
    // The event is still delivered to the object, as its log shows; it is the button that declines
    // to raise onClick.
    EXPECT_THAT(log, ElementsAre("button:down", "button:up", "button:click"));

    // The button's own flag is set back first, so the false result below can only come from the
    // CanvasGroup. Both must allow interaction for a click to be raised.
    button->SetInteractable(true);
    auto& group = buttonObject->AddComponent<engine::CanvasGroup>();
    group.SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    input->Tap(kOnButton);
    RunFrames(2);
    EXPECT_EQ(clicks, 0);

    group.SetInteractable(true);
    input->Tap(kOnButton);
    RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ListenersAreAddedAndAllRemoved) {
    std::vector<int> calls;
    button->onClick.AddListener([&] { calls.push_back(1); });
    button->onClick.AddListener([&] { calls.push_back(2); });
    input->Tap(kOnButton);
    RunFrames(2);
    // Listeners run in the order they were added. The fixture's counting listener is still
    // attached as well, so clicks also goes to 1.
    EXPECT_THAT(calls, ElementsAre(1, 2));
    EXPECT_EQ(clicks, 1);

    // This removes the fixture's counter too, which is why clicks stays at 1 after the second tap.
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
    input->Tap(kOnButton);
    RunFrames(2);
    EXPECT_THAT(calls, ElementsAre(1, 2));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ThrowingListenerIsLoggedAndLaterEventsStillArrive) {
    // Added after the fixture's counter, so the count reaches 1 before the exception is thrown.
    button->onClick.AddListener([] { throw std::runtime_error("listener failed"); });
    input->Tap(kOnButton);
    input->Tap(kOnOther);
    // Two taps of two frames each. The second tap's events in the log prove that the exception did
    // not stop dispatching.
    RunFrames(4);
    EXPECT_THAT(Errors(), ElementsAre("listener failed"));
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(log, ElementsAre("button:down", "button:up", "button:click", "other:down", "other:up", "other:click"));
}

TEST_F(EventSystemTest, TwoFingersAreTrackedApart) {
    // Finger 1 lets go in the second frame and finger 0 in the third, so the events of "other"
    // finish between the down and the up of the button.
    input->AddTouches({Touch{0, kOnButton, TouchPhase::Began}, Touch{1, kOnOther, TouchPhase::Began}})
        .AddTouches({Touch{0, kOnButton, TouchPhase::Stationary}, Touch{1, kOnOther, TouchPhase::Ended}})
        .AddTouches({Touch{0, kOnButton, TouchPhase::Ended}});
    RunFrames(3);
    EXPECT_THAT(log, ElementsAre("button:down", "other:down", "other:up", "other:click", "button:up", "button:click"));
}

// An ended press's place is kept for the next press: presses of other fingers, and a
// finger that presses again while another is held, each keep their own targets.
TEST_F(EventSystemTest, PressesAfterEndedOnesKeepTheirOwnTargets) {
    // Finger 0 clicks first, then finger 3 presses "other" and is still held when finger 0 presses
    // the button again. In the fifth frame finger 3 ends over the button, and in the sixth finger
    // 0 ends over "other". Each up goes to the element that finger pressed, and neither gives a
    // click, so only the first tap counts.
    input->AddTouches({Touch{0, kOnButton, TouchPhase::Began}})
        .AddTouches({Touch{0, kOnButton, TouchPhase::Ended}})
        .AddTouches({Touch{3, kOnOther, TouchPhase::Began}})
        .AddTouches({Touch{3, kOnOther, TouchPhase::Stationary}, Touch{0, kOnButton, TouchPhase::Began}})
        .AddTouches({Touch{3, kOnButton, TouchPhase::Ended}, Touch{0, kOnButton, TouchPhase::Stationary}})
        .AddTouches({Touch{0, kOnOther, TouchPhase::Ended}});
    RunFrames(6);
    EXPECT_THAT(log, ElementsAre("button:down", "button:up", "button:click", "other:down", "button:down", "other:up",
                                 "button:up"));
    EXPECT_EQ(clicks, 1) << "both later releases were away from their pressed element";
}

TEST_F(EventSystemTest, PointerButtonActsAsAPressWhenThereAreNoTouches) {
    engine::InputFrame down;
    down.pointer = kOnButton;
    down.pointerPressed = true;
    engine::InputFrame held = down;
    engine::InputFrame up = down;
    up.pointerPressed = false;
    input->AddFrame(down).AddFrame(held).AddFrame(up);
    RunFrames(3);
    EXPECT_THAT(log, ElementsAre("button:down", "button:up", "button:click"));
    // A press made with the pointer carries the id -1, which keeps it apart from touches, whose
    // ids in these tests start at 0.
    EXPECT_EQ(buttonObject->GetComponent<uitest::PointerLog>()->lastPointerId, -1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, InactiveEventSystemIsNotCurrentAndDispatchesNothing) {
    EXPECT_EQ(engine::EventSystem::current(), eventSystem);
    eventSystemObject->SetActive(false);
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    input->Tap(kOnButton);
    RunFrames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(clicks, 0);

    eventSystemObject->SetActive(true);
    EXPECT_EQ(engine::EventSystem::current(), eventSystem);
    input->Tap(kOnButton);
    RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, SwitchingOffDuringAPressForgetsIt) {
    input->AddTouches({Touch{0, kOnButton, TouchPhase::Began}});
    RunFrames(1);
    // The finger is still down while the system is off. When the system comes back it sees only
    // the end of a press it no longer knows, so it sends neither up nor click.
    eventSystemObject->SetActive(false);
    input->AddTouches({Touch{0, kOnButton, TouchPhase::Stationary}});
    RunFrames(1);
    eventSystemObject->SetActive(true);
    input->AddTouches({Touch{0, kOnButton, TouchPhase::Ended}});
    RunFrames(1);
    EXPECT_THAT(log, ElementsAre("button:down"));
    EXPECT_EQ(clicks, 0);
}

// More fingers held at once than the event system makes room for, twice over (the second
// time in the slots the first gave back), and again after a switch-off forgot them: every
// finger's release reaches its own press and each gives one click.
TEST_F(EventSystemTest, MoreFingersThanThePressRoomAllClick) {
    // Taken from the constant, so the test still goes past the reserved room if that size changes.
    const int fingers = static_cast<int>(engine::EventSystem::kPressRoom) + 3;
    const auto press = [&](TouchPhase phase) {
        // All fingers go into a single AddTouches call so that they are down in the same frame;
        // one call per finger would spread them over several frames.
        std::vector<Touch> touches;
        for (int f = 0; f < fingers; ++f) touches.push_back(Touch{f, kOnButton, phase});
        input->AddTouches(touches);
    };
    for (int round = 0; round < 2; ++round) {
        press(TouchPhase::Began);
        press(TouchPhase::Ended);
        RunFrames(2);
    }
    EXPECT_EQ(clicks, 2 * fingers);
    EXPECT_EQ(std::count(log.begin(), log.end(), "button:up"), 2 * fingers);

    press(TouchPhase::Began);
    RunFrames(1);
    // No frame runs between these two calls, so the presses must be forgotten by the switch-off
    // itself and not by a later update. The releases that follow add no clicks.
    eventSystemObject->SetActive(false);
    eventSystemObject->SetActive(true);
    press(TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(clicks, 2 * fingers);
    press(TouchPhase::Began);
    press(TouchPhase::Ended);
    RunFrames(2);
    EXPECT_EQ(clicks, 3 * fingers);
}

// Switches the event system's object off when pressed, as the game's click lock does.
class LockOnPress : public engine::Component, public engine::IPointerDownHandler {
public:
    explicit LockOnPress(engine::GameObject& target) : _target(target) {}
    // Runs while the event system is in the middle of dispatching, so the system has to notice
    // that it was switched off before it goes on to the next touch.
    void OnPointerDown(engine::PointerEventData&) override { _target->SetActive(false); }

private:
    engine::Ref<engine::GameObject> _target;
};

TEST_F(EventSystemTest, HandlerThatSwitchesInputOffStopsTheRestOfTheFrame) {
    auto& lock = AddImage("lock", {800, 100, 100, 100}).gameObject();
    lock.AddComponent<LockOnPress>(*eventSystemObject);
    // The finger on the lock comes first in the frame, and that order matters: the button's down
    // would be logged if its finger were handled before the lock. The lock itself logs nothing, so
    // an empty log means that the second finger was dropped.
    input->AddTouches({Touch{0, {850, 150}, TouchPhase::Began}, Touch{1, kOnButton, TouchPhase::Began}});
    RunFrames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
}

TEST_F(EventSystemTest, CurrentIsTheFirstEnabledEventSystem) {
    auto& second = world().CreateGameObject("SecondEventSystem");
    auto& secondSystem = second.AddComponent<engine::EventSystem>();
    EXPECT_EQ(engine::EventSystem::current(), eventSystem);
    eventSystemObject->SetActive(false);
    EXPECT_EQ(engine::EventSystem::current(), &secondSystem);
    // Switching the first system on again puts it behind the second, so "first" goes by the order
    // of enabling and not by the order of creation.
    eventSystemObject->SetActive(true);
    EXPECT_EQ(engine::EventSystem::current(), &secondSystem);
    engine::Destroy(second);
    RunFrames(1);
    EXPECT_EQ(engine::EventSystem::current(), eventSystem);
}

TEST_F(EventSystemTest, HiddenHandlerGetsNoEvents) {
    // The element hides itself before the release: the release is not delivered to it.
    input->AddTouches({Touch{0, kOnButton, TouchPhase::Began}});
    RunFrames(1);
    // Unlike a finger that slides off, where the up still goes to the pressed element, an inactive
    // element gets no up at all.
    buttonObject->SetActive(false);
    input->AddTouches({Touch{0, kOnButton, TouchPhase::Ended}});
    RunFrames(1);
    EXPECT_THAT(log, ElementsAre("button:down"));
    EXPECT_EQ(clicks, 0);
}

} // namespace
