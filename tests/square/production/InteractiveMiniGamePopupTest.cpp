#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "content/square/InteractiveMiniGamePopup.h"
#include "engine/scene/Transform.h"
#include "square/SquareUITest.h"
#include "square/production/InteractiveMiniGamePopup.h"

namespace {

using UIElements::Popup::InteractiveMiniGamePopup;

class MiniGamePopupTest : public squaretest::SquareUITest {
protected:
    MiniGamePopupTest() : popup(Instantiate<InteractiveMiniGamePopup>(&Content::BuildInteractiveMiniGamePopup)) {
        popup.ClickEvent.Add(engine::Delegate<>([this] { ++clicks; }));
        popup.Hide();
    }

    engine::GameObject& Child(const char* name) { return popup.transform().Find(name)->gameObject(); }
    engine::Transform& Hint() { return Child("Message").transform(); }
    engine::Transform& Button() { return Child("Bottom").transform(); }
    void TapButton(int after = 1) { TapAt(Centre(Button().gameObject()), after); }

    InteractiveMiniGamePopup& popup;
    int clicks = 0;
};

TEST_F(MiniGamePopupTest, TapsCloserThanTheButtonsShrinkAndReturnAreLost) {
    struct Case {
        int framesBetweenTaps;
        int taps;
        int accepted;
    };
    // A tap is accepted again once the 0.2 s shrink and return of the button has ended.
    for (const Case c : {Case{15, 4, 4}, Case{6, 7, 3}, Case{2, 10, 2}}) {
        SCOPED_TRACE(c.framesBetweenTaps);
        clicks = 0;
        popup.Show();
        for (int i = 0; i < c.taps; ++i) TapButton(c.framesBetweenTaps - 2);
        EXPECT_EQ(clicks, c.accepted);
        popup.Hide();
    }
}

TEST_F(MiniGamePopupTest, TheButtonShrinksToNineTenthsAndComesBackBeforeTheNextTap) {
    popup.Show();
    TapButton(0);
    EXPECT_FALSE(popup.IsClick());
    RunFrames(6);
    EXPECT_NEAR(Button().localScale().x, 0.9f, 0.02f);
    RunFrames(7);
    EXPECT_EQ(Button().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(popup.IsClick());
}

TEST_F(MiniGamePopupTest, TheHintGoesOnTheFourthAcceptedTapOfEachShowing) {
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        popup.Show();
        EXPECT_EQ(Hint().localScale(), glm::vec3(1.0f));
        for (int tap = 1; tap <= 3; ++tap) TapButton(14);
        EXPECT_EQ(Hint().localScale(), glm::vec3(1.0f));
        TapButton(0);
        RunFrames(9);
        EXPECT_GT(Hint().localScale().x, 0.0f);
        RunFrames(12);
        EXPECT_EQ(Hint().localScale(), glm::vec3(0.0f));
        for (int tap = 5; tap <= 7; ++tap) TapButton(14);
        EXPECT_EQ(clicks, 7 * (showing + 1));
        EXPECT_EQ(Hint().localScale(), glm::vec3(0.0f));
        popup.Hide();
    }
}

TEST_F(MiniGamePopupTest, ShowingAgainWhileTheHintShrinksKeepsTheHint) {
    popup.Show();
    for (int tap = 1; tap <= 4; ++tap) TapButton(14 * (tap < 4));
    popup.Hide();
    popup.Show();
    RunFrames(30);
    EXPECT_EQ(Hint().localScale(), glm::vec3(1.0f));
}

TEST_F(MiniGamePopupTest, HideStopsTheButtonAtFullSizeAndRefusesTaps) {
    popup.Show();
    popup.ActivationFoldingScreen();
    EXPECT_TRUE(Child("FoldingScreen").activeSelf());
    TapButton(3);
    ASSERT_LT(Button().localScale().x, 1.0f);
    popup.Hide();
    EXPECT_FALSE(popup.IsActive());
    EXPECT_FALSE(popup.IsClick());
    EXPECT_FALSE(Child("FoldingScreen").activeSelf());
    EXPECT_EQ(Button().localScale(), glm::vec3(1.0f));
    RunFrames(20);
    EXPECT_EQ(Button().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(popup.IsClick());
    // A reset popup (the UI manager's StopGameplay) refuses taps even while it is shown.
    popup.Show();
    popup.Reset();
    TapButton();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MiniGamePopupTest, ThePanelTakesTapsAndLeavesTheRestOfTheScreenToTheJoystick) {
    popup.Show();
    const glm::vec2 panelCorner{540.0f - Content::MiniGamePanelWidth / 2 + 10.0f, Content::MiniGamePanelBottom + 10.0f};
    TapAt(panelCorner);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(OverUI(Centre(Button().gameObject())));
    for (const glm::vec2 free : {glm::vec2{540.0f, 100.0f}, glm::vec2{100.0f, 500.0f}, glm::vec2{980.0f, 500.0f},
                                 glm::vec2{540.0f, 1400.0f}}) {
        SCOPED_TRACE(free.x + free.y);
        EXPECT_FALSE(OverUI(free));
    }
}

} // namespace
