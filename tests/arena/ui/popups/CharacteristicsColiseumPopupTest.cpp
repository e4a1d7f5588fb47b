// The characteristics popup before a duel and the coliseum popup: what they show, their
// slide, and buttons that work only once the slide has completed.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "arena/ui/popups/CharacteristicsFightersPopupView.h"
#include "arena/ui/popups/ColiseumPopupView.h"
#include "data/assets/UIData.h"
#include "engine/base/Math.h"
#include "tests/arena/ui/popups/PopupFixture.h"

namespace {

using popuptest::AppState;
using UIElements::Popup::CharacteristicsFightersPopupView;
using UIElements::Popup::ColiseumPopupView;

// Plays the two popups with scripted touches and counted frames, and checks their texts, panel
// positions and button listeners. Show() fills the labels and starts the slide; the end of the
// slide adds the listeners, and a tap then runs the popup's action. The inputs are the fixture's
// player and NPC records and the UI data asset, and switches asked for end up in reward->requests.
// Frame counts matter, because a tap itself uses two frames of the slide.
class CharacteristicsColiseumTest : public popuptest::PopupTest {
protected:
    // The default boot creates the reward gameplay; with the real manager `reward` would stay
    // null, and the coliseum test dereferences it.
    void SetUp() override { Boot(); }

    static CharacteristicsFightersPopupView& Characteristics() { return Popup<CharacteristicsFightersPopupView>(); }
    static ColiseumPopupView& Coliseum() { return Popup<ColiseumPopupView>(); }
    static const CharacteristicsFightersPopupView::Fields& Parts() { return Characteristics().Parts(); }
    // Seconds of the slide: 0.25 s, then 1/6 s (a move's first pass advances no time).
    static constexpr float SlideTime = 0.25f + 1.0f / 6.0f;
    // At 60 frames a second the legs take 15 and 10 frames; the extra one is the first pass.
    static constexpr int SlideFrames = 1 + 25;
};

TEST_F(CharacteristicsColiseumTest, ValuesAreWrittenInTheShortestInvariantForm) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.1f is not exactly 0.1, yet the shortest text that reads back as the same float is "0.1".
    // 1234567 keeps its plain digits, while 1e20 takes an exponent.
    const std::vector<Case> cases{
        {12.5f, "12.5"},     {40.0f, "40"},           {0.1f, "0.1"},
        {150.75f, "150.75"}, {1234567.0f, "1234567"}, {0.0f, "0"},
        {-3.25f, "-3.25"},   {1e20f, "1E+20"},        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacteristicsFightersPopupView::FormatValue(c.value), c.text) << c.text;
}

TEST_F(CharacteristicsColiseumTest, ShowFillsBothFightersFromTheControllers) {
    PlayerRecord().Health = 100.5f;
    PlayerRecord().AddedHealth = 20;
    PlayerRecord().Attack = 3;
    PlayerRecord().Defense = 4;
    NPCRecord().Name = "Varro the Veteran";
    NPCRecord().Health = 150.0f;
    NPCRecord().Armor = 2.25f;
    NPCRecord().Attack = 12.0f;
    Characteristics().Show();
    EXPECT_TRUE(Characteristics().IsActive());
    EXPECT_EQ(Parts().nameNpc->text(), "Varro the Veteran");
    EXPECT_EQ(Parts().characteristicsNPC.Health->text(), "150");
    EXPECT_EQ(Parts().characteristicsNPC.Defense->text(), "2.25");
    EXPECT_EQ(Parts().characteristicsNPC.Attack->text(), "12");
    // Base and added health are summed: 100.5 + 20.
    EXPECT_EQ(Parts().characteristicsPlayer.Health->text(), "120.5");
    using View = CharacteristicsFightersPopupView;
    EXPECT_EQ(Parts().characteristicsPlayer.Attack->text(), View::FormatValue(Player().FightPlayerDamage()));
    EXPECT_EQ(Parts().characteristicsPlayer.Defense->text(), View::FormatValue(Player().FightPlayerArmor()));
    // Keeps the comparison of the attack text from passing on a zero: the damage must reach at
    // least the record's Attack of 3.
    EXPECT_GE(Player().FightPlayerDamage(), 3.0f);
}

