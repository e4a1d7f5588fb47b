/*
 * Checks that a pool claims the effects listed in it, hands them out by type and takes them back.
 * Build creates the pool and its child effects but leaves Init to the test, because Init sets the
 * owners and stops the effects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/PoolParticle.h"
#include "engine/media/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::ParticleType;
using General::ParticleItem;
using General::PoolParticle;

class PoolParticleTest : public testsupport::EngineTest {
protected:
    PoolParticle* pool = nullptr;
    std::vector<ParticleItem*> items;

    // A pool listing effects of these types, in this order, with no owner set yet.
    void Build(std::vector<ParticleType> types) {
        engine::GameObject& poolObject = world().CreateGameObject("[PoolParticle]");
        pool = &poolObject.AddComponent<PoolParticle>();
        std::vector<engine::Ref<ParticleItem>> listed;
        for (ParticleType type : types) {
            engine::GameObject& effect = world().CreateGameObject("effect", &poolObject.transform());
            auto& system = effect.AddComponent<engine::ParticleSystem>(0.5f, false);
            auto& item = effect.AddComponent<ParticleItem>();
            item.SetFields({nullptr, &system, type});
            // Keeps the listing order, so for Red, Blue, Red the second Red is items[2].
            items.push_back(&item);
            listed.emplace_back(&item);
        }
        pool->SetParticleItems(std::move(listed));
    }

    static bool Playing(const ParticleItem& item) { return item.GetComponent<engine::ParticleSystem>()->isPlaying(); }
};

TEST_F(PoolParticleTest, InitMakesThePoolTheOwnerOfEveryItemAndStopsIt) {
    Build({ParticleType::Red, ParticleType::Stars});
    // Started first, so that finding them stopped afterwards shows the work of Init.
    for (ParticleItem* item : items) item->Play();
    pool->Init();
    for (ParticleItem* item : items) {
        EXPECT_EQ(item->Owner().Get(), pool);
        EXPECT_FALSE(Playing(*item));
    }
}

TEST_F(PoolParticleTest, TakesTheFirstFreeItemOfTheTypeAndReturnsGoToTheEnd) {
    Build({ParticleType::Red, ParticleType::Blue, ParticleType::Red});
    pool->Init();

    engine::Ref<ParticleItem> first = pool->GetPoolObj(ParticleType::Red);
    engine::Ref<ParticleItem> second = pool->GetPoolObj(ParticleType::Red);
    EXPECT_EQ(first.Get(), items[0]);
    EXPECT_EQ(second.Get(), items[2]);
    EXPECT_FALSE(pool->GetPoolObj(ParticleType::Red)) << "no free Red effect is left";
    EXPECT_FALSE(pool->GetPoolObj(ParticleType::Yellow)) << "none was ever listed";

    // Both Reds are out at this point and only the Blue, items[1], is free. The returned item
    // lands behind it, giving items[1], items[0]. Since items[2] is still out, the last request
    // for Red can only be met by items[0].
    first->Play();
    EXPECT_TRUE(Playing(*first));
    first->ReturnToPool();
    EXPECT_FALSE(Playing(*first));
    ASSERT_EQ(pool->FreeItems().size(), 2u);
    EXPECT_EQ(pool->FreeItems()[0].Get(), items[1]);
    EXPECT_EQ(pool->FreeItems()[1].Get(), items[0]);
    EXPECT_EQ(pool->GetPoolObj(ParticleType::Red).Get(), items[0]);
}

} // namespace
