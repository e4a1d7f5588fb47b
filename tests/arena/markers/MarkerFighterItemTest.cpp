/*
 * Follows one pooled arena marker through its life: the icon it shows for a fighter state, how
 * that icon keeps facing forward, how it animates away and how it gets back into the queue. The
 * fixture takes a marker before each test. SetState comes first where an icon is needed, and
 * Pressed, Skipped or ReturnToPool then act on it. Animation checks count frames at 60 to the
 * second, and the tests on returning drain the pool to look for the marker.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "arena/markers/MarkerFighterItem.h"
#include "content/arena/MarkerFighter.h"
#include "engine/base/Math.h"
#include "tests/arena/ArenaPageFixture.h"

namespace {

using Enumerators::FighterState;
using General::MarkerFighterItem;

class MarkerFighterItemTest : public arenatest::ArenaPageTest {
protected:
    std::shared_ptr<MarkerFighterItem> marker;

    // The base is set up first because TakeMarker is inherited from it. Each test then starts with
    // one marker already out of the pool.
    void SetUp() override {
        ArenaPageTest::SetUp();
        marker = TakeMarker();
    }

    static bool Shown(const engine::Image* icon) { return icon->gameObject().activeSelf(); }
};

TEST_F(MarkerFighterItemTest, ThePoolMakesMarkersFromTheTemplateWithBothIconsHidden) {
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(marker->AttackIcon()->gameObject().name(), "Attack");
    EXPECT_EQ(marker->ProtectionIcon()->gameObject().name(), "Protection");
    EXPECT_FALSE(Shown(marker->AttackIcon()));
    EXPECT_FALSE(Shown(marker->ProtectionIcon()));
    EXPECT_EQ(marker->Type(), FighterState::Idle);
    EXPECT_EQ(marker->Current(), nullptr);
    EXPECT_TRUE(marker->gameObject().activeSelf()) << "activated when taken";
}

TEST_F(MarkerFighterItemTest, SetStateShowsTheAnsweringIcon) {
    struct Case {
        const char* name;
        std::vector<FighterState> states;
        const char* shown; // nullptr: none
        FighterState type;
        int subscriptions;
    };
    // The icon answers the fighter's state: Idle and Protection call for Attack, Attack calls for
    // Protection. Lose picks no icon of its own: a fresh marker stays Idle with no subscription,
    // while after Attack the Protection icon stays and the count still goes from 1 to 2.
    // Subscriptions add up, as SetState does not drop the earlier one.
    const std::vector<Case> cases = {
        {"Idle", {FighterState::Idle}, "Attack", FighterState::Attack, 1},
        {"Protection", {FighterState::Protection}, "Attack", FighterState::Attack, 1},
        {"Attack", {FighterState::Attack}, "Protection", FighterState::Protection, 1},
        {"Attack after Idle", {FighterState::Idle, FighterState::Attack}, "Protection", FighterState::Protection, 2},
        {"Lose first", {FighterState::Lose}, nullptr, FighterState::Idle, 0},
        {"Lose after Attack", {FighterState::Attack, FighterState::Lose}, "Protection", FighterState::Protection, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = TakeMarker(); // one never used before: a returned marker keeps its Type and icon
        for (FighterState state : c.states) item->SetState(state, 0.5f);
        EXPECT_EQ(item->Type(), c.type);
        EXPECT_EQ(item->RotationSubscriptions(), c.subscriptions);
        // The null test comes first because building a std::string from a null pointer is
        // undefined.
        EXPECT_EQ(Shown(item->AttackIcon()), c.shown != nullptr && std::string(c.shown) == "Attack");
        EXPECT_EQ(Shown(item->ProtectionIcon()), c.shown != nullptr && std::string(c.shown) == "Protection");
        EXPECT_TRUE(item->IsPressed());
    }
}

TEST_F(MarkerFighterItemTest, SetStatePutsTheMarkerBackOnItsParentAndTheIconFacesTheWorldsForward) {
    // Position, scale and rotation are moved off their defaults first, so that SetState has
    // something to reset.
    marker->transform().SetLocalPosition({5.0f, 6.0f, 7.0f});
    marker->transform().SetLocalScale(glm::vec3(3.0f));
    marker->transform().SetLocalEulerAngles({0.0f, 0.0f, 40.0f});
    marker->SetState(FighterState::Idle, 0.0f);
    EXPECT_EQ(marker->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(marker->transform().localScale(), glm::vec3(1.0f));
    EXPECT_NEAR(marker->RotZ(), 0.0f, 1e-4f);

    marker->transform().SetLocalEulerAngles({0.0f, 30.0f, 25.0f});
    EXPECT_NEAR(marker->RotZ(), 25.0f, 1e-3f);
    RunFrames(2); // physics steps
    // The parent is now turned 30 degrees about y and 25 about z, so a world forward of (0, 0, 1)
    // means the subscription has turned the icon back against it.
    const glm::vec3 forward = marker->AttackIcon()->transform().forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);

    marker->OnCurrentMeshMarker();
    EXPECT_EQ(marker->RotationSubscriptions(), 0);
    EXPECT_FALSE(Shown(marker->AttackIcon()));
    // Read after the unsubscription: a still subscribed icon would change its local rotation to
    // cancel the parent's 90 degree turn.
    const glm::quat local = marker->AttackIcon()->transform().localRotation();
    marker->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    RunFrames(2);
    EXPECT_EQ(marker->AttackIcon()->transform().localRotation(), local) << "no longer turned";
}

TEST_F(MarkerFighterItemTest, APressedMarkerRisesAndFadesThenIsBackInItsPool) {
    marker->SetState(FighterState::Attack, 0.0f);
    engine::Image& icon = *marker->ProtectionIcon();
    const glm::vec3 built = icon.transform().localPosition();
    const float startY = icon.transform().position().y;
    marker->Pressed();
    EXPECT_FALSE(marker->IsPressed());

    RunFrames(1 + 24); // the first pass, then 0.4 s
    // After 24 frames the rise is at half progress. Ease-out-sine then gives sin(pi/4), about 0.71
    // of PressedRise, and out-quad gives 1 - 0.5 * 0.5 = 0.75 of the way from alpha 1 to
    // FadedAlpha.
    EXPECT_NEAR(icon.transform().position().y - startY,
                MarkerFighterItem::PressedRise * std::sin(0.5f * 3.14159265f * 0.5f), 0.5f)
        << "ease-out-sine";
    EXPECT_NEAR(icon.alpha(), 1.0f + (MarkerFighterItem::FadedAlpha - 1.0f) * 0.75f, 0.02f) << "out-quad fade";
    EXPECT_TRUE(marker->gameObject().activeSelf());

    RunFrames(25);
    EXPECT_FALSE(marker->gameObject().activeSelf()) << "returned when the rise ends";
    EXPECT_FALSE(Shown(marker->AttackIcon()));
    EXPECT_FALSE(Shown(marker->ProtectionIcon()));
    EXPECT_EQ(icon.color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    const glm::vec3 attackBuilt = marker->AttackIcon()->transform().localPosition();
    EXPECT_EQ(icon.transform().localPosition(), glm::vec3(attackBuilt.x, attackBuilt.y, 0.0f))
        << "at the Attack image's place as built";
    EXPECT_EQ(built, attackBuilt) << "the template builds both icons at one place";
    EXPECT_EQ(marker->RotationSubscriptions(), 0);
    EXPECT_EQ(marker->Type(), FighterState::Protection) << "Type stays";

    std::vector<std::shared_ptr<MarkerFighterItem>> taken;
    // The markers still queued come out first, so the returned one is the last of MarkerPoolSize
    // takes. This relies on the pool handing markers out in the order they were queued.
    for (int i = 0; i < arenatest::MarkerPoolSize; ++i) taken.push_back(TakeMarker());
    EXPECT_EQ(taken.back(), marker) << "queued at the back of its pool";
}

TEST_F(MarkerFighterItemTest, ASkippedMarkerFadesAndStays) {
    marker->SetState(FighterState::Idle, 0.0f);
    engine::Image& icon = *marker->AttackIcon();
    const glm::vec3 place = icon.transform().position();
    marker->Skipped();
    RunFrames(1 + 42);
    EXPECT_EQ(icon.alpha(), MarkerFighterItem::FadedAlpha);
    // Another full second shows that no delayed return follows: unlike Pressed, Skipped neither
    // moves the icon nor ends in the pool.
    RunFrames(60);
    EXPECT_TRUE(marker->gameObject().activeSelf());
    EXPECT_TRUE(Shown(&icon));
    EXPECT_EQ(icon.transform().position(), place);
    EXPECT_EQ(icon.alpha(), MarkerFighterItem::FadedAlpha);
}

TEST_F(MarkerFighterItemTest, AMarkerReturnedDuringItsRiseIsNotReturnedAgain) {
    marker->SetState(FighterState::Idle, 0.0f);
    marker->Pressed();
    RunFrames(10);
    marker->ReturnToPool();
    RunFrames(60);
    std::vector<std::shared_ptr<MarkerFighterItem>> taken;
    for (int i = 0; i < arenatest::MarkerPoolSize; ++i) taken.push_back(TakeMarker());
    EXPECT_EQ(std::count(taken.begin(), taken.end(), marker), 1);
}

TEST_F(MarkerFighterItemTest, AMarkerBackInItsPoolIsNotQueuedTwice) {
    marker->SetState(FighterState::Idle, 0.0f);
    marker->Pressed();
    RunFrames(60); // the rise has ended and returned it
    ASSERT_FALSE(marker->gameObject().activeSelf());
    marker->ReturnToPool(); // a clean-up that still lists it
    std::vector<std::shared_ptr<MarkerFighterItem>> taken;
    for (int i = 0; i < arenatest::MarkerPoolSize; ++i) taken.push_back(TakeMarker());
    RunFrames(10); // the pool tops itself up once it is empty
    // The first MarkerPoolSize takes empty the queue if the marker is in it once. A second entry
    // would still be waiting and come out here, making the count 2.
    taken.push_back(TakeMarker());
    EXPECT_EQ(std::count(taken.begin(), taken.end(), marker), 1);
}

TEST_F(MarkerFighterItemTest, ATemplateWithoutBothIconsIsNotAMarker) {
    engine::GameObject& object = engine::CreateUIObject(world(), "Bare", nullptr);
    // Only the Attack child is made, so it is the missing Protection icon that makes the
    // constructor throw.
    engine::CreateUIObject(world(), "Attack", &object.transform()).AddComponent<engine::Image>();
    EXPECT_THROW(MarkerFighterItem(Enumerators::NamePrefabAddressable::MarkerFighter, object),
                 engine::NullReferenceException);
}

} // namespace
