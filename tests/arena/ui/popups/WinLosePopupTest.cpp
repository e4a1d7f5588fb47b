// The win and lose popups: their slide, the win popup's coin and experience counts against
// the player controller's own level rule, and Yes, which acts once and only once armed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "arena/ui/popups/ArenaPopupLoseView.h"
#include "arena/ui/popups/ArenaPopupWinView.h"
#include "core/audio/SoundCustom.h"
#include "engine/base/Math.h"
#include "engine/media/AudioSource.h"
#include "tests/arena/ui/popups/PopupFixture.h"

namespace {

using popuptest::AppState;
using UIElements::Popup::ArenaPopupLoseView;
using UIElements::Popup::ArenaPopupWinView;

class WinLosePopupTest : public popuptest::PopupTest {
protected:
    void SetUp() override { Boot(); }

    static ArenaPopupWinView& Win() { return Popup<ArenaPopupWinView>(); }
    static ArenaPopupLoseView& Lose() { return Popup<ArenaPopupLoseView>(); }
    static const ArenaPopupWinView::Fields& WinParts() { return Win().Parts(); }

    static void SetPlayer(int fameLevel, int xp) {
        PlayerRecord().FameLevel = fameLevel;
        PlayerRecord().NumberNextFameLevel = xp;
    }
    static void SetOpponent(int money, int exp) {
        NPCRecord().Money = money;
        NPCRecord().Exp = exp;
    }
    // "shown / needed / level" as the popup's labels read.
    static std::string Experience() {
        return std::string(WinParts().currentXPText->text()) + "/" + std::string(WinParts().targetXPText->text()) +
               "/" + std::string(WinParts().levelXPText->text());
    }
    static const engine::AudioSource& CoinClip() {
        return *WinParts().soundCustom->gameObject().GetComponent<engine::AudioSource>();
    }
    static const Data::GameData& Game() {
        return *Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().GetDataScriptable<Data::GameData>();
    }
    bool RunUntilRewardDone() {
        return FramesUntil([] { return Win().IsRewardDone(); }, 3000) >= 0;
    }

