/*
 * Builds the arena page and the marker template as the game does and checks what other code relies
 * on: button layout, which images catch touches, fill types and membership of the fade group. The
 * fixture puts a fresh canvas and page into the world for each of its tests, and the tests read
 * the parts through the page's accessors. Two further tests need no page: one checks the page
 * table and the registered templates, the other loads the battle data from the source tree and
 * checks its cooldowns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "arena/ui/page/ArenaTouchAction.h"
#include "arena/ui/page/InGameArenaPagePresenter.h"
#include "arena/ui/page/InGameArenaPagePresenterView.h"
#include "arena/ui/page/TouchAction.h"
#include "content/Content.h"
#include "content/GameTables.h"
#include "content/arena/InGameArenaPage.h"
#include "content/arena/MarkerFighter.h"
#include "core/services/UIManager.h"
#include "data/assets/BattleData.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::ClickArenaState;
using UIElements::Page::InGameArenaPagePresenterView;

// The actions that have a button and a timer; the page must hold exactly as many timers as there
// are entries here.
constexpr ClickArenaState AllActions[] = {ClickArenaState::Attack, ClickArenaState::Protection,
                                          ClickArenaState::DodgeRight, ClickArenaState::DodgeLeft};

class ArenaPageContentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The canvas has to exist first, since the page is built under its transform.
        canvas = &engine::CreateUIObject(world(), "Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        page =
            Content::BuildInGameArenaPage(world(), &canvas->transform()).GetComponent<InGameArenaPagePresenterView>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use page
        // without checking it again.
        ASSERT_NE(page, nullptr);
    }

    static engine::Rect Screen(const engine::Component& component) {
        return engine::RectTransform::Of(component.gameObject()).screenRect();
    }
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        // Edges count as inside: a button ending exactly at x = 1080 is still on a screen 1080
        // wide.
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        // Strict comparisons, so rectangles that merely share an edge don't overlap: with x spans
        // 0 to 100 and 100 to 200, the test 100 < 100 fails and the result is false.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    engine::GameObject* canvas = nullptr;
    InGameArenaPagePresenterView* page = nullptr;
};

TEST_F(ArenaPageContentTest, FourButtonsOnTheScreenEachWithItsOwnTimerOfPositiveLength) {
    const engine::Rect screen{0.0f, 0.0f, 1080.0f, 1920.0f};
    UIElements::Page::ArenaTouchAction* buttons = page->TouchActions();
    ASSERT_NE(buttons, nullptr);
    // Each button is compared with those already collected, then added; four buttons make six
    // comparisons, one for each pair.
    std::vector<engine::Rect> rects;
    std::set<const General::Timer*> timers;
    for (ClickArenaState type : AllActions) {
        SCOPED_TRACE(Enumerators::ToString(type));
        const UIElements::Page::TouchAction* button = buttons->Get(type);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->gameObject().name(), Enumerators::ToString(type));
        // Without this an empty list would let the loop below pass having checked nothing.
        ASSERT_FALSE(button->Images().empty());
        for (const auto& image : button->Images())
            EXPECT_TRUE(image->raycastTarget()) << "the button's images catch touches";
        const engine::Rect rect = Screen(*button);
        EXPECT_TRUE(Inside(rect, screen));
        for (const engine::Rect& other : rects) EXPECT_FALSE(Overlap(rect, other));
        rects.push_back(rect);

        const General::Timer* timer = page->GetTimer(type);
        ASSERT_NE(timer, nullptr);
        // insert reports false in second when the pointer is already in the set, which is how two
        // actions sharing one timer would show up.
        EXPECT_TRUE(timers.insert(timer).second) << "a timer of its own";
        EXPECT_GT(timer->Length(), 0.0f);
        ASSERT_NE(timer->TimerImage(), nullptr);
        EXPECT_EQ(&timer->TimerImage()->gameObject(), &timer->gameObject()) << "the timer's object is its radial image";
        EXPECT_EQ(timer->TimerImage()->type(), engine::ImageType::Filled);
        EXPECT_FALSE(timer->TimerImage()->raycastTarget()) << "the timer lets touches through to its button";
    }
    // The loop proves four distinct timers; this rules out any beyond them.
    EXPECT_EQ(page->Timers().size(), 4u);
}

TEST_F(ArenaPageContentTest, TheBarsTheDamageScreenAndTheDisplayGroup) {
    for (const engine::Image* bar : {page->HPBar(), page->ProtectionBar()}) {
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->type(), engine::ImageType::Filled);
        EXPECT_EQ(bar->fillMethod(), engine::FillMethod::Horizontal);
        EXPECT_FALSE(bar->raycastTarget());
    }
    const engine::Image* damage = page->DamageScreen();
    ASSERT_NE(damage, nullptr);
    // The image must match the constant, and the constant itself must be a visible alpha: at 0 the
    // first check could still pass with nothing to see on the screen.
    EXPECT_EQ(damage->alpha(), Content::DamageScreenAlpha);
    EXPECT_GT(Content::DamageScreenAlpha, 0.0f);
    EXPECT_LE(Content::DamageScreenAlpha, 1.0f);
    EXPECT_FALSE(damage->raycastTarget());
    // Compared exactly, not with Inside, because the damage screen has to cover the full 1080 by
    // 1920.
    EXPECT_EQ(Screen(*damage), (engine::Rect{0.0f, 0.0f, 1080.0f, 1920.0f}));

    const General::ImageAlpha* group = page->imageAlpha();
    ASSERT_NE(group, nullptr);
    for (const engine::Image* member : {page->HPBar(), page->ProtectionBar()})
        EXPECT_TRUE(group->RecordedAlpha(*member));
    // Only the first image of each button is looked up in the group.
    for (ClickArenaState type : AllActions)
        EXPECT_TRUE(group->RecordedAlpha(*page->TouchActions()->Get(type)->Images().front()));
    EXPECT_FALSE(group->RecordedAlpha(*damage)) << "the damage screen fades on its own";
    // The timers stay out of the group as well, although they belong to buttons that are in it;
    // the attack timer stands for the four.
    EXPECT_FALSE(group->RecordedAlpha(*page->GetTimer(ClickArenaState::Attack)->TimerImage()));
}

TEST_F(ArenaPageContentTest, TheMarkerTemplateHasItsTwoIcons) {
    engine::GameObject& marker = Content::BuildMarkerFighter(world(), &canvas->transform());
    std::vector<std::string> names;
    for (const engine::Image* image : marker.GetComponentsInChildren<engine::Image>(true)) {
        names.push_back(image->gameObject().name());
        EXPECT_FALSE(image->raycastTarget());
    }
    // An exact list in order: a third image found under the marker, or the two swapped, would
    // fail.
    EXPECT_EQ(names, (std::vector<std::string>{"Attack", "Protection"}));
}

using ArenaGameContentTest = testsupport::EngineTest;

TEST_F(ArenaGameContentTest, TheArenaPageIsTheFirstPageOfTheGameAndItsTemplatesAreRegistered) {
    const std::vector<Managers::UIRow> table = Game::UIRows();
    // At least two, not exactly two: rows may be added after these, but the first two positions
    // are fixed.
    ASSERT_GE(table.size(), 2u);
    EXPECT_EQ(table[0].kind, Managers::UIRow::Kind::Page);
    EXPECT_EQ(table[0].key, "InGameArenaPage");
    EXPECT_EQ(table[1].key, "InGameSquarePage");

    // The templates can be located only after this call has entered them in the catalogue.
    Content::RegisterAll(engine());
    engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
    for (const char* key : {"InGameArenaPage", "MarkerFighter"}) {
        const auto location = catalogue.Locate(key);
        ASSERT_TRUE(location.has_value()) << key;
        EXPECT_EQ(location->kind, engine::ResourceKind::Prefab) << key;
    }
}

TEST_F(ArenaGameContentTest, TheCooldownsOfTheGameArePositive) {
    engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
    catalogue.SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
    Data::RegisterConfigurationAssets(catalogue);
    // With no completion delay the result can be read straight after the request; the test runs no
    // frames that would let a pending load finish.
    catalogue.SetCompletionFrames(0);
    auto request = catalogue.LoadAssetAsync<Data::BattleData>(std::string(Data::AssetKeys::BattleData));
    const std::shared_ptr<Data::BattleData>& battle = request->Result();
    ASSERT_TRUE(battle);
    // Only the sign is fixed, so the cooldowns can be tuned freely in the data as long as none
    // becomes zero or negative.
    EXPECT_GT(battle->CooldownAttack, 0.0f);
    EXPECT_GT(battle->CooldownProtection, 0.0f);
    EXPECT_GT(battle->CooldownDodge, 0.0f);
}

} // namespace
