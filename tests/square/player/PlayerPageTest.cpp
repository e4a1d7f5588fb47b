/*
 * Checks that what the square page shows follows the player's record: the counters, the sliding
 * characteristics panel and the popup for a new model. SetUp boots the game with these two UI
 * rows, then the tests act through Player(), Record() or Teleport() and read the live widgets
 * back. The static accessors look the page, the popup and the equipment data up again on each call
 * and dereference the UI results directly, so they may be used once SetUp has finished and not
 * before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/square/InGameSquarePage.h"
#include "content/square/UpdateAmmunitionPopup.h"
#include "data/assets/EquipmentCharacteristicsData.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "square/ui/InGameSquarePagePresenter.h"
#include "square/ui/UpdateAmmunitionPopupView.h"
#include "tests/square/player/PlayerFixture.h"

namespace playertest {
namespace {

// The player with the game's square page and equipment popup.
class PlayerPageTest : public PlayerTest {
protected:
    // The page and the popup are registered in the current catalogue before Boot, which takes over
    // the rows that refer to them.
    void SetUp() override {
        engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
        Content::RegisterInGameSquarePage(catalogue);
        Content::RegisterUpdateAmmunitionPopup(catalogue);
        std::vector<Managers::UIRow> ui{
            Managers::UIRow::Page<UIElements::Page::InGameSquarePagePresenter,
                                  UIElements::Page::InGameSquarePagePresenterView>(),
            Managers::UIRow::Popup<UIElements::Popup::UpdateAmmunitionPopupView>(
                Enumerators::NamePrefabAddressable::UpdateAmmunitionPopup),
        };
        Boot(std::move(ui));
    }

    // Rounds up to whole frames at 60 per second, so a wait is not cut short: 0.8 s runs 48 frames
    // and 0.51 s runs 31.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(std::ceil(seconds * 60.0f))); }

    static Managers::Interfaces::IUIManager& UI() {
        return Managers::GameClient::Get<Managers::Interfaces::IUIManager>();
    }
    static UIElements::Page::InGameSquarePagePresenterView& Page() {
        return *UI().Canvas()->GetComponentInChildren<UIElements::Page::InGameSquarePagePresenterView>(true);
    }
    static UIElements::Popup::UpdateAmmunitionPopupView& Popup() {
        return *UI().GetPopup<UIElements::Popup::UpdateAmmunitionPopupView>();
    }
    static std::shared_ptr<Data::EquipmentCharacteristicsData> Equipment() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
            .GetDataScriptable<Data::EquipmentCharacteristicsData>();
    }
};

TEST_F(PlayerPageTest, StartUpFillsTheCountersFromTheRecord) {
    EXPECT_EQ(Page().CounterCoin().text(), std::to_string(Record().PlayerCurrentCoin));
    EXPECT_EQ(Page().CounterLevel().text(), std::to_string(Record().FameLevel));
    // The fight values are cut to whole numbers before the comparison, because the counters hold
    // integers.
    EXPECT_EQ(Page().CounterHealth().Current(), static_cast<int>(Player().FightPlayerHealth()));
    EXPECT_EQ(Page().CounterAttack().Current(), static_cast<int>(Player().FightPlayerDamage()));
    EXPECT_EQ(Page().CounterDefense().Current(), static_cast<int>(Player().FightPlayerArmor()));
}

TEST_F(PlayerPageTest, EveryChangeOfMoneyOrLevelRefreshesItsCounter) {
    Record().PlayerCurrentCoin = 30;
    // The coins were written straight into the record, so a call that adds nothing is used to push
    // the 30 to the counter. The same holds for Payment(0) below: 30 + 5 = 35, still 35 after
    // paying 0, then 25 after paying 10.
    Player().AddCoin(0);
    EXPECT_EQ(Page().CounterCoin().text(), "30");
    Player().AddCoin(5);
    EXPECT_EQ(Page().CounterCoin().text(), "35");
    Player().Payment(0);
    EXPECT_EQ(Page().CounterCoin().text(), "35");
    Player().Payment(10);
    EXPECT_EQ(Page().CounterCoin().text(), "25");
    Record().FameLevel = 1;
    Record().NumberNextFameLevel = 0;
    Player().AddLevel(2);
    EXPECT_EQ(Page().CounterLevel().text(), "2");
}

TEST_F(PlayerPageTest, AGymTrainingShowsTheRiseAsABadge) {
    const int before = Page().CounterHealth().Current();
    Player().AddHealth(10);
    EXPECT_EQ(Page().CounterHealth().Current(), before) << "a raise alone does not refresh the page";
    // AddHealth changes the value and this call brings it to the page, so the two must come in
    // this order for the badge to show the difference of 10.
    Player().DisplayCharacteristics(true);
    EXPECT_EQ(Page().CounterHealth().Current(), before + 10);
    EXPECT_EQ(Page().CounterHealth().added->text(), "+10");
    EXPECT_TRUE(Page().CounterHealth().added->gameObject().activeSelf());
}

TEST_F(PlayerPageTest, TheGymVolumeSlidesTheCharacteristicsPanelInAndOut) {
    auto& panel = Page().Characteristics();
    // The resting place is read from the live panel instead of being written as a number, and the
    // last check compares with it. Negative x is outside, 0 is fully in.
    const float out = panel.anchoredPosition().x;
    EXPECT_LT(out, 0.0f);
    Teleport(GymPos);
    RunSeconds(0.8f);
    EXPECT_FLOAT_EQ(panel.anchoredPosition().x, 0.0f);
    Teleport({0.0f, 0.0f, 0.0f});
    RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(panel.anchoredPosition().x, out);
}

TEST_F(PlayerPageTest, ANewModelIsAnnouncedAndTheSameModelIsNot) {
    auto products = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                        .GetDataScriptable<Data::ProductCharacteristicsData>();
    const Data::ProductCharacteristics sword = products->Sword.front();
    Player().CheckAmmunition(ReceptacleObjectType::Sword, sword);
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().Parts().textMessageUpdate->text(), "New Sword");
    // The power is cut to an integer before the record's own attack is added, so a fraction in the
    // power never carries into the sum.
    EXPECT_EQ(Page().CounterAttack().Current(),
              static_cast<int>(Equipment()->GetEquipmentSword(sword.idMod)->power) + Record().Attack);

    // The popup from the first call must be closed here, or the last check would see that one and
    // not the answer to the second call.
    Popup().Hide();
    Player().CheckAmmunition(ReceptacleObjectType::Sword, sword);
    EXPECT_FALSE(Popup().IsActive());
}

} // namespace
} // namespace playertest
