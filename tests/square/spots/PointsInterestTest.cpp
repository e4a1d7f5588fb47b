// Groups of places: the free list, the fallback when it is empty, returns and the round
// robin.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "square/spots/PointsInterest.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;

class PointsInterestTest : public testsupport::EngineTest {
protected:
    std::shared_ptr<General::PointsInterest> Group(int count, int currentPoint = 0) {
        std::vector<engine::Ref<engine::Transform>> points;
        for (int i = 0; i < count; ++i)
            points.emplace_back(&world().CreateGameObject("P" + std::to_string(i)).transform());
        auto group = std::make_shared<General::PointsInterest>(Enumerators::PlaceInterestType::ShopPosPlace,
                                                               std::move(points), currentPoint);
        group->Init();
        return group;
    }
};

TEST_F(PointsInterestTest, FreePlacesAreHandedOutAtRandomAndRemovedUntilNoneIsLeft) {
    auto group = Group(3);
    EXPECT_EQ(group->Count(), 3);
    std::set<engine::Transform*> handed;
    std::vector<std::shared_ptr<General::PointInterest>> places;
    for (int i = 0; i < 3; ++i) {
        places.push_back(group->GetFreePlace());
        handed.insert(places.back()->Points());
        EXPECT_EQ(group->Count(), 2 - i);
    }
    EXPECT_EQ(handed.size(), 3u);
    // Empty: a fresh place at one of the points, places never run out.
    auto extra = group->GetFreePlace();
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(handed.count(extra->Points()));
    EXPECT_EQ(group->Count(), 0);
    for (auto& place : places) place->ReturnToFreeList();
    extra->ReturnToFreeList();
    EXPECT_EQ(group->Count(), 4);
}

TEST_F(PointsInterestTest, FreshPlacesMadeAheadOrWhenNeededAreDistinctPointAtTheGroupAndJoinItsList) {
    auto group = Group(2);
    std::set<engine::Transform*> points;
    std::vector<std::shared_ptr<General::PointInterest>> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(group->GetFreePlace());
        points.insert(held.back()->Points());
    }
    // Past the places made ahead too: every fresh place is its own and points at the group.
    const std::size_t fresh = General::PointsInterest::SparePlaces + 3;
    std::set<General::PointInterest*> distinct;
    for (std::size_t i = 0; i < fresh; ++i) {
        held.push_back(group->GetFreePlace());
        ASSERT_NE(held.back(), nullptr);
        EXPECT_TRUE(points.count(held.back()->Points())) << "fresh place " << i;
        distinct.insert(held.back().get());
    }
    EXPECT_EQ(distinct.size(), fresh);
    EXPECT_EQ(group->Count(), 0);
    for (auto& place : held) place->ReturnToFreeList();
    EXPECT_EQ(group->Count(), static_cast<int>(2 + fresh));

    // A new set-up starts from one place per point again and makes fresh places as before.
    group->Init();
    EXPECT_EQ(group->Count(), 2);
    group->GetFreePlace();
    group->GetFreePlace();
    auto again = group->GetFreePlace();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(points.count(again->Points()));
    EXPECT_FALSE(distinct.count(again.get())) << "a place handed out before is not handed out as fresh";
}

TEST_F(PointsInterestTest, ReturningAPlaceTwiceKeepsOneCopyAndNoneIsIgnored) {
    auto group = Group(2);
    auto place = group->GetFreePlace();
    place->ReturnToFreeList();
    place->ReturnToFreeList();
    group->ReturnPlace(place);
    group->ReturnPlace(nullptr);
    EXPECT_EQ(group->Count(), 2);
}

TEST_F(PointsInterestTest, ThePickIsUniformOverTheFreePlaces) {
    auto group = Group(3);
    std::map<engine::Transform*, int> picks;
    for (int i = 0; i < 300; ++i) {
        auto place = group->GetFreePlace();
        ++picks[place->Points()];
        place->ReturnToFreeList();
    }
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [point, count] : picks) EXPECT_GT(count, 60);
}

TEST_F(PointsInterestTest, TheRoundRobinStartsAtItsIndexAndWraps) {
    auto group = Group(3, 1);
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) names.push_back(group->GetPointsOrder()->gameObject().name());
    EXPECT_THAT(names, ElementsAre("P1", "P2", "P0", "P1", "P2"));
}

TEST_F(PointsInterestTest, APlaceOutlivingItsGroupReturnsToNothing) {
    auto group = Group(1);
    auto place = group->GetFreePlace();
    group.reset();
    place->ReturnToFreeList();
    EXPECT_NE(place->Points(), nullptr);
}

TEST_F(PointsInterestTest, AGroupWithoutPointsHandsOutNothing) {
    auto group = Group(0);
    EXPECT_EQ(group->GetFreePlace(), nullptr);
    EXPECT_EQ(group->GetPointsOrder(), nullptr);
}

} // namespace