    // The battle controller's order: the popup first, then 0.1 s later the next opponent and
    // the reward credited.
    void WinAndCredit() {
        const int money = NPC().FightMoney();
        const int exp = NPC().FightExp();
        UI().DrawPopup<ArenaPopupWinView>();
        RunSeconds(0.1f);
        NPC().NextOpponent();
        Player().AddCoin(money);
        Player().AddLevel(exp);
    }
};

TEST_F(WinLosePopupTest, BothSlideInOver025ThenOver0125ThenShakeFor0125) {
    struct Case {
        const char* name;
        Managers::Interfaces::IUIPopup* popup;
        engine::Transform* media;
        const UIElements::Popup::SlidePoints* points;
    };
    const std::vector<Case> cases{
        {"win", &Win(), WinParts().media.Get(), &WinParts().pointAniamtion},
        {"lose", &Lose(), Lose().Parts().media.Get(), &Lose().Parts().pointAniamtion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto at = [&c](std::size_t i) { return (*c.points)[i]->position(); };
        c.popup->Show();
        EXPECT_TRUE(c.popup->IsActive());
        EXPECT_EQ(c.media->position(), at(0)) << "placed at the start point at once";
        // A move's first pass advances no time: the frame after the show is time 0.
        RunFrames(1 + 15);
        EXPECT_LT(engine::math::Distance(c.media->position(), at(1)), 1e-3f) << "overshoot at 0.25 s";
        RunFrames(7);
        EXPECT_LT(engine::math::Distance(c.media->position(), at(2)), 0.5f) << "nearly at rest at 0.367 s";
        // Past 0.375 s the panel shakes up and down about its rest, back on it at 0.5 s.
        float swing = 0.0f;
        for (int frame = 0; frame < 7; ++frame) {
            RunFrames(1);
            swing = std::max(swing, std::abs(c.media->position().y - at(2).y));
            EXPECT_FLOAT_EQ(c.media->position().x, at(2).x) << "the shake is vertical";
        }
        EXPECT_GT(swing, 1.0f);
        EXPECT_LE(swing, 10.0f);
        RunFrames(1);
        EXPECT_EQ(c.media->position(), at(2)) << "the shake ends on the rest at 0.5 s";
        c.popup->Hide();
        EXPECT_FALSE(c.popup->IsActive());
    }
}

TEST_F(WinLosePopupTest, CoinsCountUpInSixtiethsRoundedHalfToEvenAndEndOnTheReward) {
    for (const int money : {60, 25, 1, 7, 90}) {
        SCOPED_TRACE(money);
        SetOpponent(money, 0);
        UI().DrawPopup<ArenaPopupWinView>();
        EXPECT_EQ(WinParts().coinText->text(), "0");
        // The expected labels, step by step, computed as the popup does.
        std::vector<std::string> expected;
        const float step = static_cast<float>(money) / 60.0f;
        float remainder = static_cast<float>(money);
        float total = 0.0f;
        while (remainder > 0.0f) {
            total += step;
            remainder -= step;
            expected.push_back(std::to_string(static_cast<long long>(std::nearbyint(total))));
        }
        ASSERT_TRUE(expected.size() == 60u || expected.size() == 61u);
        expected.push_back(std::to_string(money)); // the exact reward at the end

        // Nothing counts before the slide (0.5 s) and the pause (0.3 s).
        const int playsBefore = CoinClip().playCount();
        RunSeconds(0.75f);
        EXPECT_EQ(WinParts().coinText->text(), "0");
        EXPECT_EQ(CoinClip().playCount(), playsBefore);
        std::vector<std::string> shown;
        std::string last = "0";
        const int frames = FramesUntil([&] {
            const std::string now(WinParts().coinText->text());
            if (now != last) shown.push_back(last = now);
            return Win().AddedCoin() == 0;
        });
        ASSERT_GT(frames, 0);
        // Each step shows its own label, one step a frame; equal neighbours read as one.
        std::vector<std::string> distinct;
        for (const std::string& label : expected)
            if (distinct.empty() ? label != "0" : label != distinct.back()) distinct.push_back(label);
        EXPECT_EQ(shown, distinct);
        EXPECT_NEAR(frames, 0.05f * 60.0f + static_cast<float>(expected.size()), 4.0f);
        // The clip restarts every 0.1 s while the count runs (about one second).
        EXPECT_NEAR(CoinClip().playCount() - playsBefore, static_cast<float>(expected.size()) / 6.0f, 2.0f);
        const int plays = CoinClip().playCount();
        RunSeconds(0.5f);
        EXPECT_EQ(CoinClip().playCount(), plays) << "the loop stops with the count";
        Win().Hide();
    }
}

// The coin sound is set up at the first win, at the clip's own volume, and the shows that
// follow register it no more.
TEST_F(WinLosePopupTest, TheCoinSoundIsSetUpAtTheFirstWinAndOnlyOnce) {
    const General::SoundCustom& coin = *WinParts().soundCustom;
    ASSERT_FALSE(coin.IsInit()) << "before any win";
    const float volume = CoinClip().volume();
    for (int show = 0; show < 2; ++show) {
        SetOpponent(30, 0);
        UI().DrawPopup<ArenaPopupWinView>();
        ASSERT_TRUE(RunUntilRewardDone());
        Win().Hide();
        ASSERT_TRUE(coin.IsInit());
        ASSERT_EQ(coin.Controller().Sounds(Enumerators::SoundType::Unknown).size(), 1u) << "after show " << show;
    }
    EXPECT_GT(CoinClip().playCount(), 0);
    EXPECT_FLOAT_EQ(CoinClip().volume(), volume);
}

TEST_F(WinLosePopupTest, NoCoinsShowZeroWithoutASound) {
    SetOpponent(0, 0);
    UI().DrawPopup<ArenaPopupWinView>();
    ASSERT_TRUE(RunUntilRewardDone());
    EXPECT_EQ(WinParts().coinText->text(), "0");
    EXPECT_EQ(CoinClip().playCount(), 0);
}

// The popup shows exactly the level-up the player gets from the reward it shows: the player
// controller grants at most one level per reward, as soon as the experience reaches the
// need (also with a remainder carried above it), and the popup's last labels are the
// player's record once the reward is credited. The game's table: level 1 needs 2, 2 needs 2,
// 3 needs 3, ..., 10 (the last row) needs 6.
TEST_F(WinLosePopupTest, TheExperienceCountLevelsUpAsThePlayerControllerDoes) {
    struct Case {
        const char* name;
        int level, xp, exp;
        std::vector<std::string> labels; // from the show on, each change of the labels
    };
    const std::vector<Case> cases{
        {"reaching the need", 1, 1, 3, {"1/2/1", "2/2/1", "0/2/2", "1/2/2", "2/2/2"}},
        {"below the need", 3, 0, 2, {"0/3/3", "1/3/3", "2/3/3"}},
        {"a carried remainder and a reward", 2, 4, 1, {"4/2/2", "5/2/2", "3/3/3"}},
        {"a carried remainder without a reward", 1, 5, 0, {"5/2/1", "3/2/2"}},
        {"at the last row", 10, 5, 2, {"5/6/10", "6/6/10", "0/6/11", "1/6/11"}},
        {"past the last row", 11, 5, 1, {"5/6/11", "6/6/11", "0/6/12"}},
        {"no experience", 4, 1, 0, {"1/3/4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPlayer(c.level, c.xp);
        SetOpponent(10, c.exp);
        WinAndCredit();
        std::vector<std::string> labels{Experience()};
        ASSERT_GE(FramesUntil(
                      [&] {
                          if (Experience() != labels.back()) labels.push_back(Experience());
                          return Win().IsRewardDone();
                      },
                      3000),
                  0);
        EXPECT_EQ(labels, c.labels);
        const int level = PlayerRecord().FameLevel;
        EXPECT_EQ(labels.back(), std::to_string(PlayerRecord().NumberNextFameLevel) + "/" +
                                     std::to_string(Game().GetPlayerUpgrade(level).NumberNextLevel) + "/" +
                                     std::to_string(level))
            << "the popup ends on the player's record once the reward is credited";
        Win().Hide();
    }
}

TEST_F(WinLosePopupTest, ThePointsComeOneEveryTenthOfASecondAfterTheCoins) {
    SetPlayer(3, 0);
    SetOpponent(5, 2);
    UI().DrawPopup<ArenaPopupWinView>();
    ASSERT_GE(FramesUntil([] { return Win().AddedCoin() == 0; }), 0);
    const int first = FramesUntil([] { return Experience() == "1/3/3"; });
    const int second = FramesUntil([] { return Experience() == "2/3/3"; });
    EXPECT_NEAR(first, 0.3f * 60.0f, 2.0f);
    EXPECT_NEAR(second, 0.1f * 60.0f, 1.0f);
    EXPECT_FALSE(Win().IsRewardDone());
    EXPECT_NEAR(FramesUntil([] { return Win().IsRewardDone(); }), 0.1f * 60.0f, 1.0f);
}

TEST_F(WinLosePopupTest, ALevelUpBouncesTheBadgeBeforeTheCountGoesOn) {
    SetPlayer(1, 1);
    SetOpponent(0, 2);
    UI().DrawPopup<ArenaPopupWinView>();
    engine::Transform& badge = WinParts().bounceLevel->transform();
    const glm::vec3 designed = badge.localScale();
    ASSERT_GE(FramesUntil([] { return Experience() == "2/2/1"; }), 0);
    float largest = designed.x;
    std::vector<std::string> labels;
    ASSERT_GE(FramesUntil([&] {
                  largest = std::max(largest, badge.localScale().x);
                  if (labels.empty() || labels.back() != Experience()) labels.push_back(Experience());
                  return Experience() == "1/2/2";
              }),
              0);
    EXPECT_GT(largest, designed.x * 1.2f) << "the badge grew";
    EXPECT_EQ(labels, (std::vector<std::string>{"2/2/1", "0/2/2", "1/2/2"}));
    ASSERT_TRUE(RunUntilRewardDone());
    EXPECT_EQ(glm::vec2(badge.localScale()), glm::vec2(designed)) << "and came back to its designed size";
}

TEST_F(WinLosePopupTest, YesComesWithTheBottomGroupAfterTheRewardAndActsOnce) {
    SetPlayer(1, 0);
    SetOpponent(12, 1);
    WinAndCredit();
    const engine::Graphic& yesImage = *WinParts().buttonYes->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(yesImage.alpha(), 0.0f) << "the bottom group is hidden at the show";
    // Taps before the end of the reward do nothing.
    RunSeconds(0.5f);
    Tap(*WinParts().buttonYes);
    RunSeconds(0.6f);
    Tap(*WinParts().buttonYes);
    EXPECT_EQ(reward->requests, std::vector<AppState>{AppState::InGameSquare}) << "only the start-up switch so far";
    ASSERT_TRUE(RunUntilRewardDone());
    EXPECT_EQ(WinParts().buttonYes->onClick.listenerCount(), 1u);
    RunSeconds(0.5f);
    EXPECT_GT(yesImage.alpha(), 0.5f) << "the bottom group faded in";

    reward->requests.clear();
    Tap(*WinParts().buttonYes);
    Tap(*WinParts().buttonYes);
    EXPECT_EQ(reward->requests, std::vector<AppState>{AppState::InGameSquare});
}

TEST_F(WinLosePopupTest, LoseArmsYesOnceTheSlideEndsAndYesActsOnce) {
    Lose().Show();
    RunSeconds(0.3f);
    Tap(*Lose().Parts().buttonYes);
    EXPECT_EQ(Lose().Parts().buttonYes->onClick.listenerCount(), 0u) << "not during the slide";
    RunSeconds(0.25f);
    EXPECT_EQ(Lose().Parts().buttonYes->onClick.listenerCount(), 1u);
    reward->requests.clear();
    // Two taps in a row, the second before any switch could have completed.
    Tap(*Lose().Parts().buttonYes);
    Tap(*Lose().Parts().buttonYes);
    EXPECT_EQ(reward->requests, std::vector<AppState>{AppState::InGameSquare});
}

TEST_F(WinLosePopupTest, HidingStopsWhatAShowStartedSoNothingIsArmedWhileHidden) {
    struct Case {
        const char* name;
        float hideAfter;
    };
    // During the slide, during the coin count, during the experience count.
    for (const Case& c : std::vector<Case>{{"slide", 0.2f}, {"coins", 0.9f}, {"experience", 2.0f}}) {
        SCOPED_TRACE(c.name);
        SetPlayer(1, 0);
        SetOpponent(30, 5);
        UI().DrawPopup<ArenaPopupWinView>();
        Lose().Show();
        RunSeconds(c.hideAfter);
        UI().HideAllPopups();
        const std::string coins(WinParts().coinText->text());
        const std::string xp = Experience();
        RunSeconds(3.0f);
        EXPECT_EQ(WinParts().buttonYes->onClick.listenerCount(), 0u);
        EXPECT_EQ(Lose().Parts().buttonYes->onClick.listenerCount(), 0u);
        EXPECT_EQ(WinParts().coinText->text(), coins) << "the count stopped";
        EXPECT_EQ(Experience(), xp);
        EXPECT_FALSE(Win().IsRewardDone());
    }
    // A later show starts afresh and completes.
    SetOpponent(6, 1);
    UI().DrawPopup<ArenaPopupWinView>();
    EXPECT_EQ(WinParts().coinText->text(), "0");
    ASSERT_TRUE(RunUntilRewardDone());
    EXPECT_EQ(WinParts().coinText->text(), "6");
    EXPECT_EQ(WinParts().buttonYes->onClick.listenerCount(), 1u);
}

} // namespace
