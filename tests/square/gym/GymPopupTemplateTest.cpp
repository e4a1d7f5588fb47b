/*
 * Builds the gym popup from its template and checks the state it is in before anything opens it.
 * The tests reach its parts by path, so a renamed or moved child fails here. One test covers
 * labels, buttons and hidden parts; the other hit-tests screen points, since the joystick below
 * must stay reachable while the popup shows.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "content/square/GymPopup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "square/SquareUITest.h"
#include "square/gym/GymPopupView.h"

namespace {

using UIElements::Popup::GymPopupView;

class GymPopupTemplateTest : public squaretest::SquareUITest {
protected:
    GymPopupTemplateTest() : popup(Instantiate<GymPopupView>(&Content::BuildGymPopup)) {}
    // Gives null for a missing path, so the tests can report it; a part that was found may be
    // inactive.
    engine::GameObject* Part(const char* path) {
        engine::Transform* found = popup.transform().Find(path);
        return found != nullptr ? &found->gameObject() : nullptr;
    }
    GymPopupView& popup;
};

TEST_F(GymPopupTemplateTest, ItStartsResetWithEveryLabelAndButtonInPlace) {
    for (const char* label : {"Message", "CurrentBonus", "AddedBonus", "ButtonYes/InfoBottomYes/Cost",
                              "ButtonYes/LockLevelMessage/LockLevel"}) {
        SCOPED_TRACE(label);
        // A fatal check, as the next line dereferences the part.
        ASSERT_NE(Part(label), nullptr);
        EXPECT_NE(Part(label)->GetComponent<engine::Text>(), nullptr);
    }
    for (const char* button : {"ButtonYes", "ButtonNo"})
        EXPECT_NE(Part(button)->GetComponent<engine::Button>(), nullptr);
    for (const char* hidden : {"Characteristic/Health", "Characteristic/Attack", "Characteristic/Defense",
                               "ButtonYes/Lock", "ButtonYes/LockLevelMessage"})
        EXPECT_FALSE(Part(hidden)->activeSelf()) << hidden;
    EXPECT_TRUE(Part("ButtonYes/InfoBottomYes")->activeSelf());
    EXPECT_EQ(popup.TypeSimulator(), Enumerators::InteractiveObjectName::Unknown);
}

TEST_F(GymPopupTemplateTest, ThePanelLeavesTheLowerHalfOfTheScreenToTheJoystick) {
    EXPECT_TRUE(OverUI(Centre(*Part("ButtonYes"))));
    EXPECT_TRUE(OverUI(Centre(*Part("ButtonNo"))));
    for (const glm::vec2 free :
         {glm::vec2{540.0f, 200.0f}, glm::vec2{540.0f, 900.0f}, glm::vec2{100.0f, 600.0f}, glm::vec2{980.0f, 300.0f}}) {
        // The sum of the coordinates is enough to tell the points apart in a failure: 740, 1440,
        // 700 and 1280.
        SCOPED_TRACE(free.x + free.y);
        EXPECT_FALSE(OverUI(free));
    }
}

} // namespace
