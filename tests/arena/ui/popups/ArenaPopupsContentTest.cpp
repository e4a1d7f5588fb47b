// The shipped templates of the arena's popups, as the game's UI manager creates them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "arena/ui/popups/ArenaPopupLoseView.h"
#include "arena/ui/popups/ArenaPopupWinView.h"
#include "arena/ui/popups/CharacteristicsFightersPopupView.h"
#include "arena/ui/popups/ColiseumPopupView.h"
#include "arena/ui/popups/ScreenArenaPopupView.h"
#include "common/Enumerators.h"
#include "content/GameTables.h"
#include "core/services/UIManager.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "tests/arena/ui/popups/PopupFixture.h"

namespace {

using namespace UIElements::Popup;

// Checks the popup templates as the booted UI manager built them, reading positions, parents and
// components without playing any animation. Popup<T>() hands each test the live view, whose
// Parts() gives the references to examine. The geometry checks move a panel to its marker points,
// measure its screen rectangle against the whole screen, then put it back. The row-order test
// stands apart: it reads the game's UI table directly and needs no booted popups.
class ArenaPopupsContentTest : public popuptest::PopupTest {
protected:
    // Boot() without an argument picks the reward gameplay and returns after the square state is
    // reached; Popup<T>() depends on the UI manager it installs.
    void SetUp() override { Boot(); }

    // Measures the element where it stands at the call, so move a panel first and measure
    // afterwards.
    static engine::Rect Screen(const engine::Transform& element) {
        return engine::RectTransform::Of(element.gameObject()).screenRect();
    }
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: a panel
    // whose y is exactly 1920 counts as off a screen spanning 0 to 1920.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // Edges may coincide here, so a panel exactly as large as the screen counts as inside it.
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
    static constexpr engine::Rect Whole{0.0f, 0.0f, 1080.0f, 1920.0f};

    // The panel drops in from off screen to a rest inside it.
    static void ExpectSlide(const SlidePoints& points, engine::Transform& media) {
        // A missing point ends this helper before the panel is moved, but not the calling test,
        // which goes on to its next popup.
        for (const auto& point : points) ASSERT_TRUE(point);
        const glm::vec3 rest = media.position();
        // The points are used by index: 0 is the start, 1 the overshoot and 2 the rest.
        media.SetPosition(points[0]->position());
        EXPECT_FALSE(Overlap(Screen(media), Whole)) << "starts off screen";
        media.SetPosition(points[2]->position());
        EXPECT_TRUE(Inside(Screen(media), Whole)) << "rests on screen";
        media.SetPosition(points[1]->position());
        EXPECT_TRUE(Inside(Screen(media), Whole)) << "overshoots on screen";
        // If both points coincided, the panel would have no overshoot to settle back from.
        EXPECT_NE(points[1]->position(), points[2]->position());
        media.SetPosition(rest);
    }
    // The walk starts at the object itself, so an object also counts as below its own transform.
    static bool Below(const engine::GameObject& object, const engine::Transform& ancestor) {
        for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent())
            if (t == &ancestor) return true;
        return false;
    }
};

using ArenaPopupsTableTest = testsupport::EngineTest;

TEST_F(ArenaPopupsTableTest, TheGameCreatesTheArenaPopupsInItsOrder) {
    std::vector<std::string> keys;
    // Pages and other kinds of row are skipped, so only the order of the popups relative to each
    // other is fixed here.
    for (const Managers::UIRow& row : Game::UIRows())
        if (row.kind == Managers::UIRow::Kind::Popup) keys.push_back(row.key);
    const std::vector<std::string> expected{"Stick",         "InteractiveMiniGamePopup",
                                            "ArenaPopup",    "ArenaPopupLose",
                                            "ColiseumPopup", "FoldingScreenArena",
                                            "GymPopup",      "UpdateAmmunitionPopup",
                                            "MessagePopup",  "CharacteristicsFightersPopup"};
    EXPECT_EQ(keys, expected);
}

// The curtain is not in this list because it has two points and no overshoot; it gets its own
// test.
TEST_F(ArenaPopupsContentTest, EverySlidingPanelDropsInFromAboveTheScreen) {
    ExpectSlide(Popup<ArenaPopupWinView>().Parts().pointAniamtion, *Popup<ArenaPopupWinView>().Parts().media);
    ExpectSlide(Popup<ArenaPopupLoseView>().Parts().pointAniamtion, *Popup<ArenaPopupLoseView>().Parts().media);
    ExpectSlide(Popup<ColiseumPopupView>().Parts().pointAniamtion, *Popup<ColiseumPopupView>().Parts().media);
    ExpectSlide(Popup<CharacteristicsFightersPopupView>().Parts().pointAniamtion,
                *Popup<CharacteristicsFightersPopupView>().Parts().media);
}

