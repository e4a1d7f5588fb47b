/*
 * Tests the popup that announces a new piece of equipment. Show puts the panel at its start point
 * and slides it past an overshoot point to its rest, and only the end of that slide gives the OK
 * button its listener. SetUpgrade fills in the headline, power, picture and model, and Hide clears
 * the sword and shield models. The tests read the popup's parts directly and use the listener
 * count on OK to tell whether a press would have an effect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/square/UpdateAmmunitionPopup.h"
#include "core/appearance/ModelSelection.h"
#include "engine/base/Math.h"
#include "engine/loop/Time.h"
#include "square/ui/UpdateAmmunitionPopupView.h"
#include "tests/core/TweenClock.h"
#include "tests/square/SquareUITest.h"

namespace {

using Enumerators::ReceptacleObjectType;
using UIElements::Popup::UpdateAmmunitionPopupView;

// Fills only the model id and the power; the other fields keep their defaults.
Data::EquipmentCharacteristics Row(std::uint16_t idMod, float power) {
    Data::EquipmentCharacteristics row;
    row.idMod = idMod;
    row.power = power;
    return row;
}

// The objects of a selection that are shown.
std::vector<int> ShownIds(const General::ModelSelection& selection) {
    std::vector<int> ids;
    for (const General::Model& model : selection.Models())
        if (model.Object()->activeSelf()) ids.push_back(model.Id());
    return ids;
}

// The shipped popup template under a canvas, hidden as the UI manager leaves it.
class UpdateAmmunitionPopupTest : public squaretest::SquareUITest {
protected:
    void SetUp() override {
        popup = &Instantiate<UpdateAmmunitionPopupView>(&Content::BuildUpdateAmmunitionPopup);
        popup->Hide();
    }
    const UpdateAmmunitionPopupView::Fields& Parts() const { return popup->Parts(); }
    glm::vec3 Media() const { return Parts().media->position(); }
    // Index 0 is the start of the slide, 1 the overshoot and 2 the rest.
    glm::vec3 PointAt(int i) const { return Parts().pointAniamtion[static_cast<std::size_t>(i)]->position(); }
    // Worked out anew on each call, because the button's position can change while the popup
    // slides.
    glm::vec2 Ok() const { return Centre(Parts().buttonOk->gameObject()); }

    void StartClock() { clock.Start(); }
    void RunUntilTweenTime(float seconds) { clock.RunUntil(engine(), seconds); }
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    static constexpr float Frame = testsupport::TweenClock::Frame;
    testsupport::TweenClock clock;

    UpdateAmmunitionPopupView* popup = nullptr;
};

TEST_F(UpdateAmmunitionPopupTest, ShowSlidesThroughTheOvershootToTheRestAndOnlyThenArmsOk) {
    popup->Show();
    StartClock();
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(Media(), PointAt(0)) << "placed at the start point at once";
    // The panel comes down to the overshoot point at 0.25 s, then goes back up to its rest.
    float lowest = Media().y;
    std::int64_t lowestFrame = 0;
    // 24 frames are 0.4 s, just short of the whole slide of 0.25 + 1/6, about 0.417 s. The turn at
    // the overshoot therefore falls inside the loop.
    while (clock.FramesRun() < 24) {
        RunFrames(1);
        // The strict comparison keeps the first frame that reached the lowest point, and that
        // frame dates the turn.
        if (Media().y < lowest) {
            lowest = Media().y;
            lowestFrame = clock.FramesRun();
        }
    }
    EXPECT_NEAR(lowest, PointAt(1).y, 1e-3f);
    // The turn can fall between two frames, so the time is allowed to be off by one and a half
    // frames.
    EXPECT_NEAR(static_cast<float>(lowestFrame) * Frame, 0.25f, 1.5f * Frame);
    RunUntilTweenTime(0.25f + 1.0f / 6.0f - 2 * Frame);
    EXPECT_GT(engine::math::Distance(Media(), PointAt(2)), 0.01f);
    EXPECT_EQ(Parts().buttonOk->onClick.listenerCount(), 0u) << "OK works only once the slide has completed";
    RunUntilTweenTime(0.25f + 1.0f / 6.0f + Frame);
    EXPECT_EQ(Media(), PointAt(2));
    EXPECT_EQ(Parts().buttonOk->onClick.listenerCount(), 1u);
    TapAt(Ok());
    EXPECT_FALSE(popup->IsActive());
    // Closing also removes the listener, so the next Show starts with OK unarmed.
    EXPECT_EQ(Parts().buttonOk->onClick.listenerCount(), 0u);
}

TEST_F(UpdateAmmunitionPopupTest, PressingOkDuringTheSlideDoesNothing) {
    popup->Show();
    input->Tap(Centre(Parts().buttonOk->gameObject()));
    // Three frames give the press time to be handled while the slide is still far from its end.
    RunFrames(3);
    EXPECT_TRUE(popup->IsActive());
    // Outlasts the rest of the slide. The same button then closes the popup, which shows that the
    // earlier press failed because of its timing.
    RunSeconds(0.5f);
    TapAt(Ok());
    EXPECT_FALSE(popup->IsActive());
}

TEST_F(UpdateAmmunitionPopupTest, SetUpgradeNamesTheGoodsShowsThePowerThePictureAndTheModel) {
    struct Case {
        ReceptacleObjectType type;
        Data::EquipmentCharacteristics row;
        const char* headline;
        const char* power;
        std::vector<int> picture, swords, shields;
    };
    // Sword and material share picture -4, while the shield has -5. A material shows no model even
    // though its row carries id 4. Power is written without needless decimals, so 11.0 becomes 11
    // and 2.5 stays 2.5.
    const std::vector<Case> cases = {
        {ReceptacleObjectType::Sword, Row(3, 11.0f), "New Sword", "11", {-4}, {3}, {}},
        {ReceptacleObjectType::Shield, Row(2, 2.5f), "New Shield", "2.5", {-5}, {}, {2}},
        {ReceptacleObjectType::Material, Row(4, 1.0f), "New Material", "1", {-4}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline);
        popup->Show();
        popup->SetUpgrade(c.type, c.row);
        EXPECT_EQ(Parts().textMessageUpdate->text(), c.headline);
        EXPECT_EQ(Parts().textPower->text(), c.power);
        EXPECT_EQ(ShownIds(*Parts().message), c.picture);
        EXPECT_EQ(ShownIds(*Parts().sword), c.swords);
        EXPECT_EQ(ShownIds(*Parts().shield), c.shields);
        // Hiding inside the loop also prepares the next case, which would otherwise still show the
        // model of this one.
        popup->Hide();
        EXPECT_TRUE(ShownIds(*Parts().sword).empty());
        EXPECT_TRUE(ShownIds(*Parts().shield).empty());
    }
}

TEST_F(UpdateAmmunitionPopupTest, ASecondItemWhileOpenSlidesAgainKeepsBothModelsAndOnePressCloses) {
    popup->Show();
    popup->SetUpgrade(ReceptacleObjectType::Sword, Row(2, 8.0f));
    RunSeconds(0.6f);
    // Shown again without a Hide in between, so the sword from the first item stays visible next
    // to the new shield.
    popup->Show();
    popup->SetUpgrade(ReceptacleObjectType::Shield, Row(3, 5.0f));
    EXPECT_EQ(Media(), PointAt(0)) << "back at the start point";
    EXPECT_EQ(ShownIds(*Parts().sword), std::vector<int>{2}) << "only Hide clears models";
    EXPECT_EQ(ShownIds(*Parts().shield), std::vector<int>{3});
    RunSeconds(0.6f);
    // Each completed slide adds a listener and a repeated Show does not take the earlier one away,
    // so two are registered. A single press must still close the popup and clear both models.
    EXPECT_EQ(Parts().buttonOk->onClick.listenerCount(), 2u);
    TapAt(Ok());
    EXPECT_FALSE(popup->IsActive());
    EXPECT_TRUE(ShownIds(*Parts().sword).empty());
    EXPECT_TRUE(ShownIds(*Parts().shield).empty());
}

TEST_F(UpdateAmmunitionPopupTest, HiddenMidSlideTheButtonIsNotArmedForTheNextShow) {
    popup->Show();
    // Six frames, well before the slide ends.
    RunSeconds(0.1f);
    popup->Hide(); // the hide-all of a state switch
    // Waits past the moment when the interrupted slide would have finished. If its completion had
    // survived the Hide, it would have added a listener by now.
    RunSeconds(0.6f);
    EXPECT_EQ(Parts().buttonOk->onClick.listenerCount(), 0u);
    popup->Show();
    input->Tap(Ok());
    RunFrames(3);
    EXPECT_TRUE(popup->IsActive()) << "a press during the new slide still does nothing";
}

TEST_F(UpdateAmmunitionPopupTest, EverySwordAndShieldOfTheEquipmentListHasItsOwnModel) {
    // Reads the equipment list from the source tree, so adding a row there without a matching
    // model in the popup makes this test fail.
    std::ifstream file(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets" /
                       "EquipmentCharacteristicsData.json");
    std::stringstream text;
    text << file.rdbuf();
    const auto equipment = Data::EquipmentCharacteristicsData::FromJson(engine::ParseJson(text.str()));
    // With empty lists the loops below would pass without checking anything.
    ASSERT_FALSE(equipment.Sword.empty());
    ASSERT_FALSE(equipment.Shield.empty());
    auto has = [](const General::ModelSelection& selection, int id) {
        for (const General::Model& model : selection.Models())
            if (model.Id() == id) return true;
        return false;
    };
    // The row's name is added to the failure message, which tells which item lacks a model.
    for (const auto& row : equipment.Sword) EXPECT_TRUE(has(*Parts().sword, row.idMod)) << row.name;
    for (const auto& row : equipment.Shield) EXPECT_TRUE(has(*Parts().shield, row.idMod)) << row.name;
    // The two picture ids that SetUpgrade switches between.
    EXPECT_TRUE(has(*Parts().message, -4));
    EXPECT_TRUE(has(*Parts().message, -5));
    EXPECT_TRUE(ShownIds(*Parts().message).empty()) << "every picture starts hidden";
}

} // namespace