TEST_F(CharacteristicsColiseumTest, OkWorksOnlyAfterTheSlideAndRunsTheCallbackBeforeHiding) {
    std::vector<bool> shownAtCallback;
    // Records whether the popup is still active when the callback runs, so a single `true` proves
    // both that it ran once and that it ran before the hiding.
    Characteristics().Show([&shownAtCallback] { shownAtCallback.push_back(Characteristics().IsActive()); });
    engine::Transform& media = *Parts().media;
    EXPECT_EQ(media.position(), Parts().pointAniamtion[0]->position());
    // The first pass and 15 frames of 1/60 s complete the 0.25 s leg. The summed frame times are
    // not exact, hence the small tolerance below.
    RunFrames(1 + 15);
    EXPECT_LT(engine::math::Distance(media.position(), Parts().pointAniamtion[1]->position()), 1e-3f);
    // Pressing OK during the slide does nothing.
    Tap(*Parts().buttonOk);
    EXPECT_TRUE(Characteristics().IsActive());
    EXPECT_TRUE(shownAtCallback.empty());
    // Runs 7 frames: with the 16 before and the 2 of the tap that makes 25, one short of the 26 of
    // the slide.
    RunFrames(SlideFrames - 1 - 15 - 2 - 1);
    EXPECT_EQ(Parts().buttonOk->onClick.listenerCount(), 0u) << "armed only when the slide completes";
    RunFrames(1);
    EXPECT_EQ(media.position(), Parts().pointAniamtion[2]->position());
    EXPECT_EQ(Parts().buttonOk->onClick.listenerCount(), 1u);
    Tap(*Parts().buttonOk);
    EXPECT_EQ(shownAtCallback, std::vector<bool>{true});
    EXPECT_FALSE(Characteristics().IsActive());
    // A listener left behind would join the one added by the next Show(), and one tap would then
    // act twice.
    EXPECT_EQ(Parts().buttonOk->onClick.listenerCount(), 0u);

    // Show() without a callback: OK only hides.
    Characteristics().Show();
    RunSeconds(SlideTime + 0.1f);
    Tap(*Parts().buttonOk);
    EXPECT_FALSE(Characteristics().IsActive());
    EXPECT_EQ(shownAtCallback.size(), 1u);
}

TEST_F(CharacteristicsColiseumTest, HiddenDuringTheSlideNeitherPopupArmsItsButtons) {
    Characteristics().Show([] {});
    Coliseum().Show();
    // 12 frames, still within the first leg of 15. The full second after Hide() outlasts the rest
    // of the slide, so a slide that kept running would have armed the buttons by then.
    RunSeconds(0.2f);
    Characteristics().Hide();
    Coliseum().Hide();
    RunSeconds(1.0f);
    EXPECT_EQ(Parts().buttonOk->onClick.listenerCount(), 0u);
    EXPECT_EQ(Coliseum().Parts().buttonYes->onClick.listenerCount(), 0u);
    EXPECT_EQ(Coliseum().Parts().buttonNo->onClick.listenerCount(), 0u);
}

TEST_F(CharacteristicsColiseumTest, TheColiseumShowsTheConfiguredTextYesEntersTheArenaOnceNoCloses) {
    const std::string text = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                                 .GetDataScriptable<Data::UIData>()
                                 ->coliseumPopupData()
                                 .Massage;
    // An empty text would match a label that was never written.
    ASSERT_FALSE(text.empty());
    const ColiseumPopupView::Fields& parts = Coliseum().Parts();
    Coliseum().Show([] { FAIL() << "the callback is ignored"; });
    EXPECT_EQ(parts.massage->text(), text);
    // Booting already switched the state to the square, and that request is recorded too.
    reward->requests.clear();
    Tap(*parts.buttonYes);
    EXPECT_TRUE(reward->requests.empty()) << "not during the slide";
    // Runs 25 frames, which complete the slide of 26 thanks to the 2 frames of the tap before. The
    // later run without such a tap adds 0.1 s instead.
    RunSeconds(SlideTime);
    Tap(*parts.buttonYes);
    Tap(*parts.buttonYes);
    // Two taps on Yes, one request: a second entry would mean that the switch was asked for again.
    EXPECT_EQ(reward->requests, std::vector<AppState>{AppState::InGameArena});
    Tap(*parts.buttonNo);
    EXPECT_FALSE(Coliseum().IsActive());

    // No alone closes without a switch.
    reward->requests.clear();
    Coliseum().Show();
    RunSeconds(SlideTime + 0.1f);
    Tap(*parts.buttonNo);
    EXPECT_FALSE(Coliseum().IsActive());
    EXPECT_TRUE(reward->requests.empty());
}

} // namespace