TEST_F(ArenaPopupsContentTest, TheWinPopupHasItsLabelsBadgeBottomGroupAndCoinClip) {
    const ArenaPopupWinView::Fields& parts = Popup<ArenaPopupWinView>().Parts();
    // A set drops duplicates, so four entries prove that no two fields share a label. One empty
    // field would still give four entries, with null as one of them, hence the separate null
    // count.
    std::set<const engine::Text*> labels{parts.targetXPText.Get(), parts.currentXPText.Get(), parts.levelXPText.Get(),
                                         parts.coinText.Get()};
    EXPECT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels.count(nullptr), 0u);
    ASSERT_TRUE(parts.buttonYes && parts.imageAlphaBottom && parts.bounceLevel && parts.soundCustom);
    EXPECT_TRUE(Below(parts.buttonYes->gameObject(), parts.imageAlphaBottom->transform()))
        << "Yes becomes visible with the bottom group";
    // The group records its alpha per image, so the lookup needs the image on the button's own
    // object.
    const auto* yesImage = parts.buttonYes->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(yesImage, nullptr);
    EXPECT_TRUE(parts.imageAlphaBottom->RecordedAlpha(*yesImage).has_value()) << "the group fades Yes";
    EXPECT_TRUE(Below(parts.levelXPText->gameObject(), parts.bounceLevel->transform())) << "the level is on the badge";
    EXPECT_FALSE(parts.bounceLevel->Scales().empty());
    EXPECT_EQ(parts.soundCustom->SoundName(), Enumerators::SoundName::Coin);
    const auto* clip = parts.soundCustom->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->clipLength(), 0.0f);
}

TEST_F(ArenaPopupsContentTest, TheCurtainCoversTheScreenClosedAndLeavesItOpen) {
    const ScreenArenaPopupView::Fields& parts = Popup<ScreenArenaPopupView>().Parts();
    // Checked before indexing: point 0 is the closed position and point 1 the open one.
    ASSERT_EQ(parts.points.size(), 2u);
    ASSERT_TRUE(parts.foldingScreen && parts.points[0] && parts.points[1]);
    engine::Transform& panel = parts.foldingScreen->transform();
    const glm::vec3 at = panel.position();
    panel.SetPosition(parts.points[0]->transform().position());
    // The arguments are swapped compared with the slide checks: the screen must fit inside the
    // panel, which may be larger.
    EXPECT_TRUE(Inside(Whole, Screen(panel))) << "closed, it covers the screen";
    const auto* image = panel.gameObject().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->raycastTarget()) << "and catches the touches";
    EXPECT_EQ(image->alpha(), 1.0f);
    panel.SetPosition(parts.points[1]->transform().position());
    EXPECT_FALSE(Overlap(Screen(panel), Whole)) << "open, it is off the screen";
    panel.SetPosition(at);
}

TEST_F(ArenaPopupsContentTest, TheOtherPopupsHaveTheirButtonsAndLabels) {
    const auto& characteristics = Popup<CharacteristicsFightersPopupView>().Parts();
    std::set<const engine::Text*> labels{characteristics.nameNpc.Get(),
                                         characteristics.characteristicsNPC.Health.Get(),
                                         characteristics.characteristicsNPC.Defense.Get(),
                                         characteristics.characteristicsNPC.Attack.Get(),
                                         characteristics.characteristicsPlayer.Health.Get(),
                                         characteristics.characteristicsPlayer.Defense.Get(),
                                         characteristics.characteristicsPlayer.Attack.Get()};
    // Seven distinct labels mean the fighter and the player do not write their health, defense or
    // attack into the same text.
    EXPECT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels.count(nullptr), 0u);
    EXPECT_TRUE(characteristics.buttonOk);
    const auto& coliseum = Popup<ColiseumPopupView>().Parts();
    EXPECT_TRUE(coliseum.massage && coliseum.buttonYes && coliseum.buttonNo);
    EXPECT_NE(coliseum.buttonYes.Get(), coliseum.buttonNo.Get());
    EXPECT_TRUE(Popup<ArenaPopupLoseView>().Parts().buttonYes);
    // The image on each button's own object has to be a raycast target for touches to hit it, and
    // the failure message names the button concerned.
    for (const engine::Button* button :
         {characteristics.buttonOk.Get(), coliseum.buttonYes.Get(), coliseum.buttonNo.Get(),
          Popup<ArenaPopupLoseView>().Parts().buttonYes.Get(), Popup<ArenaPopupWinView>().Parts().buttonYes.Get()}) {
        const auto* image = button->gameObject().GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->raycastTarget()) << button->gameObject().name();
    }
}

} // namespace
