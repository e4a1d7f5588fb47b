/*
 * Drives the square page through its presenter and reads the results from its view: the sliding
 * characteristics panel, the counters, the badges for risen values, and showing, hiding and
 * resetting the page. SetUp builds the view, starts the tween clock and then creates the presenter
 * through the view's interface. Times given to the clock count from its latest start, so a test
 * that measures a new slide restarts it right after the toggle. Checks near the end of a tween
 * leave a few frames on either side, because a value changes only once per frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/square/InGameSquarePage.h"
#include "engine/base/Math.h"
#include "engine/loop/Time.h"
#include "square/ui/InGameSquarePagePresenter.h"
#include "square/ui/InGameSquarePagePresenterView.h"
#include "tests/core/TweenClock.h"
#include "tests/square/SquareUITest.h"

namespace {

using UIElements::Page::InGameSquarePagePresenter;
using UIElements::Page::InGameSquarePagePresenterView;

// The shipped page template, paired with its presenter.
class InGameSquarePageTest : public squaretest::SquareUITest {
protected:
    void SetUp() override {
        view = &Instantiate<InGameSquarePagePresenterView>(&Content::BuildInGameSquarePage);
        // Started before the presenter exists, because the first test times the panel's opening
        // slide from this point.
        StartClock();
        // Instantiate is called through the interface, so the result has to be cast to the
        // concrete presenter. A view paired with a different presenter gives null and stops at the
        // assert.
        presenter = std::dynamic_pointer_cast<InGameSquarePagePresenter>(
            static_cast<Managers::Interfaces::IView&>(*view).Instantiate({}));
        ASSERT_NE(presenter, nullptr);
    }

    engine::RectTransform& Panel() const { return view->Characteristics(); }
    float PanelX() const { return Panel().anchoredPosition().x; }
    float PanelWidth() const { return Panel().rect().width; }

    void StartClock() { clock.Start(); }
    void RunUntilTweenTime(float seconds) { clock.RunUntil(engine(), seconds); }
    // Adds a half before the cast so that the frame count is rounded and not cut: 1.0 s gives 60
    // frames, 0.1 s gives 6. Meant for waits where the exact frame does not matter.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    static constexpr float Frame = testsupport::TweenClock::Frame;
    testsupport::TweenClock clock;

    InGameSquarePagePresenterView* view = nullptr;
    std::shared_ptr<InGameSquarePagePresenter> presenter;
};

TEST_F(InGameSquarePageTest, ThePanelStartsSlidingOutToMinusItsWidthInSixTenthsOfASecond) {
    ASSERT_EQ(PanelWidth(), Content::CharacteristicsPanelWidth);
    const float y = Panel().anchoredPosition().y;
    EXPECT_EQ(PanelX(), 0.0f);
    // Halfway through, the panel must be clearly on its way but not yet there, which rules out
    // both a late start and a jump.
    RunUntilTweenTime(0.3f);
    EXPECT_LT(PanelX(), -10.0f);
    EXPECT_GT(PanelX(), -PanelWidth());
    RunUntilTweenTime(0.6f - 2 * Frame);
    EXPECT_GT(PanelX(), -PanelWidth());
    RunUntilTweenTime(0.6f + Frame);
    EXPECT_EQ(PanelX(), -PanelWidth());
    EXPECT_EQ(Panel().anchoredPosition().y, y) << "only X slides";
}

TEST_F(InGameSquarePageTest, EachToggleStopsTheSlideWhereItStandsAndRunsItsFullTime) {
    // Lets the opening slide finish, so that the toggle starts from the hidden position.
    RunSeconds(1.0f);
    presenter->SetActiveCharacteristics(true);
    StartClock();
    RunUntilTweenTime(0.35f);
    const float midway = PanelX();
    EXPECT_GT(midway, -PanelWidth());
    EXPECT_LT(midway, 0.0f);

    presenter->SetActiveCharacteristics(false);
    StartClock();
    // One frame after the reversal the panel may have moved only a little from midway. A restart
    // from the open position at 0 would break the first check, a jump to the hidden position the
    // second.
    RunUntilTweenTime(Frame);
    EXPECT_LE(PanelX(), midway) << "from where the slide stood, not from the rest";
    EXPECT_GT(PanelX(), midway - 20.0f);
    RunUntilTweenTime(0.6f - 3 * Frame);
    EXPECT_GT(PanelX(), -PanelWidth()) << "the full 0.6 s, even from halfway";
    RunUntilTweenTime(0.6f + Frame);
    EXPECT_EQ(PanelX(), -PanelWidth());

    presenter->SetActiveCharacteristics(true);
    StartClock();
    // Sliding in takes 0.7 s, longer than the 0.6 s for sliding out.
    RunUntilTweenTime(0.7f - 3 * Frame);
    EXPECT_LT(PanelX(), 0.0f);
    RunUntilTweenTime(0.7f + Frame);
    EXPECT_EQ(PanelX(), 0.0f);
}

TEST_F(InGameSquarePageTest, CountersShowTheirValues) {
    presenter->MonetaryOperations(1234);
    presenter->UpdateLevelCounter(7);
    presenter->UpdateCharacteristics(110, 3, 4, false);
    EXPECT_EQ(view->CounterCoin().text(), "1234");
    EXPECT_EQ(view->CounterLevel().text(), "7");
    EXPECT_EQ(view->CounterHealth().counter->text(), "110");
    EXPECT_EQ(view->CounterAttack().counter->text(), "3");
    EXPECT_EQ(view->CounterDefense().counter->text(), "4");
    EXPECT_FALSE(view->CounterHealth().added->gameObject().activeSelf()) << "no badges without showDifference";
}

TEST_F(InGameSquarePageTest, OnlyARiseShowsABadgeAgainstTheValueShownBefore) {
    // Sets the values that the next call is compared with; false keeps this first change from
    // showing badges.
    presenter->UpdateCharacteristics(100, 5, 5, false);
    // Read before any rise, while no bounce is changing the scale.
    const glm::vec2 designScale(view->CounterHealth().counter->rectTransform().localScale());
    presenter->UpdateCharacteristics(110, 5, 3, true);

    struct Case {
        const char* name;
        // A reference into the view, so the checks below read the live widgets.
        const InGameSquarePagePresenterView::Feature& feature;
        bool badge;
        const char* text;
        const char* value;
    };
    // Compared with 100, 5 and 5, health at 110 shows +10, while an equal attack and a lower
    // defense show no badge, though their counters still take the new values.
    const std::vector<Case> cases = {
        {"health rose by 10", view->CounterHealth(), true, "+10", "110"},
        {"attack stayed", view->CounterAttack(), false, "", "5"},
        {"defense fell", view->CounterDefense(), false, "", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.feature.added->gameObject().activeSelf(), c.badge);
        // The text of a hidden badge does not matter and is left unchecked.
        if (c.badge) {
            EXPECT_EQ(c.feature.added->text(), c.text);
        }
        EXPECT_EQ(c.feature.counter->text(), c.value);
        EXPECT_EQ(c.feature.Current(), std::stoi(c.value));
    }
    RunFrames(4);
    EXPECT_NE(glm::vec2(view->CounterHealth().counter->rectTransform().localScale()), designScale)
        << "the risen counter bounces";
    EXPECT_EQ(glm::vec2(view->CounterAttack().counter->rectTransform().localScale()), designScale);
    RunSeconds(1.0f);
    EXPECT_FALSE(view->CounterHealth().added->gameObject().activeSelf());
    EXPECT_EQ(glm::vec2(view->CounterHealth().counter->rectTransform().localScale()), designScale)
        << "back on its design scale";
}

TEST_F(InGameSquarePageTest, ASecondRiseReplacesTheBadgeTextWhichStillHidesOneSecondAfterTheFirst) {
    presenter->UpdateCharacteristics(100, 5, 5, false);
    presenter->UpdateCharacteristics(110, 5, 5, true);
    StartClock();
    RunUntilTweenTime(0.5f);
    // The difference is taken from the value last shown, so 130 after 110 gives +20 and not +30
    // from the original 100.
    presenter->UpdateCharacteristics(130, 5, 5, true);
    const engine::Text& badge = *view->CounterHealth().added;
    EXPECT_EQ(badge.text(), "+20");
    // The clock has run since the first rise, so the second text is visible for only about half a
    // second.
    RunUntilTweenTime(1.0f - 2 * Frame);
    EXPECT_TRUE(badge.gameObject().activeSelf());
    RunUntilTweenTime(1.0f + Frame);
    EXPECT_FALSE(badge.gameObject().activeSelf()) << "the first rise's hide is never postponed";
    EXPECT_EQ(view->CounterHealth().counter->text(), "130");
}

TEST_F(InGameSquarePageTest, ShowAndHideSwitchThePageAndResetPutsThePanelAway) {
    presenter->Hide();
    EXPECT_FALSE(view->gameObject().activeSelf());
    // Hiding a hidden page must change nothing: a single Show still brings it back.
    presenter->Hide();
    presenter->Show();
    EXPECT_TRUE(view->gameObject().activeSelf());
    // Opens the panel first, so that Reset has something to put away.
    presenter->SetActiveCharacteristics(true);
    RunSeconds(1.0f);
    ASSERT_EQ(PanelX(), 0.0f);
    presenter->Reset();
    RunSeconds(1.0f);
    EXPECT_EQ(PanelX(), -PanelWidth());
}

} // namespace
