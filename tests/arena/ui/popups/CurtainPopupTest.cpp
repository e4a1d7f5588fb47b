// The arena curtain: closing and opening speeds, its own flag, moves cut off by the next
// move, Reset, and the curtain in the real gameplay manager's switches into and out of the
// arena.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "arena/ui/popups/ScreenArenaPopupView.h"
#include "core/app/MainApp.h"
#include "tests/arena/ui/popups/PopupFixture.h"

namespace {

using popuptest::AppState;
using UIElements::Popup::ScreenArenaPopupView;

class CurtainTest : public popuptest::PopupTest {
protected:
    void SetUp() override { Boot(); }

    static ScreenArenaPopupView& Curtain() { return Popup<ScreenArenaPopupView>(); }
    static glm::vec3 Panel() { return Curtain().Parts().foldingScreen->transform().position(); }
    static glm::vec3 PointAt(std::size_t i) { return Curtain().Parts().points[i]->transform().position(); }
    static bool Shown() { return Curtain().gameObject().activeSelf(); }
    static float Speed() { return General::MainApp::Instance()->FoldingScreenSpeed(); }
    // Frames of a move of `seconds` made between frames: its first pass advances no time.
    static int MoveFrames(float seconds) { return 1 + static_cast<int>(seconds * 60.0f + 0.5f); }
};

TEST_F(CurtainTest, AtStartUpItIsHiddenOpenAndNotActive) {
    EXPECT_EQ(&Curtain(),
              dynamic_cast<ScreenArenaPopupView*>(UI().GetPopup<Managers::Interfaces::IArenaCurtainPopup>()));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Curtain().IsActive());
    EXPECT_EQ(Panel(), PointAt(1));
    EXPECT_GT(Speed(), 0.0f) << "the entry component took the game's folding-screen speed";
}

TEST_F(CurtainTest, ClosesOverTheFoldingSpeedAndOpensFourTimesSlowerWhenTheStateIsTheArena) {
    struct Case {
        AppState stateAtHide;
        float factor;
    };
    for (const Case& c : std::vector<Case>{{AppState::InGameArena, 4.0f}, {AppState::InGameSquare, 1.0f}}) {
        SCOPED_TRACE(Enumerators::ToString(c.stateAtHide));
        Curtain().Show();
        EXPECT_TRUE(Shown()) << "shown at once";
        EXPECT_FALSE(Curtain().IsActive()) << "active only once closed";
        EXPECT_EQ(FramesUntil([] { return Curtain().IsActive(); }), MoveFrames(Speed()));
        EXPECT_EQ(Panel(), PointAt(0));

        reward->state = c.stateAtHide;
        Curtain().Hide();
        // The state is read at the call: a change during the opening does not matter.
        reward->state = AppState::InGameSquare;
        EXPECT_NEAR(FramesUntil([] { return !Shown(); }), MoveFrames(Speed() * c.factor), 1);
        EXPECT_FALSE(Curtain().IsActive());
        EXPECT_EQ(Panel(), PointAt(1));
    }
}

TEST_F(CurtainTest, ShowWithCallbackRunsItOnceClosedAfterTheFlagIsSet) {
    std::vector<bool> flagAtCallback;
    Curtain().Show([&flagAtCallback] { flagAtCallback.push_back(Curtain().IsActive()); });
    RunFrames(MoveFrames(Speed()) - 1);
    EXPECT_TRUE(flagAtCallback.empty());
    RunFrames(1);
    EXPECT_EQ(flagAtCallback, std::vector<bool>{true});
    RunSeconds(1.0f);
    EXPECT_EQ(flagAtCallback.size(), 1u);
}

TEST_F(CurtainTest, AMoveCutOffByTheNextOneLosesItsEffect) {
    // Hiding while closing: the flag never turns true and the callback is dropped.
    int callbacks = 0;
    Curtain().Show([&callbacks] { ++callbacks; });
    RunSeconds(Speed() / 2.0f);
    Curtain().Hide();
    ASSERT_GT(FramesUntil([] { return !Shown(); }), 0);
    EXPECT_FALSE(Curtain().IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Panel(), PointAt(1));

    // Showing while opening: the curtain stays shown and closes again.
    Curtain().Show();
    ASSERT_GT(FramesUntil([] { return Curtain().IsActive(); }), 0);
    Curtain().Hide();
    RunSeconds(Speed() / 2.0f);
    Curtain().Show();
    RunSeconds(Speed() * 2.0f);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Curtain().IsActive());
    EXPECT_EQ(Panel(), PointAt(0));
}

TEST_F(CurtainTest, ResetWhileMovingLeavesItClosedAtOnceWithFlagAndActivityAsTheyWere) {
    Curtain().Show();
    ASSERT_GT(FramesUntil([] { return Curtain().IsActive(); }), 0);
    Curtain().Hide();
    RunSeconds(Speed() / 2.0f);
    ASSERT_NE(Panel(), PointAt(0));
    Curtain().Reset();
    EXPECT_EQ(Panel(), PointAt(0));
    RunSeconds(Speed() * 2.0f);
    EXPECT_TRUE(Shown()) << "the opening was stopped, not completed";
    EXPECT_TRUE(Curtain().IsActive());
    EXPECT_EQ(Panel(), PointAt(0));

    // Reset on a hidden, open curtain closes the panel and keeps it hidden.
    Curtain().Hide();
    ASSERT_GT(FramesUntil([] { return !Shown(); }), 0);
    Curtain().Reset();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Curtain().IsActive());
    EXPECT_EQ(Panel(), PointAt(0));
}

class CurtainSwitchTest : public CurtainTest {
protected:
    void SetUp() override { Boot(true); }
};

TEST_F(CurtainSwitchTest, EnteringTheArenaClosesItAndTheSwitchOpensItSlowlyLeavingOpensItAtTheFoldingSpeed) {
    struct Case {
        AppState to;
        float openingFactor;
    };
    for (const Case& c : std::vector<Case>{{AppState::InGameArena, 4.0f}, {AppState::InGameSquare, 1.0f}}) {
        SCOPED_TRACE(Enumerators::ToString(c.to));
        Gameplay().ChangeAppState(c.to);
        EXPECT_TRUE(Shown());
        // The folding sequence ends with the closing (both last the folding speed here) and
        // its end hides every popup: the opening cuts the closing off in its last frame.
        const float travel = glm::distance(PointAt(1), PointAt(0));
        float nearest = travel;
        int nearestFrame = 0;
        int frame = 0;
        const int hidden = FramesUntil([&] {
            const float distance = glm::distance(Panel(), PointAt(0));
            if (distance < nearest) {
                nearest = distance;
                nearestFrame = frame;
            }
            ++frame;
            return !Shown();
        });
        EXPECT_LT(nearest, travel * 0.002f) << "the curtain came down over the screen";
        EXPECT_NEAR(nearestFrame, MoveFrames(Speed()) - 1, 1);
        // The opening starts in the frame after the nearest approach.
        EXPECT_NEAR(hidden - nearestFrame - 1, MoveFrames(Speed() * c.openingFactor), 1);
        EXPECT_FALSE(Curtain().IsActive());
        EXPECT_EQ(Panel(), PointAt(1));
    }
    EXPECT_EQ(stage->battles, 1);
}

} // namespace
