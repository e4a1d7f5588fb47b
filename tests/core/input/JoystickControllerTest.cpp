/*
 * Drives the on-screen joystick with scripted finger input and checks the events it raises, the
 * direction and magnitude it reports, and where its base and knob are drawn. A test queues
 * touches, runs frames so the controller reads them, then inspects the controller and the stick.
 * The fixture records began and end events in one ordered list, so a missing, repeated or swapped
 * event fails a comparison. Positions are in screen pixels, while directions lie on the ground
 * plane, with screen up becoming +z.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tools/InternalTools.h"
#include "tests/core/PlayfieldFixture.h"

namespace {

using engine::Touch;
using engine::TouchPhase;
using Enumerators::AppState;

class JoystickControllerTest : public playfield::PlayfieldTest {
protected:
    // Subscribing comes after Boot, so the list holds nothing raised while booting.
    void SetUp() override {
        Boot();
        Joystick().BeganTouch.Add(this, &JoystickControllerTest::OnBegan);
        Joystick().EndTouch.Add(this, &JoystickControllerTest::OnEnd);
    }
    // The handlers are bound to this fixture, so they are removed while it is still alive, and
    // before the base teardown because Joystick() is still needed to reach the events.
    void TearDown() override {
        Joystick().BeganTouch.Remove(this, &JoystickControllerTest::OnBegan);
        Joystick().EndTouch.Remove(this, &JoystickControllerTest::OnEnd);
        PlayfieldTest::TearDown();
    }
    void OnBegan() { events.push_back("began"); }
    void OnEnd() { events.push_back("end"); }

    // One frame of the first finger.
    void Finger(TouchPhase phase, glm::vec2 at) {
        input->AddTouches({Touch{0, at, phase}});
        RunFrames(1);
    }
    // The extra idle frame after the Ended touch separates two gestures: the next Began then
    // follows a frame with no finger down. Tests that must look at the state right after the Ended
    // frame call Finger directly instead.
    void Lift(glm::vec2 at) {
        Finger(TouchPhase::Ended, at);
        input->Idle(1);
        RunFrames(1);
    }
    // One call fills both out values, and this helper and Magnitude each keep one of them. The
    // locals start unset, so the controller has to write both even when no drag is under way.
    glm::vec3 Direction() const {
        glm::vec3 direction;
        float magnitude;
        Joystick().GetJoystickDirectionAndMagnitude(direction, magnitude);
        return direction;
    }
    float Magnitude() const {
        glm::vec3 direction;
        float magnitude;
        Joystick().GetJoystickDirectionAndMagnitude(direction, magnitude);
        return magnitude;
    }
    // The base is read as an absolute position and the knob as an offset from it, so a case can
    // tell a moved base from a moved knob.
    static glm::vec3 BaseOnScreen() { return Stick().StikTransform()->position(); }
    static glm::vec3 KnobFromBase() { return Stick().StikSmallTransform()->localPosition(); }

    std::vector<std::string> events;
};

TEST_F(JoystickControllerTest, ADragPlacesTheBaseAndTheKnobAndGivesTheGroundDirection) {
    struct Case {
        const char* what;
        glm::vec2 to;
        glm::vec3 base;
        glm::vec3 knob;
        glm::vec3 direction;
        float magnitude;
    };
    // Each drag starts at (500, 300), and full deflection is 100 px. Moving to (700, 300) is 200
    // px, so the base follows to x = 600 and the knob stays 100 px ahead. Moving 5 px gives
    // magnitude 5 / 100 = 0.05 although the knob does not move. Moving up 1000 px drags the base
    // to y = 1200 with the magnitude held at 1.
    const std::vector<Case> cases = {
        {"past the radius the base is pulled along", {700, 300}, {600, 300, 0}, {100, 0, 0}, {1, 0, 0}, 1.0f},
        {"below the knob threshold the knob stays", {505, 300}, {500, 300, 0}, {0, 0, 0}, {1, 0, 0}, 0.05f},
        {"screen up is the ground's forward", {500, 400}, {500, 300, 0}, {0, 100, 0}, {0, 0, 1}, 1.0f},
        {"half the radius is half the magnitude", {500, 250}, {500, 300, 0}, {0, -50, 0}, {0, 0, -1}, 0.5f},
        {"the magnitude never passes the cap", {500, 1300}, {500, 1200, 0}, {0, 100, 0}, {0, 0, 1}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Finger(TouchPhase::Began, {500, 300});
        EXPECT_TRUE(Joystick().IsTouch());
        EXPECT_TRUE(Stick().IsActive()) << "drawn on the square";
        // This also proves that a new touch puts the base back under the finger, since an earlier
        // case may have dragged it away.
        EXPECT_EQ(BaseOnScreen(), glm::vec3(500, 300, 0));
        Finger(TouchPhase::Moved, c.to);
        EXPECT_NEAR(engine::math::Distance(BaseOnScreen(), c.base), 0.0f, 1e-3f);
        EXPECT_NEAR(engine::math::Distance(KnobFromBase(), c.knob), 0.0f, 1e-3f);
        EXPECT_NEAR(engine::math::Distance(Direction(), c.direction), 0.0f, 1e-5f);
        EXPECT_NEAR(Magnitude(), c.magnitude, 1e-5f);
        Lift(c.to);
        EXPECT_EQ(events, (std::vector<std::string>{"began", "end"}));
    }
}

TEST_F(JoystickControllerTest, LiftingEndsTheDragKeepsTheMagnitudeAndZeroesTheDirection) {
    Finger(TouchPhase::Began, {500, 300});
    // The offset is (30, 40), whose length is 50, so the magnitude is 50 / 100 = 0.5.
    Finger(TouchPhase::Moved, {530, 340}); // 50 px
    EXPECT_NEAR(Magnitude(), 0.5f, 1e-5f);
    Finger(TouchPhase::Ended, {530, 340});
    EXPECT_FALSE(Joystick().IsTouch());
    EXPECT_EQ(Direction(), glm::vec3(0.0f));
    EXPECT_NEAR(Magnitude(), 0.5f, 1e-5f) << "the last drag's length stays";
    EXPECT_FALSE(Stick().IsActive());
    EXPECT_EQ(KnobFromBase(), glm::vec3(0.0f)) << "hiding centres the knob";
    EXPECT_EQ(events, (std::vector<std::string>{"began", "end"}));

    input->Idle(5);
    RunFrames(5);
    EXPECT_EQ(events.size(), 2u) << "no touch and no drag: nothing more";
}

TEST_F(JoystickControllerTest, AFingerLeavingTheScreenWithoutAnEndedPhaseEndsTheDrag) {
    Finger(TouchPhase::Began, {500, 300});
    Finger(TouchPhase::Moved, {600, 300});
    // The finger simply disappears from the input; the controller has to treat that as the end of
    // the drag and raise the same single end event.
    input->Idle(1);
    RunFrames(1);
    EXPECT_FALSE(Joystick().IsTouch());
    EXPECT_EQ(Direction(), glm::vec3(0.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "end"}));
}

TEST_F(JoystickControllerTest, SlidingOntoAButtonEndsTheDragAsLiftingWould) {
    AddButton({900, 150}, {200, 200});
    Finger(TouchPhase::Began, {500, 300});
    Finger(TouchPhase::Moved, {600, 300});
    ASSERT_EQ(Direction(), glm::vec3(1, 0, 0));
    // The finger is still down but now over the button. The end event must come here, and the
    // later move and lift must not add a second one.
    Finger(TouchPhase::Moved, {900, 150});
    EXPECT_FALSE(Joystick().IsTouch());
    EXPECT_EQ(Direction(), glm::vec3(0.0f));
    EXPECT_FALSE(Stick().IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"began", "end"}));
    Finger(TouchPhase::Moved, {910, 150});
    Lift({910, 150});
    EXPECT_EQ(events.size(), 2u) << "over the UI nothing more happens";
}

TEST_F(JoystickControllerTest, ABeganTouchStartsWithoutTheDirectionOrLengthOfAnEarlierDrag) {
    AddButton({900, 150}, {200, 200});
    Finger(TouchPhase::Began, {500, 300});
    Finger(TouchPhase::Moved, {550, 300});
    Lift({550, 300});
    // A finger that went down on the button and slid off steers from the last base without
    // a began event; sliding back onto the button leaves that direction behind.
    Finger(TouchPhase::Began, {900, 150});
    Finger(TouchPhase::Moved, {600, 150});
    Finger(TouchPhase::Moved, {900, 150});
    Lift({900, 150});
    // A precondition for the rest: if no direction were left over here, the zero checks below
    // would pass without proving that a new touch clears it.
    ASSERT_NE(Direction(), glm::vec3(0.0f));
    events.clear();

    Finger(TouchPhase::Began, {300, 700});
    for (int i = 0; i < 5; ++i) Finger(TouchPhase::Stationary, {300, 700});
    EXPECT_EQ(events, (std::vector<std::string>{"began"}));
    EXPECT_TRUE(Joystick().IsTouch());
    EXPECT_EQ(Direction(), glm::vec3(0.0f)) << "a still finger does not walk";
    EXPECT_EQ(Magnitude(), 0.0f);
    EXPECT_EQ(Joystick().TouchStartPos(), glm::vec3(300, 700, 0));
}

TEST_F(JoystickControllerTest, OnlyTheFirstTouchIsRead) {
    input->AddTouches({Touch{0, {500, 300}, TouchPhase::Began}, Touch{1, {800, 800}, TouchPhase::Began}});
    RunFrames(1);
    // The second finger moves 100 px while the first rests, so a direction other than zero would
    // mean the wrong finger was read.
    input->AddTouches({Touch{0, {500, 300}, TouchPhase::Stationary}, Touch{1, {900, 800}, TouchPhase::Moved}});
    RunFrames(1);
    EXPECT_EQ(Direction(), glm::vec3(0.0f));
    EXPECT_EQ(BaseOnScreen(), glm::vec3(500, 300, 0));
    input->AddTouches({Touch{0, {500, 400}, TouchPhase::Moved}, Touch{1, {100, 100}, TouchPhase::Moved}});
    RunFrames(1);
    EXPECT_NEAR(engine::math::Distance(Direction(), {0, 0, 1}), 0.0f, 1e-5f);
    input->AddTouches({Touch{0, {500, 400}, TouchPhase::Stationary}, Touch{1, {100, 100}, TouchPhase::Ended}});
    RunFrames(1);
    EXPECT_TRUE(Joystick().IsTouch()) << "the second finger's lift ends nothing";
    EXPECT_EQ(events, (std::vector<std::string>{"began"}));
}

TEST_F(JoystickControllerTest, InTheArenaNothingIsDrawnButTheEventsStillCome) {
    SwitchTo(AppState::InGameArena);
    EXPECT_EQ(Joystick().Joystick(), nullptr);
    // Taken after the switch and before the touch, so the later comparison shows that the drag
    // itself leaves the base alone.
    const glm::vec3 base = BaseOnScreen();
    Finger(TouchPhase::Began, {500, 300});
    Finger(TouchPhase::Moved, {700, 300});
    EXPECT_FALSE(Stick().IsActive());
    EXPECT_TRUE(Joystick().IsTouch());
    EXPECT_NEAR(engine::math::Distance(Direction(), {1, 0, 0}), 0.0f, 1e-5f);
    EXPECT_EQ(BaseOnScreen(), base) << "the stick is not moved either";
    Lift({700, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"began", "end"}));

    SwitchTo(AppState::InGameSquare);
    Finger(TouchPhase::Began, {200, 200});
    EXPECT_TRUE(Stick().IsActive()) << "back on the square the stick is drawn again";
    Lift({200, 200});
}

TEST_F(JoystickControllerTest, ResetAllStopsReadingTouches) {
    Joystick().ResetAll();
    Finger(TouchPhase::Began, {500, 300});
    EXPECT_FALSE(Joystick().IsTouch());
    EXPECT_TRUE(events.empty());
}

TEST_F(JoystickControllerTest, TheSquarePageAndTheStickLetTouchesThrough) {
    auto over = [this](glm::vec2 point) {
        input->AddTouches({Touch{0, point, TouchPhase::Began}});
        RunFrames(1);
        // The query must run while the finger is down, so its answer is stored before Lift ends
        // the touch.
        const bool result = Tools::InternalTools::IsPointerOverUIObject();
        Lift(point);
        return result;
    };
    for (glm::vec2 point :
         {glm::vec2{540, 960}, glm::vec2{190, 1820}, glm::vec2{890, 1820}, glm::vec2{100, 1210}, glm::vec2{540, 200}}) {
        SCOPED_TRACE(point.x);
        SCOPED_TRACE(point.y);
        EXPECT_FALSE(over(point));
    }
    // The point (100, 1210) was already tested with the panel closed; it is tested again after a
    // second, which gives the panel time to slide in.
    Managers::GameClient::Get<Managers::Interfaces::IUIManager>()
        .GetPage<UIElements::Page::InGameSquarePagePresenter>()
        ->SetActiveCharacteristics(true);
    RunSeconds(1.0f);
    EXPECT_FALSE(over({100, 1210})) << "the characteristics panel, slid in";
}

} // namespace
